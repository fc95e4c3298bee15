#include "creatures/alive_object_manager.h"

#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/hero_statistics.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"

CAliveObject* g_Hero = nullptr;
HeroStatistics g_HeroStatistics;

CAliveObjectManager::CAliveObjectManager() = default;
CAliveObjectManager::~CAliveObjectManager() = default;

int CAliveObjectManager::Init() {
    ReleaseAll();
    g_HeroStatistics = {};
    g_HeroStatistics.money = kStartingMoney;
    return 1;
}

void CAliveObjectManager::ReleaseAll() {
    for (int i = 0; i < count_; ++i) {
        creatures_[static_cast<size_t>(i)]->Release();
        creatures_[static_cast<size_t>(i)].reset();
    }
    count_ = 0;
    g_Hero = nullptr;
}

CAliveObject* CAliveObjectManager::Create(const char* model, const Vector3& position, const Vector3& lookAt,
                                          int32_t playerControlled, int32_t seed) {
    if (count_ >= kMaxCreatures) return nullptr;
    auto creature = std::make_unique<CAliveObject>();
    creature->Load(model, seed);
    creature->Place(position, lookAt, playerControlled);
    creature->startPosition = creature->position;
    creatures_[static_cast<size_t>(count_)] = std::move(creature);
    return creatures_[static_cast<size_t>(count_++)].get();
}

void CAliveObjectManager::Remove(CAliveObject* creature) {
    for (int i = 0; i < count_; ++i) {
        if (creatures_[static_cast<size_t>(i)].get() != creature) continue;
        if (creature == g_Hero) g_Hero = nullptr;
        creature->Release();
        for (int j = i; j + 1 < count_; ++j)
            creatures_[static_cast<size_t>(j)] = std::move(creatures_[static_cast<size_t>(j + 1)]);
        creatures_[static_cast<size_t>(--count_)].reset();
        return;
    }
}

CAliveObject* CAliveObjectManager::At(int index) const {
    return index >= 0 && index < count_ ? creatures_[static_cast<size_t>(index)].get() : nullptr;
}

void CAliveObjectManager::Update() {
    for (int i = 0; i < count_;) {
        CAliveObject* creature = creatures_[static_cast<size_t>(i)].get();
        if (creature == g_Hero) {
            ++i;
            continue;
        }
        creature->Update();
        if (creature->removeRequest != 0)
            Remove(creature);
        else
            ++i;
    }
}

void CAliveObjectManager::UpdateHero() {
    if (g_Hero != nullptr) g_Hero->Update();
}

void CAliveObjectManager::Draw(bool shadowPass) {
    gfx::Device* device = g_Render.GetDevice();
    if (device == nullptr || count_ == 0) return;
    device->SetRenderState(gfx::RS_ZENABLE, 1);
    device->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    device->SetRenderState(gfx::RS_ZWRITEENABLE, shadowPass ? 0 : 1);
    device->SetRenderState(gfx::RS_LIGHTING, shadowPass ? 0 : 1);
    for (int i = 0; i < count_; ++i)
        creatures_[static_cast<size_t>(i)]->Draw(shadowPass);
    device->SetRenderState(gfx::RS_LIGHTING, 0);
    device->SetRenderState(gfx::RS_ZWRITEENABLE, 1);
    device->SetRenderState(gfx::RS_ALPHABLENDENABLE, 0);
}
