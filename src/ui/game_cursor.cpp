/*
 * Turns what lies under the mouse into a cursor picture. Each update collects the picks and flags
 * in a CursorSituation, and CursorKindFor reduces them to one kind; drawing passes that kind and
 * the real clock to CursorPictureFor, which gives sprite, frame, rectangle and colour. Those two
 * functions read no globals, so the same input gives the same answer. The object and item picks
 * are plain pointers that this code does not own, so they have to be dropped before what they
 * point to goes away.
 */
#include "ui/game_cursor.h"

#include "app/game_timer.h"
#include "app/globals.h"
#include "app/input_state.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "creatures/enumerations.h"
#include "creatures/game_object.h"
#include "items/item_manager.h"
#include "render/d3d_render.h"
#include "render/primitives.h"
#include "session/game_session.h"
#include "ui/game_screen.h"
#include "world/landscape.h"
#include "world/static_object.h"

#include <cmath>

namespace {

constexpr const char* kSheetPath = "Data/Interface/Cursors/Cursors.dds";
constexpr const char* kMarkerPath = "Data/Interface/Cursors/ClickMarker.dds";
// The marker ring's half width on the ground, its lift over the terrain and its pulse.
constexpr float kMarkerHalfSize = 0.7f;
constexpr float kMarkerLift = 0.08f;
constexpr uint32_t kMarkerPulseMs = 600;
constexpr int32_t kArrowSprite = 5;
// The deck may lie this much behind the terrain point and still be walked on.
constexpr float kBridgeDeckTolerance = 0.1f;

// Each channel must lie in 0..255: a larger value would spill into the bits of the channel above
// it.
constexpr uint32_t Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

} // namespace

// The order of the tests is the priority: interface or dead hero, then item, then object, then
// ground. With both an item and a monster under the mouse the answer is CURSOR_TAKE.
int32_t CursorKindFor(const CursorSituation& s, bool& clearObject) {
    clearObject = false;
    if (s.menuPageShown != 0 || s.overInterface != 0 || s.heroDead != 0) return CURSOR_INTERFACE;
    if (s.itemUnderMouse != 0) return CURSOR_TAKE;
    if (s.objectUnderMouse != 0) {
        // Tested before the class check, which would turn a static bridge into CURSOR_NOTHING. The
        // blocked flag of the ground is not consulted here, so a deck in front can be walked on
        // even over blocked ground.
        if (s.objectType == GTYPE_BRIDGE) {
            // A deck nearer to the eye than the ground behind it is ground to walk on.
            clearObject = s.bridgeDeckInFront != 0;
            return clearObject ? CURSOR_WALK : CURSOR_NOTHING;
        }
        if (s.objectClass != GCLASS_ALIVE) return CURSOR_NOTHING;
        if ((s.objectType & GTYPE_MASK_TALKING_NPCS) != 0) return CURSOR_TALK;
        if ((s.objectType & GTYPE_MASK_MONSTERS) != 0) return CURSOR_ATTACK;
        return CURSOR_NOTHING;
    }
    return s.terrainBlocked != 0 ? CURSOR_NOTHING : CURSOR_WALK;
}

