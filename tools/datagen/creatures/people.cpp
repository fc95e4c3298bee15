/*
 * Builds the hero and the peaceful people of the three areas as HumanoidCreature values and hands
 * them to WriteHumanoidCreature, which puts them into the data tree. WritePeople starts each
 * person from the shared defaults of Person, overrides looks, stats, colours and phrases, and
 * writes the whole list at the end. PersonDescription goes the other way: it turns an area number
 * and a plan name into the path of a description. The two sides share no list, only folder names,
 * so a folder in kPeople has to be spelled exactly as in the matching Person call.
 */
#include "creatures/people.h"

#include "creatures/hero_rig.h"
#include "creatures/humanoid_creature.h"
#include "landscape/area_plan.h"

#include <stdexcept>

namespace {

// Both Person and PersonDescription build their paths from this prefix and the same "/Main.obj"
// ending, which is what makes a looked-up path equal to a written one. The closing slash is needed
// because the folder name is appended directly.
constexpr char kNpcFolder[] = "Data/AliveObjects/NPC/";

// All six arguments have the same type, so two swapped colours still compile and only show on the
// finished body. Fields not set here, such as eye, wood, metal and glow, keep the defaults of
// CreaturePalette until a caller assigns them.
CreaturePalette Palette(Rgb skin, Rgb hair, Rgb tunic, Rgb trim, Rgb trousers, Rgb leather) {
    CreaturePalette p;
    p.skin = skin;
    p.hair = hair;
    p.tunic = tunic;
    p.trim = trim;
    p.trousers = trousers;
    p.leather = leather;
    // The cloak colour follows the tunic, so changing a tunic changes the cloak too. A caller
    // wanting an independent cloak assigns it after this call, as the village head and the hermit
    // do; the deep trader wears the derived one.
    p.cloak = Shade(tunic, 0.7f);
    return p;
}

// NPCs keep their file values; they do not fight, so only their bodies' numbers matter.
CreatureStats PersonStats(int level) {
    CreatureStats s;
    // Health grows in a straight line with the level: level 1 gives 120, level 4 gives 240, level
    // 5 gives 280 and level 10 gives 480.
    s.health = 80.0f + 40.0f * static_cast<float>(level);
    s.walkSpeed = 1.6f;
    s.runSpeed = 3.5f;
    s.damage = 0.0f;
    s.viewRange = 0.0f;
    s.weapon = "-";
    s.level = level;
    return s;
}

// Fills in what the people have in common, leaving look, style, palettes and phrases to the
// caller. The folder argument serves twice, for the description path and for the voice folder, so
// renaming it moves both; the creature sounds stay shared by everyone.
HumanoidCreature Person(const char* folder, const char* type, const char* russian, const char* english) {
    HumanoidCreature c;
    c.description.path = std::string(kNpcFolder) + folder + "/Main.obj";
    c.description.type = type;
    c.description.russian = russian;
    c.description.english = english;
    // Level 1 suits the first area. People of the later areas assign a fresh PersonStats over
    // this, which replaces the whole struct, so a single stat changed before that assignment would
    // be lost.
    c.description.stats = PersonStats(1);
    c.description.sounds.family = "Data/Audio/Creatures/People";
    c.description.voiceFolder = std::string("Data/Audio/Voices/") + folder;
    // This holds for everyone made here, including those given a sword, spear or hammer: what they
    // carry is part of the look and does not make them fighters.
    c.fighting = HumanoidFighting::None;
    return c;
}

// One link from an area plan to a creature. The plan name is a lookup key and not the displayed
// name: "Village head" leads to the person shown as Elder Gordey.
struct PersonEntry {
    int area;
    const char* planName;
    const char* folder;
};

// Plan names of the area plans and the creature each stands for.
constexpr PersonEntry kPeople[] = {
    {1, "Village head", "VillageHead"},
    {1, "Blacksmith", "Blacksmith"},
    {1, "Villager", "Villager"},
    {1, "Guard", "Guard"},
    {2, "Hermit", "Hermit"},
    {2, "Trader of the deep", "DeepTrader"},
    {2, "Miner", "Miner"},
    {3, "Last watcher", "LastWatcher"},
    {3, "Wandering trader", "WanderingTrader"},
};

} // namespace

