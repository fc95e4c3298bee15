// Inventories, the belt, trading, equipment, dropping and the world's items, with real items made
// from the generated catalogue (the tests run in the build folder beside its Data tree).
#include "app/configuration.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "items/belt.h"
#include "items/inventory.h"
#include "items/item_manager.h"
#include "items/loot.h"
#include "items/starting_equipment.h"
#include "items/trade.h"
#include "math/game_random.h"
#include "resources/pack_manager.h"
#include "world/landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// Holds three creatures and a belt that each test works on: a hero, an NPC boss who deals in
// potions and a merchant who deals in everything else. The creatures own their inventories, while
// world items live in the global g_ItemManager, so they outlast a test unless they are released.
class Items : public ::testing::Test {
protected:
    // The fixed seed makes the item rolls repeat from run to run. The hero's limits are round
    // numbers that the tests calculate with, such as healing up to 100 or a required level of 30 +
    // 1.
    void SetUp() override {
        g_PackManager.Open(false);
        GameSrand(1234);
        hero = MakeCreature(GTYPE_ALIVE_HERO);
        hero->level = 30;
        hero->maxHealth = 100;
        hero->maxVigour = 50;
        g_Hero = hero.get();
        hero->inventory.SetWeightLimit(200);
        trader = MakeCreature(GTYPE_ALIVE_NPC_BOSS);
        merchant = MakeCreature(GTYPE_ALIVE_NPC_MERCHANT);
    }
    // Items go first, from the belt, the world and the bags, while the packs are still open.
    // g_Hero is only a borrowed pointer and has to be null before the fixture destroys the hero,
    // which happens after TearDown.
    void TearDown() override {
        belt.Clear();
        g_ItemManager.ReleaseAll();
        hero->inventory.Clear();
        trader->inventory.Clear();
        merchant->inventory.Clear();
        g_Hero = nullptr;
        g_PackManager.Shutdown();
    }
    // Binds the inventory to the creature's heap address, which stays the same when the unique_ptr
    // is moved, so the owner pointers in its items remain right. The huge weight limit keeps
    // weight out of the tests; SetUp then lowers it to 200 for the hero alone.
    static std::unique_ptr<CAliveObject> MakeCreature(int32_t type) {
        auto creature = std::make_unique<CAliveObject>();
        creature->objectType = type;
        creature->inventory.Bind(creature.get(), 0);
        creature->inventory.SetWeightLimit(999999);
        return creature;
    }
    // Makes the item directly in the creature's bag, which then owns it. The result is null when
    // the bag is full, so tests that depend on the pointer check it first.
    CItem* Give(CAliveObject& to, int32_t itemClass, int32_t subKind, int32_t heavy) {
        return to.inventory.AddNew(itemClass, subKind, heavy, ITEM_PLACE_BAG);
    }

    // These own the creatures; g_Hero and the owner fields of items only point at them.
    std::unique_ptr<CAliveObject> hero, trader, merchant;
    CBelt belt;
};
} // namespace