CursorPicture CursorPictureFor(int32_t kind, uint32_t milliseconds, int32_t mx, int32_t my, uint32_t alpha) {
    // A ping-pong over frames 0..7, one step every 30 ms.
    int32_t f = static_cast<int32_t>((milliseconds / 30) % 16);
    // Steps 8..15 fold back to 7..0: at 300 ms the step is 10 and the frame 5. A full cycle takes
    // 480 ms, and frames 0 and 7 each stay for two steps.
    if (f > 7) f = 15 - f;
    const float x = static_cast<float>(mx), y = static_cast<float>(my), half = static_cast<float>(f) / 2;
    CursorPicture picture;
    picture.frame = f;
    // The small pictures share one rectangle round the hot spot.
    picture.x0 = x - 8, picture.y0 = y - 11, picture.x1 = x + 8, picture.y1 = y + 5;
    switch (kind) {
    case CURSOR_WALK:
        picture.sprite = 0;
        picture.colour = Argb(alpha, 0, 255, 0);
        break;
    case CURSOR_TAKE:
        picture.sprite = 1;
        picture.colour = Argb(alpha, 255, 255, 255);
        break;
    case CURSOR_TALK:
        picture.sprite = 2;
        picture.colour = Argb(alpha, 0, 255, 0);
        // Grows evenly round the mouse point, from 16 units wide at frame 0 to 23 at frame 7,
        // where half is 3.5.
        picture.x0 = x - 8 - half, picture.y0 = y - 8 - half, picture.x1 = x + 8 + half, picture.y1 = y + 8 + half;
        break;
    case CURSOR_ATTACK:
        picture.sprite = 3;
        picture.colour = Argb(alpha, 255, 255, 255);
        break;
    case CURSOR_INTERFACE: {
        // g climbs from 0 to 49 and returns to 0 within 5 seconds. At 49 green is 157 and blue 59,
        // so the unsigned subtractions below cannot wrap.
        const uint32_t p = (milliseconds / 50) % 100, g = p < 50 ? p : 99 - p;
        picture.sprite = kArrowSprite;
        picture.colour = Argb(alpha, 255, 255 - 2 * g, 255 - 4 * g);
        // Only the right and bottom edges move with the frame; the left and top edges keep their
        // place, so the arrow does not drift off the mouse point.
        picture.x0 = x - 6, picture.y0 = y, picture.x1 = x + 26 + half, picture.y1 = y + 37 + half;
        break;
    }
    default:
        picture.sprite = 4;
        picture.colour = Argb(alpha, 255, 0, 0);
        break;
    }
    return picture;
}

int CGameCursor::Init() {
    textureId_ = g_Render.LoadTexture(kSheetPath, 1);
    markerTextureId_ = g_Render.LoadTexture(kMarkerPath, 1);
    largeArrow_.Setup(textureId_, kSheetSide, 0, 384, 96, 128);
    for (int i = 0; i < kFrames; ++i) {
        // Cells are 32 wide. Animations 2 and 3 run from right to left, frame 0 at 224 and frame 7
        // at 0; animation 4 fills the right half of the top row, from 256 to 480.
        const float step = 32.0f * static_cast<float>(i);
        animations_[0][i].Setup(textureId_, kSheetSide, step, 0, 32, 32);
        animations_[1][i].Setup(textureId_, kSheetSide, step, 64, 32, 32);
        animations_[2][i].Setup(textureId_, kSheetSide, 224 - step, 32, 32, 32);
        animations_[3][i].Setup(textureId_, kSheetSide, 224 - step, 96, 32, 32);
        animations_[4][i].Setup(textureId_, kSheetSide, 256 + step, 0, 32, 32);
    }
    kind_ = CURSOR_NOTHING;
    shown_ = 1;
    ClearPicks();
    return 1;
}

void CGameCursor::Release() {
    // Walks over the addresses, so that each id can be set back to -1; a second Release then finds
    // nothing to free.
    for (int* id : {&textureId_, &markerTextureId_}) {
        if (*id != -1) g_Render.ReleaseTexture(*id);
        *id = -1;
    }
    ClearPicks();
}

void CGameCursor::Update() {
    CursorSituation situation;
    const CCamera* camera = g_GameSession.ActiveCamera();
    // Both picks are dropped before the camera test, so a frame without a camera cannot keep old
    // ones.
    object_ = nullptr;
    item_ = nullptr;
    if (camera != nullptr) {
        // A pick that meets no terrain keeps the point of the frame before.
        g_Landscape.PickTerrainUnderCursor(*camera, terrainPoint_);
        Vector3 objectPoint;
        object_ = g_Landscape.PickObjectUnderCursor(*camera, objectPoint);
        // Takes the terrain point, so the ground pick above has to come first.
        item_ = g_ItemManager.PickUnderMouse(camera->Eye(), terrainPoint_);
    }
    // The hero never blocks the ground under his own feet.
    if (g_Hero != nullptr) ReleaseWayPoints(*g_Hero);
    // Must stay between the release and the claim, and both need the same test for the hero, so
    // that his way points are claimed again afterwards.
    terrainFlag_ = g_Landscape.GetWayPointValue(terrainPoint_);
    if (g_Hero != nullptr) ClaimWayPoints(*g_Hero);

    situation.overInterface = g_GameScreen.MouseOverInterface();
    situation.heroDead = g_Hero != nullptr && g_Hero->IsDead() ? 1 : 0;
    situation.itemUnderMouse = item_ != nullptr ? 1 : 0;
    situation.terrainBlocked = terrainFlag_;
    if (object_ != nullptr) {
        situation.objectUnderMouse = 1;
        situation.objectClass = object_->objectClass;
        situation.objectType = object_->objectType;
        // The class test is what allows the cast to CStaticObject; the bridge type alone would
        // not.
        if (object_->objectType == GTYPE_BRIDGE && object_->objectClass == GCLASS_STATIC && camera != nullptr)
            situation.bridgeDeckInFront = BridgeDeckInFront(*camera, static_cast<CStaticObject&>(*object_)) ? 1 : 0;
    }
    bool clearObject = false;
    kind_ = CursorKindFor(situation, clearObject);
    if (clearObject) object_ = nullptr;
}

