/*
 * Holds the recipes for the monsters, the three bosses and the chicken, and passes each to the
 * humanoid or beast writer. A recipe fills a local creature value, and the write call at its end
 * takes what has been set by then, so every field must be assigned before it. Monsters draw their
 * strength from the tier table through MonsterStats, bosses give their own numbers to Boss, and
 * the chicken fills its description by hand. Recipes share constants and the output tree but no
 * changing state, so one can be edited without touching another.
 */
#include "creatures/monsters.h"

#include "creatures/beast_creature.h"
#include "creatures/humanoid_creature.h"
#include "formats/static_object_file.h"

#include <string>

namespace {

constexpr char kBums[] = "Data/AliveObjects/Monsters/Bums/";
constexpr char kBosses[] = "Data/AliveObjects/Monsters/Bosses/";

// Base values of a monster of strength `tier` (1 weak .. 9 strong); a spawned bum is scaled to the
// hero's level on top of these. Area 1 holds tiers 1-3, area 2 tiers 3-6, area 3 tiers 5-9.
struct Tier {
    float health, damage, armour;
    int level;
};
// Row 0 is a filler that lets a tier be used directly as the index. Level does not equal the tier
// throughout: tiers 4 to 9 have levels 5 to 10.
constexpr Tier kTiers[] = {{0, 0, 0, 0},   {28, 4, 1, 1},   {40, 5, 2, 2},    {55, 7, 3, 3},    {70, 9, 4, 5},
                           {90, 11, 6, 6}, {110, 13, 8, 7}, {130, 15, 10, 8}, {160, 18, 12, 9}, {200, 22, 14, 10}};

// Filled by position in the recipes, as in {90, 1.8f, 4.5f, 12}: mass, walking speed, running
// speed and view range. Reordering the fields would silently change every monster and boss.
struct Body {
    float mass, walk, run, view;
};

// Joins the two sources of a monster's numbers: health, damage, armour and level come from the
// tier row, while mass, speeds and view range come from the body. Two monsters of one tier
// therefore differ only by body, weapon, blood and drop chance.
CreatureStats MonsterStats(int tier, const Body& body, const char* weapon, std::array<int, 3> blood, int drop) {
    // The index is not checked, so tier must lie between 0 and 9.
    const Tier& t = kTiers[tier];
    CreatureStats s;
    s.mass = body.mass;
    s.health = t.health;
    s.damage = t.damage;
    s.armour = t.armour;
    s.walkSpeed = body.walk;
    s.runSpeed = body.run;
    s.viewRange = body.view;
    s.weapon = weapon;
    s.blood = blood;
    s.dropChance = drop;
    s.level = t.level;
    // Four parameters grow by 2 per tier and the fifth is half of that, rounded down by integer
    // division: tier 3 gives 9, 9, 9, 9, 4.
    const int p = 3 + 2 * tier;
    s.parameters = {p, p, p, p, p / 2};
    return s;
}

// Fills what the monsters have in common. The family is only the last folder of the sound path, so
// the large and small kinds of one family use the same sounds. The type set here is the ordinary
// monster's; Boss calls this function too and replaces it afterwards.
CreatureDescription Monster(std::string path, const char* russian, const char* english, const char* family,
                            const CreatureStats& stats) {
    CreatureDescription d;
    d.path = std::move(path);
    d.type = "GTYPE_ALIVE_MONSTER_BUM";
    d.russian = russian;
    d.english = english;
    d.stats = stats;
    d.sounds.family = std::string("Data/Audio/Creatures/") + family;
    d.sounds.idle = true;
    return d;
}

// Cloak and trim are worked out once, from the colours passed in. Changing tunic, metal or leather
// on the result later leaves them as they were, which is why recipes that want another cloak
// assign it separately.
CreaturePalette Skinned(Rgb skin, Rgb tunic, Rgb trousers, Rgb leather, Rgb metal, Rgb hair = {30, 25, 20}) {
    CreaturePalette p;
    p.skin = skin;
    p.tunic = tunic;
    p.trousers = trousers;
    p.leather = leather;
    p.metal = metal;
    p.hair = hair;
    p.cloak = Shade(tunic, 0.75f);
    p.trim = Mix(metal, leather, 0.5f);
    return p;
}

// Beasts reuse the palette fields of humanoids: the belly colour is stored in skin and the eye
// colour in hair. Leather is a darker fur, while bone and trim are fixed colours that a recipe may
// replace, as the drake does with bone.
CreaturePalette Furred(Rgb fur, Rgb belly, Rgb eye = {20, 15, 10}, Rgb glow = {255, 60, 20}) {
    CreaturePalette p;
    p.fur = fur;
    p.skin = belly;
    p.hair = eye;
    p.glow = glow;
    p.leather = Shade(fur, 0.6f);
    p.bone = {225, 215, 190};
    p.trim = {230, 170, 40};
    return p;
}

constexpr std::array<int, 3> kRedBlood = {150, 0, 0};
constexpr std::array<int, 3> kGoblinBlood = {60, 110, 20};
constexpr std::array<int, 3> kNoBlood = {0, 0, 0};
constexpr std::array<int, 3> kSpiderBlood = {150, 170, 30};
constexpr std::array<int, 3> kDemonBlood = {230, 100, 0};
constexpr std::array<int, 3> kDarkBlood = {90, 0, 40};

void Goblins(DataTree& tree) {
    // Both sizes are built by the same body. A value behind the flag belongs to one size; the
    // plain assignments, such as the ears, the face and the palettes, change both.
    for (const bool large : {true, false}) {
        HumanoidCreature c;
        // The brute's tier 3 gives 55 health, 7 damage and level 3; the small goblin's tier 1
        // gives 28, 4 and 1.
        c.description = large ? Monster(std::string(kBums) + "01/Large.obj", "Гоблин-громила", "Goblin Brute", "Goblin",
                                        MonsterStats(3, {90, 1.8f, 4.5f, 12}, "WEAPON_TYPE_MACE", kGoblinBlood, 35))
                              : Monster(std::string(kBums) + "01/Small.obj", "Гоблин", "Goblin", "Goblin",
                                        MonsterStats(1, {35, 1.8f, 4.8f, 11}, "WEAPON_TYPE_MACE", kGoblinBlood, 25));
        c.look.height = large ? 1.6f : 1.15f;
        c.look.head = large ? 1.15f : 1.35f;
        c.look.shoulders = large ? 1.35f : 0.95f;
        c.look.limbs = large ? 1.35f : 1.0f;
        c.look.belly = large ? 1.25f : 0.9f;
        c.look.hair = large ? Hair::None : Hair::Topknot;
        c.look.pointedEars = true;
        c.look.headgear = large ? Headgear::Helmet : Headgear::None;
        // The modelled weapon and the weapon type in the stats are set independently. Both goblins
        // have the mace type, although the small one is seen with a club.
        c.look.right = large ? RightHand::Mace : RightHand::Club;
        c.look.weaponScale = large ? 1.2f : 0.9f;
        c.fighting = HumanoidFighting::Melee;
        // Slows the brute's three blows to 0.7 of their speed; the small goblin keeps the full
        // speed.
        c.motion.heavy = large;
        c.style.face = FaceKind::Goblin;
        c.style.ragged = true;
        c.palettes = {Skinned({110, 140, 60}, {110, 80, 50}, {80, 60, 40}, {70, 50, 30}, {120, 115, 110}),
                      Skinned({130, 150, 80}, {70, 90, 60}, {90, 70, 50}, {60, 45, 30}, {110, 100, 90}),
                      Skinned({95, 125, 70}, {120, 50, 40}, {60, 50, 40}, {80, 55, 35}, {140, 130, 120})};
        WriteHumanoidCreature(tree, c);
    }
}

void Wolves(DataTree& tree) {
    for (const bool large : {true, false}) {
        BeastCreature c;
        c.description = large ? Monster(std::string(kBums) + "02/Large.obj", "Лютый волк", "Dire Wolf", "Wolf",
                                        MonsterStats(3, {80, 2.2f, 6.5f, 15}, "WEAPON_TYPE_NONE", kRedBlood, 20))
                              : Monster(std::string(kBums) + "02/Small.obj", "Волк", "Wolf", "Wolf",
                                        MonsterStats(2, {45, 2.2f, 6.8f, 14}, "WEAPON_TYPE_NONE", kRedBlood, 15));
        // Filled by position, so the values must follow the field order of the beast's look. The
        // last one is the size flag itself, true for the dire wolf.
        c.look = {BeastKind::Wolf, large ? 1.7f : 1.3f, large ? 0.95f : 0.72f, large ? 1.2f : 1.0f, large};
        c.attackSpeed = 1.3f;
        c.style.stripedFur = large;
        // The vector type is spelled out because a bare brace list cannot stand in a conditional
        // expression, and both branches must have the same type. The dire wolf gets two
        // colourings, the small wolf three.
        c.palettes = large
                         ? std::vector{Furred({60, 55, 55}, {110, 100, 95}), Furred({45, 40, 38}, {90, 80, 70})}
                         : std::vector{Furred({125, 115, 100}, {200, 190, 170}), Furred({100, 95, 90}, {180, 175, 165}),
                                       Furred({140, 110, 80}, {210, 190, 160})};
        WriteBeastCreature(tree, c);
    }
}

void Bandits(DataTree& tree) {
    for (const bool large : {true, false}) {
        HumanoidCreature c;
        // The sizes differ in role as well as strength: the chief is a tier 3 axe fighter with a
        // view range of 13, the archer a tier 2 bowman who sees as far as 20.
        c.description =
            large ? Monster(std::string(kBums) + "04/Large.obj", "Атаман разбойников", "Bandit Chief", "Bandit",
                            MonsterStats(3, {90, 2.0f, 5.0f, 13}, "WEAPON_TYPE_AXE", kRedBlood, 45))
                  : Monster(std::string(kBums) + "04/Small.obj", "Разбойник-лучник", "Bandit Archer", "Bandit",
                            MonsterStats(2, {70, 2.0f, 5.0f, 20}, "WEAPON_TYPE_BOW", kRedBlood, 35));
        c.look.height = large ? 1.92f : 1.78f;
        c.look.shoulders = large ? 1.2f : 1.0f;
        c.look.beard = large;
        c.look.hair = Hair::Short;
        c.look.headgear = large ? Headgear::Cap : Headgear::Hood;
        c.look.cloak = !large;
        c.look.armour = large;
        c.look.right = large ? RightHand::Axe : RightHand::None;
        // The bow has to be in the left hand, because the bow poses stretch out the left arm and
        // draw with the right. It also moves the attachment point to the left hand, so the shot
        // leaves from the bow.
        c.look.left = large ? LeftHand::None : LeftHand::Bow;
        // Must agree with the weapon type above and the hands: this value picks the attack frames,
        // and an archer set to Melee would swing an empty right hand.
        c.fighting = large ? HumanoidFighting::Melee : HumanoidFighting::Bow;
        c.style.face = large ? FaceKind::Bearded : FaceKind::Human;
        c.style.ragged = true;
        CreaturePalette a =
            Skinned({195, 150, 115}, {70, 75, 50}, {60, 50, 40}, {80, 55, 35}, {130, 130, 135}, {60, 40, 25});
        CreaturePalette b =
            Skinned({180, 135, 100}, {100, 50, 40}, {50, 45, 40}, {70, 45, 30}, {110, 110, 115}, {30, 25, 20});
        CreaturePalette d =
            Skinned({205, 165, 130}, {60, 60, 70}, {70, 60, 50}, {90, 60, 40}, {150, 140, 120}, {130, 80, 30});
        c.palettes = {a, b, d};
        WriteHumanoidCreature(tree, c);
    }
}

void Skeletons(DataTree& tree) {
    for (const bool large : {true, false}) {
        HumanoidCreature c;
        // The warrior is tier 4, with 70 health and level 5; the archer is tier 3, with 55 and
        // level 3. As with the bandits, the archer sees farther, 20 against 13.
        c.description =
            large ? Monster(std::string(kBums) + "06/Large.obj", "Скелет-воин", "Skeleton Warrior", "Skeleton",
                            MonsterStats(4, {60, 1.7f, 4.0f, 13}, "WEAPON_TYPE_SWORD", kNoBlood, 35))
                  : Monster(std::string(kBums) + "06/Small.obj", "Скелет-лучник", "Skeleton Archer", "Skeleton",
                            MonsterStats(3, {40, 1.7f, 4.0f, 20}, "WEAPON_TYPE_BOW", kNoBlood, 30));
        c.look.height = large ? 1.9f : 1.78f;
        c.look.bony = true;
        c.look.hair = Hair::None;
        c.look.headgear = large ? Headgear::Horned : Headgear::None;
        c.look.right = large ? RightHand::Sword : RightHand::None;
        // The warrior's shield does not affect his attachment point, which stays at the right
        // hand; only the archer's bow moves it to the left.
        c.look.left = large ? LeftHand::Shield : LeftHand::Bow;
        c.fighting = large ? HumanoidFighting::Melee : HumanoidFighting::Bow;
        c.style.face = FaceKind::Skull;
        // Set field by field, not through Skinned, since a bony body has no skin or clothes to
        // colour. Fields not named here keep the palette's defaults.
        CreaturePalette a;
        a.bone = {225, 215, 185};
        a.glow = {120, 200, 255};
        a.metal = {120, 110, 95};
        a.wood = {90, 70, 50};
        // Copied after the metal and wood are set, so the second colouring inherits both and
        // changes only bone and glow.
        CreaturePalette b = a;
        b.bone = {200, 190, 160};
        b.glow = {255, 80, 40};
        c.palettes = {a, b};
        WriteHumanoidCreature(tree, c);
    }
}

void Spiders(DataTree& tree) {
    for (const bool large : {true, false}) {
        BeastCreature c;
        // Tier 5 gives the matron 90 health and parameters of 13, with 6 as the fifth; the small
        // spider's tier 3 gives 55 health and 9, with 4.
        c.description =
            large ? Monster(std::string(kBums) + "07/Large.obj", "Пещерный паук-матка", "Cave Spider Matron", "Spider",
                            MonsterStats(5, {90, 2.0f, 6.0f, 13}, "WEAPON_TYPE_NONE", kSpiderBlood, 25))
                  : Monster(std::string(kBums) + "07/Small.obj", "Пещерный паук", "Cave Spider", "Spider",
                            MonsterStats(3, {30, 2.2f, 6.5f, 12}, "WEAPON_TYPE_NONE", kSpiderBlood, 15));
        c.look = {BeastKind::Spider, large ? 1.5f : 0.9f, large ? 0.8f : 0.5f, 1.0f, true};
        c.attackSpeed = 1.4f;
        c.style.stripedFur = true;
        // The eye colour equals Furred's default but has to be written out, because the glow comes
        // after it in the argument list. Both sizes share these three colourings.
        c.palettes = {Furred({50, 45, 40}, {120, 90, 60}, {20, 15, 10}, {200, 40, 30}),
                      Furred({70, 55, 35}, {140, 120, 70}, {20, 15, 10}, {90, 255, 120}),
                      Furred({35, 40, 50}, {90, 100, 110}, {20, 15, 10}, {255, 200, 60})};
        WriteBeastCreature(tree, c);
    }
}

void Orcs(DataTree& tree) {
    for (const bool shaman : {false, true}) {
        HumanoidCreature c;
        // Both orcs are tier 6, so they share 110 health, 13 damage, 8 armour and level 7. What
        // sets them apart in the stats is mass, speed, view range, weapon and drop chance.
        c.description = shaman ? Monster(std::string(kBums) + "05 1/Large02.obj", "Орк-шаман", "Orc Shaman", "Orc",
                                         MonsterStats(6, {90, 1.8f, 4.2f, 16}, "WEAPON_TYPE_MAGIC", kDarkBlood, 45))
                               : Monster(std::string(kBums) + "05 1/Large01.obj", "Орк-воин", "Orc Warrior", "Orc",
                                         MonsterStats(6, {120, 1.9f, 4.6f, 13}, "WEAPON_TYPE_AXE", kDarkBlood, 40));
        c.look.height = shaman ? 1.95f : 2.1f;
        c.look.shoulders = shaman ? 1.1f : 1.4f;
        c.look.limbs = shaman ? 1.1f : 1.4f;
        c.look.belly = 1.15f;
        c.look.hair = shaman ? Hair::Long : Hair::Topknot;
        c.look.pointedEars = true;
        c.look.horns = shaman;
        c.look.armour = !shaman;
        c.look.robe = shaman;
        c.look.right = shaman ? RightHand::Staff : RightHand::Axe;
        c.look.weaponScale = shaman ? 1.0f : 1.35f;
        // The shaman's first attack is the spell and his second the sideways swing, which he makes
        // with the staff. The warrior has the three weapon blows.
        c.fighting = shaman ? HumanoidFighting::Magic : HumanoidFighting::Melee;
        // The warrior's blows are slowed to 0.7; the shaman's swing is not.
        c.motion.heavy = !shaman;
        c.style.face = FaceKind::Goblin;
        c.style.plateTunic = !shaman;
        CreaturePalette a = Skinned({105, 125, 90}, {80, 60, 45}, {60, 50, 40}, {70, 50, 35}, {110, 105, 100});
        CreaturePalette b = Skinned({125, 115, 80}, {60, 40, 40}, {50, 45, 40}, {60, 45, 30}, {130, 120, 100});
        // Replaces the cloak that Skinned derived from the tunic, giving the two colourings
        // clearly different cloaks.
        a.cloak = {70, 50, 40};
        b.cloak = {40, 50, 70};
        a.glow = {120, 255, 100};
        b.glow = {255, 90, 60};
        c.palettes = {a, b};
        WriteHumanoidCreature(tree, c);
    }
}

void FireDemons(DataTree& tree) {
    for (const bool greater : {false, true}) {
        HumanoidCreature c;
        // The greater demon is tier 9, the last row of the table: 200 health, 22 damage, level 10
        // and parameters of 21, with 10 as the fifth. A stronger one would need a new row. The
        // lesser demon is tier 8, with 160 health and level 9.
        c.description =
            greater ? Monster(std::string(kBums) + "05 2/Large02.obj", "Огненный владыка", "Flame Lord", "Demon",
                              MonsterStats(9, {220, 1.8f, 4.4f, 15}, "WEAPON_TYPE_SWORD", kDemonBlood, 50))
                    : Monster(std::string(kBums) + "05 2/Large01.obj", "Огненный демон", "Fire Demon", "Demon",
                              MonsterStats(8, {150, 2.0f, 5.0f, 14}, "WEAPON_TYPE_MACE", kDemonBlood, 45));
        c.look.height = greater ? 2.35f : 2.05f;
        c.look.shoulders = greater ? 1.45f : 1.25f;
        c.look.limbs = 1.2f;
        c.look.hair = Hair::None;
        c.look.horns = true;
        c.look.wings = true;
        c.look.tail = true;
        c.look.armour = greater;
        // Only the lesser demon burns in both hands; the greater one holds a sword in the right.
        // Both fight with the melee blows, so the burning hand swings as a weapon would.
        c.look.right = greater ? RightHand::Sword : RightHand::FlameHand;
        c.look.left = LeftHand::FlameHand;
        c.look.weaponScale = 1.3f;
        c.fighting = HumanoidFighting::Melee;
        c.motion.heavy = greater;
        c.style.face = FaceKind::Demon;
        c.style.plateTunic = true;
        CreaturePalette a = Skinned({170, 50, 30}, {60, 20, 15}, {50, 20, 15}, {70, 25, 20}, {60, 40, 35});
        a.glow = {255, 170, 40};
        a.bone = {40, 30, 25};
        // Cloak and trim were derived when the first palette was made, so the copy keeps them
        // although its skin changes.
        CreaturePalette b = a;
        b.skin = {120, 35, 30};
        b.glow = {255, 230, 90};
        c.palettes = {a, b};
        WriteHumanoidCreature(tree, c);
    }
}

void SmallFiends(DataTree& tree) {
    {
        // Each block has its own creature value. That matters because a recipe sets only what
        // differs from the defaults, and a shared value would leak settings, such as the imp's
        // wings, into the next creature.
        HumanoidCreature c;
        // Strength comes from the tier, not the size: at a height of 1.0 and a mass of 25, the imp
        // is still tier 5, with 90 health and 11 damage.
        c.description = Monster(std::string(kBums) + "03 1/Small.obj", "Бес", "Imp", "Imp",
                                MonsterStats(5, {25, 2.2f, 5.8f, 13}, "WEAPON_TYPE_MACE", kDemonBlood, 25));
        c.look.height = 1.0f;
        c.look.head = 1.4f;
        c.look.limbs = 0.9f;
        c.look.hair = Hair::None;
        c.look.horns = true;
        c.look.wings = true;
        c.look.tail = true;
        c.look.pointedEars = true;
        c.look.right = RightHand::FlameHand;
        c.fighting = HumanoidFighting::Melee;
        c.style.face = FaceKind::Demon;
        CreaturePalette a = Skinned({190, 70, 40}, {90, 30, 20}, {70, 30, 20}, {80, 35, 25}, {60, 40, 35});
        CreaturePalette b = Skinned({150, 60, 110}, {70, 30, 60}, {60, 30, 50}, {70, 35, 55}, {60, 40, 35});
        a.glow = {255, 180, 50};
        b.glow = {200, 120, 255};
        c.palettes = {a, b};
        WriteHumanoidCreature(tree, c);
    }
    {
        HumanoidCreature c;
        // Tier 6, as strong as the orcs in health, damage and armour, but with half the warrior's
        // mass and the shaman's view range of 16.
        c.description = Monster(std::string(kBums) + "03 2/Small.obj", "Культист", "Cultist", "Cultist",
                                MonsterStats(6, {60, 1.9f, 4.8f, 16}, "WEAPON_TYPE_MAGIC", kRedBlood, 35));
        c.look.height = 1.75f;
        c.look.shoulders = 0.9f;
        c.look.headgear = Headgear::Hood;
        c.look.robe = true;
        c.look.right = RightHand::Dagger;
        c.look.left = LeftHand::FlameHand;
        // Gives him a spell at speed 0.8 as the first attack and a swing of the dagger as the
        // second.
        c.fighting = HumanoidFighting::Magic;
        c.style.ragged = true;
        CreaturePalette a = Skinned({210, 190, 170}, {90, 15, 20}, {40, 20, 20}, {50, 30, 25}, {120, 110, 100});
        a.cloak = {110, 15, 25};
        a.glow = {255, 60, 30};
        // The copy needs both cloak and tunic set, since a new tunic does not bring a new cloak
        // with it.
        CreaturePalette b = a;
        b.cloak = {30, 30, 35};
        b.tunic = {40, 40, 45};
        b.glow = {160, 60, 255};
        c.palettes = {a, b};
        WriteHumanoidCreature(tree, c);
    }
    {
        HumanoidCreature c;
        // Tier 7: 130 health, 15 damage, level 8 and parameters of 17, with 8 as the fifth. The
        // mass of 40 is far below the cultist's 60 although the figure is taller.
        c.description = Monster(std::string(kBums) + "03 3/Small.obj", "Тень", "Shade", "Shade",
                                MonsterStats(7, {40, 2.0f, 5.4f, 15}, "WEAPON_TYPE_SWORD", kNoBlood, 30));
        c.look.height = 1.85f;
        c.look.shoulders = 0.85f;
        c.look.limbs = 0.8f;
        c.look.headgear = Headgear::Hood;
        c.look.robe = true;
        c.look.cloak = true;
        c.look.right = RightHand::Sword;
        c.fighting = HumanoidFighting::Melee;
        c.style.face = FaceKind::Shade;
        c.style.ragged = true;
        CreaturePalette a = Skinned({40, 45, 60}, {25, 25, 35}, {20, 20, 30}, {30, 30, 40}, {90, 100, 130});
        a.cloak = {30, 30, 45};
        a.glow = {120, 220, 255};
        CreaturePalette b = a;
        b.cloak = {45, 25, 50};
        b.glow = {220, 120, 255};
        c.palettes = {a, b};
        WriteHumanoidCreature(tree, c);
    }
}

// Builds on Monster for the path, names and sounds, then sets the stats itself, because bosses do
// not follow the tier table. Health, damage, armour and level are four plain numbers in a row, and
// a swapped pair would still compile. The drop chance is fixed at 100.
CreatureDescription Boss(int area, const char* russian, const char* english, const char* family, float health,
                         float damage, float armour, int level, const Body& body, const char* weapon,
                         std::array<int, 3> blood) {
    char path[96];
    // The area is padded to two digits, so area 1 becomes 01/Main.obj under the bosses' folder.
    // The whole path takes 45 characters and fits the buffer with room to spare.
    std::snprintf(path, sizeof path, "%s%02d/Main.obj", kBosses, area);
    CreatureDescription d = Monster(path, russian, english, family, {});
    d.type = "GTYPE_ALIVE_MONSTER_BOSS";
    // A reference, so the assignments below reach the description that is returned. The empty
    // stats passed to Monster leave the defaults in any field not set here.
    CreatureStats& s = d.stats;
    s.mass = body.mass;
    s.health = health;
    s.damage = damage;
    s.armour = armour;
    s.walkSpeed = body.walk;
    s.runSpeed = body.run;
    s.viewRange = body.view;
    s.weapon = weapon;
    s.blood = blood;
    s.dropChance = 100;
    s.level = level;
    // Grows with the level, not a tier, and starts higher than for monsters: level 5 gives 21,
    // level 10 gives 36 and level 15 gives 51, with half of that, rounded down, as the fifth
    // value.
    const int p = 6 + 3 * level;
    s.parameters = {p, p, p, p, p / 2};
    return d;
}

// The flame block of the Lord's burning hands and crown: size, life, emission interval, rise speed,
// growth; colour; colour shift; light range and its two factors.
CreatureEffectBlock LordFlame() {
    // Plain values are handed over as text with their decimals already written, while the colour
    // is passed as three numbers.
    return {"GEFFECT_SIMPLE_FLAME",
            {EffectValueLine("Flame size:", "0.45"), EffectValueLine("Flame life:", "0.80"),
             EffectValueLine("Emission interval:", "0.05"), EffectValueLine("Rise speed:", "1.20"),
             EffectValueLine("Growth:", "-0.30"), EffectColourLine("Flame colour:", 255, 90, 20),
             EffectValueLine("Colour shift:", "1"), EffectValueLine("Light range:", "8.00"),
             EffectValueLine("Light factor 1:", "0.00"), EffectValueLine("Light factor 2:", "0.05")}};
}

} // namespace

