/*
 * Keeps dropped items in a packed array, and draws and picks them in an order based on camera
 * distance. Drop takes an item over and appends it; Update advances the falls and periodically
 * sorts the array. Draw walks it forwards so that nearer quads blend over farther ones, and
 * PickUnderMouse walks it backwards to try the nearest first. A fresh drop sits at the end, so it
 * counts as nearest until the next sort.
 */
#include "items/item_manager.h"

#include "app/globals.h"
#include "creatures/creature_lifetime.h"
#include "math/intersect.h"
#include "render/camera.h"
#include "render/d3d_render.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kShadowTexture = "Data/Items/ItemShadow.dds";
constexpr float kCullRadius = 1.0f;
} // namespace

int CItemManager::Init() {
    if (shadowTexture_ == -1) shadowTexture_ = g_Render.LoadTexture(kShadowTexture, 1);
    return 1;
}

void CItemManager::Release() {
    ReleaseAll();
    if (shadowTexture_ != -1) g_Render.ReleaseTexture(shadowTexture_);
    shadowTexture_ = -1;
}

bool CItemManager::Drop(CItem* item, const Vector3& position) {
    if (item == nullptr) return false;
    if (count_ >= kCapacity) {
        // The item is deleted here, so after a false return the caller must not touch it.
        DeleteItem(item);
        return false;
    }
    // SetPlace also refreshes the hero's bonuses, so a worn item stops counting as soon as it is
    // dropped.
    item->owner = nullptr;
    item->SetPlace(ITEM_PLACE_GROUND);
    item->ThrowFrom(position);
    items_[static_cast<size_t>(count_++)] = item;
    return true;
}

int CItemManager::IndexOf(const CItem* item) const {
    for (int i = 0; i < count_; ++i)
        if (items_[static_cast<size_t>(i)] == item) return i;
    return -1;
}

bool CItemManager::Contains(const CItem* item) const {
    return item != nullptr && IndexOf(item) != -1;
}

void CItemManager::Take(CItem* item) {
    const int index = IndexOf(item);
    if (index == -1) return;
    ForgetItem(*item);
    // Closes the gap and keeps the sort order: with 5 items and index 1, entries 2 to 4 move to 1
    // to 3 and entry 4 becomes null.
    std::copy(items_.begin() + index + 1, items_.begin() + count_, items_.begin() + index);
    items_[static_cast<size_t>(--count_)] = nullptr;
    item->place = ITEM_PLACE_BAG;
}

void CItemManager::Delete(CItem* item) {
    // Without this test an item held elsewhere would pass through Take untouched and still be
    // deleted.
    if (!Contains(item)) return;
    Take(item);
    DeleteItem(item);
}

void CItemManager::ReleaseAll() {
    // ForgetItem runs over the whole list before the first deletion, so it is not called while
    // some of the items are already gone.
    for (int i = 0; i < count_; ++i)
        ForgetItem(*items_[static_cast<size_t>(i)]);
    for (int i = 0; i < count_; ++i) {
        DeleteItem(items_[static_cast<size_t>(i)]);
        items_[static_cast<size_t>(i)] = nullptr;
    }
    count_ = 0;
}

void CItemManager::Update(float dt, uint32_t now, const Vector3& cameraEye) {
    for (int i = 0; i < count_; ++i)
        items_[static_cast<size_t>(i)]->UpdateFlight(dt);
    // Unsigned subtraction stays right when the clock wraps. After a sort at 1000, a call at 1149
    // returns here and one at 1150 sorts.
    if (now - lastSort_ < kSortInterval) return;
    lastSort_ = now;
    for (int i = 0; i < count_; ++i) {
        CItem& item = *items_[static_cast<size_t>(i)];
        item.cameraDistance = Length(item.centre - cameraEye);
    }
    // Stable, so items at the same distance keep their order between sorts.
    std::stable_sort(items_.begin(), items_.begin() + count_,
                     [](const CItem* a, const CItem* b) { return a->cameraDistance > b->cameraDistance; });
}

void CItemManager::Draw(const CCamera& camera, bool shadows) {
    gfx::Device* device = g_Render.GetDevice();
    if (device == nullptr || count_ == 0) return;
    // The icons face the camera through the direct-vertex technique; the shadows lie flat, their
    // corners already in world space, so they are drawn straight.
    const bool technique = !shadows && g_Render.VertexShader11() != 0 && g_Render.SetTechnique("techDirectVertex") != 0;
    gfx::Effect* effect = g_Render.GetEffect();
    if (technique) effect->SetMatrix("matViewProj", camera.ViewProj());
    device->SetTransform(gfx::TS_WORLD, MatrixIdentity());
    g_Render.SetCullMode(gfx::CULL_NONE);
    g_Render.SetZEnable(1);
    // Depth is tested but not written, so overlapping transparent quads do not hide one another;
    // the list order does the layering.
    g_Render.SetZWrite(0);
    g_Render.SetLighting(0);
    g_Render.SetAlphaBlend(1);
    g_Render.SetBlend(gfx::BLEND_SRCALPHA, gfx::BLEND_INVSRCALPHA);
    device->SetFVF(kDirectVertexFormat);
    if (shadows) g_Render.SetTextureById(shadowTexture_, 1);
    int drawn = 0;
    for (int i = 0; i < count_; ++i) {
        CItem& item = *items_[static_cast<size_t>(i)];
        if (camera.SphereVisible(item.centre, kCullRadius) == 0) continue;
        // Worked on as a copy, since the billboarding below moves the corners and the item's own
        // quad must stay as built.
        DirectVertex corners[4];
        std::copy(std::begin(shadows ? item.shadowQuad : item.iconQuad),
                  std::end(shadows ? item.shadowQuad : item.iconQuad), corners);
        if (!shadows) {
            if (technique) {
                effect->SetTexture("texBaseMap1", g_Render.GetTexture(item.iconTexture));
                effect->Begin(nullptr, 0);
                effect->Pass(0);
            } else {
                // Without the technique the corners are turned to the camera here instead of by
                // the effect.
                g_Render.SetTextureById(item.iconTexture, 1);
                for (DirectVertex& v : corners) {
                    const Vector3 p = BillboardCorner(v, camera.Eye());
                    v.x = p.x, v.y = p.y, v.z = p.z;
                }
            }
        }
        device->DrawIndexedPrimitiveUP(gfx::PT_TRIANGLELIST, 0, 4, 2, kItemQuadIndices, gfx::INDEX16, corners,
                                       sizeof(DirectVertex));
        if (technique) effect->End();
        ++drawn;
    }
    g_Render.RestoreCullMode();
    g_Render.SetZWrite(1);
    g_Render.AddPrimitives(2 * drawn);
}

void CItemManager::DrawShadows(const CCamera& camera) {
    Draw(camera, true);
}

void CItemManager::DrawIcons(const CCamera& camera) {
    Draw(camera, false);
}

CItem* CItemManager::PickUnderMouse(const Vector3& eye, const Vector3& groundPoint) const {
    const Vector3 direction = groundPoint - eye;
    // Nearness comes from the last sort, so it can lag behind a moving camera until the next one.
    for (int i = count_ - 1; i >= 0; --i) {
        CItem* item = items_[static_cast<size_t>(i)];
        if (SphereBoundProbe(item->centre, kItemPickRadius, eye, direction)) return item;
    }
    return nullptr;
}
