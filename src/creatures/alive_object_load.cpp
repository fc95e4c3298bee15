// Loading a creature from its description file: the file's texts become values, every number is
// bounded before it reaches a table, and the mesh, texture, sounds and phrase voices are loaded.
#include "app/configuration.h"
#include "app/debug_log.h"
#include "app/globals.h"
#include "creatures/alive_object.h"
#include "creatures/alive_object_manager.h"
#include "creatures/creature_hooks.h"
#include "creatures/game_object_paths.h"
#include "formats/creature_file.h"
#include "formats/description_file.h"
#include "formats/text.h"
#include "render/mesh_container.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Bounds of the values a file may give; anything outside (or not a number) is brought inside, so a
// damaged file gives an odd creature, never a division by zero or an endless walk.
constexpr float kMinScale = 0.01f, kMaxScale = 100.0f;
constexpr float kMaxMass = 100000.0f;
constexpr float kMaxHealth = 1000000.0f;
constexpr float kMaxSpeed = 100.0f;
constexpr float kMaxAnimationSpeed = 100.0f;
constexpr float kMaxRange = 1000.0f;
constexpr int32_t kMaxLevel = 1000;
constexpr int32_t kMaxParameter = 100000;
constexpr int32_t kMaxTextureOption = 16;
constexpr int32_t kMaxFrame = 65535;

// A NaN or either infinity gives the low bound, so an infinite health becomes 0 and not
// kMaxHealth. The finite test must come first, because a NaN would pass through std::clamp, whose
// comparisons with it are false.
float Bounded(float value, float low, float high) {
    if (!std::isfinite(value)) return low;
    return std::clamp(value, low, high);
}

// Clamps before dividing, so the result stays within 0 to 1: 51 gives 0.2, 300 gives 1 and -5
// gives 0.
float ColourChannel255(int32_t channel) {
    return static_cast<float>(std::clamp(channel, 0, 255)) / 255.0f;
}

} // namespace

// Half the horizontal diagonal plus a margin of 0.2; the height plays no part. A size of 0.6 by
// 0.8 has a diagonal of 1.0 and gives 0.7, unless kMaxCreatureRadius is smaller.
float CreatureRadiusFor(const Vector3& scaledSize) {
    return std::min(kMaxCreatureRadius,
                    0.5f * std::sqrt(scaledSize.x * scaledSize.x + scaledSize.z * scaledSize.z) + 0.2f);
}

// False has two meanings. When the file cannot be opened nothing is applied and the values stay as
// they were; when it ends early, what was read has still gone through Apply and the shortfall is
// logged.
bool CAliveObject::Load(const char* path, int32_t seed) {
    SetSourcePath(path != nullptr ? path : "");
    const int32_t file = g_PackManager.OpenFile(sourcePath, PACK_OBJECTS);
    if (file == kNoFile) {
        ShowMessage("Create human object error!", "CAliveObject error!", MB_OK | MB_ICONERROR);
        return false;
    }
    CPackLineReader lines(g_PackManager, file);
    const CreatureFileData data = ReadCreatureFile(lines);
    g_PackManager.Close(file);
    Apply(data, seed);
    if (!data.Complete()) {
        char text[400];
        std::snprintf(text, sizeof text, "Creature file %s ends early (part %d of %d read)", sourcePath,
                      static_cast<int>(data.stage), static_cast<int>(CREATURE_FILE_COMPLETE));
        DebugLog(text);
    }
    return data.Complete();
}