bool CGameCursor::BridgeDeckInFront(const CCamera& camera, CStaticObject& bridge) const {
    Vector3 far, hit;
    camera.ScreenToWorld(static_cast<float>(g_Input.mouseX), static_cast<float>(g_Input.mouseY), far);
    if (!bridge.RayHitPicking(camera.Eye(), far, hit, true)) return false;
    // The deck counts as ground when the terrain point lies behind it, seen from the eye.
    return Distance(camera.Eye(), terrainPoint_) > Distance(camera.Eye(), hit) - kBridgeDeckTolerance;
}

void CGameCursor::Draw(float fadeLevel) {
    // The level is held to 0..100 before scaling, which keeps alpha within a byte: 50 gives 127.
    // Levels below about 0.4 truncate to 0 and draw nothing.
    const uint32_t alpha = static_cast<uint32_t>(std::fmax(0.0f, std::fmin(100.0f, fadeLevel)) * 2.55f);
    if (shown_ == 0 || alpha == 0) return;
    const CursorPicture picture =
        CursorPictureFor(kind_, g_GameTimer.RealClock(), g_Input.mouseX, g_Input.mouseY, alpha);
    // The arrow's index, 5, lies one past the five rows of animations_, so it must be sorted out
    // before the array is indexed.
    CSprite& sprite = picture.sprite == kArrowSprite ? largeArrow_ : animations_[picture.sprite][picture.frame];
    sprite.Draw(picture.x0, picture.y0, picture.x1, picture.y1, picture.colour);
}

void CGameCursor::DrawClickMarker() const {
    if (g_Hero == nullptr || g_Hero->currentAction != ACTION_MOVE || !g_Hero->playerControlled) return;
    const Vector3 at = g_Hero->targetPosition;
    // Each corner on the ground under it, so the ring follows a slope instead of cutting into it.
    Vector3 corners[4] = {{at.x - kMarkerHalfSize, 0, at.z + kMarkerHalfSize},
                          {at.x - kMarkerHalfSize, 0, at.z - kMarkerHalfSize},
                          {at.x + kMarkerHalfSize, 0, at.z + kMarkerHalfSize},
                          {at.x + kMarkerHalfSize, 0, at.z - kMarkerHalfSize}};
    for (Vector3& corner : corners)
        corner.y = g_Landscape.GetHeight(corner) + kMarkerLift;
    // A soft pulse between half and full strength.
    const uint32_t phase = g_GameTimer.RealClock() % kMarkerPulseMs;
    // A triangle wave of 0..300: phases 150 and 450 both fold to 150 and give alpha 191, and phase
    // 300 gives the full 255.
    const uint32_t folded = phase < kMarkerPulseMs / 2 ? phase : kMarkerPulseMs - phase;
    const uint32_t alpha = 128 + 127 * folded / (kMarkerPulseMs / 2);
    const uint32_t colour = Argb(alpha, 120, 255, 120);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    DrawQuad3D(corners, colours, markerTextureId_);
}

// Compares addresses only and reads nothing from the object. kind_ keeps its value until the next
// Update.
void CGameCursor::Forget(const CGameObject* object) {
    if (object != nullptr && object_ == object) object_ = nullptr;
}

void CGameCursor::Forget(const CItem* item) {
    if (item != nullptr && item_ == item) item_ = nullptr;
}

void CGameCursor::ClearPicks() {
    object_ = nullptr;
    item_ = nullptr;
}
