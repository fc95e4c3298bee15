/*
 * Builds short effects by mixing tones, filtered noise and synthetic voices. For a creature,
 * FamilyOf turns a path into a body and throat, CreatureSoundOf turns words into a kind of sound,
 * and MakeCreatureSound joins the two by choosing among the small recipes. MakeFixedEffect instead
 * goes by file name, and borrows the creature recipes for the hurt and dying sounds. Both makers
 * set the final peak themselves, so gains inside a recipe matter only relative to each other.
 * Results depend on the order in which the shared random stream is drawn from.
 */
#include "sound/effects.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace {

// Vowel formants of an adult voice (Hz); families scale them by their size.
struct Vowel {
    float f[3];
};
constexpr Vowel kA{{730, 1090, 2440}};
constexpr Vowel kE{{530, 1840, 2480}};
constexpr Vowel kI{{300, 2200, 3000}};
constexpr Vowel kO{{570, 840, 2410}};
constexpr Vowel kU{{320, 870, 2240}};
constexpr Vowel kVowels[] = {kA, kE, kI, kO, kU};

// The families the creature folders hold, and people for everything else.
const CreatureFamily kPeople{"people", Throat::Human, 120.0f, 1.0f, 0.05f, 0.5f, 2};
// FamilyOf returns the first entry that matches, and Chicken takes the last entry as its hen, so
// the chickens must stay at the end. The numbers are pitch in Hz, formant scale, roughness, foot
// weight and feet, in the order the struct declares them.
const CreatureFamily kFamilies[] = {
    {"Bums/01", Throat::Human, 170.0f, 1.25f, 0.45f, 0.35f, 2},  // goblins: small, shrill, snarling
    {"Bums/02", Throat::Beast, 260.0f, 0.9f, 0.6f, 0.3f, 4},     // wolves
    {"Bums/04", Throat::Human, 105.0f, 0.95f, 0.15f, 0.55f, 2},  // bandits
    {"Bums/06", Throat::Bones, 150.0f, 1.0f, 0.0f, 0.4f, 2},     // skeletons
    {"Bums/07", Throat::Insect, 900.0f, 1.6f, 0.3f, 0.15f, 8},   // cave spiders
    {"Bums/05 1", Throat::Human, 85.0f, 0.8f, 0.55f, 0.75f, 2},  // orcs
    {"Bums/05 2", Throat::Fire, 70.0f, 0.7f, 0.8f, 0.8f, 2},     // fire demons
    {"Bums/03 1", Throat::Human, 230.0f, 1.35f, 0.35f, 0.2f, 2}, // imps
    {"Bums/03 2", Throat::Human, 110.0f, 0.95f, 0.1f, 0.45f, 2}, // cultists
    {"Bums/03 3", Throat::Ghost, 180.0f, 1.1f, 0.0f, 0.05f, 2},  // shades
    {"Bosses/01", Throat::Fire, 60.0f, 0.6f, 0.9f, 0.9f, 4},     // the drake
    {"Bosses/02", Throat::Beast, 55.0f, 0.55f, 0.85f, 1.0f, 2},  // the troll
    {"Bosses/03", Throat::Ghost, 65.0f, 0.65f, 0.6f, 0.85f, 2},  // the Lord of Dark Forces
    {"Chickens", Throat::Bird, 420.0f, 1.8f, 0.2f, 0.05f, 2},    // chickens
};

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Matches anywhere inside a word, and case matters, so keys must be in capitals to meet what Upper
// returns.
bool Has(const std::string& words, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (words.find(key) != std::string::npos) return true;
    return false;
}

// The two pitch arguments are factors on the family's own pitch, not Hz. For the wolves, 1.35 to
// 0.95 glides from 351 to 247 Hz, and their formant scale of 0.9 moves the first formant of kA
// from 730 to 657 Hz.
VoiceShape VoiceOf(const CreatureFamily& family, float seconds, float pitchFrom, float pitchTo, Vowel from, Vowel to) {
    VoiceShape v;
    v.seconds = seconds;
    v.pitchFrom = family.pitch * pitchFrom;
    v.pitchTo = family.pitch * pitchTo;
    for (int i = 0; i < 3; ++i) {
        v.formantsFrom[i] = from.f[i] * family.formant;
        v.formantsTo[i] = to.f[i] * family.formant;
    }
    v.rough = family.rough;
    // Rougher throats also leak more air: 0.08 for a smooth voice, 0.26 for the drake's roughness
    // of 0.9.
    v.breath = 0.08f + 0.2f * family.rough;
    return v;
}

