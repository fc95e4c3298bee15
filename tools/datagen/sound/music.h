// The music of the game, composed by rule and played through FluidSynth with a General MIDI
// soundfont: each piece is a mood (key, mode, tempo, chord progression, instruments, how busy its
// melody and drums are) from which a seeded composer writes the notes; the synthesiser renders them
// in stereo, and the tail that rings past the end is folded onto the start so the piece loops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MusicMood {
    const char* path;      // the WAV file, "Data/Audio/A01/DayMusic01.wav"
    int32_t root;          // MIDI key of the tonic
    const int32_t* mode;   // 7 scale steps in semitones from the tonic
    const int32_t* chords; // scale degrees (0..6), one chord a bar, `chordCount` of them
    int32_t chordCount;
    float tempo;                         // beats a minute, four beats a bar
    int32_t bars;                        // length of the piece
    int32_t melody, pad, bass, arpeggio; // General MIDI programs; -1 leaves a part out
    float melodyDensity;                 // 0..1: how many of the eighths carry a melody note
    int32_t drums;                       // 0 none, 1 soft pulse, 2 war drums
};

// The moods of every piece: a day and a night theme for each area, a second night theme for the
// always-dark third area, and the menu theme.
const std::vector<MusicMood>& MusicMoods();

// Interleaved stereo float samples at `rate`, looping seamlessly, `frameMultiple` dividing the
// frame count. Throws std::runtime_error when the soundfont cannot be loaded.
std::vector<float> RenderMusic(const MusicMood& mood, uint32_t seed, int32_t rate, int32_t frameMultiple);

// The General MIDI soundfont Debian installs (timgm6mb-soundfont).
extern const char* const kSoundFontPath;
