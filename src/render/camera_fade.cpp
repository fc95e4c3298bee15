/*
 * Runs the screen fade as a function of the clock. Starting a fade stores only its direction,
 * start time, duration and sound flag; each draw then works out the black level and the volume
 * afresh from the time elapsed, so no per-frame step is needed.
 */
#include "render/camera.h"

#include "audio/audio_manager.h"
#include "render/primitives.h"
#include "render/texture_manager.h"

#include <algorithm>
#include <cstdint>

void CCamera::StartFade(int32_t state, float seconds, int withSound) {
    fadeState_ = state;
    fadeStart_ = Now();
    fadeSeconds_ = seconds;
    fadeWithSound_ = withSound;
}

void CCamera::StartFadeOut(float seconds, int withSound) {
    StartFade(CAMERA_FADE_OUT, seconds, withSound);
}

void CCamera::StartFadeIn(float seconds, int withSound) {
    StartFade(CAMERA_FADE_IN, seconds, withSound);
}

FadeLevel CCamera::FadeAt(uint32_t now) const {
    if (fadeState_ == CAMERA_FADE_NONE) return {};
    // Signed difference: a start stamped after `now` counts as no time elapsed, also across the
    // clock's wrap. A zero or negative duration completes the fade at once.
    const float elapsed = std::max(0.0f, static_cast<float>(static_cast<int32_t>(now - fadeStart_)) * 0.001f);
    // Percent of the fade done: 0.5 s into a 2 s fade out gives 25, hence alpha 63 and, with
    // sound, volume 75.
    const float progress = fadeSeconds_ > 0.0f ? std::min(elapsed / fadeSeconds_ * 100.0f, 100.0f) : 100.0f;
    FadeLevel level;
    if (fadeState_ == CAMERA_FADE_OUT) {
        if (progress > 0.0f) level.alpha = static_cast<int>(progress * 255.0f / 100.0f);
        if (fadeWithSound_) level.volume = 100.0f - progress;
    } else {
        if (progress < 100.0f) level.alpha = static_cast<int>(255.0f - progress * 255.0f / 100.0f);
        if (fadeWithSound_) level.volume = progress;
    }
    level.alpha = std::clamp(level.alpha, 0, 255);
    return level;
}

void CCamera::DrawFade() const {
    const FadeLevel level = FadeAt(Now());
    // Comes before the early return below: a finished fade in has alpha 0 but still has to bring
    // the volume to 100.
    if (level.volume >= 0.0f) g_AudioManager.SetMasterFadeVolume(level.volume);
    if (level.alpha == 0) return;
    DrawRect(-1, -1, 801, 601, static_cast<uint32_t>(level.alpha) << 24, kNoTexture);
}