// A struck bell or metal: inharmonic partials, each ringing shorter than the one below.
Samples Bell(float frequency, float seconds, float brightness) {
    constexpr float kRatios[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.43f};
    Samples out(Frames(seconds), 0.0f);
    float gain = 1.0f;
    for (const float r : kRatios) {
        Samples p = Tone(seconds, frequency * r, frequency * r);
        // Dividing by the ratio makes high partials die sooner: in a 1.2 s bell the lowest gets a
        // decay of 0.24 s and the highest about 0.044 s.
        Strike(p, 0.002f, seconds * 0.2f / r);
        Mix(out, p, 0.0f, gain);
        // Brightness is the gain from one partial to the next, so 0.5 gives 1, 0.5, 0.25, 0.125
        // and 0.0625. It should stay below 1 if the fundamental is to lead.
        gain *= brightness;
    }
    return out;
}

// A tone that drops from 1.6 to 0.7 times the frequency (88 to 38.5 Hz for 55) gives the weight,
// and a noise burst gives the contact. The noise decays in half the time of the tone, and crunch
// is its gain.
Samples Thump(float frequency, float seconds, SoundRandom& random, float crunch) {
    Samples body = Tone(seconds, frequency * 1.6f, frequency * 0.7f);
    Strike(body, 0.002f, seconds * 0.3f);
    Samples grit = WhiteNoise(seconds, random);
    LowPass(grit, 1800.0f);
    Strike(grit, 0.001f, seconds * 0.15f);
    Mix(body, grit, 0.0f, crunch);
    return body;
}

// Whether from lies below or above to decides if the rush rises or falls. The two swell times add
// up to the whole length, so there is no steady middle.
Samples Whoosh(float seconds, float from, float to, SoundRandom& random) {
    Samples s = WhiteNoise(seconds, random);
    BandPass(s, from, to, 2.5f);
    Swell(s, seconds * 0.45f, seconds * 0.55f);
    return s;
}

Samples Clicks(int count, float spacing, float frequency, SoundRandom& random) {
    Samples out;
    for (int i = 0; i < count; ++i) {
        Samples c = WhiteNoise(0.03f, random);
        BandPass(c, frequency, frequency * 0.8f, 4.0f);
        Strike(c, 0.0005f, 0.006f);
        // The jitter scales the whole offset, so it widens with the index: the first click is
        // always at 0, while click 10 at a spacing of 0.022 lands between 0.154 and 0.286 s. Later
        // clicks may overlap or change places, which gives a rattle instead of a beat.
        Mix(out, c, static_cast<float>(i) * spacing * random.Range(0.7f, 1.3f), random.Range(0.6f, 1.0f));
    }
    return out;
}

Samples Breath(float seconds, float colour, SoundRandom& random) {
    Samples s = WhiteNoise(seconds, random);
    BandPass(s, colour, colour * 0.8f, 1.5f);
    Swell(s, seconds * 0.3f, seconds * 0.6f);
    return s;
}

// Syllables of a made-up language: a consonant burst, then a vowel, with a sentence's falling pitch.
Samples Babble(const CreatureFamily& family, float seconds, SoundRandom& random) {
    Samples out;
    float at = 0.0f;
    // The length is a target, not a limit. For 0.8 s the last syllable may start just before 0.65
    // and run to about 0.87, and a request of 0.15 s or less gives an empty result.
    while (at < seconds - 0.15f) {
        const float t = at / seconds;
        const float length = random.Range(0.09f, 0.2f);
        // A factor of 4.99 keeps the index within 0 to 4 even for a draw of exactly 1.
        const Vowel from = kVowels[static_cast<int>(random.Uniform() * 4.99f)];
        const Vowel to = kVowels[static_cast<int>(random.Uniform() * 4.99f)];
        // Pitch falls from 1.15 times the family's at the start towards 0.85 at the end, and
        // passes 1.0 halfway, before the jitter.
        const float contour = 1.15f - 0.3f * t + 0.08f * random.Symmetric();
        VoiceShape v = VoiceOf(family, length, contour, contour * 0.95f, from, to);
        // Halved after VoiceOf has run, so speech growls less but keeps the breath worked out from
        // the full roughness.
        v.rough *= 0.5f;
        Samples syllable = Voice(v, random);
        Swell(syllable, 0.02f, 0.04f);
        if (random.Uniform() < 0.6f) {
            Samples consonant = WhiteNoise(0.03f, random);
            HighPass(consonant, 2500.0f);
            Strike(consonant, 0.002f, 0.01f);
            Mix(out, consonant, at, 0.5f);
        }
        // The vowel enters 0.02 s after the slot begins, under the end of the 0.03 s consonant, so
        // the two join without a gap.
        Mix(out, syllable, at + 0.02f);
        // About one syllable in five is followed by the longer pause, which breaks the stream into
        // words.
        at += length + (random.Uniform() < 0.2f ? 0.12f : 0.02f);
    }
    return out;
}

