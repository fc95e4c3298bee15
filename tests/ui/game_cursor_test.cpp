// The game cursor's choice of kind and its pictures.
#include "creatures/enumerations.h"
#include "ui/game_cursor.h"

#include <gtest/gtest.h>

namespace {

TEST(CursorKind, FollowsWhatLiesUnderTheMouseInItsOrder) {
    const auto creature = [](int32_t type) {
        CursorSituation s;
        s.objectUnderMouse = 1;
        s.objectClass = GCLASS_ALIVE;
        s.objectType = type;
        return s;
    };
    CursorSituation blocked;
    blocked.terrainBlocked = 1;
    CursorSituation dead = creature(GTYPE_ALIVE_MONSTER_BUM);
    dead.heroDead = 1;
    CursorSituation menu;
    menu.menuPageShown = 1;
    CursorSituation hud = creature(GTYPE_ALIVE_NPC_MERCHANT);
    hud.overInterface = 1;
    // An item lying in front of a monster: the item wins.
    CursorSituation itemOverMonster = creature(GTYPE_ALIVE_MONSTER_BUM);
    itemOverMonster.itemUnderMouse = 1;
    CursorSituation building;
    building.objectUnderMouse = 1;
    building.objectClass = GCLASS_STATIC;
    building.objectType = GTYPE_BUILDING;
    CursorSituation bridgeSide = building;
    bridgeSide.objectType = GTYPE_BRIDGE;
    CursorSituation bridgeDeck = bridgeSide;
    bridgeDeck.bridgeDeckInFront = 1;
    bridgeDeck.terrainBlocked = 1; // the water under the deck is blocked, the deck is not

    const struct {
        const char* what;
        CursorSituation situation;
        int32_t kind;
        bool clearsObject;
    } cases[] = {
        {"open ground", {}, CURSOR_WALK, false},
        {"blocked ground", blocked, CURSOR_NOTHING, false},
        {"a menu page", menu, CURSOR_INTERFACE, false},
        {"the interface", hud, CURSOR_INTERFACE, false},
        {"a dead hero", dead, CURSOR_INTERFACE, false},
        {"an item over a monster", itemOverMonster, CURSOR_TAKE, false},
        {"a merchant", creature(GTYPE_ALIVE_NPC_MERCHANT), CURSOR_TALK, false},
        {"an NPC boss", creature(GTYPE_ALIVE_NPC_BOSS), CURSOR_TALK, false},
        {"a bum", creature(GTYPE_ALIVE_MONSTER_BUM), CURSOR_ATTACK, false},
        {"a monster boss", creature(GTYPE_ALIVE_MONSTER_BOSS), CURSOR_ATTACK, false},
        {"a walkman", creature(GTYPE_ALIVE_NPC_WALKMAN), CURSOR_NOTHING, false},
        {"an animal", creature(GTYPE_ALIVE_ANIMAL), CURSOR_NOTHING, false},
        {"the hero", creature(GTYPE_ALIVE_HERO), CURSOR_NOTHING, false},
        {"a building", building, CURSOR_NOTHING, false},
        {"a bridge's side", bridgeSide, CURSOR_NOTHING, false},
        {"a bridge's deck", bridgeDeck, CURSOR_WALK, true},
    };
    for (const auto& c : cases) {
        bool clearObject = !c.clearsObject;
        EXPECT_EQ(CursorKindFor(c.situation, clearObject), c.kind) << c.what;
        EXPECT_EQ(clearObject, c.clearsObject) << c.what;
    }
}

TEST(CursorPicture, PingPongsOverEightFramesAndPlacesEachKind) {
    const struct {
        uint32_t ms;
        int32_t frame;
    } frames[] = {{0, 0}, {29, 0}, {30, 1}, {210, 7}, {240, 7}, {270, 6}, {450, 0}, {480, 0}, {510, 1}};
    for (const auto& f : frames)
        EXPECT_EQ(CursorPictureFor(CURSOR_WALK, f.ms, 0, 0, 255).frame, f.frame) << f.ms;

    const CursorPicture walk = CursorPictureFor(CURSOR_WALK, 0, 100, 200, 128);
    EXPECT_EQ(walk.sprite, 0);
    EXPECT_EQ(walk.colour, 0x8000FF00u);
    EXPECT_FLOAT_EQ(walk.x0, 92);
    EXPECT_FLOAT_EQ(walk.y0, 189);
    EXPECT_FLOAT_EQ(walk.x1, 108);
    EXPECT_FLOAT_EQ(walk.y1, 205);
    EXPECT_EQ(CursorPictureFor(CURSOR_NOTHING, 0, 0, 0, 255).colour, 0xFFFF0000u);
    EXPECT_EQ(CursorPictureFor(CURSOR_NOTHING, 0, 0, 0, 255).sprite, 4);
    EXPECT_EQ(CursorPictureFor(CURSOR_TAKE, 0, 0, 0, 255).sprite, 1);
    EXPECT_EQ(CursorPictureFor(CURSOR_ATTACK, 0, 0, 0, 255).sprite, 3);

    // Talk grows with the frame round the mouse point.
    const CursorPicture talk = CursorPictureFor(CURSOR_TALK, 7 * 30, 100, 200, 255);
    EXPECT_EQ(talk.sprite, 2);
    EXPECT_FLOAT_EQ(talk.x0, 100 - 8 - 3.5f);
    EXPECT_FLOAT_EQ(talk.y1, 200 + 8 + 3.5f);

    // The interface arrow pulses from white towards yellow: g = 30 at 1500 ms, 19 at 4000 ms.
    const CursorPicture arrow = CursorPictureFor(CURSOR_INTERFACE, 1500, 10, 20, 255);
    EXPECT_EQ(arrow.sprite, 5);
    EXPECT_EQ(arrow.colour, 0xFFFFFFFFu - (60u << 8) - 120u);
    EXPECT_FLOAT_EQ(arrow.x0, 4);
    EXPECT_FLOAT_EQ(arrow.y0, 20);
    EXPECT_EQ(CursorPictureFor(CURSOR_INTERFACE, 4000, 0, 0, 255).colour, 0xFFFFFFFFu - (38u << 8) - 76u);
}

} // namespace
