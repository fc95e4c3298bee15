#include "ui/game_screen.h"

#include "app/game_timer.h"
#include "app/globals.h"

#include <algorithm>

int CGameScreen::Init() {
    visible_ = 1;
    slide_ = 0.0f;
    return cursor_.Init();
}

void CGameScreen::Reset() {
    cursor_.ClearPicks();
}

void CGameScreen::Release() {
    cursor_.Release();
}

void CGameScreen::Update() {
    const float step = g_GameTimer.RealStep() * kSlideRate;
    slide_ = std::clamp(visible_ != 0 ? slide_ + step : slide_ - step, 0.0f, 100.0f);
    cursor_.Update();
}

void CGameScreen::Draw() {
    // The cursor goes over the windows; in its interface mode it is drawn last of all.
    cursor_.Draw(slide_);
}
