// CItemManager: the items lying in the world (at most 256), their fall after a drop, their order
// for drawing (farthest from the camera first, re-sorted every 0.15 s), the two drawing passes
// (ground shadows, then the camera-facing icons) and the item under the mouse. It owns the items
// in its list and deletes them; Take hands one back to a new owner. One global instance,
// g_ItemManager (src/app/globals.h); Init loads the shadow texture, ReleaseAll empties the world
// at a new game, a load and an area change.
#pragma once

#include "items/item.h"

#include <array>
#include <cstdint>

class CCamera;

class CItemManager {
public:
    static constexpr int kCapacity = 256;

    // Loads "Data/Items/ItemShadow.dds"; always 1 (a missing shadow draws nothing).
    int Init();
    // ReleaseAll and the shadow texture.
    void Release();

    // The item starts its fall from `position`. When the world already holds 256 items the item is
    // released and deleted instead; returns whether it now lies in the world.
    bool Drop(CItem* item, const Vector3& position);
    // Takes the item out of the world (the later ones move up) and puts it in the bag place; the
    // item itself lives on with its new owner. Does nothing for an item not in the list.
    void Take(CItem* item);
    // Take, then release and delete.
    void Delete(CItem* item);
    void ReleaseAll();

    // Falls; every 0.15 s of game time the camera distances are refreshed and the list is sorted,
    // farthest first.
    void Update(float dt, uint32_t now, const Vector3& cameraEye);
    void DrawShadows(const CCamera& camera);
    void DrawIcons(const CCamera& camera);
    // The item whose 0.35 m sphere the ray from `eye` towards `groundPoint` meets first, searching
    // the nearest (the end of the list) first; null when none.
    CItem* PickUnderMouse(const Vector3& eye, const Vector3& groundPoint) const;

    int Count() const { return count_; }
    CItem* ItemAt(int index) const { return index >= 0 && index < count_ ? items_[index] : nullptr; }
    bool Contains(const CItem* item) const;

    static constexpr uint32_t kSortInterval = 150; // ms

private:
    int IndexOf(const CItem* item) const;
    void Draw(const CCamera& camera, bool shadows);

    std::array<CItem*, kCapacity> items_ = {};
    int count_ = 0;
    uint32_t lastSort_ = 0;
    int shadowTexture_ = -1;
};
