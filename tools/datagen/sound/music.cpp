/*
 * Composes looping pieces from a table of moods and renders them to stereo samples with
 * FluidSynth. Composer writes the parts bar by bar as press and release events in sample frames
 * and returns them in time order. RenderMusic then sets up one synthesiser channel for each part,
 * feeds it the events at their exact frames and folds the ringing tail over the start so that the
 * piece loops. The composer's random stream is seeded from the seed and the mood's path, so the
 * same inputs give the same notes.
 */
#include "sound/music.h"

#include "sound/synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

const char* const kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

namespace {

// Each mode lists the semitones above the tonic for its seven degrees, and Scale indexes it. In
// the harmonic minor the raised seventh (11) makes the chord on degree 4 major.
constexpr int32_t kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int32_t kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int32_t kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int32_t kPhrygian[7] = {0, 1, 3, 5, 7, 8, 10};
constexpr int32_t kHarmonicMinor[7] = {0, 2, 3, 5, 7, 8, 11};

// Progressions as scale degrees, one chord a bar.
constexpr int32_t kPastoral[] = {0, 4, 5, 3, 0, 3, 4, 4};   // I V vi IV I IV V V
constexpr int32_t kNightVale[] = {0, 5, 3, 4, 0, 5, 6, 4};  // i VI iv v i VI VII v
constexpr int32_t kDeepsDay[] = {0, 3, 0, 6, 5, 3, 6, 0};   // i iv i VII VI iv VII i
constexpr int32_t kDeepsNight[] = {0, 1, 0, 6, 0, 1, 5, 6}; // i bII i bvii i bII VI bvii
constexpr int32_t kWaste[] = {0, 5, 1, 4, 0, 5, 3, 4};      // i VI ii° V i VI iv V
constexpr int32_t kWasteDeep[] = {0, 0, 1, 1, 5, 5, 4, 4};  // slow and heavy
constexpr int32_t kMenu[] = {0, 5, 3, 4, 0, 2, 3, 4};       // I vi IV V I iii IV V

// General MIDI programs (0-based).
enum Program : int32_t {
    HARP = 46,
    STRINGS = 48,
    SLOW_STRINGS = 49,
    CHOIR = 52,
    FLUTE = 73,
    PAN_FLUTE = 75,
    OBOE = 68,
    CLARINET = 71,
    CELLO = 42,
    CONTRABASS = 43,
    TREMOLO_STRINGS = 44,
    PIZZICATO = 45,
    FRENCH_HORN = 60,
    BRASS = 61,
    WARM_PAD = 89,
    CELESTA = 8,
    ACOUSTIC_BASS = 32,
    NYLON_GUITAR = 24,
    RECORDER = 74,
    ENGLISH_HORN = 69,
    BASSOON = 70,
    // A negative program switches a part off: Compose writes no bass or arpeggio for it, and
    // RenderMusic skips its channel.
    NONE = -1
};

// The count after each progression must match that array's length, because Compose wraps the bar
// number by it. Tempo and bars set the duration: 40 bars of four beats at 84 a minute last about
// 114 s.
const std::vector<MusicMood> kMoods = {
    {"Data/Audio/A01/DayMusic01.wav", 62, kMajor, kPastoral, 8, 84.0f, 40, FLUTE, STRINGS, PIZZICATO, HARP, 0.55f, 0},
    {"Data/Audio/A01/NightMusic01.wav", 50, kDorian, kNightVale, 8, 68.0f, 32, CLARINET, SLOW_STRINGS, CONTRABASS,
     NYLON_GUITAR, 0.4f, 1},
    {"Data/Audio/A02/DayMusic01.wav", 57, kMinor, kDeepsDay, 8, 76.0f, 36, PAN_FLUTE, WARM_PAD, ACOUSTIC_BASS, CELESTA,
     0.45f, 0},
    {"Data/Audio/A02/NightMusic01.wav", 52, kPhrygian, kDeepsNight, 8, 64.0f, 32, CELLO, TREMOLO_STRINGS, CONTRABASS,
     NONE, 0.35f, 1},
    {"Data/Audio/A03/NightMusic01.wav", 48, kHarmonicMinor, kWaste, 8, 72.0f, 36, FRENCH_HORN, CHOIR, CONTRABASS,
     PIZZICATO, 0.4f, 2},
    {"Data/Audio/A03/NightMusic02.wav", 47, kPhrygian, kWasteDeep, 8, 60.0f, 28, ENGLISH_HORN, CHOIR, BASSOON, NONE,
     0.3f, 2},
    {"Data/Audio/I_01.wav", 55, kMajor, kMenu, 8, 80.0f, 24, FRENCH_HORN, STRINGS, CELLO, HARP, 0.45f, 0},
};

// Channel 9, counted from 0, is the General MIDI percussion channel, where keys select drums
// instead of pitches.
enum Channel : int32_t { MELODY = 0, PAD = 1, BASS = 2, ARPEGGIO = 3, DRUMS = 9 };

// One event, not a whole note: Play writes a press and a later release, both with frames counted
// from the start of the piece.
struct Note {
    int64_t frame;
    int32_t channel;
    int32_t key;
    int32_t velocity; // 0 releases
};

class Composer {
public:
    // Keeps a reference to the mood, which must outlive the composer. At 44100 Hz and 84 beats a
    // minute a beat is 31500 frames.
    Composer(const MusicMood& mood, uint32_t seed, int32_t rate)
        : mood_(mood), random_(seed, mood.path), framesPerBeat_(rate * 60.0 / mood.tempo) {}

