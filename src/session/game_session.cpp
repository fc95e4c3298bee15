#include "session/game_session.h"

#include "app/app_state.h"
#include "app/configuration.h"
#include "app/game_timer.h"
#include "app/globals.h"
#include "app/random_seed.h"
#include "app/window_procedure.h"
#include "audio/audio_manager.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/hero_sounds.h"
#include "items/arrow_manager.h"
#include "items/belt.h"
#include "items/item_manager.h"
#include "math/game_random.h"
#include "platform/fs/save_slots.h"
#include "platform/gfx/device.h"
#include "render/d3d_render.h"
#include "session/save_folder.h"
#include "session/screen_events.h"
#include "ui/game_screen.h"
#include "world/blood_manager.h"
#include "world/flame_system.h"
#include "world/landscape.h"
#include "world/terrain_light.h"

#include <iterator>

int32_t g_currentSaveSlot = -1;

namespace {

constexpr float kFieldOfView = CGameSession::kMainFieldOfView;
constexpr float kAspect = CGameSession::kMainAspect;

constexpr FrameStep kUpdateOrder[] = {
    STEP_BEGIN_BATCH,           STEP_HERO_UPDATE,
    STEP_CAMERA_UPDATE,         STEP_GAME_SCREEN_UPDATE,
    STEP_MENU_UPDATE,           STEP_SUN_UPDATE,
    STEP_LIGHTS_UPDATE,         STEP_LANDSCAPE_UPDATE,
    STEP_CREATURES_UPDATE,      STEP_BLOOD_AND_FLAMES_UPDATE,
    STEP_PROJECTILES_UPDATE,    STEP_ITEMS_UPDATE,
    STEP_SCENE_DIRECTOR_UPDATE, STEP_END_BATCH,
    STEP_AUDIO_UPDATE,          STEP_AUTOSAVE,
};

constexpr FrameStep kSceneOrder[] = {
    STEP_DRAW_TERRAIN,      STEP_DRAW_STATIC_OBJECTS_FIRST,
    STEP_DRAW_TRUNKS,       STEP_DRAW_CREATURES,
    STEP_DRAW_GRASS,        STEP_DRAW_WATER,
    STEP_DRAW_PROJECTILES,  STEP_DRAW_BLOOD,
    STEP_DRAW_ITEM_SHADOWS, STEP_DRAW_STATIC_OBJECTS_SECOND,
    STEP_DRAW_ITEMS,        STEP_DRAW_FLAMES,
    STEP_DRAW_LEAVES,       STEP_DRAW_BATCH,
};

constexpr FrameStep kOverlayOrder[] = {STEP_DRAW_GAME_SCREEN, STEP_DRAW_MENU, STEP_DRAW_SCREEN_EFFECTS, STEP_DRAW_FADE};

constexpr const char* kStepNames[STEP_COUNT] = {
    "begin batch",
    "hero",
    "camera",
    "game screen",
    "menu",
    "sun",
    "lights",
    "landscape",
    "creatures",
    "blood and flames",
    "projectiles",
    "items",
    "scene director",
    "end batch",
    "audio",
    "autosave",
    "begin scene",
    "shadow pass",
    "clear",
    "terrain",
    "static objects 1",
    "trunks",
    "creatures (draw)",
    "grass",
    "water",
    "projectiles (draw)",
    "blood (draw)",
    "item shadows",
    "static objects 2",
    "items (draw)",
    "flames (draw)",
    "leaves",
    "batch (draw)",
    "game screen (draw)",
    "menu (draw)",
    "screen effects (draw)",
    "fade",
    "cursor (draw)",
    "end scene",
    "present",
};

} // namespace

const char* FrameStepName(FrameStep step) {
    return step >= 0 && step < STEP_COUNT ? kStepNames[step] : "unknown";
}

int CGameSession::Init() {
    if (g_GameScreen.Init() == 0) return 0;
    g_GameTimer.Init();
    g_ItemManager.Init();
    SetBeltKeyHandler([](int slot) { g_Belt.UseSlot(slot, g_Hero); });
    // The toggles and the belt keys act only while the player steers a hero.
    SetHeroControlledQuery([] { return g_Hero != nullptr && g_Hero->playerControlled != 0; });
    g_BloodManager.Init();
    g_FlameSystem.Init();
    g_ArrowManager.Init();
    // The main camera overlooks the first area until a game puts it behind the hero.
    const Vector3 overview = g_Config.taskManager != 0 ? Vector3{-200, 0, -200} : Vector3{-160, 0, -160};
    mainCamera.Init({-200, 50, -160}, overview, kFieldOfView, kAspect, kNearDistance, kFarDistance);
    mainCamera.SetSurroundings(&cameraSurroundings);
    lightCamera.Init({0, 0, 0}, {0, 0, 1}, 1.5707964f, 1.0f, kNearDistance, kFarDistance);
    lightCamera.SetProjection(MatrixOrthoOffCenterLH(-kLightHalfWidth, kLightHalfWidth, -kLightHalfWidth,
                                                     kLightHalfWidth, kNearDistance, kFarDistance));
    activeCamera = &mainCamera;
    autosaveTimer = 0.0f;
    return g_AliveObjectManager.Init();
}