TEST_F(Items, PotionsOfOneKindStackAndTheStackWeighsOnce) {
    CInventory& bag = hero->inventory;
    for (int i = 0; i < 3; ++i) {
        CItem* found = CreateItem(ITEM_CLASS_POTION, POTION_HEALING, kItemLight, nullptr);
        ASSERT_NE(found, nullptr);
        found->weight = 1;
        // A picked-up potion is added with keep 0: the bag makes its own or stacks.
        bag.Add(found, false);
        // With keep false the bag never takes this object over, whether it made its own item or
        // raised a count, so the caller deletes it on every pass.
        DeleteItem(found);
    }
    ASSERT_EQ(bag.Count(), 1);
    EXPECT_EQ(bag.ItemAt(0)->count, 3);
    // Three potions weigh as much as one: the stack's weight is not multiplied by its count.
    EXPECT_EQ(bag.CarriedWeight(), bag.ItemAt(0)->weight);
    // Stacking needs the same kind and the same heaviness. A vigour potion and a heavy healing
    // potion each start an entry, giving 1 + 1 + 1 = 3.
    Give(*hero, ITEM_CLASS_POTION, POTION_VIGOUR, kItemLight);
    Give(*hero, ITEM_CLASS_POTION, POTION_HEALING, kItemHeavy);
    EXPECT_EQ(bag.Count(), 3);
    // One potion leaves a stack of three; the last one takes the stack with it.
    CItem* stack = bag.ItemAt(0);
    // Remove returns false while potions are left, here 3 to 2 and 2 to 1, and the object still
    // belongs to the bag. The third call returns true: the stack has left the list and now belongs
    // to the caller, who deletes it below.
    EXPECT_FALSE(bag.Remove(stack));
    EXPECT_EQ(stack->count, 2);
    EXPECT_FALSE(bag.Remove(stack));
    EXPECT_TRUE(bag.Remove(stack));
    EXPECT_FALSE(bag.Contains(stack));
    DeleteItem(stack);
}

TEST_F(Items, AFullInventoryRefusesAndOwnershipFollowsTheList) {
    CInventory& bag = merchant->inventory;
    // Shields do not stack, so every one takes an entry of its own and the bag is full after
    // exactly kCapacity of them.
    for (int i = 0; i < CInventory::kCapacity; ++i)
        ASSERT_NE(Give(*merchant, ITEM_CLASS_SHIELD, 1, kItemLight), nullptr) << i;
    EXPECT_EQ(Give(*merchant, ITEM_CLASS_SHIELD, 1, kItemLight), nullptr);
    CItem* extra = CreateItem(ITEM_CLASS_SHIELD, 1, kItemLight, nullptr);
    // Even with keep true a refused item stays with the caller, which is why it is deleted here.
    // Ownership passes only when Add accepts the item.
    EXPECT_EQ(bag.Add(extra, true), CInventory::AddResult::Refused);
    DeleteItem(extra);
    CItem* first = bag.ItemAt(0);
    EXPECT_EQ(first->owner, merchant.get());
    EXPECT_TRUE(bag.Remove(first));
    // Remove also clears the owner, so an item outside any inventory does not point back at its
    // former holder.
    EXPECT_EQ(first->owner, nullptr);
    EXPECT_EQ(bag.Count(), CInventory::kCapacity - 1);
    DeleteItem(first);
}

TEST_F(Items, BuyingChecksMoneyWeightAndRoomAndPotionsGoToTheBelt) {
    CInventory& stock = merchant->inventory;
    CItem* armour = Give(*merchant, ITEM_CLASS_ARMOR, 1, kItemHeavy);
    ASSERT_NE(armour, nullptr);
    armour->weight = 30;
    // Leaves room for 25 while the armour weighs 30. Money is plentiful here, so weight is the one
    // reason to refuse, and the refusal must not charge anything.
    hero->inventory.SetWeightLimit(hero->inventory.CarriedWeight() + 25);
    int32_t money = 1000000;
    EXPECT_EQ(BuyItem(stock, armour, hero->inventory, belt, money), TradeResult::TooHeavy);
    EXPECT_EQ(money, 1000000);
    hero->inventory.SetWeightLimit(1000);
    // The price is read while the merchant holds the armour, because it depends on the holder. One
    // coin less is refused, and the exact price below is enough and leaves 0.
    money = armour->ComputePrice() - 1;
    EXPECT_EQ(BuyItem(stock, armour, hero->inventory, belt, money), TradeResult::NoMoney);
    money = armour->ComputePrice();
    EXPECT_EQ(BuyItem(stock, armour, hero->inventory, belt, money), TradeResult::Done);
    EXPECT_EQ(money, 0);
    // The armour itself changes hands rather than a copy: the same pointer is now in the hero's
    // bag, with its owner and place updated.
    EXPECT_TRUE(hero->inventory.Contains(armour));
    EXPECT_EQ(armour->owner, hero.get());
    EXPECT_EQ(armour->place, ITEM_PLACE_BAG);

    // The NPC boss's stack of five: one bought leaves four, the last one takes the stack away.
    CItem* potions = Give(*trader, ITEM_CLASS_POTION, POTION_HEALING, kItemLight);
    for (int i = 0; i < 4; ++i)
        Give(*trader, ITEM_CLASS_POTION, POTION_HEALING, kItemLight);
    // The four later potions all joined the first one, so this single pointer stands for the whole
    // stock of five.
    ASSERT_EQ(potions->count, 5);
    money = 100000;
    EXPECT_EQ(BuyItem(trader->inventory, potions, hero->inventory, belt, money), TradeResult::Done);
    EXPECT_EQ(potions->count, 4);
    EXPECT_EQ(belt.Count(), 1);
    EXPECT_EQ(belt.At(0)->place, ITEM_PLACE_BELT);
    // Setting the count by hand skips three purchases and goes straight to the last potion, where
    // the entry has to leave the trader's list.
    potions->count = 1;
    EXPECT_EQ(BuyItem(trader->inventory, potions, hero->inventory, belt, money), TradeResult::Done);
    EXPECT_EQ(trader->inventory.Count(), 0);
    EXPECT_EQ(belt.Count(), 2);
}