    std::vector<Note> Compose() {
        for (int32_t bar = 0; bar < mood_.bars; ++bar) {
            const int32_t degree = mood_.chords[bar % mood_.chordCount];
            Pad(bar, degree);
            if (mood_.bass >= 0) Bass(bar, degree);
            // The arpeggio and the melody come in after a four-bar introduction; the last bar rests.
            if (mood_.arpeggio >= 0 && bar >= 2 && bar < mood_.bars - 1) Arpeggio(bar, degree);
            // Bars count from 0, so the arpeggio enters at bar 2 and the melody at bar 4.
            if (bar >= 4 && bar < mood_.bars - 1) Melody(bar, degree);
            if (mood_.drums > 0 && bar < mood_.bars - 1) Drums(bar);
        }
        // Ends on the tonic, an octave above the root, in the last bar, where the melody, arpeggio
        // and drums are silent.
        Play(MELODY, Scale(0) + 12, 70, static_cast<double>(mood_.bars - 1) * 4.0, 3.5);
        // Parts are written one after another within a bar and releases lie ahead of later
        // presses, so the list must be sorted for RenderMusic, which walks it once. A stable sort
        // keeps events on the same frame in the order they were written.
        std::stable_sort(notes_.begin(), notes_.end(), [](const Note& a, const Note& b) { return a.frame < b.frame; });
        return notes_;
    }

    // The nominal length in four-beat bars; a release shifted by the swing or the reverb can lie
    // beyond it.
    int64_t LengthFrames() const { return Frame(static_cast<double>(mood_.bars) * 4.0); }

private:
    int64_t Frame(double beat) const { return static_cast<int64_t>(std::llround(beat * framesPerBeat_)); }

    // The key of a scale degree (any integer: 7 is the tonic an octave up).
    int32_t Scale(int32_t degree) const {
        // Rounds the octave down for negative degrees, where plain division would round towards
        // zero. Degree -1 gives octave -1 and index 6, the seventh just below the tonic, so the
        // index stays within 0 to 6.
        const int32_t octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        return mood_.root + 12 * octave + mood_.mode[degree - 7 * octave];
    }