// Finds the description path by a linear search that needs both the area and the name to match,
// with case counting. Area 2 and "Miner" give "Data/AliveObjects/NPC/Miner/Main.obj", while area 3
// and "Miner" match nothing.
std::string PersonDescription(int area, const std::string& name) {
    for (const PersonEntry& p : kPeople)
        if (p.area == area && name == p.planName) return std::string(kNpcFolder) + p.folder + "/Main.obj";
    // An unmatched person stops the run here instead of passing on an empty path. A new person in
    // a plan therefore needs a kPeople row as well as a block in WritePeople.
    throw std::runtime_error("no creature for the planned person " + name);
}

// The hero is built without Person, because his path, sounds, stats and fighting kind all differ
// from those of the people. He has no row in kPeople either; his path is the constant of the area
// plan.
void WriteHero(DataTree& tree) {
    HumanoidCreature c;
    c.description.path = area_plan::kHeroDescription;
    c.description.type = "GTYPE_ALIVE_HERO";
    c.description.russian = "Герой";
    c.description.english = "Hero";
    // A reference, so the assignments below land in the creature itself; with a copy they would be
    // lost when the function ends.
    CreatureStats& s = c.description.stats;
    s.mass = 75.0f;
    // Set by hand and not by the PersonStats formula, so the level 1 hero starts with 60 health
    // where a level 1 villager has 120.
    s.health = 60.0f;
    s.walkSpeed = 2.4f;
    s.runSpeed = 5.2f;
    s.damage = 4.0f;
    s.armour = 2.0f;
    s.viewRange = 20.0f;
    s.weapon = "WEAPON_TYPE_MACE";
    s.level = 1;
    s.parameters = {8, 8, 8, 8, 6};
    s.blood = {160, 0, 0};
    c.description.sounds.family = "Data/Audio/Hro";
    c.description.voiceFolder = "Data/Audio/Voices/Hero";
    // Each entry is a pair, Russian first and English second, with the same marks inside both
    // texts. Where a long text is split over two lines, the neighbouring literals join into one
    // string; a comma between them would break the pair.
    c.description.phrases = {
        {"#04Где я?/Последнее, что я помню, - буря на перевале./За деревьями поднимается дым: там деревня./Может быть, "
         "там знают дорогу./#07 /#07Щелкните по земле, чтобы идти.",
         "#04Where am I?/The last thing I remember is the storm on the pass./Smoke rises beyond the trees: a "
         "village./Someone there may know the way./#07 /#07Click on the ground to walk."},
        {"#04Эмберкип. Старейшина деревни стоит у колодца./Поговорю с ним.",
         "#04Emberkeep. The village head stands by the well./I shall speak with him."},
        {"#04Еще один портал!/Встав на портал, можно выбрать на карте,/куда идти.",
         "#04Another teleport!/Standing on a teleport, I can choose on the map/where to go."},
        {"#04Портал ждет./Выберите на карте, куда отправиться.",
         "#04The teleport is waiting./Choose on the map where to travel."},
        {"#04Я снова жив, но ослаб./Часть вещей осталась там, где я пал.",
         "#04I live again, but I am weak./Some of my things lie where I fell."},
        {"#04Чудовище повержено!/Надо вернуться к старейшине.",
         "#04The beast is slain!/I should return to the elder of the camp."},
        {"#04Святилище вернуло мне силы.", "#04The shrine has restored my strength."},
    };
    // Taken from a named constant, unlike the literal heights of the people, so a change of the
    // hero's size belongs at the constant.
    c.look.height = kHeroHeight;
    c.look.shoulders = 1.08f;
    c.look.hair = Hair::Short;
    c.fighting = HumanoidFighting::Hero;
    CreaturePalette p =
        Palette({205, 160, 125}, {95, 60, 30}, {150, 140, 115}, {110, 70, 40}, {85, 80, 70}, {90, 60, 38});
    p.eye = {70, 110, 80};
    c.palettes = {p};
    WriteHumanoidCreature(tree, c);
}

