// CGameSession: the object that ties the game together. It initialises and releases every world and
// interface subsystem in a fixed order, starts a new game in an area, and runs one frame: time, the
// updates of all subsystems in a fixed order, the automatic save, the drawing passes and the present.
// One global instance, g_GameSession; the program calls Init once, Frame once per loop turn and
// Release once.
// The frame walks the steps of FrameStep in the order of the tables in game_session.cpp; each
// subsystem is called from its step in RunStep. A step observer (tests, timing) sees every step
// as it is taken.
#pragma once

#include "audio/audio_manager.h"
#include "platform/gfx/gfx_types.h"
#include "render/camera.h"
#include "render/camera_game_surroundings.h"
#include "render/clip_bounds.h"
#include "session/shadow_shift.h"
#include "session/terrain_image.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScreenMetrics;
struct SavedGameFile;
struct CheckedSavedGame;

enum FrameStep : int32_t {
    // Updates, only in frames whose game step is not 0.
    STEP_BEGIN_BATCH,
    STEP_HERO_UPDATE,
    STEP_CAMERA_UPDATE,
    STEP_GAME_SCREEN_UPDATE,
    STEP_MENU_UPDATE,
    STEP_SUN_UPDATE,
    STEP_LIGHTS_UPDATE,
    STEP_LANDSCAPE_UPDATE,
    STEP_CREATURES_UPDATE,
    STEP_BLOOD_AND_FLAMES_UPDATE,
    STEP_PROJECTILES_UPDATE,
    STEP_ITEMS_UPDATE,
    STEP_SCENE_DIRECTOR_UPDATE,
    STEP_END_BATCH,
    STEP_AUDIO_UPDATE,
    STEP_AUTOSAVE,
    // Drawing, every active frame: the scene and its overlays once an area is loaded, the main
    // menu and the cursor alone before.
    STEP_BEGIN_SCENE,
    STEP_SHADOW_PASS,
    STEP_CLEAR,
    STEP_DRAW_TERRAIN,
    STEP_DRAW_STATIC_OBJECTS_FIRST,
    STEP_DRAW_TRUNKS,
    STEP_DRAW_CREATURES,
    STEP_DRAW_GRASS,
    STEP_DRAW_WATER,
    STEP_DRAW_PROJECTILES,
    STEP_DRAW_BLOOD,
    STEP_DRAW_ITEM_SHADOWS,
    STEP_DRAW_STATIC_OBJECTS_SECOND,
    STEP_DRAW_ITEMS,
    STEP_DRAW_FLAMES,
    STEP_DRAW_LEAVES,
    STEP_DRAW_BATCH,
    STEP_DRAW_GAME_SCREEN,
    STEP_DRAW_MENU,
    STEP_DRAW_SCREEN_EFFECTS,
    STEP_DRAW_FADE,
    STEP_DRAW_CURSOR,
    STEP_END_SCENE,
    STEP_PRESENT,
    STEP_COUNT
};

const char* FrameStepName(FrameStep step);

using FrameStepObserver = void (*)(FrameStep step);