Samples Steps(const CreatureFamily& family, SoundRandom& random) {
    Samples out;
    // Four or more feet give six quick steps. Two feet give four steps whose spacing grows with
    // weight, from 0.32 s at 0 through 0.37 s at 0.5 to 0.42 s at 1.
    const int count = family.feet >= 4 ? 6 : 4;
    const float spacing = family.feet >= 4 ? 0.2f : 0.42f - 0.1f * (1.0f - family.footWeight);
    for (int i = 0; i < count; ++i) {
        Samples step;
        if (family.throat == Throat::Insect) {
            step = Clicks(3, 0.025f, 3500.0f, random);
        } else if (family.throat == Throat::Ghost && family.footWeight < 0.2f) {
            // Only a light ghost drifts. The shades at 0.05 come here, but the ghost boss at 0.85
            // falls through to the thump below.
            step = Breath(0.25f, 500.0f, random);
        } else {
            // Weight makes the step lower, longer and less gritty: 125 Hz for 0.12 s at weight 0,
            // 55 Hz for 0.27 s at weight 1.
            step = Thump(55.0f + 70.0f * (1.0f - family.footWeight), 0.12f + 0.15f * family.footWeight, random,
                         0.6f - 0.3f * family.footWeight);
            if (family.throat == Throat::Bones) Mix(step, Clicks(2, 0.03f, 2200.0f, random), 0.01f, 0.5f);
        }
        Mix(out, step, static_cast<float>(i) * spacing + random.Range(0.0f, 0.02f), (i % 2 == 0 ? 1.0f : 0.8f));
    }
    return out;
}

// The shared vocal recipe for pain, death, attack and the idle sound of throats that are neither
// human nor bird. From and to are pitch factors as in VoiceOf. The vowels a and b are not used by
// insects, which have no voice, or by bones, which always moan from kO to kU.
Samples Cry(const CreatureFamily& family, float seconds, float from, float to, Vowel a, Vowel b, SoundRandom& random) {
    switch (family.throat) {
    case Throat::Insect: {
        Samples s = WhiteNoise(seconds, random);
        // The band sits at four times the pitch, so the spiders' 900 Hz with factors 1.35 to 0.95
        // sweeps from 4860 to 3420 Hz.
        BandPass(s, family.pitch * 4.0f * from, family.pitch * 4.0f * to, 5.0f);
        Tremolo(s, 38.0f, 0.8f);
        Swell(s, 0.01f, seconds * 0.5f);
        return s;
    }
    case Throat::Bones: {
        // Forty clicks for each second, 0.022 s apart, fill roughly the first 88 percent of the
        // cry. The count is cut to a whole number: 0.32 s gives 12.
        Samples s = Clicks(static_cast<int>(seconds * 40.0f), 0.022f, 1800.0f, random);
        Samples moan = Voice(VoiceOf(family, seconds, from, to, kO, kU), random);
        Swell(moan, 0.05f, seconds * 0.5f);
        Mix(s, moan, 0.0f, 0.25f);
        return s;
    }
    case Throat::Ghost: {
        VoiceShape v = VoiceOf(family, seconds, from, to, a, b);
        // Replaces the breath VoiceOf derived from roughness, which would be only 0.08 for the
        // shades.
        v.breath = 0.9f;
        Samples s = Voice(v, random);
        Tremolo(s, 5.0f, 0.4f);
        Swell(s, seconds * 0.2f, seconds * 0.5f);
        // Echoing after the swell lets every repeat carry the finished fade.
        Echo(s, 0.09f, 0.45f, 3);
        return s;
    }
    case Throat::Fire: {
        Samples s = Voice(VoiceOf(family, seconds, from, to, a, b), random);
        Samples roar = WhiteNoise(seconds, random);
        BandPass(roar, 300.0f, 900.0f, 1.2f);
        Mix(s, roar, 0.0f, 0.6f);
        Swell(s, 0.03f, seconds * 0.5f);
        return s;
    }
    default: {
        Samples s = Voice(VoiceOf(family, seconds, from, to, a, b), random);
        // Human, beast and bird throats share this plain voice.
        Swell(s, 0.02f, seconds * 0.45f);
        return s;
    }
    }
}