TEST_F(Items, SellingPaysTheSellingPriceAndTradersDealInTheirOwnGoods) {
    CItem* sword = Give(*hero, ITEM_CLASS_WEAPON, WEAPON_TYPE_SWORD, kItemLight);
    ASSERT_NE(sword, nullptr);
    // Read before the sale, while the hero is the holder. Afterwards ComputePrice gives the
    // merchant's price for the same sword, so it could no longer be compared with the money
    // received.
    const int32_t selling = sword->ComputePrice();
    int32_t money = 0;
    // The NPC boss takes no weapons. The refusal must leave both sword and money alone, since the
    // next sale expects the total to be exactly one selling price.
    EXPECT_EQ(SellItem(hero->inventory, belt, sword, trader->inventory, GTYPE_ALIVE_NPC_BOSS, money),
              TradeResult::WrongTrader);
    EXPECT_EQ(SellItem(hero->inventory, belt, sword, merchant->inventory, GTYPE_ALIVE_NPC_MERCHANT, money),
              TradeResult::Done);
    EXPECT_EQ(money, selling);
    EXPECT_TRUE(merchant->inventory.Contains(sword));
    EXPECT_EQ(sword->owner, merchant.get());
    // The same item costs more to buy back than it sold for.
    EXPECT_GT(sword->ComputePrice(), selling);

    // A belt potion sold to the NPC boss leaves the belt; the boss stocks a potion of its own.
    CItem* bagPotion = Give(*hero, ITEM_CLASS_POTION, POTION_VIGOUR, kItemLight);
    ASSERT_EQ(PotionToBelt(hero->inventory, belt, bagPotion), TradeResult::Done);
    // Contains is asked first so that the count is read only while the bag still lists the
    // pointer; after the move the object may be gone.
    EXPECT_FALSE(hero->inventory.Contains(bagPotion) && bagPotion->count > 0);
    CItem* beltPotion = belt.At(0);
    // The reverse of the sword's case: the merchant refuses a potion and the NPC boss accepts it.
    // The potion is sold straight from the belt, although the hero's inventory is passed as well.
    EXPECT_EQ(SellItem(hero->inventory, belt, beltPotion, merchant->inventory, GTYPE_ALIVE_NPC_MERCHANT, money),
              TradeResult::WrongTrader);
    EXPECT_EQ(SellItem(hero->inventory, belt, beltPotion, trader->inventory, GTYPE_ALIVE_NPC_BOSS, money),
              TradeResult::Done);
    EXPECT_EQ(belt.Count(), 0);
    ASSERT_EQ(trader->inventory.Count(), 1);
    EXPECT_EQ(trader->inventory.ItemAt(0)->owner, trader.get());
}

