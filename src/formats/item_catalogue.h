// The item catalogue's folder tree, shared by the game (which draws a variant of a folder) and the
// generator (which writes every folder): class folder, sub-kind folder and weight-class folder, the
// "ObjectsNumber.obj" beside the variants and the "%02d/Main.obj" of variant k. Also the valid
// sub-kinds of each class, which saved item records are checked against.
#pragma once

#include <cstdint>
#include <string>

// Item classes 1..5 (ITEM_CLASS_ARMOR .. ITEM_CLASS_MONEY), as numbers so that the formats need no
// game header.
constexpr int32_t kItemClassFirst = 1;
constexpr int32_t kItemClassLast = 5;

// Sub-kinds a class has: armour and weapons 1..5, shields 1, potions 1..2, money only 0.
int32_t ItemSubKindFirst(int32_t itemClass);
int32_t ItemSubKindLast(int32_t itemClass);
// True for a class 1..5 with a sub-kind and weight class (0 or 1; money only 0) it has.
bool IsCatalogueEntry(int32_t itemClass, int32_t subKind, int32_t heavy);

// "Data/Items/Weapon/Swords/Heavy/" for (3, 4, 1); "" for anything IsCatalogueEntry refuses.
std::string ItemFolder(int32_t itemClass, int32_t subKind, int32_t heavy);
// The variant count file of a folder: folder + "ObjectsNumber.obj".
std::string ItemVariantCountFile(const std::string& folder);
// Variant k (1..99) of a folder: folder + "%02d/Main.obj".
std::string ItemVariantFile(const std::string& folder, int32_t variant);
// The folder of variant k: folder + "%02d/".
std::string ItemVariantFolder(const std::string& folder, int32_t variant);
