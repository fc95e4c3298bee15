/*
 * Keeps a sound's play state beside its device voice, timed by the game timer's real clock.
 * startTime opens the current stretch of play and playedMs holds the stretches before it, so a
 * pause banks time and a resume opens a new stretch. Changes of volume, position and distance go
 * on to the voice.
 */
#include "audio/game_sound.h"

#include "app/configuration.h"
#include "app/game_timer.h"
#include "audio/audio_manager.h"
#include "audio/sound_volume.h"

void CGameSound::Play(int looped) {
    repeat = looped != 0 ? -1 : 0;
    paused = 0;
    platform::PlayVoice(voice, looped != 0);
    startTime = g_GameTimer.RealClock();
    started = 1;
    playedMs = 0;
}

void CGameSound::Stop() {
    platform::StopVoice(voice);
    paused = 0;
    started = 0;
}

void CGameSound::Pause() {
    if (paused != 0 || !IsPlaying()) return;
    platform::PauseVoice(voice);
    playedMs += g_GameTimer.RealClock() - startTime;
    paused = 1;
}

void CGameSound::Resume() {
    if (paused == 0) return;
    paused = 0;
    platform::ContinueVoice(voice);
    startTime = g_GameTimer.RealClock();
}

bool CGameSound::IsPlaying() const {
    if (started == 0 || paused != 0) return false;
    const uint32_t sinceStart = g_GameTimer.RealClock() - startTime;
    // With lengthMs 1000 and a pause after 400 ms, the resumed sound counts as playing for another
    // 600 ms; a sound of 100 ms still counts for 250.
    return sinceStart < kStartGraceMs || repeat != 0 || playedMs + sinceStart < lengthMs;
}

void CGameSound::SetVolume(float factor) {
    volumeFactor = factor;
    const int32_t category = type == SOUND_MUSIC ? g_Config.musicVolume : g_Config.effectsVolume;
    platform::SetVoiceVolume(voice, SoundVolume(factor, category, g_Config.masterVolume, g_AudioManager.FadeFactor()));
}

void CGameSound::SetPosition(float x, float y, float z) {
    if (type == SOUND_3D) platform::SetVoicePosition(voice, x, y, z);
}

void CGameSound::SetDistances(float minimum, float maximum) {
    if (type != SOUND_3D) return;
    minDistance = minimum;
    maxDistance = maximum;
    platform::SetVoiceDistances(voice, minimum, maximum);
}