    void Play(int32_t channel, int32_t key, int32_t velocity, double beat, double beats) {
        // A little looseness in time and touch, as a player has.
        const double swing = random_.Symmetric() * 0.02;
        // The lower bound is 1 because a velocity of 0 would be read as a release.
        const int32_t touch = std::clamp(velocity + static_cast<int32_t>(random_.Symmetric() * 8.0f), 1, 127);
        // The swing may pull a note on the first beat ahead of the start, so its frame is held at
        // 0.
        notes_.push_back({std::max<int64_t>(0, Frame(beat + swing)), channel, key, touch});
        // The release carries the same swing as the press, so the note moves without changing
        // length.
        notes_.push_back({Frame(beat + swing + beats), channel, key, 0});
    }

    void Pad(int32_t bar, int32_t degree) {
        // Every other degree of the scale makes a triad: on degree 0 in major with root 62, the
        // keys are 62, 66 and 69.
        for (const int32_t step : {0, 2, 4})
            Play(PAD, Scale(degree + step), 58, bar * 4.0, 4.0);
    }

    void Bass(int32_t bar, int32_t degree) {
        Play(BASS, BassKey(Scale(degree)), 80, bar * 4.0, 2.8);
        // Adds the fifth of the chord on the last beat in about six bars out of ten.
        if (random_.Uniform() < 0.6f) Play(BASS, BassKey(Scale(degree + 4)), 64, bar * 4.0 + 3.0, 0.9);
    }

    // Two octaves down, but not below the lowest E of a double bass.
    static int32_t BassKey(int32_t key) {
        // A root of 62 becomes 38, while 47 would fall to 23 and is raised an octave to 35.
        key -= 24;
        while (key < 28)
            key += 12;
        return key;
    }

    void Arpeggio(int32_t bar, int32_t degree) {
        // Offsets in scale degrees from the chord's root, all of them chord tones: 7 is the root
        // an octave up and 9 the third above it. Each note lasts 0.7 beats on a half-beat grid, so
        // neighbours overlap.
        constexpr int32_t kPattern[8] = {0, 2, 4, 7, 9, 7, 4, 2};
        for (int32_t i = 0; i < 8; ++i)
            Play(ARPEGGIO, Scale(degree + kPattern[i]) + 12, i % 2 == 0 ? 58 : 48, bar * 4.0 + i * 0.5, 0.7);
    }

    // A two-bar motif, stated, answered a step higher, and varied; snapped to the chord on strong beats.
    void Melody(int32_t bar, int32_t degree) {
        const int32_t phraseBar = (bar - 4) % 8;
        // The first call is for bar 4, where phraseBar is 0, so motif_ is always filled before it
        // is read. It then serves eight bars.
        if (phraseBar == 0) motif_ = NewMotif();
        // The second half of the eight bars moves up by two scale degrees, which keeps the tune in
        // the mode.
        const int32_t shift = phraseBar >= 4 ? 2 : 0;
        const auto& half = motif_[static_cast<size_t>(phraseBar % 2)];
        for (size_t i = 0; i < half.size(); ++i) {
            const auto& [slot, length, step] = half[i];
            // Centred on the tonic an octave up. With steps of -3 to 8 and the shift, d runs from
            // 4 to 17 before it is snapped.
            int32_t d = 7 + step + shift;
            // Slots are eighth notes, so 0 and 4 are the first and third beats.
            if (slot % 4 == 0) d = NearestChordTone(d, degree);
            // The end of each phrase varies what it repeats.
            if (phraseBar % 4 == 3 && i + 1 == half.size()) d = NearestChordTone(d - 1, degree);
            // Lengths are in eighths, hence the half. The 0.95 releases a note slightly before the
            // next: two eighths sound for 0.95 beats.
            Play(MELODY, Scale(d), slot % 4 == 0 ? 86 : 74, bar * 4.0 + slot * 0.5, length * 0.5 * 0.95);
        }
    }

    // Chord tones lie 0, 2 or 4 degrees above the chord's root, modulo 7, so the test takes even
    // remainders except 6. Lower candidates go first, so a tie resolves downwards. Every degree is
    // at most one step from a chord tone: with chord 0, degree 6 becomes 7 and degree 5 becomes 4.
    int32_t NearestChordTone(int32_t d, int32_t chord) const {
        for (int32_t offset = 0; offset < 4; ++offset)
            for (const int32_t candidate : {d - offset, d + offset})
                if (((candidate - chord) % 7 + 7) % 7 % 2 == 0 && ((candidate - chord) % 7 + 7) % 7 != 6)
                    return candidate;
        return d;
    }