void CGameSession::Release() {
    g_ItemManager.Release();
    g_ArrowManager.Release();
    g_FlameSystem.Release();
    g_BloodManager.Release();
    g_GameScreen.Release();
    g_AliveObjectManager.ReleaseAll();
    ReleaseHeroSounds();
    g_Landscape.Release();
    terrainImage.Release();
    activeCamera = nullptr;
}

void CGameSession::NewGame(int32_t area) {
    ReleaseArea();
    GameSrand(SeedFromClock());
    // A pause or a stopped clock of the previous game must not reach into this one.
    g_GameTimer.StartGame();
    currentArea = area;
    worldSeed = GameRand() + 123;
    bossDefeated = 0;
    autosaveTimer = 0.0f;
    // A new game takes the lowest free slot; an area change keeps the slot of the game it continues.
    if (g_currentSaveSlot == -1) g_currentSaveSlot = platform::LowestFreeSaveSlot(kSaveFolder);
    // A missing area leaves an empty landscape; the game goes on without ground.
    g_Landscape.LoadArea(currentArea);
    g_Landscape.LoadNpcList();
    g_AliveObjectManager.LoadPlaceMap();
    mainCamera.Init({0, 50, 40}, {0, 0, 0}, kFieldOfView, kAspect, kNearDistance, kFarDistance);
    activeCamera->SetMode(CAMERA_MODE_HERO_VIEW);
    activeCamera->StartFadeIn(3.0f, 1);
    g_AudioManager.LoadAmbientData(currentArea);
    g_gameRunning = 1;
}

void CGameSession::ReleaseArea() {
    g_ItemManager.ReleaseAll();
    g_BloodManager.Clear();
    g_FlameSystem.Clear();
    g_ArrowManager.Clear();
    ResetScreenEvents();
    g_GameScreen.Reset();
    g_AliveObjectManager.ReleaseAll();
    g_Landscape.Release();
    InvalidateShadowLayers();
    terrainImage.Release();
    mainCamera.Reset();
    // No area is loaded any more: the frame goes back to drawing the main menu alone.
    currentArea = 0;
}

void CGameSession::Frame() {
    if (g_appActive == 0) return;
    g_GameTimer.Update();
    // A frame whose scaled step truncates to 0 ms moves nothing in the world; it is still drawn.
    if (g_GameTimer.GameStep() != 0.0f) {
        // Every path search of the frame's updates, the hero's first, shares one frame of work.
        g_Landscape.StartSearchFrame(CLandscape::kFrameSearchCells);
        for (const FrameStep step : kUpdateOrder)
            RunStep(step);
    }
    RunStep(STEP_BEGIN_SCENE);
    if (currentArea == 0) {
        // No area loaded: the main menu is drawn alone and the scene passes are never reached.
        RunStep(STEP_DRAW_MENU);
        RunStep(STEP_DRAW_CURSOR);
    } else {
        RenderScene();
        for (const FrameStep step : kOverlayOrder)
            RunStep(step);
    }
    RunStep(STEP_END_SCENE);
    RunStep(STEP_PRESENT);
}

void CGameSession::RenderScene() {
    RenderShadows();
    RunStep(STEP_CLEAR);
    for (const FrameStep step : kSceneOrder)
        RunStep(step);
}

void CGameSession::RenderShadows() {
    if (g_Config.shadows == 0) return;
    RunStep(STEP_SHADOW_PASS);
}

AudioDaylight CGameSession::Daylight() const {
    AudioDaylight daylight;
    daylight.mainMenu = currentArea == 0;
    // Until the day and night cycle runs, areas 1 and 2 stand in the fixed daylight and area 3 in
    // its endless night under a full moon.
    daylight.sunIntensity = currentArea == 3 ? 0.0f : kTerrainLightSunIntensity;
    daylight.moonIntensity = currentArea == 3 ? 1.0f : 0.0f;
    return daylight;
}