void WriteMonsters(DataTree& tree) {
    Goblins(tree);
    Wolves(tree);
    Bandits(tree);
    Skeletons(tree);
    Spiders(tree);
    Orcs(tree);
    FireDemons(tree);
    SmallFiends(tree);
}

// One boss per area, growing from the drake's 450 health at level 5 through the troll's 900 at
// level 10 to the Lord's 1500 at level 15.
void WriteBosses(DataTree& tree) {
    {
        BeastCreature c;
        c.description = Boss(1, "Огненный змей", "The Ember Drake", "Drake", 450, 10, 8, 5, {900, 2.2f, 5.0f, 18},
                             "WEAPON_TYPE_NONE", {110, 10, 0});
        c.look = {BeastKind::Drake, 4.2f, 1.6f, 1.15f, true};
        c.attackSpeed = 0.9f;
        CreaturePalette p = Furred({150, 45, 25}, {220, 150, 60}, {20, 10, 5}, {255, 160, 30});
        // Replaces the leather Furred derived from the fur; the bone colour below replaces its
        // fixed default.
        p.leather = {110, 30, 20};
        p.bone = {230, 210, 170};
        c.palettes = {p};
        WriteBeastCreature(tree, c);
    }
    {
        HumanoidCreature c;
        c.description = Boss(2, "Каменный тролль", "The Stone Troll", "Troll", 900, 13, 16, 10, {1800, 1.6f, 3.6f, 16},
                             "WEAPON_TYPE_HAMMER", {70, 90, 40});
        c.look.height = 3.3f;
        c.look.shoulders = 1.55f;
        c.look.limbs = 1.7f;
        c.look.belly = 1.45f;
        c.look.head = 0.85f;
        c.look.hair = Hair::Topknot;
        c.look.pointedEars = true;
        c.look.right = RightHand::Hammer;
        c.look.weaponScale = 0.85f; // the head stays clear of the ground while he stands
        c.fighting = HumanoidFighting::Melee;
        // Heavy brings the blows down to 0.7, and the factor below slows the steps: the walk plays
        // at 0.8 and the run at 1.4 times that, 1.12. These change only the animation; the ground
        // speeds are the 1.6 and 3.6 in the stats.
        c.motion.heavy = true;
        c.motion.walkSpeedFactor = 0.8f;
        c.style.face = FaceKind::Goblin;
        c.style.ragged = true;
        CreaturePalette p =
            Skinned({120, 125, 115}, {90, 80, 60}, {70, 65, 55}, {80, 70, 55}, {100, 100, 105}, {60, 70, 50});
        p.wood = {80, 70, 60};
        c.palettes = {p};
        WriteHumanoidCreature(tree, c);
    }
    {
        HumanoidCreature c;
        c.description = Boss(3, "Властелин Темных Сил", "The Lord of Dark Forces", "Lord", 1500, 20, 24, 15,
                             {600, 1.8f, 4.5f, 20}, "WEAPON_TYPE_MAGIC", {60, 0, 80});
        // Belongs with flamePoints below: this block describes the flame, and the flag adds the
        // tracks that give its places on the two hands and the crown. The effect is set after Boss
        // returns, since Boss knows nothing of effects.
        c.description.effects = {LordFlame()};
        c.look.height = 2.7f;
        c.look.shoulders = 1.3f;
        c.look.limbs = 1.1f;
        c.look.hair = Hair::None;
        c.look.horns = true;
        c.look.headgear = Headgear::Crown;
        c.look.armour = true;
        c.look.cloak = true;
        c.look.robe = true;
        c.look.right = RightHand::FlameHand;
        c.look.left = LeftHand::FlameHand;
        c.flamePoints = true;
        // Gives the three weapon blows and then two spells as variants 3 and 4, the first played
        // at 0.9 and the second at 0.8.
        c.fighting = HumanoidFighting::Lord;
        c.style.face = FaceKind::Demon;
        c.style.plateTunic = true;
        CreaturePalette p = Skinned({90, 70, 95}, {30, 25, 35}, {25, 20, 30}, {40, 30, 45}, {70, 60, 80});
        p.cloak = {50, 10, 20};
        p.trim = {200, 160, 60};
        p.glow = {255, 120, 30};
        p.bone = {30, 25, 30};
        c.palettes = {p};
        WriteHumanoidCreature(tree, c);
    }
}

