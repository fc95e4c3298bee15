// CItem: one armour piece, shield, weapon, potion stack or money, made from a variant of its
// catalogue folder and rolled for weight, damage or protection, bonuses, requirements and price.
// The same object moves between a creature's inventory, the hero's belt, his body (worn) and the
// ground; whoever holds it owns it (an inventory, the belt or CItemManager) and deletes it. Items
// are made by CreateItem and restored from saved games by RestoreItem, never constructed elsewhere.
// The mesh is only drawn on the hero while worn; on the ground an item is its icon and a shadow.
#pragma once

#include "creatures/game_object.h"
#include "formats/item_record.h"
#include "platform/gfx/gfx_types.h"
#include "render/d3d_render.h"
#include "render/sprite.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CAliveObject;

enum : int32_t {
    ITEM_PLACE_BAG = 0,
    ITEM_PLACE_BELT = 1,
    ITEM_PLACE_WORN = 2,
    ITEM_PLACE_GROUND = 3,
};

// Potion sub-kinds and weight classes.
enum : int32_t {
    POTION_HEALING = 1,
    POTION_VIGOUR = 2,
};
constexpr int32_t kItemLight = 0;
constexpr int32_t kItemHeavy = 1;
constexpr int32_t kItemRandomWeight = -1;

class CItem : public CGameObject {
public:
    CItem();
    ~CItem();
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // Builds the item (class, sub-kind, heavy; heavy -1 draws the weight class) for the owner set
    // before: variant, files, rolls and price. false after the message "Create item error!" when the
    // folder's "ObjectsNumber.obj" or the variant's "Main.obj" is missing or lists no variant.
    bool Load(int32_t itemClass, int32_t subKind, int32_t heavy);
    // The price for the current owner (Price rule); stored in `price` except for money.
    int32_t ComputePrice();
    // The tooltip text in the dialog markup, with translated formats.
    std::string Describe() const;
    // 0 none, 1..5 the parameter with the largest bonus, 6..13 a granted skill (the last one wins).
    int32_t SuffixIndex() const;
    // Stores the place; refreshes the hero's item bonuses when a hero exists.
    void SetPlace(int32_t newPlace);
    void Increase() { ++count; }
    void Decrease() { count = count > 0 ? count - 1 : 0; }
    // The drop animation: from `position` to a free point 1.5 to 3 m away, landing 1 m above ground.
    void ThrowFrom(const Vector3& position);
    void UpdateFlight(float dt);
    // The saved record (kItemRecordSize bytes) appended to `out`.
    void Save(std::vector<uint8_t>& out) const;
    // Fills a new item from a record that ReadItemRecord accepted: files reloaded, quads rebuilt.
    void Restore(const ItemRecord& record);
    // Frees mesh, textures, icon; count back to 1.
    void Release();

    // Worn on the hero: takes his matrix, centre, camera distance, visibility and frame.
    void FollowWearer(const CGameObject& wearer, int frame);
    bool IsPotion() const { return itemClass == ITEM_CLASS_POTION; }
    bool IsMoney() const { return itemClass == ITEM_CLASS_MONEY; }
    // Same class, sub-kind and weight class: potions of one stack.
    bool SameKind(const CItem& other) const {
        return itemClass == other.itemClass && subKind == other.subKind && heavy == other.heavy;
    }
    // The record of the current state (what Save writes).
    ItemRecord Record() const;

    int32_t itemClass = ITEM_CLASS_NONE;
    int32_t subKind = 0;
    int32_t heavy = 0;
    char name[kItemNameSize] = {};
    char descriptionFile[kItemPathSize] = {};
    char meshFile[kItemPathSize] = {};
    char extraText[kItemPathSize] = {};
    char textureFile[kItemPathSize] = {};
    char iconFile[kItemPathSize] = {};
    DirectVertex iconQuad[4] = {};
    DirectVertex shadowQuad[4] = {};
    int32_t arrowKind = -1;
    int32_t iconTexture = -1;
    CSprite iconSprite;
    CAliveObject* owner = nullptr;
    int32_t weight = 0;
    int32_t damage = 0;
    int32_t value = 0;
    int32_t price = 0;
    int32_t place = ITEM_PLACE_BAG;
    int32_t count = 1;
    int32_t parameterBonus[kParameterCount] = {};
    int32_t skillGrant[kSkillCount] = {};
    int32_t requiredLevel = 0;
    int32_t parameterRequirement[kParameterCount] = {};
    Vector3 startPosition;
    Vector3 targetPosition;
    Vector3 velocity;
    int32_t landed = 0;

private:
    void LoadFiles();
    void BuildQuads();
};

// The shared index list of both quads.
inline constexpr uint16_t kItemQuadIndices[6] = {0, 1, 2, 2, 1, 3};
constexpr float kItemIconHalfSize = 0.4f;
constexpr float kItemShadowHalfSize = 0.5f;
constexpr float kItemPickRadius = 0.35f;

// A new item for `owner` (may be null), or null after the load's message.
CItem* CreateItem(int32_t itemClass, int32_t subKind, int32_t heavy, CAliveObject* owner);
// A new item of the same class, sub-kind and weight class as `model`, for `owner`.
CItem* CreateItemLike(const CItem& model, CAliveObject* owner);
// A new item from a checked saved record.
CItem* RestoreItem(const ItemRecord& record);
// Release, then delete; null does nothing.
void DeleteItem(CItem* item);
