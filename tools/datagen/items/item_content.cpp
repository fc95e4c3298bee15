#include "items/item_content.h"

namespace {
using S = ItemShape;
// Short names for the tables below.
constexpr Rgb kIron{150, 152, 160}, kSteel{190, 196, 208}, kDarkSteel{92, 96, 110}, kBronze{176, 128, 70};
constexpr Rgb kGold{222, 184, 70}, kLeather{122, 80, 46}, kDarkLeather{76, 50, 32}, kCloth{96, 110, 70};
constexpr Rgb kRedCloth{140, 42, 36}, kBlueCloth{48, 70, 130}, kWood{118, 84, 50}, kDarkWood{70, 48, 30};
constexpr Rgb kBone{214, 204, 176}, kRed{200, 30, 30}, kBlue{40, 90, 220}, kGlass{210, 225, 230};
constexpr Rgb kBlackIron{58, 58, 66}, kEmber{210, 90, 30};

std::vector<ItemFolderContent> Build() {
    std::vector<ItemFolderContent> f;
    // weight, damage, value; bonus maxima (strength, agility, endurance, accuracy, regeneration);
    // skill grants (light, heavy, missile, heavyweight, sharp eye, priest, merchant, sprinter);
    // required level; requirements (the five parameters).
    // clang-format off
    f.push_back({1, 1, 0, {
        {"Стеганка", "Padded jacket", S::Mail, kCloth, kLeather, 1.0f, {4, 6}, {0, 0}, {8, 12}, {0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, 0, {0, 0, 0, 0, 0}},
        {"Кожаная куртка", "Leather jerkin", S::Mail, kLeather, kDarkLeather, 1.0f, {6, 9}, {0, 0}, {12, 17}, {1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 2, {0, 0, 0, 0, 0}},
        {"Кольчуга", "Chain mail", S::Mail, kIron, kLeather, 1.0f, {10, 14}, {0, 0}, {17, 23}, {2, 0, 2, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 3, {12, 0, 0, 0, 0}},
    }});
    f.push_back({1, 1, 1, {
        {"Чешуйчатый доспех", "Scale armour", S::Mail, kBronze, kDarkLeather, 1.0f, {18, 24}, {0, 0}, {30, 40}, {3, 0, 3, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 6, {20, 0, 0, 0, 0}},
        {"Латный доспех", "Plate armour", S::Mail, kSteel, kRedCloth, 1.0f, {26, 34}, {0, 0}, {42, 55}, {4, 0, 4, 0, 2}, {0, 0, 0, 1, 0, 0, 0, 0}, 9, {28, 0, 0, 0, 0}},
        {"Доспех пепла", "Ashen plate", S::Mail, kBlackIron, kEmber, 1.0f, {30, 38}, {0, 0}, {52, 66}, {5, 0, 5, 0, 3}, {0, 1, 0, 1, 0, 0, 0, 0}, 12, {34, 0, 0, 0, 0}},
    }});
    f.push_back({1, 2, 0, {
        {"Холщовые штаны", "Linen trousers", S::Pants, kCloth, kLeather, 1.0f, {2, 3}, {0, 0}, {4, 7}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, 0, {0, 0, 0, 0, 0}},
        {"Кожаные штаны", "Leather breeches", S::Pants, kLeather, kDarkLeather, 1.0f, {3, 5}, {0, 0}, {7, 11}, {0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 2, {0, 0, 0, 0, 0}},
    }});
    f.push_back({1, 2, 1, {
        {"Кольчужные поножи", "Mail chausses", S::Pants, kIron, kDarkLeather, 1.0f, {8, 12}, {0, 0}, {16, 22}, {0, 0, 3, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 5, {0, 0, 18, 0, 0}},
        {"Латные поножи", "Plate greaves", S::Pants, kSteel, kBlueCloth, 1.0f, {12, 16}, {0, 0}, {22, 30}, {2, 0, 4, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 9, {0, 0, 26, 0, 0}},
    }});
    f.push_back({1, 3, 0, {
        {"Башмаки", "Shoes", S::Boots, kLeather, kDarkLeather, 1.0f, {1, 2}, {0, 0}, {3, 5}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, 0, {0, 0, 0, 0, 0}},
        {"Сапоги следопыта", "Ranger boots", S::Boots, kDarkLeather, kCloth, 1.0f, {2, 3}, {0, 0}, {5, 8}, {0, 2, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, 2, {0, 0, 0, 0, 0}},
    }});
    f.push_back({1, 3, 1, {
        {"Окованные сапоги", "Shod boots", S::Boots, kIron, kDarkLeather, 1.0f, {5, 7}, {0, 0}, {10, 14}, {0, 0, 2, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, 5, {0, 10, 0, 0, 0}},
        {"Латные сапоги", "Plate sabatons", S::Boots, kSteel, kDarkLeather, 1.0f, {7, 10}, {0, 0}, {14, 19}, {1, 0, 3, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 8, {0, 16, 0, 0, 0}},
    }});
    f.push_back({1, 4, 0, {
        {"Кожаные перчатки", "Leather gloves", S::Gloves, kLeather, kDarkLeather, 1.0f, {1, 1}, {0, 0}, {2, 4}, {0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Перчатки лучника", "Archer's gloves", S::Gloves, kDarkLeather, kRedCloth, 1.0f, {1, 2}, {0, 0}, {3, 6}, {0, 1, 0, 2, 0}, {0, 0, 1, 0, 0, 0, 0, 0}, 2, {0, 0, 0, 0, 0}},
    }});
    f.push_back({1, 4, 1, {
        {"Кольчужные рукавицы", "Mail mittens", S::Gloves, kIron, kLeather, 1.0f, {3, 4}, {0, 0}, {8, 11}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 5, {14, 0, 0, 0, 0}},
        {"Латные рукавицы", "Plate gauntlets", S::Gloves, kSteel, kDarkLeather, 1.0f, {4, 6}, {0, 0}, {11, 15}, {2, 0, 0, 2, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 8, {20, 0, 0, 0, 0}},
    }});
    f.push_back({1, 5, 0, {
        {"Кожаный шлем", "Leather cap", S::Helmet, kLeather, kDarkLeather, 1.0f, {1, 2}, {0, 0}, {4, 7}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Железный шлем", "Iron helm", S::Helmet, kIron, kLeather, 1.0f, {3, 4}, {0, 0}, {7, 11}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 1, 0, 0, 0}, 3, {0, 0, 0, 0, 0}},
    }});
    f.push_back({1, 5, 1, {
        {"Рогатый шлем", "Horned helm", S::HeavyHelmet, kDarkSteel, kBone, 1.0f, {6, 8}, {0, 0}, {14, 19}, {2, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0}, 6, {0, 0, 0, 0, 0}},
        {"Шлем стража", "Warden's helm", S::HeavyHelmet, kSteel, kGold, 1.0f, {7, 10}, {0, 0}, {19, 26}, {0, 0, 2, 2, 0}, {0, 0, 0, 0, 1, 0, 0, 0}, 9, {0, 0, 0, 22, 0}},
    }});
    f.push_back({2, 1, 0, {
        {"Деревянный щит", "Wooden buckler", S::RoundShield, kWood, kIron, 0.85f, {3, 5}, {0, 0}, {6, 10}, {0, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Окованный щит", "Banded shield", S::RoundShield, kDarkWood, kSteel, 1.0f, {5, 7}, {0, 0}, {10, 15}, {1, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 3, {12, 0, 0, 0, 0}},
    }});
    f.push_back({2, 1, 1, {
        {"Рыцарский щит", "Knight's shield", S::KiteShield, kSteel, kBlueCloth, 1.0f, {10, 14}, {0, 0}, {22, 30}, {1, 0, 2, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 6, {20, 0, 0, 0, 0}},
        {"Башенный щит", "Tower shield", S::KiteShield, kDarkSteel, kRedCloth, 1.2f, {14, 18}, {0, 0}, {30, 40}, {2, 0, 3, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}, 9, {28, 0, 0, 0, 0}},
    }});
    f.push_back({3, 1, 0, {
        {"Дубина", "Cudgel", S::Mace, kWood, kDarkWood, 0.9f, {4, 6}, {18, 24}, {0, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Шестопер", "Flanged mace", S::Mace, kIron, kLeather, 1.0f, {6, 8}, {24, 31}, {0, 0}, {2, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 3, {14, 0, 0, 0, 0}},
    }});
    f.push_back({3, 1, 1, {
        {"Моргенштерн", "Morning star", S::Mace, kDarkSteel, kLeather, 1.15f, {12, 15}, {44, 56}, {0, 0}, {3, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 6, {24, 0, 0, 0, 0}},
        {"Булава пепла", "Ashen mace", S::Mace, kBlackIron, kEmber, 1.25f, {15, 19}, {54, 68}, {0, 0}, {4, 0, 0, 2, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 10, {32, 0, 0, 0, 0}},
    }});
    f.push_back({3, 2, 0, {
        {"Молот кузнеца", "Smith's hammer", S::Hammer, kIron, kWood, 0.85f, {6, 8}, {20, 27}, {0, 0}, {2, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Боевой молот", "War hammer", S::Hammer, kSteel, kDarkWood, 1.0f, {8, 10}, {27, 34}, {0, 0}, {2, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 3, {16, 0, 0, 0, 0}},
    }});
    f.push_back({3, 2, 1, {
        {"Молот гнома", "Dwarven maul", S::Hammer, kBronze, kDarkWood, 1.2f, {16, 20}, {50, 62}, {0, 0}, {4, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0}, 7, {28, 0, 0, 0, 0}},
        {"Молот грома", "Thunder maul", S::Hammer, kDarkSteel, kGold, 1.35f, {19, 24}, {60, 76}, {0, 0}, {5, 0, 2, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0}, 11, {36, 0, 0, 0, 0}},
    }});
    f.push_back({3, 3, 0, {
        {"Топорик", "Hatchet", S::Axe, kIron, kWood, 0.85f, {5, 6}, {19, 25}, {0, 0}, {1, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Боевой топор", "Battle axe", S::Axe, kSteel, kDarkWood, 1.0f, {7, 9}, {25, 33}, {0, 0}, {2, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 3, {15, 0, 0, 0, 0}},
    }});
    f.push_back({3, 3, 1, {
        {"Секира", "Great axe", S::Axe, kDarkSteel, kLeather, 1.25f, {14, 18}, {46, 60}, {0, 0}, {3, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 6, {26, 0, 0, 0, 0}},
        {"Секира палача", "Headsman's axe", S::Axe, kBlackIron, kRedCloth, 1.35f, {17, 22}, {56, 72}, {0, 0}, {4, 0, 1, 1, 0}, {0, 1, 0, 0, 1, 0, 0, 0}, 10, {34, 0, 0, 0, 0}},
    }});
    f.push_back({3, 4, 0, {
        {"Короткий меч", "Short sword", S::Sword, kIron, kLeather, 0.8f, {4, 5}, {20, 26}, {0, 0}, {0, 2, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Меч стражника", "Guard's sword", S::Sword, kSteel, kBlueCloth, 0.95f, {5, 7}, {25, 32}, {0, 0}, {1, 1, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 2, {0, 12, 0, 0, 0}},
        {"Палаш", "Broadsword", S::Sword, kSteel, kGold, 1.05f, {6, 8}, {29, 36}, {0, 0}, {2, 1, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 4, {0, 16, 0, 0, 0}},
    }});
    f.push_back({3, 4, 1, {
        {"Длинный меч", "Long sword", S::Sword, kSteel, kDarkLeather, 1.2f, {11, 14}, {46, 58}, {0, 0}, {2, 2, 0, 2, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 6, {0, 22, 0, 0, 0}},
        {"Двуручный меч", "Greatsword", S::Sword, kDarkSteel, kRedCloth, 1.4f, {15, 19}, {56, 70}, {0, 0}, {3, 1, 1, 2, 0}, {0, 1, 0, 0, 0, 0, 0, 0}, 9, {30, 0, 0, 0, 0}},
        {"Клинок углей", "Emberblade", S::Sword, kBlackIron, kEmber, 1.3f, {13, 16}, {64, 80}, {0, 0}, {3, 3, 0, 3, 2}, {0, 1, 0, 0, 1, 0, 0, 0}, 12, {0, 30, 0, 0, 0}},
    }});
    f.push_back({3, 5, 0, {
        {"Охотничий лук", "Hunting bow", S::Bow, kWood, kLeather, 0.9f, {3, 4}, {16, 22}, {0, 0}, {0, 1, 0, 2, 0}, {0, 0, 1, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0}},
        {"Короткий лук", "Short bow", S::Bow, kDarkWood, kRedCloth, 0.85f, {3, 5}, {21, 28}, {0, 0}, {0, 2, 0, 2, 0}, {0, 0, 1, 0, 1, 0, 0, 0}, 3, {0, 0, 0, 14, 0}},
    }});
    f.push_back({3, 5, 1, {
        {"Длинный лук", "Longbow", S::Bow, kWood, kDarkLeather, 1.15f, {5, 7}, {36, 48}, {0, 0}, {0, 2, 0, 3, 0}, {0, 0, 1, 0, 1, 0, 0, 0}, 6, {0, 0, 0, 22, 0}},
        {"Костяной лук", "Bone bow", S::Bow, kBone, kDarkLeather, 1.1f, {6, 8}, {44, 58}, {0, 0}, {0, 3, 0, 4, 0}, {0, 0, 1, 0, 1, 0, 0, 0}, 10, {0, 0, 0, 30, 0}},
    }});
    f.push_back({4, 1, 0, {
        {"Малое зелье здоровья", "Lesser healing potion", S::Potion, kRed, kGlass, 0.9f, {1, 1}, {0, 0}, {30, 40}, {}, {}, 0, {}},
        {"Зелье здоровья", "Healing potion", S::Potion, kRed, kGold, 1.0f, {1, 1}, {0, 0}, {45, 55}, {}, {}, 0, {}},
    }});
    f.push_back({4, 1, 1, {
        {"Большое зелье здоровья", "Greater healing potion", S::Potion, kRed, kSteel, 1.15f, {1, 1}, {0, 0}, {90, 110}, {}, {}, 0, {}},
        {"Эликсир жизни", "Elixir of life", S::Potion, kEmber, kGold, 1.2f, {1, 1}, {0, 0}, {130, 150}, {}, {}, 0, {}},
    }});
    f.push_back({4, 2, 0, {
        {"Малое зелье бодрости", "Lesser vigour potion", S::Potion, kBlue, kGlass, 0.9f, {1, 1}, {0, 0}, {30, 40}, {}, {}, 0, {}},
        {"Зелье бодрости", "Vigour potion", S::Potion, kBlue, kGold, 1.0f, {1, 1}, {0, 0}, {45, 55}, {}, {}, 0, {}},
    }});
    f.push_back({4, 2, 1, {
        {"Большое зелье бодрости", "Greater vigour potion", S::Potion, kBlue, kSteel, 1.15f, {1, 1}, {0, 0}, {80, 100}, {}, {}, 0, {}},
        {"Эликсир силы духа", "Elixir of fortitude", S::Potion, Rgb{60, 170, 200}, kGold, 1.2f, {1, 1}, {0, 0}, {120, 140}, {}, {}, 0, {}},
    }});
    f.push_back({5, 0, 0, {
        {"Горсть монет", "Handful of coins", S::Coins, kGold, kBronze, 0.8f, {0, 0}, {0, 0}, {10, 30}, {}, {}, 0, {}},
        {"Кошель золота", "Purse of gold", S::Coins, kGold, kLeather, 1.0f, {0, 0}, {0, 0}, {25, 60}, {}, {}, 0, {}},
    }});
    // clang-format on
    return f;
}
} // namespace

std::span<const ItemFolderContent> ItemCatalogueContent() {
    static const std::vector<ItemFolderContent> folders = Build();
    return folders;
}
