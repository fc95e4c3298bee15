/*
 * Turns a creature's description, baked model, animations and palettes into its set of files in
 * the tree. WriteCreature checks the number of looks, writes the mesh and one texture per palette,
 * then copies the description and stats into a CreatureFileData record and writes that last. The
 * file names in the record are built from the same stem as the files themselves, so the two must
 * change together.
 */
#include "creatures/creature_writer.h"

#include "formats/creature_file.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Cuts at the last dot, so "A/Large.obj" gives "A/Large".
std::string Stem(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) throw std::runtime_error("creature path without an extension: " + path);
    return path.substr(0, dot);
}

// The 32-bit FNV-1a hash. The cast to an unsigned byte makes characters above 127 hash alike
// whether char is signed or not, and the multiplication is meant to wrap.
uint32_t NameSeed(const std::string& text) {
    uint32_t h = 2166136261u;
    for (const char c : text)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

} // namespace

void WriteCreature(DataTree& tree, const CreatureDescription& d, const KeyFramedModel& model,
                   const AnimationSet& animations, const std::vector<CreaturePalette>& palettes,
                   const CreatureTextureStyle& style) {
    // Checked before anything is written, so a bad count leaves no partial files. The upper limit
    // keeps the count after "%" to one digit.
    if (palettes.empty() || palettes.size() > 9) throw std::runtime_error("creature with 1 to 9 looks: " + d.path);
    const std::string stem = Stem(d.path);
    WriteModel(tree, stem + ".msh", model);
    // Textures depend on the path and the tree's seed only, so renaming a creature changes its
    // noise while a rerun repeats it.
    const uint32_t seed = NameSeed(d.path) ^ tree.Seed();
    for (size_t v = 0; v < palettes.size(); ++v) {
        char suffix[24] = "";
        // A single look gets no number, which matches the plain name stored in file.texture below.
        if (palettes.size() > 1) std::snprintf(suffix, sizeof suffix, "%02zu", v + 1);
        WriteBmpAndJpeg(tree, stem + suffix + ".bmp",
                        PaintCreatureTexture(palettes[v], style, seed + static_cast<uint32_t>(v)));
    }

    CreatureFileData file;
    file.objectClass = "GCLASS_ALIVE";
    file.objectType = d.type;
    file.name[0] = d.russian;
    file.name[1] = d.english;
    file.mesh = stem + ".msh";
    file.scale = {d.scale, d.scale, d.scale};
    file.textureOption = 0;
    file.texture = palettes.size() > 1 ? stem + "%" + std::to_string(palettes.size()) + ".bmp" : stem + ".bmp";
    file.effects = d.effects;
    const CreatureStats& s = d.stats;
    for (int i = 0; i < 3; ++i) {
        file.specular[i] = s.specular[static_cast<size_t>(i)];
        file.blood[i] = s.blood[static_cast<size_t>(i)];
    }
    file.specularPower = s.specularPower;
    file.mass = s.mass;
    file.health = s.health;
    file.walkSpeed = s.walkSpeed;
    file.runSpeed = s.runSpeed;
    file.damage = s.damage;
    file.armour = s.armour;
    file.viewRange = s.viewRange;
    file.weaponType = s.weapon;
    file.dropChance = s.dropChance;
    file.actions = animations.Lines();
    // With a family set, the names below are stored whether or not the sound files exist; only the
    // idle sound has its own switch.
    if (!d.sounds.family.empty()) {
        const std::string folder = d.sounds.family + "/";
        if (d.sounds.idle) file.actionSounds[1] = folder + "Idle.wav";
        file.actionSounds[2] = folder + "Step.wav";
        file.actionSounds[4] = folder + "Swing.wav";
        file.actionSounds[5] = folder + "Pain.wav";
        file.actionSounds[6] = folder + "Death.wav";
        file.actionSounds[7] = folder + "Breath.wav";
    }
    file.level = s.level;
    for (int i = 0; i < 5; ++i)
        file.parameters[i] = s.parameters[static_cast<size_t>(i)];
    for (int i = 0; i < 8; ++i)
        file.skills[i] = s.skills[static_cast<size_t>(i)];
    for (size_t i = 0; i < d.phrases.size(); ++i) {
        char voice[300] = "";
        // Voices count from 1, so phrase 0 plays "01.wav". Without a folder the voice stays empty.
        if (!d.voiceFolder.empty()) std::snprintf(voice, sizeof voice, "%s/%02zu.wav", d.voiceFolder.c_str(), i + 1);
        file.phrases.push_back({d.phrases[i].russian, d.phrases[i].english, voice});
    }
    tree.WriteText(d.path, WriteCreatureFile(file));
}