// The chicken bypasses Monster, so the type, the full sound path and the idle sound are set here
// by hand. Armour, blood, drop chance, level and parameters are not set and keep their defaults.
void WriteAnimals(DataTree& tree) {
    BeastCreature c;
    c.description.path = "Data/AliveObjects/Animals/Chickens/01/Main.obj";
    c.description.type = "GTYPE_ALIVE_ANIMAL";
    c.description.russian = "Курица";
    c.description.english = "Chicken";
    c.description.stats.mass = 2.0f;
    c.description.stats.health = 5.0f;
    c.description.stats.walkSpeed = 0.8f;
    c.description.stats.runSpeed = 2.5f;
    // Zero damage and zero view range are written out, so the harmless animal does not depend on
    // the defaults of the stats.
    c.description.stats.damage = 0.0f;
    c.description.stats.viewRange = 0.0f;
    c.description.stats.weapon = "-";
    c.description.sounds.family = "Data/Audio/Creatures/Chicken";
    c.description.sounds.idle = true;
    c.look = {BeastKind::Chicken, 0.35f, 0.22f, 1.0f, false};
    c.attackSpeed = 1.5f;
    c.palettes = {Furred({235, 230, 215}, {240, 235, 220}), Furred({170, 100, 50}, {200, 150, 100}),
                  Furred({60, 50, 45}, {110, 100, 90})};
    WriteBeastCreature(tree, c);
}
