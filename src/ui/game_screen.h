// CGameScreen: the in-game interface over the 3D view. It owns the game cursor and is the place the
// HUD frame, its gauges and buttons and the interface windows join; for now it holds the cursor and
// the frame's slide value, which fades the interface (and the cursor with it) in while it is
// visible and out while it is not. One global instance, g_GameScreen; the session initialises it
// first, updates it after the hero and draws it over the scene every game frame.
#pragma once

#include "ui/game_cursor.h"

#include <cstdint>

class CGameScreen {
public:
    // Visible, slide 0, the cursor initialised. Returns 1.
    int Init();
    // Empties what the screen shows of the world (new game, load, area change, release of the area).
    void Reset();
    void Release();
    void Update();
    void Draw();
    void SetVisible(int32_t visible) { visible_ = visible; }
    int32_t Visible() const { return visible_; }
    // 0..100: how far the interface has faded in.
    float Slide() const { return slide_; }
    // 1 when the mouse is over an interface element, so a click there does not act in the world.
    // No frame or window exists yet that could cover the view, so this is 0.
    int32_t MouseOverInterface() const { return 0; }

    CGameCursor& Cursor() { return cursor_; }
    const CGameCursor& Cursor() const { return cursor_; }

    // Slide units per second of real time: a full fade takes 1.33 s.
    static constexpr float kSlideRate = 75.0f;

private:
    int32_t visible_ = 0;
    float slide_ = 0.0f;
    CGameCursor cursor_;
};