TEST_F(Items, EquipmentSlotsAndTheBowAndShieldExclusions) {
    CInventory& bag = hero->inventory;
    CItem* mace = Give(*hero, ITEM_CLASS_WEAPON, WEAPON_TYPE_MACE, kItemLight);
    CItem* sword = Give(*hero, ITEM_CLASS_WEAPON, WEAPON_TYPE_SWORD, kItemLight);
    CItem* bow = Give(*hero, ITEM_CLASS_WEAPON, WEAPON_TYPE_BOW, kItemLight);
    CItem* shield = Give(*hero, ITEM_CLASS_SHIELD, 1, kItemLight);
    CItem* potion = Give(*hero, ITEM_CLASS_POTION, POTION_HEALING, kItemLight);
    // Rolled requirements are set to zero so that the results below come from the slot rules
    // alone. The potion is still refused, because it is not something to wear.
    for (CItem* item : {mace, sword, bow, shield, potion}) {
        ASSERT_NE(item, nullptr);
        item->requiredLevel = 0;
        std::fill(std::begin(item->parameterRequirement), std::end(item->parameterRequirement), 0);
    }
    EXPECT_EQ(EquipItem(bag, potion), TradeResult::CannotUse);
    EXPECT_EQ(EquipItem(bag, mace), TradeResult::Done);
    EXPECT_EQ(bag.ItemAt(bag.Count() - 1), mace); // moved to the end
    EXPECT_EQ(EquipItem(bag, sword), TradeResult::SlotTaken);
    EXPECT_EQ(sword->place, ITEM_PLACE_BAG);
    EXPECT_EQ(EquipItem(bag, shield), TradeResult::Done);
    // A bow with a weapon worn changes nothing; without one it sends the shield back.
    EXPECT_EQ(EquipItem(bag, bow), TradeResult::SlotTaken);
    EXPECT_EQ(shield->place, ITEM_PLACE_WORN);
    EXPECT_EQ(TakeOffItem(bag, mace), TradeResult::Done);
    // With the mace off, the weapon no longer blocks the bow, and the shield goes back to the bag
    // by itself instead of causing a refusal.
    EXPECT_EQ(EquipItem(bag, bow), TradeResult::Done);
    EXPECT_EQ(shield->place, ITEM_PLACE_BAG);
    // A shield sends the bow back and takes its place.
    EXPECT_EQ(EquipItem(bag, shield), TradeResult::Done);
    EXPECT_EQ(bow->place, ITEM_PLACE_BAG);
    EXPECT_EQ(bag.WornIn(EQUIP_SLOT_SHIELD), shield);
    EXPECT_EQ(bag.WornIn(EQUIP_SLOT_WEAPON), nullptr);
    // Requirements the hero does not meet.
    sword->requiredLevel = hero->level + 1;
    // The weapon slot is empty at this point, so the answer has to come from the requirement:
    // level 31 against the hero's 30, and then one point of strength too many.
    EXPECT_EQ(EquipItem(bag, sword), TradeResult::CannotUse);
    sword->requiredLevel = 0;
    sword->parameterRequirement[PARAM_STRENGTH] = hero->parameters[PARAM_STRENGTH] + 1;
    EXPECT_EQ(EquipItem(bag, sword), TradeResult::CannotUse);
}