Samples Attack(const CreatureFamily& family, SoundRandom& random) {
    Samples out = Whoosh(0.32f, 500.0f, 2400.0f, random);
    // Whoosh and grunt are each brought to a set peak before mixing, so their balance does not
    // shift with the family. The caller then normalises the sum.
    Normalise(out, 0.6f);
    if (family.throat == Throat::Bird) {
        Samples peck = Clicks(2, 0.08f, 2500.0f, random);
        Mix(out, peck, 0.05f);
        return out;
    }
    Samples grunt = Cry(family, 0.22f + 0.15f * family.footWeight, 1.1f, 0.95f, kA, kE, random);
    Normalise(grunt, 0.7f);
    Mix(out, grunt, 0.0f);
    return out;
}

Samples Chicken(SoundRandom& random, int clucks) {
    Samples out;
    // Relies on the chickens being the last entry of kFamilies.
    const CreatureFamily& hen = kFamilies[std::size(kFamilies) - 1];
    for (int i = 0; i < clucks; ++i) {
        VoiceShape v = VoiceOf(hen, random.Range(0.06f, 0.1f), 1.1f, 0.85f, kA, kO);
        Samples c = Voice(v, random);
        Swell(c, 0.005f, 0.03f);
        // The interval is drawn anew and multiplied by the index, so the fifth cluck starts
        // anywhere from 0.48 to 0.8 s and the rhythm is uneven.
        Mix(out, c, static_cast<float>(i) * random.Range(0.12f, 0.2f));
    }
    return out;
}

} // namespace

// The key may sit anywhere in the path, but only its first occurrence is tested. The reference
// points to static data, so callers may keep it.
const CreatureFamily& FamilyOf(std::string_view path) {
    for (const CreatureFamily& family : kFamilies) {
        const std::string_view key = family.name;
        const size_t at = path.find(key);
        // "Bums/05 1" must not match "Bums/05 10": the key ends the path or a folder.
        if (at != std::string_view::npos && (at + key.size() == path.size() || path[at + key.size()] == '/'))
            return family;
    }
    return kPeople;
}

// The order of the tests decides when several words match: "take damage" is Pain because DAM is
// tried before TAKE. Text with no known word is Idle.
CreatureSound CreatureSoundOf(std::string_view text) {
    const std::string words = Upper(text);
    if (Has(words, {"PHRASE", "VOICE", "SAY", "SPEECH"})) return CreatureSound::Phrase;
    if (Has(words, {"TIRED", "PANT", "BREATH"})) return CreatureSound::Tired;
    if (Has(words, {"STEP", "MOVE", "WALK", "FOOT", "RUN"})) return CreatureSound::Steps;
    if (Has(words, {"DEAD", "DEATH", "DIE"})) return CreatureSound::Death;
    if (Has(words, {"DAM", "PAIN", "HURT", "FLINCH"})) return CreatureSound::Pain;
    if (Has(words, {"ATT", "SWING", "STRIKE", "BLOW"})) return CreatureSound::Attack;
    if (Has(words, {"TAKE", "PICK"})) return CreatureSound::Take;
    if (Has(words, {"TALK", "GREET"})) return CreatureSound::Talk;
    return CreatureSound::Idle;
}

