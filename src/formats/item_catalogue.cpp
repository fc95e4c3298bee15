#include "formats/item_catalogue.h"

#include <cstdio>

namespace {
constexpr const char* kClassFolders[] = {"", "Armor/", "Shield/", "Weapon/", "Potion/", "Money/"};
constexpr const char* kArmourFolders[] = {"Mails/", "Pants/", "Boots/", "Gloves/", "Helmets/"};
constexpr const char* kWeaponFolders[] = {"Maces/", "Hammers/", "Axes/", "Swords/", "Bows/"};
constexpr const char* kPotionFolders[] = {"Healing/", "Wearing/"};
constexpr int32_t kArmour = 1, kShield = 2, kWeapon = 3, kPotion = 4, kMoney = 5;

const char* SubKindFolder(int32_t itemClass, int32_t subKind) {
    switch (itemClass) {
    case kArmour:
        return kArmourFolders[subKind - 1];
    case kWeapon:
        return kWeaponFolders[subKind - 1];
    case kPotion:
        return kPotionFolders[subKind - 1];
    default:
        return "";
    }
}
} // namespace

int32_t ItemSubKindFirst(int32_t itemClass) {
    return itemClass == kMoney ? 0 : 1;
}

int32_t ItemSubKindLast(int32_t itemClass) {
    switch (itemClass) {
    case kArmour:
    case kWeapon:
        return 5;
    case kShield:
        return 1;
    case kPotion:
        return 2;
    default:
        return 0;
    }
}

bool IsCatalogueEntry(int32_t itemClass, int32_t subKind, int32_t heavy) {
    if (itemClass < kItemClassFirst || itemClass > kItemClassLast) return false;
    if (subKind < ItemSubKindFirst(itemClass) || subKind > ItemSubKindLast(itemClass)) return false;
    if (itemClass == kMoney) return heavy == 0;
    return heavy == 0 || heavy == 1;
}

std::string ItemFolder(int32_t itemClass, int32_t subKind, int32_t heavy) {
    if (!IsCatalogueEntry(itemClass, subKind, heavy)) return {};
    std::string folder = std::string("Data/Items/") + kClassFolders[itemClass] + SubKindFolder(itemClass, subKind);
    if (itemClass != kMoney) folder += heavy != 0 ? "Heavy/" : "Light/";
    return folder;
}

std::string ItemVariantCountFile(const std::string& folder) {
    return folder + "ObjectsNumber.obj";
}

std::string ItemVariantFolder(const std::string& folder, int32_t variant) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d/", static_cast<int>(variant));
    return folder + number;
}

std::string ItemVariantFile(const std::string& folder, int32_t variant) {
    return ItemVariantFolder(folder, variant) + "Main.obj";
}