// The order matters: the mesh comes before the scale, the radius and the frame ranges, and the
// parameters and skills come before the hero's derived values.
void CAliveObject::Apply(const CreatureFileData& data, int32_t seed) {
    variantSeed = seed;
    objectClass = ParseObjectClass(data.objectClass);
    objectType = ParseObjectType(data.objectType);
    if (objectType == GTYPE_ALIVE_ANIMAL) pathOption = 0;
    BoundedCopy(name[0], data.name[0]);
    BoundedCopy(name[1], data.name[1]);

    // An empty mesh name never reaches ReloadMesh. Without a loaded mesh the scale and the radius
    // below are left alone, while the texture and all other values are still applied.
    const bool meshLoaded =
        !data.mesh.empty() && ReloadMesh(data.mesh.c_str(), MESH_KIND_NORMAL_TEXTURED, kMeshManaged);
    const Vector3 scaleFactors{Bounded(data.scale.x, kMinScale, kMaxScale), Bounded(data.scale.y, kMinScale, kMaxScale),
                               Bounded(data.scale.z, kMinScale, kMaxScale)};
    // The seed takes part in choosing the texture name; the result is kept in texturePath, and
    // that name is loaded, not the one in the file.
    SubstituteTextureVariant(data.texture, seed, texturePath);
    LoadTexture(0, texturePath, std::clamp(data.textureOption, 0, kMaxTextureOption));
    if (meshLoaded) {
        SetScale(scaleFactors);
        // Taken after SetScale, since CreatureRadiusFor expects the scaled size.
        creatureRadius = CreatureRadiusFor(size);
    }

    for (const CreatureEffectBlock& block : data.effects) {
        const int32_t kind = ParseEffectKind(block.kind);
        // A block whose kind takes no parameter lines sets no effect.
        if (CreatureEffectParameterLines(block.kind) > 0)
            SetEffect(kind, CreateCreatureEffect(*this, kind, block.lines));
    }

    material = gfx::Material{};
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    material.specular = {ColourChannel255(data.specular[0]), ColourChannel255(data.specular[1]),
                         ColourChannel255(data.specular[2]), 0.0f};
    material.power = Bounded(data.specularPower, 0.0f, 1000.0f);
    bloodColour = {ColourChannel255(data.blood[0]), ColourChannel255(data.blood[1]), ColourChannel255(data.blood[2]),
                   1.0f};

    mass = Bounded(data.mass, 0.0f, kMaxMass);
    // All three health values start equal. For the hero, health is set once more at the end of
    // this function.
    baseHealth = maxHealth = health = Bounded(data.health, 0.0f, kMaxHealth);
    walkSpeed = Bounded(data.walkSpeed, 0.0f, kMaxSpeed);
    runSpeed = Bounded(data.runSpeed, 0.0f, kMaxSpeed);
    baseDamage = Bounded(data.damage, 0.0f, kMaxHealth);
    baseArmour = Bounded(data.armour, 0.0f, kMaxHealth);
    viewRange = Bounded(data.viewRange, 0.0f, kMaxRange);
    weaponType = ParseWeaponType(data.weaponType);
    dropChance = std::clamp(data.dropChance, 0, 100);

    // Has to follow ReloadMesh, because the frame ranges are cut to the frame count of the loaded
    // mesh.
    ApplyActions(data);
    LoadSounds(data);
    level = std::clamp(data.level, 0, kMaxLevel);
    for (int i = 0; i < kParameterCount; ++i)
        parameters[i] = std::clamp(data.parameters[i], 0, kMaxParameter);
    // A skill is a flag, so a file value of 5 counts as 1.
    for (int i = 0; i < kSkillCount; ++i)
        skills[i] = std::clamp(data.skills[i], 0, 1);
    ApplyPhrases(data);

    BindInventory(*this);
    if (IsHero()) {
        g_Hero = this;
        StartHeroStatistics(*this);
        RefreshDerivedValues(*this);
        // Filled after RefreshDerivedValues, so the hero starts at the maxima that stand then and
        // not at the health from the file.
        health = maxHealth;
        vigour = maxVigour;
    }
}

void CAliveObject::ApplyActions(const CreatureFileData& data) {
    // A mesh of 40 frames gives 39, and one of 0 frames gives 0 instead of -1. With no mesh there
    // is nothing to measure against, so kMaxFrame is the limit.
    const int lastFrame = mesh != nullptr ? std::max(mesh->frameCount - 1, 0) : kMaxFrame;
    for (const CreatureActionLine& line : data.actions) {
        const int32_t action = ParseAction(line.label);
        // A variant index outside the table, or a sixth line of one action, has nowhere to go.
        if (line.variant < 0 || line.variant >= kMaxActionVariants || variantCount[action] >= kMaxActionVariants)
            continue;
        const int v = line.variant;
        // The start is bounded first because it is the lower bound of the end, which keeps start
        // <= end <= lastFrame. With lastFrame 39, a line of 50 to 20 becomes 39 to 39.
        const int start = std::clamp(line.startFrame, 0, lastFrame);
        frameRanges[action][v][0] = start;
        frameRanges[action][v][1] = std::clamp(line.endFrame, start, lastFrame);
        animationSpeed[action][v] = Bounded(line.speed, 0.0f, kMaxAnimationSpeed);
        ++variantCount[action];
        // The extra text depends on the action: a leading minus switches off a flag for stay and
        // damage, while for an attack the text is read as the number of the hit frame.
        const bool minus = !line.extra.empty() && line.extra[0] == '-';
        if (action == ACTION_STAY && minus) stayPingPong = 0;
        if (action == ACTION_DAMAGE && minus) damageReturn = 0;
        if (action == ACTION_ATTACK) hitFrame[v] = std::clamp(ParseDecimal(line.extra), 0, kMaxFrame);
    }
}

void CAliveObject::LoadSounds(const CreatureFileData& data) {
    for (int a = 0; a < kActionCount; ++a)
        actionSounds[static_cast<size_t>(a)] = data.actionSounds[static_cast<size_t>(a)].empty()
                                                   ? nullptr
                                                   : LoadActionSound(data.actionSounds[static_cast<size_t>(a)].c_str());
}

void CAliveObject::ApplyPhrases(const CreatureFileData& data) {
    // The smaller value is taken as size_t before the cast, so a very long list cannot turn into a
    // negative count. Phrases beyond kMaxPhrases are dropped.
    phraseCount = static_cast<int32_t>(std::min<size_t>(data.phrases.size(), kMaxPhrases));
    for (int i = 0; i < phraseCount; ++i) {
        const CreaturePhrase& phrase = data.phrases[static_cast<size_t>(i)];
        phrases[static_cast<size_t>(i)] = {phrase.russian, phrase.english};
        // Shares its index with phrases; a phrase without a voice file gets null here and keeps
        // its texts.
        phraseSounds[static_cast<size_t>(i)] = phrase.voice.empty() ? nullptr : LoadVoice(phrase.voice.c_str());
    }
}
