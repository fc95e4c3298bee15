/*
 * Gives an item its mesh, textures and quads, and carries its state to and from a saved record.
 * Record copies the fields out; Restore copies them back, reloads the files by their saved names
 * and rebuilds the quads, which the record does not hold. Release gives the render resources back,
 * and DeleteItem calls it before delete because the destructor defined here adds no release of its
 * own.
 */
#include "items/item.h"

#include "app/globals.h"
#include "formats/text.h"
#include "items/item_rules.h"
#include "render/mesh_container.h"
#include "world/landscape.h"

#include <cstring>

namespace {
constexpr int kWornTextureMipLevels = 2;
constexpr int kIconMipLevels = 1;
constexpr int kIconSide = 64;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kShadowLift = 0.2f;

// Each vertex holds its corner as an offset around zero, with the centre and axis beside it, so
// that the quad can be turned about its centre when drawn.
void SetQuad(DirectVertex (&quad)[4], const Vector3& centre, const Vector3& axis, float halfSize) {
    const float corners[4][2] = {
        {halfSize, halfSize}, {halfSize, -halfSize}, {-halfSize, halfSize}, {-halfSize, -halfSize}};
    // The camera-facing basis has x to the left and y downwards on the screen, so the corner at
    // (+, +) shows the texture's bottom right.
    const float uv[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        quad[i] = {corners[i][0], corners[i][1], 0.0f,     kWhite, uv[i][0], uv[i][1],
                   centre.x,      centre.y,      centre.z, axis.x, axis.y,   axis.z};
}

void MaterialToFloats(const gfx::Material& m, float (&out)[kItemMaterialFloats]) {
    const Colour colours[4] = {m.diffuse, m.ambient, m.specular, m.emissive};
    for (int i = 0; i < 4; ++i) {
        // Colour i takes floats 4i to 4i + 3, so the green of specular (i = 2) is float 9; the
        // power follows the 16 colour values.
        out[4 * i + 0] = colours[i].r;
        out[4 * i + 1] = colours[i].g;
        out[4 * i + 2] = colours[i].b;
        out[4 * i + 3] = colours[i].a;
    }
    out[16] = m.power;
}

// Must keep the order used in MaterialToFloats, or saved materials come back with their values
// mixed up.
gfx::Material MaterialFromFloats(const float (&in)[kItemMaterialFloats]) {
    gfx::Material m;
    Colour* colours[4] = {&m.diffuse, &m.ambient, &m.specular, &m.emissive};
    for (int i = 0; i < 4; ++i)
        *colours[i] = {in[4 * i + 0], in[4 * i + 1], in[4 * i + 2], in[4 * i + 3]};
    m.power = in[16];
    return m;
}
} // namespace

CItem::CItem() {
    objectClass = GCLASS_ITEM;
    objectType = GTYPE_ITEM;
}

CItem::~CItem() = default;

void CItem::LoadFiles() {
    // An empty name means there is no such file: the load is skipped, and a missing icon leaves
    // iconTexture at -1 after a Release.
    if (meshFile[0] != '\0') LoadMesh(meshFile, MESH_KIND_NORMAL_TEXTURED, kMeshManaged);
    if (textureFile[0] != '\0') LoadTexture(0, textureFile, kWornTextureMipLevels);
    if (iconFile[0] != '\0') {
        iconTexture = g_Render.LoadTexture(iconFile, kIconMipLevels);
        iconSprite.Setup(iconTexture, kIconSide, 0, 0, kIconSide, kIconSide);
    }
}

void CItem::BuildQuads() {
    SetQuad(iconQuad, centre, {0, 1, 0}, kItemIconHalfSize);
    Vector3 ground = centre;
    // The height is read once, here, so the terrain must be loaded before the quads are built. The
    // lift keeps the shadow above the ground surface.
    ground.y = g_Landscape.GetHeight(centre) + kShadowLift;
    // The shadow lies flat on the ground: its corners are world positions, drawn without the
    // camera-facing turn of the icon quads.
    SetQuad(shadowQuad, ground, {1, 0, 0}, kItemShadowHalfSize);
    for (DirectVertex& v : shadowQuad) {
        // The offset in y becomes the offset in z. With the ground point at x = 10, z = 20 and a
        // half size of 0.5, the first corner lands at x = 10.5, z = 20.5.
        const float dx = v.x, dz = v.y;
        v.x = ground.x + dx;
        v.y = ground.y;
        v.z = ground.z + dz;
    }
}

// These are copies, so the call has to be repeated whenever the wearer has moved or changed
// visibility.
void CItem::FollowWearer(const CGameObject& wearer, int frame) {
    worldMatrix = wearer.worldMatrix;
    scale = wearer.scale;
    centre = wearer.centre;
    cameraDistance = wearer.cameraDistance;
    visible = wearer.visible;
    currentFrame = frame;
}

// The owner is not recorded; whoever takes the restored item has to set it.
ItemRecord CItem::Record() const {
    ItemRecord r;
    r.itemClass = itemClass;
    r.subKind = subKind;
    r.heavy = heavy;
    BoundedCopy(r.name, FixedText(name));
    BoundedCopy(r.descriptionFile, FixedText(descriptionFile));
    BoundedCopy(r.meshFile, FixedText(meshFile));
    BoundedCopy(r.extraText, FixedText(extraText));
    BoundedCopy(r.textureFile, FixedText(textureFile));
    BoundedCopy(r.iconFile, FixedText(iconFile));
    r.arrowKind = arrowKind;
    r.weight = weight;
    r.damage = damage;
    r.value = value;
    r.price = price;
    r.place = place;
    r.count = count;
    // The size is that of the item's own array, and Restore does the same in the other direction,
    // so the arrays in both types must have equal lengths.
    std::memcpy(r.parameterBonus, parameterBonus, sizeof parameterBonus);
    std::memcpy(r.skillGrant, skillGrant, sizeof skillGrant);
    r.requiredLevel = requiredLevel;
    std::memcpy(r.parameterRequirement, parameterRequirement, sizeof parameterRequirement);
    r.centre = centre;
    r.startPosition = startPosition;
    r.targetPosition = targetPosition;
    r.velocity = velocity;
    r.landed = landed;
    MaterialToFloats(material, r.material);
    return r;
}

void CItem::Save(std::vector<uint8_t>& out) const {
    WriteItemRecord(Record(), out);
}

void CItem::Restore(const ItemRecord& r) {
    // Has to come first: it frees what the item held before and sets count to 1, which would
    // otherwise overwrite the restored count.
    Release();
    itemClass = r.itemClass;
    subKind = r.subKind;
    heavy = r.heavy;
    BoundedCopy(name, FixedText(r.name));
    BoundedCopy(descriptionFile, FixedText(r.descriptionFile));
    BoundedCopy(meshFile, FixedText(r.meshFile));
    BoundedCopy(extraText, FixedText(r.extraText));
    BoundedCopy(textureFile, FixedText(r.textureFile));
    BoundedCopy(iconFile, FixedText(r.iconFile));
    arrowKind = r.arrowKind;
    weight = r.weight;
    damage = r.damage;
    value = r.value;
    price = r.price;
    place = r.place;
    count = r.count;
    std::memcpy(parameterBonus, r.parameterBonus, sizeof parameterBonus);
    std::memcpy(skillGrant, r.skillGrant, sizeof skillGrant);
    requiredLevel = r.requiredLevel;
    std::memcpy(parameterRequirement, r.parameterRequirement, sizeof parameterRequirement);
    centre = r.centre;
    startPosition = r.startPosition;
    targetPosition = r.targetPosition;
    velocity = r.velocity;
    landed = r.landed;
    LoadFiles();
    // Set after the files are loaded, so that the saved material is the one that stands.
    material = MaterialFromFloats(r.material);
    // Needs the restored centre, from which both quads are placed.
    BuildQuads();
}

void CItem::Release() {
    ReleaseMesh();
    ReleaseTextures();
    if (iconTexture != -1) g_Render.ReleaseTexture(iconTexture);
    // With -1 back in place, a second Release does not free the same texture again.
    iconTexture = -1;
    iconSprite = CSprite();
    count = 1;
}

int32_t CItem::SuffixIndex() const {
    return ItemSuffixIndex(*this);
}

CItem* RestoreItem(const ItemRecord& record) {
    CItem* item = new CItem();
    item->Restore(record);
    return item;
}

void DeleteItem(CItem* item) {
    if (item == nullptr) return;
    item->Release();
    delete item;
}