class CGameSession {
public:
    // 1 on success, 0 when a subsystem fails to initialise (it has shown its own message).
    int Init();
    void Release();
    // Starts a new game in the area (1 from the menu and the start-up).
    void NewGame(int32_t area);
    // Drops everything of the current game (back to the main menu); CurrentArea is 0 afterwards,
    // and frames run as they do before the first new game.
    void ReleaseArea();
    // Saves the game as slot 0..99 of "Save"; -1 is the slot the game has (the one it was loaded
    // from or saved to last), or the lowest free one when it has none. Nothing is saved without a
    // hero in a loaded area. On failure the slot's old file is untouched, the player sees the save
    // error message and the result is false.
    bool SaveGame(int32_t slot);
    // Loads slot 0..99. The whole file is read and checked first: a missing, damaged or edited
    // file shows the load error message, returns false and leaves the running game as it was.
    // On success the world is rebuilt from the file and later saves go to this slot.
    bool LoadGame(int32_t slot);
    // Loads slot 0..99 as LoadGame does; when the slot is refused, the newest automatic backup of
    // it that checks is written back as the slot first. False (after the load error message)
    // when neither the slot nor a backup can be loaded.
    bool RestoreGame(int32_t slot);
    // One frame; does nothing at all while the window is inactive.
    void Frame();
    void RenderScene();
    void RenderShadows();
    // Maps the camera-space position of a vertex drawn with world matrix `world` through the main
    // camera to its shadow-map coordinates (u, v in 0..1, v downwards), for fixed-function drawing.
    Matrix ShadowTextureMatrix(const Matrix& world) const;
    // The same for world-space vertices drawn through the effect ("matShadowTex").
    Matrix ShadowTextureMatrixForEffects() const;
    // The ground point under the centre of the screen, refreshed by every shadow pass.
    const Vector3& ShadowFocus() const { return shadowFocus; }
    // The shadow pass draws the layers again only when what they show may have changed: the light
    // or the main camera (which decides what is visible), the shadow grey, the land parts or the
    // shadow targets; when only the creatures changed, it redraws only the rectangle they covered
    // or cover. This makes the next pass draw everything again (a caster changed by itself).
    void InvalidateShadowLayers() {
        shadowLayersValid = false;
        shadowStaticCopyValid = false;
    }
    // What the last shadow pass did to the layers: nothing, the creatures' rectangle, all of them,
    // or moved them with the light camera and drew the texels that came in and what changed.
    enum class ShadowUpdate { Kept, Creatures, Full, Moved };
    ShadowUpdate LastShadowUpdate() const { return shadowUpdate; }
    // A full pass copies and smooths only the rectangle the grey casters may cover, the layers white
    // beyond it (on by default); off, it works every texel, the same layers (for comparing them).
    void LimitShadowWork(bool limit) { shadowWorkLimited = limit; }
    // The main pass puts back the terrain it kept from the frame before while nothing the terrain
    // reads changed, and redraws only the screen rectangles that sample the shadow texels the
    // creatures changed (on by default); off, every frame clears and draws the terrain in full.
    void KeepTerrainImage(bool keep) { terrainImage.SetEnabled(keep); }
    // What the last frame's terrain pass did: drew in full, put back the kept image, or redrew a part.
    CTerrainImage::Use LastTerrainUse() const { return terrainImage.LastUse(); }
    // The screen rectangles a partial redraw of the terrain pass last drew.
    const std::vector<gfx::Rect>& LastTerrainRedrawn() const { return terrainImage.Redrawn(); }
    // Whether the last shadow pass drew into the layers (false: it found them up to date).
    bool ShadowLayersDrawn() const { return shadowUpdate != ShadowUpdate::Kept; }

    // The loaded area (1..3), 0 while none is (the main menu).
    int32_t CurrentArea() const { return currentArea; }
    int32_t WorldSeed() const { return worldSeed; }
    int32_t BossDefeated() const { return bossDefeated; }
    float AutosaveTimer() const { return autosaveTimer; }
    // The perspective camera that follows the hero, the light camera of the shadow pass, and the
    // camera every drawing subsystem reads (the main camera except during the shadow pass).
    CCamera& MainCamera() { return mainCamera; }
    CCamera& LightCamera() { return lightCamera; }
    CCamera* ActiveCamera() const { return activeCamera; }

    void SetStepObserver(FrameStepObserver observer) { stepObserver = observer; }

    // The lens of the main camera, and the planes of both cameras.
    static constexpr float kMainFieldOfView = 0.5235988f; // 30 degrees
    static constexpr float kMainAspect = 1.1f;
    static constexpr float kNearDistance = 1.0f;
    static constexpr float kFarDistance = 200.0f;
    // Half the side of the light camera's square, metres.
    static constexpr float kLightHalfWidth = 20.0f;