TEST_F(Items, TheBeltFillsFromTheFrontAndItsRightEdgeIsTheLastSlot) {
    // AddCopy puts a copy on the belt, so one model can fill every slot and still belongs to the
    // test, which deletes it at the end.
    CItem* model = CreateItem(ITEM_CLASS_POTION, POTION_HEALING, kItemLight, nullptr);
    ASSERT_NE(model, nullptr);
    model->value = 30;
    ASSERT_NE(belt.AddCopy(*model, hero.get()), nullptr);
    EXPECT_FALSE(belt.UseSlot(2, hero.get())); // key 3 with one potion
    // Slots run from 0 to 7, so 8 and -1 are out of range. They return false, as an empty slot
    // does, and use nothing up.
    EXPECT_FALSE(belt.UseSlot(8, hero.get()));
    EXPECT_FALSE(belt.UseSlot(-1, hero.get()));
    EXPECT_EQ(belt.Count(), 1);
    // x = 592 is the last position inside the belt and must count as slot 7, not as an eighth one
    // past the end. One unit further, at 593, Contains already says no.
    EXPECT_EQ(CBelt::SlotAt(592.0f), 7);
    EXPECT_EQ(CBelt::SlotAt(446.0f), 0);
    EXPECT_EQ(CBelt::SlotAt(465.0f), 1);
    EXPECT_TRUE(CBelt::Contains(592.0f, 597.0f));
    EXPECT_FALSE(CBelt::Contains(593.0f, 580.0f));
    // 90 + 30 would be 120, so the result shows the cap at maxHealth, 100. The potion is used up
    // whole even though only 10 points were needed.
    hero->health = 90;
    belt.At(0)->value = 30;
    EXPECT_TRUE(belt.UseSlot(0, hero.get()));
    EXPECT_FLOAT_EQ(hero->health, 100.0f); // up to the maximum
    EXPECT_EQ(belt.Count(), 0);
    for (int i = 0; i < CBelt::kSlots; ++i)
        ASSERT_NE(belt.AddCopy(*model, hero.get()), nullptr);
    // All kSlots places are taken, so AddCopy returns null and makes no room by pushing another
    // potion out.
    EXPECT_EQ(belt.AddCopy(*model, hero.get()), nullptr);
    // A dead hero's potion is used up without effect.
    hero->currentAction = ACTION_DEAD;
    hero->health = 0;
    EXPECT_TRUE(belt.UseSlot(7, hero.get()));
    EXPECT_FLOAT_EQ(hero->health, 0.0f);
    EXPECT_EQ(belt.Count(), 7);
    // Set aside and back: the same potions in the same order.
    CItem* first = belt.At(0);
    belt.SetAside();
    EXPECT_EQ(belt.Count(), 0);
    belt.Restore();
    EXPECT_EQ(belt.Count(), 7);
    // Comparing pointers shows that SetAside and Restore hand back the same objects and not fresh
    // copies.
    EXPECT_EQ(belt.At(0), first);
    DeleteItem(model);
}

TEST_F(Items, AStockIsRenewedOnlyAfterSixtySecondsAndTradersGetTheirGoods) {
    CInventory& stock = merchant->inventory;
    // Stocks for area 1 at time 1000, in milliseconds. The size of a merchant's stock is random,
    // so the test checks the bounds 10 and 21 rather than one number.
    stock.Restock(1, 1000);
    EXPECT_GE(stock.Count(), 10);
    EXPECT_LE(stock.Count(), 21);
    const CItem* first = stock.ItemAt(0);
    for (int i = 0; i < stock.Count(); ++i) {
        EXPECT_FALSE(stock.ItemAt(i)->IsPotion());
        EXPECT_EQ(stock.ItemAt(i)->heavy, kItemLight); // light goods in area 1
    }
    // Exactly 60000 ms have passed, which is not yet enough, so the same first item is still
    // there. At 60001 ms the stock is renewed, its time becomes 61001 and the goods are those of
    // area 2.
    OpenTrade(stock, 1, 1000 + 60000);
    EXPECT_EQ(stock.ItemAt(0), first);
    OpenTrade(stock, 2, 1000 + 60001);
    EXPECT_EQ(stock.StockTime(), 61001u);
    for (int i = 0; i < stock.Count(); ++i)
        EXPECT_EQ(stock.ItemAt(i)->heavy, kItemHeavy);
    trader->inventory.Restock(1, 0);
    for (int i = 0; i < trader->inventory.Count(); ++i)
        EXPECT_TRUE(trader->inventory.ItemAt(i)->IsPotion());
    // Anyone else keeps nothing.
    hero->inventory.Restock(1, 0);
    EXPECT_EQ(hero->inventory.Count(), 0);
}

