// Every item of the world: one entry per catalogue folder with its two or three variants, each with
// its names in both languages, its look (the shape and colours the mesh, worn texture and icon are
// made from) and the value ranges, bonus maxima, grants and requirements its Main.obj carries.
// Light variants are tuned for area 1, heavy ones for the areas beyond.
#pragma once

#include "formats/item_description.h"
#include "landscape/image_files.h"

#include <cstdint>
#include <span>
#include <vector>

// The shape family a variant is built as.
enum class ItemShape {
    Mail,
    Pants,
    Boots,
    Gloves,
    Helmet,
    HeavyHelmet,
    RoundShield,
    KiteShield,
    Mace,
    Hammer,
    Axe,
    Sword,
    Bow,
    Potion,
    Coins,
};

struct ItemVariantContent {
    const char* russian;
    const char* english;
    ItemShape shape;
    Rgb main;   // metal, cloth or leather
    Rgb accent; // trim, grip, wood, rivets
    float size; // relative size of the shape (1 = the usual)
    ItemRange weight, damage, value;
    int32_t bonusMaxima[kItemParameterCount];
    int32_t skillGrants[kItemSkillCount];
    int32_t requiredLevel;
    int32_t requirements[kItemParameterCount];
};

struct ItemFolderContent {
    int32_t itemClass;
    int32_t subKind;
    int32_t heavy;
    std::vector<ItemVariantContent> variants;
};

// The 27 folders in catalogue order.
std::span<const ItemFolderContent> ItemCatalogueContent();