    // Game time between automatic saves, seconds.
    static constexpr float kAutosaveInterval = 30.0f;

private:
    void RunStep(FrameStep step);
    void Autosave();
    // The saved-game file of the running game; false without a hero in a loaded area.
    bool CaptureGame(SavedGameFile& game) const;
    bool WriteGame(int32_t slot, bool autosave);
    // Reads and checks a whole file of the save folder; nothing of the game is touched.
    bool ReadCheckedGame(const std::string& fileName, CheckedSavedGame& checked, std::string& reason);
    void ApplyGame(const CheckedSavedGame& checked);
    // What the music and ambient sounds follow: the height of the sun and the moon, the main menu.
    AudioDaylight Daylight() const;
    // The shadow pass proper: three shadow layers drawn from the light camera.
    void DrawShadowLayers();
    // Whether this frame's shadow layers exist for the main pass to sample.
    bool ShadowsDrawn() const;
    // The end of every shadow pass: the main camera and the stage-0 operations back for the scene.
    void FinishShadowPass(const ScreenMetrics& screen);
    // Every caster into the layers, the objects in `grey`; with `keepStaticCopy` the work target is
    // also copied as the static casters leave it, for the redraws of the creatures alone that follow.
    // `creatures`: what the creatures draw, seen through the light camera.
    void DrawAllShadowCasters(uint32_t grey, bool keepStaticCopy, const ClipBounds& creatures);
    // The layers moved by `shift` with the light camera, then every caster drawn again in the
    // texels that came in and in `changed` (the creatures' and the static casters' that changed).
    void MoveShadowLayers(const TexelShift& shift, const std::vector<gfx::Rect>& changed, uint32_t grey);
    // Every caster drawn again within `rect` of the work target, and the layers brought up to date
    // there.
    void RedrawShadowRect(const gfx::Rect& rect, uint32_t grey);
    // The creatures alone, within `rects` of the work target: the static casters' copy put back
    // there, the creatures drawn over it, and layers 2 and 0 brought up to date where they reach.
    void RedrawShadowCreatures(const std::vector<gfx::Rect>& rects, uint32_t grey);
    // The light camera cut down to `rect` of the work target and the casters' margin round it: what
    // can touch those texels, for culling.
    CCamera LightCameraWithin(const gfx::Rect& rect) const;

    // The clear of the main pass: the kept image of the terrain, static objects and trunks put back
    // where nothing they read changed (the draws that follow fill in the rest, and the trunks' step
    // keeps what they drew).
    void BeginTerrainPass(gfx::Device& device);
    // The states the terrain's draws read (the key is taken after them, and they are set again
    // before each draw of a partial redraw); returns the shadow layer's texture matrix they use.
    Matrix SetTerrainStates() const;

    // What the shadow layers were last drawn from.
    struct ShadowLayersKey {
        Matrix lightView, mainView, mainProjection;
        uint32_t grey = 0;
        uint64_t casters = 0;
        uint64_t creatures = 0;
        uint32_t generation = 0;
        // Exact: a light camera moved by any amount draws other layers.
        bool operator==(const ShadowLayersKey&) const = default;
        // Everything but the creatures is the same.
        bool SameStaticCasters(const ShadowLayersKey& other) const;
        // The same grey, land parts and targets, whatever the cameras and the creatures.
        bool SameParts(const ShadowLayersKey& other) const;
    };

    CCamera mainCamera;
    CCamera lightCamera;
    CCamera* activeCamera = nullptr;
    Vector3 shadowFocus;
    CGameCameraSurroundings cameraSurroundings;
    int32_t currentArea = 0;
    int32_t worldSeed = 0;
    int32_t bossDefeated = 0;
    // Entered on the name page of the menu; empty until one exists.
    char heroName[16] = {};
    float autosaveTimer = 0.0f;
    FrameStepObserver stepObserver = nullptr;
    ShadowLayersKey shadowLayersKey;
    bool shadowLayersValid = false;
    // The static target holds the static casters of shadowLayersKey.
    bool shadowStaticCopyValid = false;
    // The work-target texels the creatures covered when the layers were last drawn.
    std::vector<gfx::Rect> shadowCreatureRects;
    ShadowUpdate shadowUpdate = ShadowUpdate::Kept;
    // The texels of layer 0 the last shadow pass changed when it redrew the creatures alone: a
    // rectangle for each group of creatures it redrew.
    std::vector<gfx::Rect> shadowLayer0Changed;
    CTerrainImage terrainImage;
    bool shadowWorkLimited = true;
};

// The slot the automatic save writes to; -1 while the game was never saved or loaded.
extern int32_t g_currentSaveSlot;

extern CGameSession g_GameSession;