void CGameSession::Autosave() {
    autosaveTimer += g_GameTimer.GameStep();
    if (autosaveTimer <= kAutosaveInterval || g_currentSaveSlot == -1) return;
    autosaveTimer = 0.0f;
    WriteGame(g_currentSaveSlot, true);
}

void CGameSession::RunStep(FrameStep step) {
    if (stepObserver != nullptr) stepObserver(step);
    gfx::Device* device = g_Render.GetDevice();
    switch (step) {
    case STEP_BEGIN_BATCH:
        g_Render.BeginBatch();
        break;
    case STEP_END_BATCH:
        g_Render.EndBatch();
        break;
    case STEP_BEGIN_SCENE:
        if (device != nullptr) device->BeginScene();
        break;
    case STEP_CLEAR:
        if (device != nullptr) BeginTerrainPass(*device);
        break;
    case STEP_DRAW_BATCH:
        g_Render.DrawBatch();
        break;
    case STEP_END_SCENE:
        if (device != nullptr) device->EndScene();
        break;
    case STEP_PRESENT:
        g_Render.Present();
        break;
    case STEP_HERO_UPDATE:
        g_AliveObjectManager.UpdateHero();
        break;
    case STEP_CREATURES_UPDATE:
        g_AliveObjectManager.Update();
        break;
    case STEP_DRAW_CREATURES:
        g_AliveObjectManager.Draw(false);
        break;
    case STEP_CAMERA_UPDATE:
        if (activeCamera != nullptr) activeCamera->Update(1);
        break;
    case STEP_SUN_UPDATE:
        if (device != nullptr) ApplyTerrainLight(*device);
        break;
    case STEP_LANDSCAPE_UPDATE:
        g_Landscape.Update(mainCamera, shadowFocus);
        break;
    case STEP_SHADOW_PASS:
        DrawShadowLayers();
        break;
    case STEP_DRAW_TERRAIN:
        // Drawn even where the kept image was put back (under an empty scissor rectangle), as are
        // the static objects and trunks: the draws set the states the rest of the scene is drawn with.
        // A partial redraw draws each once per rectangle; the terrain's draw resets its stages.
        terrainImage.Draw(device, [this] {
            SetTerrainStates();
            g_Landscape.DrawTerrain();
        });
        break;
    case STEP_DRAW_STATIC_OBJECTS_FIRST:
        terrainImage.Draw(device, [] { g_Landscape.DrawStaticObjects(nullptr); });
        break;
    case STEP_DRAW_TRUNKS:
        terrainImage.Draw(device, [] { g_Landscape.DrawTreeTrunks(nullptr); });
        if (device != nullptr) terrainImage.End(*device);
        break;
    case STEP_DRAW_STATIC_OBJECTS_SECOND:
        g_Landscape.DrawStaticObjectEffects();
        break;
    case STEP_DRAW_WATER:
        if (activeCamera != nullptr)
            g_Landscape.DrawWater(*activeCamera, g_GameTimer.GameClock(), kTerrainLightAmbient,
                                  kTerrainLightSunIntensity, g_Config.details);
        break;
    case STEP_GAME_SCREEN_UPDATE:
        g_GameScreen.Update();
        break;
    case STEP_DRAW_GAME_SCREEN:
        g_GameScreen.Draw();
        break;
    case STEP_DRAW_FADE:
        if (activeCamera != nullptr) activeCamera->DrawFade();
        break;
    case STEP_AUDIO_UPDATE:
        g_AudioManager.Update(Daylight());
        break;
    case STEP_AUTOSAVE:
        Autosave();
        break;
    case STEP_BLOOD_AND_FLAMES_UPDATE:
        g_BloodManager.Update();
        g_FlameSystem.Update();
        break;
    case STEP_PROJECTILES_UPDATE:
        g_ArrowManager.Update();
        break;
    case STEP_DRAW_PROJECTILES:
        g_ArrowManager.Draw();
        break;
    case STEP_DRAW_BLOOD:
        g_BloodManager.Draw();
        break;
    case STEP_DRAW_FLAMES:
        g_FlameSystem.Draw();
        break;
    case STEP_ITEMS_UPDATE:
        if (activeCamera != nullptr)
            g_ItemManager.Update(g_GameTimer.GameStep(), g_GameTimer.GameClock(), activeCamera->Eye());
        break;
    case STEP_DRAW_ITEM_SHADOWS:
        if (activeCamera != nullptr) g_ItemManager.DrawShadows(*activeCamera);
        g_GameScreen.Cursor().DrawClickMarker();
        break;
    case STEP_DRAW_ITEMS:
        if (activeCamera != nullptr) g_ItemManager.DrawIcons(*activeCamera);
        break;
    default:
        break;
    }
}