TEST_F(Items, TheStartingEquipmentIsFixed) {
    GiveStartingEquipment(hero->inventory);
    CInventory& bag = hero->inventory;
    // The checks below use fixed positions: the bow is entry 3 and the potions are entries 4 and
    // 5, so a changed order of gifts breaks them as much as a changed item does.
    ASSERT_EQ(bag.Count(), 6);
    const CItem* mail = bag.WornIn(EQUIP_SLOT_MAIL);
    const CItem* trousers = bag.WornIn(EQUIP_SLOT_TROUSERS);
    const CItem* mace = bag.WornIn(EQUIP_SLOT_WEAPON);
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(trousers, nullptr);
    ASSERT_NE(mace, nullptr);
    EXPECT_EQ(mail->weight, 1);
    EXPECT_EQ(mail->value, 10);
    EXPECT_EQ(trousers->value, 6);
    EXPECT_EQ(mace->subKind, WEAPON_TYPE_MACE);
    EXPECT_EQ(mace->damage, 20);
    EXPECT_EQ(mace->requiredLevel, 0);
    const CItem* bow = bag.ItemAt(3);
    EXPECT_EQ(bow->subKind, WEAPON_TYPE_BOW);
    EXPECT_EQ(bow->heavy, kItemHeavy);
    EXPECT_EQ(bow->place, ITEM_PLACE_BAG);
    EXPECT_EQ(bow->arrowKind, 0);
    EXPECT_TRUE(bag.ItemAt(4)->IsPotion());
    EXPECT_TRUE(bag.ItemAt(5)->IsPotion());
    // Worn pieces count towards the carried weight just like those in the bag, so the sum runs
    // over every entry.
    int32_t weight = 0;
    for (int i = 0; i < bag.Count(); ++i)
        weight += bag.ItemAt(i)->weight;
    EXPECT_EQ(bag.CarriedWeight(), weight);
}

TEST_F(Items, DroppingPutsOnePotionOnTheGroundAndAFullWorldDestroysTheItem) {
    CItem* stack = Give(*hero, ITEM_CLASS_POTION, POTION_HEALING, kItemLight);
    Give(*hero, ITEM_CLASS_POTION, POTION_HEALING, kItemLight);
    ASSERT_EQ(stack->count, 2);
    // Only one potion leaves the stack of two. What lies on the ground is a separate object with
    // count 1 and no owner, while the stack keeps its pointer.
    EXPECT_EQ(DropItem(*hero, hero->inventory, &belt, stack), TradeResult::Done);
    EXPECT_EQ(stack->count, 1);
    ASSERT_EQ(g_ItemManager.Count(), 1);
    CItem* onGround = g_ItemManager.ItemAt(0);
    EXPECT_NE(onGround, stack);
    EXPECT_EQ(onGround->count, 1);
    EXPECT_EQ(onGround->place, ITEM_PLACE_GROUND);
    EXPECT_EQ(onGround->owner, nullptr);
    // Picked up again into a bag that has the stack: one more potion.
    g_ItemManager.Take(onGround);
    EXPECT_EQ(hero->inventory.Add(onGround, false), CInventory::AddResult::Stacked);
    DeleteItem(onGround);
    EXPECT_EQ(stack->count, 2);

    // The world is empty again after Take, so exactly kCapacity drops fit and the next one is
    // refused.
    for (int i = 0; i < CItemManager::kCapacity; ++i)
        ASSERT_TRUE(g_ItemManager.Drop(CreateItem(ITEM_CLASS_MONEY, 0, 0, nullptr), {0, 1, 0}));
    EXPECT_EQ(g_ItemManager.Count(), CItemManager::kCapacity);
    EXPECT_FALSE(g_ItemManager.Drop(CreateItem(ITEM_CLASS_MONEY, 0, 0, nullptr), {0, 1, 0}));
    EXPECT_EQ(g_ItemManager.Count(), CItemManager::kCapacity);
    // The player's own drop into a full world is refused and the item stays in the bag.
    EXPECT_EQ(HeroDropItem(*hero, hero->inventory, belt, stack), TradeResult::NoRoom);
    EXPECT_EQ(stack->count, 2);
    EXPECT_TRUE(hero->inventory.Contains(stack));
}