// Each case fills s and may lower the peak from 0.8, and the common ending applies it. Birds cluck
// in place of voiced sounds, but their steps, attack, panting and taking use the same helpers as
// everyone else's.
Samples MakeCreatureSound(const CreatureFamily& family, CreatureSound sound, SoundRandom& random) {
    Samples s;
    float peak = 0.8f;
    const bool bird = family.throat == Throat::Bird;
    switch (sound) {
    case CreatureSound::Steps:
        s = Steps(family, random);
        // Heavier feet are louder: 0.75 for the troll, about 0.47 for chickens.
        peak = 0.45f + 0.3f * family.footWeight;
        break;
    case CreatureSound::Attack:
        s = Attack(family, random);
        break;
    case CreatureSound::Pain:
        s = bird ? Chicken(random, 2) : Cry(family, 0.32f, 1.35f, 0.95f, kA, kE, random);
        break;
    case CreatureSound::Death:
        // Bigger bodies die longer, from 0.9 s up to 1.4 s, while the pitch sinks to under half of
        // where it began.
        s = bird ? Chicken(random, 5) : Cry(family, 0.9f + 0.5f * family.footWeight, 1.25f, 0.55f, kA, kO, random);
        break;
    case CreatureSound::Tired:
        // Four breaths of 0.18 s start 0.3 s apart, so there is a silence after each.
        for (int i = 0; i < 4; ++i)
            Mix(s, Breath(0.18f, 1100.0f * family.formant, random), static_cast<float>(i) * 0.3f);
        peak = 0.4f;
        break;
    case CreatureSound::Take: {
        s = Whoosh(0.18f, 2000.0f, 4000.0f, random);
        Mix(s, Bell(1900.0f, 0.25f, 0.4f), 0.12f, 0.3f);
        peak = 0.45f;
        break;
    }
    case CreatureSound::Talk:
        s = bird ? Chicken(random, 3) : Babble(family, 0.8f, random);
        peak = 0.7f;
        break;
    case CreatureSound::Phrase:
        s = bird ? Chicken(random, 6) : Babble(family, random.Range(1.4f, 2.4f), random);
        peak = 0.75f;
        break;
    case CreatureSound::Idle:
        if (bird) {
            s = Chicken(random, 3);
        } else if (family.throat == Throat::Human) {
            s = Breath(0.5f, 700.0f * family.formant, random);
            // The second breath starts at 0.8 s, 0.3 s after the first has ended.
            Mix(s, Breath(0.5f, 650.0f * family.formant, random), 0.8f);
            peak = 0.3f;
        } else {
            s = Cry(family, 0.8f, 0.8f, 0.75f, kO, kU, random);
            peak = 0.45f;
        }
        break;
    }
    Normalise(s, peak);
    SoftEdges(s);
    return s;
}

namespace {

// Each name needs a matching branch in MakeFixedEffect; a path added here alone would produce an
// empty sound.
constexpr const char* kFixedEffects[] = {
    "Data/Audio/Hro/Dam01.wav",     "Data/Audio/Hro/Dam02.wav",    "Data/Audio/Hro/Dead01.wav",
    "Data/Audio/Hro/Dead02.wav",    "Data/Audio/Hro/Tlprt_On.wav", "Data/Audio/Hro/Tlprt_Off.wav",
    "Data/Audio/Hro/LevelUp.wav",   "Data/Audio/Hro/Kill.wav",     "Data/Audio/Hro/GetDwn.wav",
    "Data/Audio/Hro/Hit01.wav",     "Data/Audio/Hro/Hit02.wav",    "Data/Audio/Hro/Hit03.wav",
    "Data/Audio/Hro/Hit04.wav",     "Data/Audio/Hro/Hit05.wav",    "Data/Audio/Hro/Hit06.wav",
    "Data/Audio/Hro/Hit07.wav",     "Data/Audio/Hro/Hit08.wav",    "Data/Audio/Intr/Bt_FocusIn.wav",
    "Data/Audio/Intr/Bt_Press.wav", "Data/Audio/Intr/WOpen.wav",
};

Samples Hit(int variant, SoundRandom& random) {
    Samples s;
    switch (variant) {
    case 1:
    case 2:
    case 3: // flesh: a dull blow
        // The three variants differ in pitch: 115, 140 and 165 Hz.
        s = Thump(90.0f + 25.0f * static_cast<float>(variant), 0.25f, random, 0.8f);
        break;
    case 4:
    case 5: // a blade on mail
        // Both variants use the same recipe, so they differ only through the random stream.
        s = Bell(random.Range(900.0f, 1400.0f), 0.6f, 0.7f);
        Mix(s, Thump(140.0f, 0.12f, random, 1.0f), 0.0f, 0.8f);
        break;
    case 6: { // wood: a shield or a club
        s = WhiteNoise(0.15f, random);
        BandPass(s, 700.0f, 400.0f, 3.0f);
        Strike(s, 0.001f, 0.03f);
        Mix(s, Bell(310.0f, 0.2f, 0.3f), 0.0f, 0.5f);
        break;
    }
    case 7: // a heavy crushing blow
        s = Thump(55.0f, 0.4f, random, 1.2f);
        break;
    default: // a cut
        s = Whoosh(0.12f, 3000.0f, 5000.0f, random);
        Mix(s, Thump(120.0f, 0.2f, random, 0.7f), 0.08f);
        break;
    }
    Normalise(s, 0.9f);
    return s;
}

Samples Arpeggio(std::initializer_list<float> notes, float spacing, float ring, float brightness) {
    Samples s;
    float at = 0.0f;
    for (const float f : notes) {
        // The ring is meant to outlast the spacing so that the notes build a chord: five notes
        // 0.09 s apart ringing 1.2 s start by 0.36 s and end at 1.56 s.
        Mix(s, Bell(f, ring, brightness), at);
        at += spacing;
    }
    return s;
}

} // namespace

