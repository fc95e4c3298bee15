// The item catalogue: every folder with its "ObjectsNumber.obj" and variants, each variant's
// "Main.obj", worn mesh (baked on the hero's skeleton and frames), textures and icons, the names in
// both languages, and the ground shadow.
#include "data_tree.h"
#include "formats/item_catalogue.h"
#include "formats/item_description.h"
#include "items/item_content.h"
#include "items/item_images.h"
#include "items/item_meshes.h"
#include "items/item_rig.h"
#include "mesh/key_framed_model.h"

#include <string>

namespace {
constexpr int32_t kWeaponClass = 3;
constexpr int32_t kBowSubKind = 5;
// Picture variants written for a piece of equipment; potions and coins get one.
constexpr int kEquipmentTints = 2;

// These four shapes are painted on the hero's body by ArmourOverlay, so Describe leaves their mesh
// file unset.
bool IsArmourOverlay(ItemShape shape) {
    return shape == ItemShape::Mail || shape == ItemShape::Pants || shape == ItemShape::Boots ||
           shape == ItemShape::Gloves;
}

// `tints` has to be the count that the texture loop in GenerateItems uses, because the description
// announces that many variants. File names are appended to `folder` directly, without adding a
// separator.
ItemDescription Describe(const ItemVariantContent& v, const std::string& folder, bool bow, int tints) {
    ItemDescription d;
    d.nameKey = v.russian;
    if (!IsArmourOverlay(v.shape)) d.meshFile = folder + "Main.msh";
    d.extraText = v.english;
    d.textureVariants = tints;
    d.textureBase = folder + "Tex";
    d.iconBase = folder + "Icon";
    d.arrowKind = bow ? 0 : -1;
    // The glow is keyed to the accent colour: red 210 with green 90 counts, and blue is not looked
    // at. Changing that accent in the content turns the glow off.
    const bool ember = v.accent.r == 210 && v.accent.g == 90;
    if (ember) d.emissive[0] = 0.35f, d.emissive[1] = 0.12f;
    const float shine = v.shape == ItemShape::Potion ? 0.9f : 0.45f;
    d.specular[0] = d.specular[1] = d.specular[2] = shine;
    d.specularPower = v.shape == ItemShape::Potion ? 30.0f : 16.0f;
    d.weight = v.weight;
    d.damage = v.damage;
    d.value = v.value;
    for (int i = 0; i < kItemParameterCount; ++i) {
        d.bonusMaxima[i] = v.bonusMaxima[i];
        d.requirements[i] = v.requirements[i];
    }
    for (int i = 0; i < kItemSkillCount; ++i)
        d.skillGrants[i] = v.skillGrants[i];
    d.requiredLevel = v.requiredLevel;
    return d;
}
} // namespace

void GenerateItems(DataTree& tree) {
    const HeroRig rig = ItemHeroRig();
    for (const ItemFolderContent& folder : ItemCatalogueContent()) {
        const std::string path = ItemFolder(folder.itemClass, folder.subKind, folder.heavy);
        tree.WriteText(ItemVariantCountFile(path), WriteItemVariantCount(static_cast<int32_t>(folder.variants.size())));
        const bool bow = folder.itemClass == kWeaponClass && folder.subKind == kBowSubKind;
        for (size_t k = 0; k < folder.variants.size(); ++k) {
            const ItemVariantContent& v = folder.variants[k];
            // Variant folders count from 1, while the vector counts from 0.
            const std::string variantFolder = ItemVariantFolder(path, static_cast<int32_t>(k + 1));
            const bool consumable = v.shape == ItemShape::Potion || v.shape == ItemShape::Coins;
            const int tints = consumable ? 1 : kEquipmentTints;
            tree.AddTranslation(v.russian, v.english);
            const ItemDescription d = Describe(v, variantFolder, bow, tints);
            tree.WriteText(variantFolder + "Main.obj", WriteItemDescription(d, bow, "Emberkeep item"));
            // Worn shapes are baked with the hero's frames so they move with him; potions and
            // coins get a still mesh. Painted armour takes neither branch, and its description
            // names no mesh.
            if (IsWornMesh(v.shape))
                WriteModel(
                    tree, d.meshFile,
                    BakeModel(WornItemMesh(v.shape, v.size, rig.skeleton, rig.height), rig.skeleton, rig.frames));
            else if (consumable)
                WriteModel(tree, d.meshFile, StaticModel(ItemShapeMesh(v.shape, v.size)));
            for (int t = 1; t <= tints; ++t) {
                // One leading zero gives 01 and 02, a two-digit form that holds for counts up to
                // 9.
                const std::string number = "0" + std::to_string(t);
                const Picture texture = ItemTexture(v, t);
                // For painted armour the overlay is what goes to disk as the texture, since it is
                // drawn with the hero's texture coordinates. The icon below still takes the plain
                // texture, which is laid out for the item itself.
                const Picture worn = IsArmourOverlay(v.shape) ? ArmourOverlay(v, t, rig) : texture;
                tree.WriteFile(d.textureBase + number + ".dds", PictureDds(worn));
                tree.WriteFile(d.iconBase + number + ".dds", PictureDds(ItemIcon(v, texture)));
            }
        }
    }
    tree.WriteFile("Data/Items/ItemShadow.dds", PictureDds(ItemShadow()));
}