    struct MotifNote {
        int32_t slot, length, step;
    };
    using Motif = std::array<std::vector<MotifNote>, 2>;

    Motif NewMotif() {
        Motif motif;
        int32_t step = static_cast<int32_t>(random_.Uniform() * 5.0f) - 1;
        for (int32_t half = 0; half < 2; ++half) {
            std::vector<MotifNote>& notes = motif[static_cast<size_t>(half)];
            for (int32_t slot = 0; slot < 8; ++slot) {
                // Strong beats nearly always carry a note, other beats follow the mood's density,
                // and off-beats get half of it: 0.55 becomes 0.275.
                const float chance = slot % 4 == 0   ? 0.95f
                                     : slot % 2 == 0 ? mood_.melodyDensity
                                                     : mood_.melodyDensity * 0.5f;
                if (random_.Uniform() >= chance) continue;
                // Cuts the previous note where this one starts. Each note is first written to last
                // to the end of the bar, so notes at slots 0 and 3 end up with lengths 3 and 5.
                if (!notes.empty()) notes.back().length = slot - notes.back().slot;
                const float r = random_.Uniform();
                // A random walk that favours single steps: 35 percent each for one up or down, 15
                // percent each for two. The step carries over into the second bar, so the halves
                // join.
                step += r < 0.35f ? 1 : r < 0.7f ? -1 : r < 0.85f ? 2 : -2;
                step = std::clamp(step, -3, 8);
                notes.push_back({slot, 8 - slot, step});
            }
        }
        return motif;
    }

    void Drums(int32_t bar) {
        constexpr int32_t kKick = 36, kLowTom = 41, kFloorTom = 43, kShaker = 70, kCymbal = 49;
        // Style 1 is a soft pulse with a shaker on the off-beats; any other positive value gives
        // the heavy toms. Those add a fill in every fourth bar and a cymbal at the start of every
        // eighth.
        if (mood_.drums == 1) {
            Play(DRUMS, kKick, 60, bar * 4.0, 0.5);
            if (bar % 2 == 1) Play(DRUMS, kLowTom, 48, bar * 4.0 + 2.5, 0.5);
            for (int32_t i = 0; i < 4; ++i)
                Play(DRUMS, kShaker, 30, bar * 4.0 + i + 0.5, 0.25);
        } else {
            Play(DRUMS, kFloorTom, 92, bar * 4.0, 0.5);
            Play(DRUMS, kLowTom, 70, bar * 4.0 + 1.5, 0.5);
            Play(DRUMS, kFloorTom, 84, bar * 4.0 + 2.0, 0.5);
            if (bar % 4 == 3) {
                Play(DRUMS, kLowTom, 76, bar * 4.0 + 3.0, 0.5);
                Play(DRUMS, kLowTom, 80, bar * 4.0 + 3.5, 0.5);
            }
            if (bar % 8 == 0) Play(DRUMS, kCymbal, 50, bar * 4.0, 2.0);
        }
    }

    const MusicMood& mood_;
    SoundRandom random_;
    double framesPerBeat_;
    std::vector<Note> notes_;
    Motif motif_;
};

// One deleter for both handle types; overloading picks the right FluidSynth call.
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

void Quiet(int, const char*, void*) {}

// FluidSynth fills its shared tables when the first synthesiser is made; doing that once, before
// any two threads make theirs, keeps every rendering from reading half-made tables.
void PrepareFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Logging is silenced at all levels before the first settings object exists, so the set-up
        // is quiet too.
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, Quiet, nullptr);
        fluid_settings_t* settings = new_fluid_settings();
        delete_fluid_synth(new_fluid_synth(settings));
        delete_fluid_settings(settings);
    });
}

} // namespace

