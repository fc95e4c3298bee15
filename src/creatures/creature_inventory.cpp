// Inventories of creatures: binding and filling them at load, emptying them at release, and the
// hero's worn items following and drawn with him.
#include "app/game_timer.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/character_formulas.h"
#include "creatures/creature_hooks.h"
#include "items/belt.h"
#include "items/item_owner.h"
#include "items/starting_equipment.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "session/game_session.h"

namespace {
constexpr int32_t kTraderWeightLimit = 999999;

// The weight limit the character rules give the hero as he is now.
int32_t HeroWeightLimit(const CAliveObject& hero) {
    // Own values and item bonuses are handed over separately; fields not set here keep the
    // defaults of CharacterBasis.
    CharacterBasis basis;
    for (int i = 0; i < kParameterCount; ++i) {
        basis.parameters[static_cast<size_t>(i)] = hero.parameters[i];
        basis.itemParameters[static_cast<size_t>(i)] = hero.itemParameterBonus[i];
    }
    for (int i = 0; i < kSkillCount; ++i) {
        basis.skills[static_cast<size_t>(i)] = hero.skills[i];
        basis.itemSkills[static_cast<size_t>(i)] = hero.itemSkillBonus[i];
    }
    basis.isHero = true;
    // The cast drops any fraction, so 57.9 would become 57.
    return static_cast<int32_t>(ComputeDerived(basis).weightLimit);
}
} // namespace

// The order matters. Binding comes first because the later steps work on the bound inventory, and
// a trader's limit is raised before the restock. For the hero, equipment comes before its bonuses,
// and the weight limit last.
void BindInventory(CAliveObject& creature) {
    creature.inventory.Bind(&creature, g_GameTimer.GameClock());
    const int32_t type = creature.objectType;
    if (type == GTYPE_ALIVE_NPC_BOSS || type == GTYPE_ALIVE_NPC_MERCHANT || type == GTYPE_ALIVE_MONSTER_BOSS ||
        type == GTYPE_ALIVE_MONSTER_BUM)
        creature.inventory.SetWeightLimit(kTraderWeightLimit);
    creature.inventory.Restock(g_GameSession.CurrentArea(), g_GameTimer.GameClock());
    if (!creature.IsHero()) return;
    GiveStartingEquipment(creature.inventory);
    ApplyWornItemBonuses(creature);
    FollowWieldedWeapon(creature);
    // HeroWeightLimit reads the item bonus fields, so calculating it before the starting equipment
    // is counted would miss what that equipment adds.
    creature.inventory.SetWeightLimit(HeroWeightLimit(creature));
}

void ReleaseInventory(CAliveObject& creature) {
    creature.inventory.Clear();
    // The belt is one global object belonging to the hero; releasing another creature must leave
    // it alone.
    if (creature.IsHero()) g_Belt.Clear();
}

void UpdateWornItems(CAliveObject& hero) {
    CInventory& inventory = hero.inventory;
    for (int i = 0; i < inventory.Count(); ++i) {
        CItem* item = inventory.ItemAt(i);
        // Worn items without a mesh have nothing to move, as they are drawn on the hero's own
        // mesh. The others get his current frame to stay in step with his animation.
        if (item->place == ITEM_PLACE_WORN && item->mesh != nullptr) item->FollowWearer(hero, hero.currentFrame);
    }
}

void ForEachWornMesh(const CAliveObject& hero, const std::function<void(const CMeshObject&)>& visit) {
    const CInventory& inventory = hero.inventory;
    for (int i = 0; i < inventory.Count(); ++i) {
        const CItem& item = *inventory.ItemAt(i);
        // The same test as in UpdateWornItems and the first branch of DrawWornItems; change all
        // three together, or meshes are visited that are not drawn or moved.
        if (item.place == ITEM_PLACE_WORN && item.mesh != nullptr) visit(item);
    }
}

void DrawWornItems(CAliveObject& hero, bool shadowPass) {
    gfx::Device* device = g_Render.GetDevice();
    if (device == nullptr) return;
    const CInventory& inventory = hero.inventory;
    for (int i = 0; i < inventory.Count(); ++i) {
        CItem& item = *inventory.ItemAt(i);
        if (item.place != ITEM_PLACE_WORN) continue;
        if (item.mesh != nullptr) {
            // The shadow pass needs only the shape, so material and texture stay as the caller set
            // them. An item without textures passes -1 as its texture id.
            if (!shadowPass) {
                device->SetMaterial(item.material);
                g_Render.SetTextureById(item.textureCount > 0 ? item.textureIds[0] : -1, 0);
            }
            item.DrawFixed();
        } else if (!shadowPass && item.textureCount > 0) {
            // Armour is a second pass of the hero's own mesh with the armour's texture over his.
            gfx::Material overlay = hero.material;
            // The overlay is a copy, so the hero's material stays unchanged; only the shine comes
            // from the armour, the remaining colours are his.
            overlay.specular = item.material.specular;
            overlay.power = item.material.power;
            device->SetMaterial(overlay);
            g_Render.SetTextureById(item.textureIds[0], 1);
            hero.DrawFixed();
        }
    }
    if (!shadowPass) {
        // Puts back the hero's material and turns blending off, so later draws do not inherit the
        // last item's settings. The shadow pass changed neither.
        device->SetMaterial(hero.material);
        g_Render.SetAlphaBlend(0);
    }
}