// Each person gets a block of its own, so the names c and p can be used again and no setting leaks
// from one person to the next. A block has to end by adding its creature to the list, or that
// person is not written.
void WritePeople(DataTree& tree) {
    std::vector<HumanoidCreature> people;
    {
        HumanoidCreature c = Person("VillageHead", "GTYPE_ALIVE_NPC_BOSS", "Старейшина Гордей", "Elder Gordey");
        // Puts the look back to its defaults, so it has to stay ahead of the lines that fill it;
        // further down it would wipe them.
        c.look = {};
        c.look.height = 1.72f;
        c.look.belly = 1.15f;
        c.look.beard = true;
        c.look.hair = Hair::Long;
        c.look.robe = true;
        c.look.right = RightHand::Staff;
        // A beard takes two settings, one in the look and one for the face; every bearded person
        // here sets both.
        c.style.face = FaceKind::Bearded;
        CreaturePalette p =
            Palette({210, 170, 140}, {215, 215, 210}, {40, 70, 130}, {200, 170, 70}, {60, 50, 40}, {80, 55, 35});
        p.cloak = {35, 60, 120};
        p.wood = {95, 70, 45};
        // The glow colour is chosen for the people who hold a staff or a lantern: the village
        // head, the hermit and both travelling and deep traders.
        p.glow = {150, 220, 255};
        c.palettes = {p};
        c.description.phrases = {
            {"#04Добро пожаловать в Эмберкип, путник./Давно к нам никто не приходил с перевала.",
             "#04Welcome to Emberkeep, traveller./Nobody has come down from the pass for a long time."},
            {"#04Огненный змей сжег наши поля/и поселился в пещере на северо-востоке./Убей его, и я покажу тебе путь в "
             "подземелье.",
             "#04A fire drake burned our fields/and made its lair in the caves to the north-east./Slay it, and I will "
             "show you the way below."},
            {"#04Волки и гоблины бродят у озера./Не ходи туда без доброго оружия.",
             "#04Wolves and goblins roam by the lake./Do not go there without a good weapon."},
            {"#04У меня есть целебные снадобья./Кузнец продаст тебе оружие и доспехи.",
             "#04I have healing draughts to sell./The blacksmith will sell you arms and armour."},
        };
        people.push_back(c);
    }
    {
        HumanoidCreature c = Person("Blacksmith", "GTYPE_ALIVE_NPC_MERCHANT", "Кузнец Ждан", "Zhdan the Smith");
        c.look.height = 1.85f;
        c.look.shoulders = 1.25f;
        c.look.limbs = 1.25f;
        c.look.belly = 1.1f;
        c.look.hair = Hair::None;
        c.look.beard = true;
        c.look.apron = true;
        c.look.right = RightHand::Hammer;
        // Scales the hammer in his hand separately from the body, whose shoulders and limbs are
        // widened above.
        c.look.weaponScale = 0.45f;
        c.style.face = FaceKind::Bearded;
        c.palettes = {
            Palette({190, 135, 100}, {60, 35, 20}, {160, 140, 110}, {90, 80, 70}, {60, 55, 50}, {70, 45, 28})};
        c.description.phrases = {
            {"#04Клинки, топоры, кольчуги - все из моей кузницы.", "#04Blades, axes, mail - all from my own forge."},
            {"#04Тяжелое оружие бьет сильнее,/но без сноровки с ним не управиться.",
             "#04A heavy weapon strikes harder,/but it takes skill to wield one."},
            {"#04Принеси мне то, что найдешь у разбойников./Я дам хорошую цену.",
             "#04Bring me what you find on the bandits./I pay a fair price."},
        };
        people.push_back(c);
    }
    {
        HumanoidCreature c = Person("Villager", "GTYPE_ALIVE_NPC_WALKMAN", "Селянин", "Villager");
        c.look.height = 1.74f;
        c.look.hair = Hair::Short;
        c.look.left = LeftHand::Pouch;
        c.style.ragged = true;
        // Three palettes for one creature, where most people have a single one. They differ in
        // every colour, skin and hair included, so each must be complete in itself.
        c.palettes = {
            Palette({200, 155, 120}, {120, 85, 40}, {150, 110, 60}, {120, 40, 30}, {90, 75, 55}, {85, 55, 30}),
            Palette({215, 175, 140}, {40, 30, 25}, {110, 130, 90}, {170, 150, 80}, {70, 70, 80}, {70, 50, 35}),
            Palette({180, 130, 95}, {180, 150, 90}, {170, 160, 140}, {60, 90, 140}, {100, 80, 60}, {100, 65, 40})};
        people.push_back(c);
    }
    {
        HumanoidCreature c = Person("Guard", "GTYPE_ALIVE_NPC_WALKMAN", "Стражник", "Guard");
        c.look.height = 1.86f;
        c.look.shoulders = 1.12f;
        c.look.headgear = Headgear::Helmet;
        c.look.armour = true;
        c.look.right = RightHand::Spear;
        c.look.left = LeftHand::Shield;
        // Armour is likewise set twice, in the look and in the style; the guard and the last
        // watcher are the two who have both.
        c.style.plateTunic = true;
        CreaturePalette p =
            Palette({200, 150, 115}, {70, 50, 30}, {120, 40, 35}, {180, 150, 60}, {80, 40, 35}, {70, 45, 30});
        p.wood = {130, 40, 30};
        c.palettes = {p};
        people.push_back(c);
    }
    {
        HumanoidCreature c = Person("Hermit", "GTYPE_ALIVE_NPC_BOSS", "Отшельник Ираклий", "Irakly the Hermit");
        // The people of the second area stand at level 4 or 5, giving 240 or 280 health, and those
        // of the third at level 10 with 480.
        c.description.stats = PersonStats(5);
        c.look.height = 1.7f;
        c.look.shoulders = 0.9f;
        c.look.headgear = Headgear::Hood;
        c.look.beard = true;
        c.look.robe = true;
        c.look.right = RightHand::Staff;
        c.look.left = LeftHand::Lantern;
        c.style.face = FaceKind::Bearded;
        CreaturePalette p =
            Palette({190, 165, 140}, {190, 190, 185}, {80, 75, 60}, {120, 110, 80}, {60, 55, 45}, {70, 55, 40});
        p.cloak = {70, 80, 60};
        p.glow = {150, 255, 190};
        c.palettes = {p};
        c.description.phrases = {
            {"#04Ты спустился в Гулкие Глубины. Немногие/возвращаются отсюда.",
             "#04You have come down into the Hollow Deeps./Few return from here."},
            {"#04Каменный тролль стережет северный зал./Сразишь его - я выведу тебя на юг.",
             "#04A stone troll guards the northern hall./Fell it, and I will lead you to the south."},
            {"#04Пауки плетут сети в пустотах. Береги свет.",
             "#04Spiders weave their webs in the hollows. Keep your light."},
        };
        people.push_back(c);
    }
    {
        HumanoidCreature c = Person("DeepTrader", "GTYPE_ALIVE_NPC_MERCHANT", "Торговец глубин", "Trader of the Deep");
        c.description.stats = PersonStats(5);
        c.look.height = 1.6f;
        c.look.belly = 1.3f;
        c.look.hair = Hair::None;
        c.look.headgear = Headgear::Cap;
        c.look.pointedEars = true;
        c.look.cloak = true;
        c.look.left = LeftHand::Lantern;
        // The goblin face goes with the pointed ears set above; the two are separate settings, and
        // only this person has them.
        c.style.face = FaceKind::Goblin;
        CreaturePalette p =
            Palette({150, 160, 120}, {40, 40, 30}, {90, 60, 100}, {200, 180, 90}, {60, 50, 60}, {80, 60, 45});
        p.glow = {255, 210, 120};
        c.palettes = {p};
        c.description.phrases = {
            {"#04Железо, кожа, сталь - все найдется в моих тюках.", "#04Iron, leather, steel - my packs hold it all."},
            {"#04Под землей золото ценится дешевле света.", "#04Under the ground gold is worth less than light."},
        };
        people.push_back(c);
    }
    {
        // Like the villager and the guard, who share his type, the miner is given no phrases, so
        // his list stays as Person left it.
        HumanoidCreature c = Person("Miner", "GTYPE_ALIVE_NPC_WALKMAN", "Рудокоп", "Miner");
        c.description.stats = PersonStats(4);
        c.look.height = 1.65f;
        c.look.shoulders = 1.15f;
        c.look.limbs = 1.15f;
        c.look.beard = true;
        c.look.headgear = Headgear::Cap;
        c.look.right = RightHand::Pick;
        c.style.face = FaceKind::Bearded;
        c.style.ragged = true;
        c.palettes = {
            Palette({190, 150, 120}, {90, 50, 25}, {100, 90, 70}, {140, 100, 50}, {70, 60, 50}, {80, 55, 35}),
            Palette({170, 130, 100}, {50, 40, 35}, {80, 90, 100}, {120, 120, 120}, {60, 55, 50}, {70, 50, 30})};
        people.push_back(c);
    }
    {
        HumanoidCreature c = Person("LastWatcher", "GTYPE_ALIVE_NPC_BOSS", "Последний страж", "The Last Watcher");
        c.description.stats = PersonStats(10);
        c.look.height = 1.9f;
        c.look.shoulders = 1.15f;
        c.look.armour = true;
        c.look.cloak = true;
        c.look.headgear = Headgear::Helmet;
        c.look.right = RightHand::Sword;
        c.look.left = LeftHand::Shield;
        c.style.plateTunic = true;
        CreaturePalette p =
            Palette({180, 140, 110}, {150, 150, 150}, {60, 60, 70}, {200, 190, 170}, {50, 50, 55}, {60, 45, 35});
        // Overrides after Palette, which leaves metal at its default and would otherwise derive
        // the cloak from the tunic.
        p.metal = {120, 125, 140};
        p.cloak = {30, 30, 45};
        c.palettes = {p};
        c.description.phrases = {
            {"#04Пепел - все, что осталось от королевства./Я последний, кто несет стражу.",
             "#04Ash is all that is left of the kingdom./I am the last who keeps the watch."},
            {"#04Властелин Темных Сил ждет в цитадели/на северо-востоке. Только ты можешь его остановить.",
             "#04The Lord of Dark Forces waits in the citadel/to the north-east. Only you can stop him."},
            {"#04Держись подальше от красных озер./Их огонь не гаснет.",
             "#04Keep away from the red pools./Their fire never dies."},
        };
        people.push_back(c);
    }
    {
        HumanoidCreature c =
            Person("WanderingTrader", "GTYPE_ALIVE_NPC_MERCHANT", "Странствующий торговец", "Wandering Trader");
        c.description.stats = PersonStats(10);
        c.look.height = 1.78f;
        c.look.headgear = Headgear::Hood;
        c.look.cloak = true;
        c.look.right = RightHand::Staff;
        c.look.left = LeftHand::Pouch;
        CreaturePalette p =
            Palette({195, 150, 110}, {30, 25, 20}, {130, 90, 40}, {220, 190, 80}, {90, 70, 50}, {90, 60, 35});
        p.cloak = {120, 80, 40};
        p.glow = {255, 120, 40};
        c.palettes = {p};
        c.description.phrases = {
            {"#04Я хожу там, где другие боятся ступить./Мой товар стоит своей цены.",
             "#04I walk where others fear to tread./My wares are worth their price."},
            {"#04В пепле много чего находится.", "#04The ash gives up many things."},
        };
        people.push_back(c);
    }
    // Writing starts only once all nine people are complete, and goes in the order of the blocks
    // above.
    for (const HumanoidCreature& c : people)
        WriteHumanoidCreature(tree, c);
}
