// CGameCursor: the game's own mouse cursor. Once per frame it finds out what lies under the mouse
// (the ground point and whether it can be walked to, a game object, an item) and chooses a cursor
// kind that shows what a left click would do; hero control acts on the same picks one frame later.
// Owned by the game screen, which initialises it first, updates it first and draws it over its
// windows. The picks are cleared whenever the world is emptied and when the creature they name is
// removed, so nobody ever reads a pick of an object that is gone.
#pragma once

#include "math/vector.h"
#include "render/sprite.h"

#include <array>
#include <cstdint>

class CCamera;
class CGameObject;
class CItem;
class CStaticObject;

// What a left click would do.
enum : int32_t {
    CURSOR_NOTHING = 0,   // blocked ground, an object that is not a creature, a creature one cannot talk to or attack
    CURSOR_WALK = 1,      // walk there
    CURSOR_TAKE = 2,      // take the item
    CURSOR_TALK = 3,      // an NPC boss or a merchant
    CURSOR_ATTACK = 4,    // a monster boss or a monster
    CURSOR_INTERFACE = 5, // a menu, the HUD or a window is under the mouse, or the hero is dead
};

// Everything the kind depends on, as the cursor found it this frame.
struct CursorSituation {
    int32_t menuPageShown = 0;
    int32_t overInterface = 0;
    int32_t heroDead = 0;
    int32_t itemUnderMouse = 0;
    // The game object under the mouse: 0 for none; its class and type otherwise.
    int32_t objectUnderMouse = 0;
    int32_t objectClass = 0;
    int32_t objectType = 0;
    // For a bridge: whether the ray from the eye meets its picking model in front of the ground point.
    int32_t bridgeDeckInFront = 0;
    int32_t terrainBlocked = 0;
};

// The kind for a situation; `clearObject` is set when a bridge deck counts as ground (the object
// pick is then dropped).
int32_t CursorKindFor(const CursorSituation& situation, bool& clearObject);

// Where and how one cursor picture is drawn.
struct CursorPicture {
    int32_t sprite = 0; // 0..4: the animations, 5: the large arrow
    int32_t frame = 0;  // 0..7
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t colour = 0; // ARGB
};

// The picture of `kind` at the virtual mouse point (mx, my), `milliseconds` into the animations,
// with the given alpha (0..255).
CursorPicture CursorPictureFor(int32_t kind, uint32_t milliseconds, int32_t mx, int32_t my, uint32_t alpha);

class CGameCursor {
public:
    static constexpr int kFrames = 8;
    static constexpr int kAnimations = 5;
    static constexpr int kSheetSide = 512;

    // Loads "Data/Interface/Cursors/Cursors.dds" (one mip level) and sets up every sprite, and the
    // click marker "Data/Interface/Cursors/ClickMarker.dds"; a missing picture leaves its texture id
    // -1 and draws untextured. Returns 1.
    int Init();
    void Release();
    // The picks and the kind of this frame.
    void Update();
    // The cursor sprite, at `fadeLevel` (0..100) of the game screen.
    void Draw(float fadeLevel);
    // The click marker: a pulsing ring lying on the ground at the point the hero walks to, drawn in
    // the scene with the ground decals while he walks there.
    void DrawClickMarker() const;
    void SetShown(int32_t shown) { shown_ = shown; }

    int32_t Kind() const { return kind_; }
    int32_t Shown() const { return shown_; }
    CGameObject* Object() const { return object_; }
    CItem* Item() const { return item_; }
    const Vector3& TerrainPoint() const { return terrainPoint_; }
    int32_t TerrainFlag() const { return terrainFlag_; }

    // Drop the pick that names `object` or `item` (it is leaving the world).
    void Forget(const CGameObject* object);
    void Forget(const CItem* item);
    // Drops both picks (the world is emptied).
    void ClearPicks();

private:
    // Whether the ray from the eye through the mouse meets the bridge's deck in front of the ground.
    bool BridgeDeckInFront(const CCamera& camera, CStaticObject& bridge) const;

    int textureId_ = -1;
    int markerTextureId_ = -1;
    int32_t kind_ = CURSOR_NOTHING;
    int32_t shown_ = 1;
    CGameObject* object_ = nullptr;
    CItem* item_ = nullptr;
    Vector3 terrainPoint_;
    int32_t terrainFlag_ = 0;
    CSprite largeArrow_;
    std::array<std::array<CSprite, kFrames>, kAnimations> animations_;
};
