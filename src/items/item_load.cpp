// CItem::Load and the price rule: the parts of an item that depend on who holds it.
#include "app/debug_log.h"
#include "app/globals.h"
#include "formats/item_catalogue.h"
#include "formats/text.h"
#include "items/item.h"
#include "items/item_owner.h"
#include "math/game_random.h"
#include "resources/language_table.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"

#include <algorithm>
#include <cstdio>

namespace {
bool CreateError() {
    ShowMessage("Create item error!", "CItem error!", MB_OK | MB_ICONERROR);
    return false;
}

// The variant texture "%s%02d.dds" of a base name; empty for an empty base.
void VariantFile(char (&target)[kItemPathSize], const std::string& base, int32_t variant) {
    // Cleared first so that an empty base leaves a valid empty string. Base "axe" with variant 3
    // gives "axe03.dds"; snprintf cuts a longer name to the buffer.
    target[0] = '\0';
    if (base.empty()) return;
    std::snprintf(target, sizeof target, "%s%02d.dds", base.c_str(), static_cast<int>(variant));
}

int32_t ReadVariantCount(const std::string& folder) {
    const int32_t handle = g_PackManager.OpenFile(ItemVariantCountFile(folder).c_str(), PACK_OBJECTS);
    if (handle == kNoFile) return 0;
    CPackLineReader lines(g_PackManager, handle);
    const int32_t count = ReadItemVariantCount(lines);
    g_PackManager.Close(handle);
    return count;
}
} // namespace

bool CItem::Load(int32_t newClass, int32_t newSubKind, int32_t newHeavy) {
    // The weight is drawn before money is forced to light, so money asked for with a random weight
    // still uses up one random number.
    if (newHeavy == kItemRandomWeight) newHeavy = GameRand() % 2;
    if (newClass == ITEM_CLASS_MONEY) newHeavy = kItemLight;
    itemClass = newClass;
    subKind = newSubKind;
    heavy = newHeavy;
    const std::string folder = ItemFolder(itemClass, subKind, heavy);
    const int32_t variants = folder.empty() ? 0 : ReadVariantCount(folder);
    if (variants <= 0) return CreateError();
    // Variants count from 1: with 4 variants a draw of 10 gives 10 % 4 + 1 = 3. The test above
    // rules out a zero divisor.
    const int32_t variant =
        static_cast<int32_t>(static_cast<unsigned>(GameRand()) % static_cast<unsigned>(variants)) + 1;
    BoundedCopy(descriptionFile, ItemVariantFile(folder, variant));
    const int32_t handle = g_PackManager.OpenFile(descriptionFile, PACK_OBJECTS);
    if (handle == kNoFile) return CreateError();
    CPackLineReader lines(g_PackManager, handle);
    const bool bow = itemClass == ITEM_CLASS_WEAPON && subKind == WEAPON_TYPE_BOW;
    const ItemDescription d = ReadItemDescription(lines, bow);
    g_PackManager.Close(handle);

    BoundedCopy(name, g_LanguageTable.Translate(d.nameKey.c_str()));
    BoundedCopy(meshFile, d.meshFile);
    BoundedCopy(extraText, d.extraText);
    // One number serves both names, so the icon matches the texture on the mesh.
    const int32_t texture = GameRand() % d.textureVariants + 1;
    VariantFile(textureFile, d.textureBase, texture);
    VariantFile(iconFile, d.iconBase, texture);
    arrowKind = bow ? d.arrowKind : -1;
    LoadFiles();
    material.specular = {d.specular[0], d.specular[1], d.specular[2], 1.0f};
    material.emissive = {d.emissive[0], d.emissive[1], d.emissive[2], 1.0f};
    material.power = d.specularPower;

    weight = std::max(0, RollRange(d.weight));
    damage = std::max(0, RollRange(d.damage));
    value = std::max(0, RollRange(d.value));
    const int32_t holderType = ItemHolderType(owner);
    if (IsMoney() && holderType == GTYPE_ALIVE_MONSTER_BUM) {
        // The share runs from 0.1 to 0.3 and replaces the rolled value: a draw of 50 gives 0.2, so
        // an experience of 204 leaves 40 in money.
        const double share = static_cast<double>(GameRand() % 101) / 500.0 + 0.1;
        value = static_cast<int32_t>(ItemHolderExperienceValue(owner) * share);
    }
    // The order counts: bonuses enter the price, and requirements are rolled from the price.
    // RollItemRequirements may then raise damage or value and lower the weight, while `price`
    // keeps the earlier figure until ComputePrice runs again.
    RollItemBonuses(*this, d, holderType == GTYPE_ALIVE_MONSTER_BOSS);
    ComputePrice();
    RollItemRequirements(*this, d);
    BuildQuads();
    place = ITEM_PLACE_BAG;
    count = 1;
    return true;
}

// For money the amount is returned but `price` is left alone.
int32_t CItem::ComputePrice() {
    const int32_t p = ItemHolderPrice(*this, ItemPriceHolderOf(owner), HeroMerchantSkill());
    if (!IsMoney()) price = p;
    return p;
}

// The place is stored first because the refresh sums up the items it finds marked as worn.
void CItem::SetPlace(int32_t newPlace) {
    place = newPlace;
    RefreshHeroItemBonuses();
}

CItem* CreateItem(int32_t itemClass, int32_t subKind, int32_t heavy, CAliveObject* owner) {
    CItem* item = new CItem();
    // Load reads the owner for the share of money, the boss bonuses and the price, so it must be
    // set before the call.
    item->owner = owner;
    if (!item->Load(itemClass, subKind, heavy)) {
        DeleteItem(item);
        return nullptr;
    }
    return item;
}

// Copies the kind, not the rolls: variant, damage, bonuses and price are worked out afresh for the
// new owner.
CItem* CreateItemLike(const CItem& model, CAliveObject* owner) {
    return CreateItem(model.itemClass, model.subKind, model.heavy, owner);
}