TEST_F(Items, GroundItemsSortFarthestFirstAndThePickFindsTheNearest) {
    const Vector3 eye{0, 10, -20};
    for (const float z : {5.0f, -5.0f, 0.0f}) {
        CItem* item = CreateItem(ITEM_CLASS_MONEY, 0, 0, nullptr);
        ASSERT_TRUE(g_ItemManager.Drop(item, {0, 1, z}));
        // Drop starts a throw, so the centre is put back and the item marked as landed; otherwise
        // the coming Update would move it and change the distances.
        item->centre = {0, 1, z};
        item->landed = 1;
    }
    // Update sorts by distance from the eye at z = -20: the item at z = 5 is 25 away along z and
    // comes first, the one at -5 is only 15 away and comes last.
    g_ItemManager.Update(0.02f, 100000, eye);
    EXPECT_FLOAT_EQ(g_ItemManager.ItemAt(0)->centre.z, 5.0f);
    EXPECT_FLOAT_EQ(g_ItemManager.ItemAt(2)->centre.z, -5.0f);
    // Looking along the line of all three, the nearest is found.
    const CItem* nearest = g_ItemManager.PickUnderMouse({0, 1, -20}, {0, 1, 20});
    ASSERT_NE(nearest, nullptr);
    EXPECT_FLOAT_EQ(nearest->centre.z, -5.0f);
    // The same line moved 3 units sideways passes all the items by, and a miss gives null.
    EXPECT_EQ(g_ItemManager.PickUnderMouse({3, 1, -20}, {3, 1, 20}), nullptr);
}

TEST_F(Items, AThrownItemFliesOutAndSettlesOneMetreAboveTheGround) {
    // The flight needs real ground heights, so an area has to be loaded before anything is thrown.
    ASSERT_EQ(g_Landscape.LoadArea(1), 1);
    // The village square of Ember Vale: free ground all round.
    const Vector3 start{-128.0f, g_Landscape.GetHeight({-128.0f, 0, -128.0f}) + 2.0f, -128.0f};
    float farthest = 0.0f;
    // Throws are random, so one cannot show the spread: each must land between 0.5 and 6 units
    // out, and at least one of twenty must pass 1.5.
    for (int throwIndex = 0; throwIndex < 20; ++throwIndex) {
        CItem* item = CreateItem(ITEM_CLASS_MONEY, 0, 0, nullptr);
        ASSERT_TRUE(g_ItemManager.Drop(item, start));
        // The limit of 500 steps of 0.02 s allows ten seconds of flight, so an item that never
        // lands fails the check below instead of hanging the test.
        for (int i = 0; i < 500 && item->landed == 0; ++i)
            item->UpdateFlight(0.02f);
        EXPECT_EQ(item->landed, 1);
        const float out = std::hypot(item->centre.x - start.x, item->centre.z - start.z);
        farthest = std::max(farthest, out);
        EXPECT_GT(out, 0.5f);
        EXPECT_LT(out, 6.0f);
        EXPECT_NEAR(item->centre.y, g_Landscape.GetHeight(item->centre) + 1.0f, 1e-3);
    }
    EXPECT_GT(farthest, 1.5f);
    // g_Landscape is global and TearDown does not release it, so the test that loaded the area
    // does.
    g_Landscape.Release();
}

