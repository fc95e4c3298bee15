// The trees and static objects of a land part: reading the part's object list, their per-frame
// update and the part's share of the static-object and trunk passes.
#include "app/globals.h"
#include "formats/object_list.h"
#include "formats/text.h"
#include "math/fnv_hash.h"
#include "math/game_random.h"
#include "render/camera.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"
#include "world/land_part.h"
#include "world/teleport_table.h"

#include <cstdio>
#include <string_view>

namespace {
// Matches anywhere in the path and by exact case; the slashes belong to the pattern, so
// "a/Trees/b" holds "/Trees/" but "Trees/b" does not.
bool PathHolds(std::string_view path, std::string_view folder) {
    return path.find(folder) != std::string_view::npos;
}

// The casters of the shadow pass: every tree, then every static object.
template <typename Part, typename Visit> void ForEachShadowCaster(Part& part, Visit visit) {
    // Part is a template parameter so that const and non-const methods share one walk; slots below
    // the counts are always filled, so they are dereferenced untested.
    for (uint32_t i = 0; i < part.treeCount; ++i)
        visit(*part.trees[i]);
    for (uint32_t i = 0; i < part.staticCount; ++i)
        visit(*part.staticObjects[i]);
}
} // namespace

void CLandPart::LoadStaticObjects(CTeleportTable& teleports) {
    // Both lists are emptied first, so loading again replaces the objects and fills from slot 0.
    ReleaseTrees();
    ReleaseStaticObjects();
    // The same seed every time the part loads: tree variants and everything else drawn from the
    // random generator come out the same.
    GameSrand(static_cast<uint32_t>(seed));
    // Init leaves the folder empty when its name did not fit; such a part simply has no objects.
    if (folder[0] == '\0') return;
    // Large enough for the longest folder: 255 characters, 18 for the file name and the terminator
    // make 274.
    char path[320];
    std::snprintf(path, sizeof path, "%s/StaticObjects.obj", folder);
    const int32_t file = g_PackManager.OpenFile(path, PACK_OBJECTS);
    if (file == kNoFile) return;
    CPackLineReader lines(g_PackManager, file);
    ObjectListReader list(lines);
    ObjectListRecord record;
    // The count is tested before a record is read: at 256 static objects reading ends, also for
    // trees listed further on.
    while (staticCount < kMaxStaticObjects && list.Next(record)) {
        const std::string_view objectPath = FixedText(record.path);
        if (PathHolds(objectPath, "/Trees/")) {
            // The tree list is full: further trees are left out.
            if (treeCount >= kMaxTrees) continue;
            auto tree = std::make_unique<CTreeObject>();
            tree->Load(record.path);
            tree->Place(record.position, record.target);
            tree->serialNumber = static_cast<int32_t>(treeCount);
            trees[treeCount++] = std::move(tree);
            continue;
        }
        auto object = std::make_unique<CStaticObject>();
        const bool stone = PathHolds(objectPath, "/Stones/");
        // A stone has its number before Load runs, the other objects only after it. In column 3,
        // row 2, with 4 objects stored, it is 5 * 11 + 4 = 59.
        if (stone) object->serialNumber = static_cast<int32_t>((column + row) * kStoneSerialStep + staticCount);
        object->Load(record.path);
        object->Place(record.position, record.target);
        // Tests the path the object itself reports, so this has to come after Load.
        if (PathHolds(object->SourcePath(), "/Teleport/")) {
            teleports.Register(record.position);
            object->teleport = 1;
        }
        // staticCount grows only on the next line, so the number equals the object's slot.
        if (!stone) object->serialNumber = static_cast<int32_t>(staticCount);
        staticObjects[staticCount++] = std::move(object);
    }
    g_PackManager.Close(file);
}

void CLandPart::ReleaseTrees() {
    for (uint32_t i = 0; i < treeCount; ++i)
        trees[i].reset();
    treeCount = 0;
}

void CLandPart::ReleaseStaticObjects() {
    // Only slots below the count hold objects; zeroing the count afterwards keeps later loops off
    // the emptied slots.
    for (uint32_t i = 0; i < staticCount; ++i)
        staticObjects[i].reset();
    staticCount = 0;
}

void CLandPart::UpdateObjects(const StaticObjectFrame& frame) {
    for (uint32_t i = 0; i < treeCount; ++i)
        trees[i]->UpdateObject(frame);
    for (uint32_t i = 0; i < staticCount; ++i)
        staticObjects[i]->UpdateObject(frame);
}

void CLandPart::DrawStaticObjects(const CCamera* shadowView) {
    for (uint32_t i = 0; i < staticCount; ++i)
        staticObjects[i]->DrawObject(shadowView);
}

void CLandPart::DrawStaticObjectEffects() {
    // A null view stands for the main pass, so effects are drawn just for objects which that pass
    // draws.
    for (uint32_t i = 0; i < staticCount; ++i)
        if (staticObjects[i]->DrawnIn(nullptr)) staticObjects[i]->DrawObjectEffects();
}

void CLandPart::AddShadowCasterBounds(const CCamera& shadowView, const Matrix& viewProjection,
                                      ClipBounds& bounds) const {
    ForEachShadowCaster(*this, [&](const CStaticObject& object) {
        if (object.DrawnIn(&shadowView)) object.AddShadowBounds(viewProjection, bounds);
    });
}

void CLandPart::AddChangedShadowCasterBounds(const CCamera& shadowView, const Matrix& viewProjection,
                                             ClipBounds& bounds) const {
    ForEachShadowCaster(*this, [&](const CStaticObject& object) {
        // DrawnIn is not used here because it would drop an object that has just left the pass,
        // whose old shadow area must be covered too. Run this before MarkShadowCasters, which
        // resets what the change is measured against.
        if (object.ShadowCastChanged() && object.HasMesh() && shadowView.SphereVisible(object.centre, object.radius))
            object.AddShadowBounds(viewProjection, bounds);
    });
}

void CLandPart::MixDrawnObjects(FnvHash& hash) const {
    ForEachShadowCaster(*this, [&hash](const CStaticObject& object) {
        // The address serves as identity, so hashes compare only within one run of the program,
        // and a part loaded again may give another value.
        if (object.DrawnIn(nullptr)) hash.Mix(reinterpret_cast<uintptr_t>(&object));
    });
}

void CLandPart::MarkShadowCasters() {
    ForEachShadowCaster(*this, [](CStaticObject& object) { object.MarkShadowCast(); });
}

void CLandPart::DrawTreeTrunks(const CCamera* shadowView) {
    for (uint32_t i = 0; i < treeCount; ++i)
        trees[i]->DrawTrunk(shadowView);
}