const std::vector<MusicMood>& MusicMoods() {
    return kMoods;
}

// Returns interleaved left and right samples whose frame count is a multiple of frameMultiple,
// which must be above 0 because it divides. Throws if the synthesiser or its soundfont cannot be
// loaded.
std::vector<float> RenderMusic(const MusicMood& mood, uint32_t seed, int32_t rate, int32_t frameMultiple) {
    Composer composer(mood, seed, rate);
    const std::vector<Note> notes = composer.Compose();

    PrepareFluidSynth();
    // Declared before the synthesiser so that it is destroyed after it, as FluidSynth requires of
    // the settings a synthesiser was made from.
    const std::unique_ptr<fluid_settings_t, SynthDeleter> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.7);
    fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.5);
    fluid_settings_setint(settings.get(), "synth.polyphony", 48);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    const std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), kSoundFontPath, 1) == FLUID_FAILED)
        throw std::runtime_error(std::string("music: cannot load the soundfont ") + kSoundFontPath +
                                 " (install timgm6mb-soundfont)");
    const struct {
        int32_t channel, program, volume, pan, reverb;
    } parts[] = {{MELODY, mood.melody, 108, 70, 70},
                 {PAD, mood.pad, 80, 48, 90},
                 {BASS, mood.bass, 96, 60, 50},
                 {ARPEGGIO, mood.arpeggio, 72, 92, 80},
                 {DRUMS, 0, 90, 64, 60}};
    for (const auto& part : parts) {
        if (part.program < 0) continue;
        // Percussion needs no program, so the 0 in its row only gets it past the check above. The
        // controllers that follow are the standard MIDI ones: 7 volume, 10 pan, 91 reverb send.
        if (part.channel != DRUMS) fluid_synth_program_change(synth.get(), part.channel, part.program);
        fluid_synth_cc(synth.get(), part.channel, 7, part.volume);
        fluid_synth_cc(synth.get(), part.channel, 10, part.pan);
        fluid_synth_cc(synth.get(), part.channel, 91, part.reverb);
    }

    // The piece and the tail its last notes and the reverb ring on for.
    const int64_t length = composer.LengthFrames();
    const int64_t total = length + static_cast<int64_t>(rate) * 4;
    std::vector<float> left(static_cast<size_t>(total)), right(static_cast<size_t>(total));
    int64_t at = 0;
    size_t next = 0;
    while (at < total) {
        // Sends everything due by now, so a chord's notes on the same frame all start together.
        while (next < notes.size() && notes[next].frame <= at) {
            const Note& n = notes[next++];
            if (n.velocity > 0)
                fluid_synth_noteon(synth.get(), n.channel, n.key, n.velocity);
            else
                fluid_synth_noteoff(synth.get(), n.channel, n.key);
        }
        // Renders only as far as the next event, which puts each note on its exact frame. The at +
        // 1 guarantees progress.
        const int64_t until = std::min(total, next < notes.size() ? std::max(notes[next].frame, at + 1) : total);
        const int64_t count = std::min<int64_t>(until - at, 4096);
        fluid_synth_write_float(synth.get(), static_cast<int>(count), left.data(), static_cast<int>(at), 1,
                                right.data(), static_cast<int>(at), 1);
        at += count;
    }

    // Fold everything past the loop point back onto the start: the end flows into the beginning.
    const int64_t loop = std::max<int64_t>(frameMultiple, (length + frameMultiple / 2) / frameMultiple * frameMultiple);
    std::vector<float> out(static_cast<size_t>(loop) * 2, 0.0f);
    for (int64_t i = 0; i < total; ++i) {
        // The remainder wraps frames past the loop point to the start, as many times round as a
        // short loop needs.
        const size_t j = static_cast<size_t>(i % loop) * 2;
        out[j] += left[static_cast<size_t>(i)];
        out[j + 1] += right[static_cast<size_t>(i)];
    }
    // Done after folding, because adding the tail to the opening can raise the peak.
    Normalise(out, 0.85f);
    return out;
}