TEST_F(Items, ALoadedItemSavesAndRestoresToTheSameBytes) {
    // Each triple is item class, sub-kind and heaviness, as CreateItem takes them.
    for (const auto& [c, s, h] : {std::tuple{3, 5, 1}, {1, 1, 0}, {4, 2, 1}, {5, 0, 0}}) {
        CItem* item = CreateItem(c, s, h, merchant.get());
        ASSERT_NE(item, nullptr);
        item->place = ITEM_PLACE_WORN;
        std::vector<uint8_t> saved;
        item->Save(saved);
        size_t offset = 0;
        ItemRecord record;
        std::string error;
        ASSERT_TRUE(ReadItemRecord(saved, offset, record, &error)) << error;
        CItem* restored = RestoreItem(record);
        std::vector<uint8_t> again;
        // Saving the restored item and comparing the bytes covers every saved field at once,
        // without a list of fields that would have to grow with the record.
        restored->Save(again);
        EXPECT_EQ(again, saved) << c << " " << s;
        EXPECT_STREQ(restored->descriptionFile, item->descriptionFile);
        DeleteItem(item);
        DeleteItem(restored);
    }
}

TEST_F(Items, AMissingCatalogueFolderMakesNoItem) {
    // Neither a sub-kind without a catalogue folder nor the class NONE is an error that stops the
    // game: CreateItem returns null, and callers have to check for it.
    EXPECT_EQ(CreateItem(ITEM_CLASS_WEAPON, 9, 0, nullptr), nullptr);
    EXPECT_EQ(CreateItem(ITEM_CLASS_NONE, 0, 0, nullptr), nullptr);
}

TEST_F(Items, DeathLootFollowsTheDropChanceAndBossesLeaveThreeHeavyPieces) {
    const auto bum = MakeCreature(GTYPE_ALIVE_MONSTER_BUM);
    bum->experience = 200;
    bum->dropChance = 0; // p = 100: nothing ever falls
    for (int i = 0; i < 50; ++i)
        DropDeathLoot(*bum, 1);
    EXPECT_EQ(g_ItemManager.Count(), 0);
    bum->dropChance = 100; // p = 0: something falls unless the roll is 0
    for (int i = 0; i < 50; ++i)
        DropDeathLoot(*bum, 2);
    EXPECT_GE(g_ItemManager.Count(), 45);
    EXPECT_EQ(bum->inventory.Count(), 0); // every piece left its inventory for the ground
    for (int i = 0; i < g_ItemManager.Count(); ++i) {
        const CItem* item = g_ItemManager.ItemAt(i);
        EXPECT_EQ(item->place, ITEM_PLACE_GROUND);
        // A bum's money is 0.1 to 0.3 of its experience value.
        if (item->IsMoney()) {
            // With an experience value of 200 the limits are 200 x 0.1 = 20 and 200 x 0.3 = 60.
            EXPECT_GE(item->value, 20);
            EXPECT_LE(item->value, 60);
        }
    }
    g_ItemManager.ReleaseAll();

    const auto boss = MakeCreature(GTYPE_ALIVE_MONSTER_BOSS);
    DropDeathLoot(*boss, 1);
    ASSERT_EQ(g_ItemManager.Count(), 3);
    // A boss's loot is not random in its classes: one of each, dropped in this order. No Update
    // runs in between, so the list has not been sorted by distance.
    const int32_t classes[] = {ITEM_CLASS_ARMOR, ITEM_CLASS_SHIELD, ITEM_CLASS_WEAPON};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_ItemManager.ItemAt(i)->itemClass, classes[i]);
        EXPECT_EQ(g_ItemManager.ItemAt(i)->heavy, kItemHeavy);
    }
    g_ItemManager.ReleaseAll();
    DropDeathLoot(*boss, 3); // the last boss leaves nothing: the game ends
    DropDeathLoot(*hero, 1); // the hero's losses are the combat rules'
    EXPECT_EQ(g_ItemManager.Count(), 0);
    // These two creatures belong to this test and TearDown does not know them, so their
    // inventories are cleared here before they are destroyed.
    bum->inventory.Clear();
    boss->inventory.Clear();
}