std::span<const char* const> FixedEffectPaths() {
    return kFixedEffects;
}

Samples MakeFixedEffect(std::string_view path, SoundRandom& random) {
    // With no slash, rfind returns npos, and adding 1 wraps it to 0, so the whole path is taken as
    // the file name.
    const std::string_view file = path.substr(path.rfind('/') + 1);
    Samples s;
    float peak = 0.85f;
    if (file.starts_with("Hit")) {
        // Reads the second digit only, so "Hit03.wav" gives 3. This relies on names of the
        // two-digit form listed in kFixedEffects.
        s = Hit(file[4] - '0', random);
    } else if (file.starts_with("Dam")) {
        s = MakeCreatureSound(kPeople, CreatureSound::Pain, random);
    } else if (file.starts_with("Dead")) {
        s = MakeCreatureSound(kPeople, CreatureSound::Death, random);
    } else if (file == "Tlprt_On.wav") {
        // Rising: the hero is lifted away.
        s = Arpeggio({523.0f, 659.0f, 784.0f, 1047.0f, 1319.0f}, 0.09f, 1.2f, 0.5f);
        Mix(s, Whoosh(1.2f, 300.0f, 4000.0f, random), 0.0f, 0.25f);
    } else if (file == "Tlprt_Off.wav") {
        // Falling, and landing.
        s = Arpeggio({1319.0f, 1047.0f, 784.0f, 659.0f, 523.0f}, 0.09f, 1.2f, 0.5f);
        Mix(s, Whoosh(0.9f, 4000.0f, 300.0f, random), 0.0f, 0.25f);
        // The landing comes after the last note has started at 0.36 s.
        Mix(s, Thump(70.0f, 0.3f, random, 0.4f), 0.55f, 0.8f);
    } else if (file == "LevelUp.wav") {
        s = Arpeggio({392.0f, 494.0f, 587.0f, 784.0f, 988.0f, 1175.0f, 1568.0f}, 0.1f, 1.4f, 0.55f);
    } else if (file == "Kill.wav") {
        // A low gong of doom.
        s = Bell(55.0f, 2.5f, 0.8f);
        // A second gong 3 Hz away from the first makes the pair beat slowly, about three times a
        // second.
        Mix(s, Bell(58.0f, 2.5f, 0.6f), 0.0f, 0.7f);
        Mix(s, Thump(45.0f, 0.6f, random, 0.5f), 0.0f);
    } else if (file == "GetDwn.wav") {
        s = Thump(65.0f, 0.35f, random, 0.9f);
        Mix(s, Thump(80.0f, 0.2f, random, 0.6f), 0.16f, 0.4f);
        Mix(s, Whoosh(0.3f, 1200.0f, 500.0f, random), 0.0f, 0.3f);
    } else if (file == "Bt_FocusIn.wav") {
        s = Bell(1760.0f, 0.08f, 0.2f);
        peak = 0.35f;
    } else if (file == "Bt_Press.wav") {
        s = Clicks(2, 0.04f, 1500.0f, random);
        Mix(s, Bell(880.0f, 0.12f, 0.3f), 0.0f, 0.6f);
        peak = 0.5f;
    } else if (file == "WOpen.wav") {
        s = Whoosh(0.28f, 600.0f, 2500.0f, random);
        Mix(s, Clicks(1, 0.0f, 1200.0f, random), 0.24f, 0.8f);
        peak = 0.5f;
    }
    // An unknown name matched no branch, so it leaves before the level and edge steps.
    if (s.empty()) return s;
    Normalise(s, peak);
    SoftEdges(s);
    return s;
}
