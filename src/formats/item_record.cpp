#include "formats/item_record.h"

#include "formats/item_catalogue.h"
#include "formats/save_stream.h"

#include <cmath>
#include <cstring>

namespace {
// The class and type every item record carries, so that a record read at a wrong offset is refused.
constexpr int32_t kItemObjectClass = 8;
constexpr int32_t kItemObjectType = 128;
// The runtime handles of the block: icon quad, shadow quad, (arrow kind between), icon texture, icon
// sprite, owner.
constexpr int kHandlesBeforeArrowKind = 2;
constexpr int kHandlesAfterArrowKind = 3;
constexpr int32_t kPlaceLast = 3;

void WriteVector(CSaveWriter& out, const Vector3& v) {
    out.Float(v.x);
    out.Float(v.y);
    out.Float(v.z);
}

bool ReadVector(CSaveReader& in, Vector3& v) {
    return in.Float(v.x) && in.Float(v.y) && in.Float(v.z);
}

void WriteTexts(CSaveWriter& out, const ItemRecord& r) {
    for (const char* text : {r.descriptionFile, r.meshFile, r.extraText, r.textureFile, r.iconFile})
        out.Text(text, kItemPathSize);
}

bool ReadTexts(CSaveReader& in, ItemRecord& r) {
    for (char* text : {r.descriptionFile, r.meshFile, r.extraText, r.textureFile, r.iconFile})
        if (!in.Text(text, kItemPathSize)) return false;
    return IsSafeSavedPath(r.descriptionFile) && IsSafeSavedPath(r.meshFile) && IsSafeSavedPath(r.textureFile) &&
           IsSafeSavedPath(r.iconFile);
}

bool Fail(std::string* error, const char* reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// Reads the block's fields in order; false at the first that is cut short or out of range.
bool ReadBlock(CSaveReader& in, ItemRecord& r, std::string* error) {
    int32_t objectClass = 0, objectType = 0;
    if (!in.Int32(objectClass) || !in.Int32(objectType) || objectClass != kItemObjectClass ||
        objectType != kItemObjectType)
        return Fail(error, "not an item record");
    if (!in.Int32(r.itemClass) || !in.Int32(r.subKind) || !in.Int32(r.heavy) ||
        !IsCatalogueEntry(r.itemClass, r.subKind, r.heavy))
        return Fail(error, "item class, sub-kind or weight class");
    if (!in.Text(r.name, kItemNameSize) || !ReadTexts(in, r)) return Fail(error, "item text or path");
    if (!in.Skip(4 * kHandlesBeforeArrowKind) || !in.Int32InRange(r.arrowKind, -1, 0) ||
        !in.Skip(4 * kHandlesAfterArrowKind))
        return Fail(error, "item arrow kind");
    if (!in.Int32InRange(r.weight, 0, INT32_MAX) || !in.Int32(r.damage) || !in.Int32(r.value) || !in.Int32(r.price) ||
        !in.Int32InRange(r.place, 0, kPlaceLast) || !in.Int32InRange(r.count, 0, INT32_MAX))
        return Fail(error, "item weight, place or count");
    bool ok = true;
    for (int32_t& v : r.parameterBonus)
        ok = ok && in.Int32(v);
    for (int32_t& v : r.skillGrant)
        ok = ok && in.Int32(v);
    ok = ok && in.Int32(r.requiredLevel);
    for (int32_t& v : r.parameterRequirement)
        ok = ok && in.Int32(v);
    ok = ok && ReadVector(in, r.centre) && ReadVector(in, r.startPosition) && ReadVector(in, r.targetPosition) &&
         ReadVector(in, r.velocity) && in.Int32(r.landed);
    return ok || Fail(error, "item values");
}
} // namespace

void WriteItemRecord(const ItemRecord& r, std::vector<uint8_t>& bytes) {
    CSaveWriter out;
    out.Int32(kItemObjectClass);
    out.Int32(kItemObjectType);
    out.Int32(r.itemClass);
    out.Int32(r.subKind);
    out.Int32(r.heavy);
    out.Text(r.name, kItemNameSize);
    WriteTexts(out, r);
    for (int i = 0; i < kHandlesBeforeArrowKind; ++i)
        out.Reference();
    out.Int32(r.arrowKind);
    for (int i = 0; i < kHandlesAfterArrowKind; ++i)
        out.Reference();
    for (const int32_t v : {r.weight, r.damage, r.value, r.price, r.place, r.count})
        out.Int32(v);
    for (const int32_t v : r.parameterBonus)
        out.Int32(v);
    for (const int32_t v : r.skillGrant)
        out.Int32(v);
    out.Int32(r.requiredLevel);
    for (const int32_t v : r.parameterRequirement)
        out.Int32(v);
    WriteVector(out, r.centre);
    WriteVector(out, r.startPosition);
    WriteVector(out, r.targetPosition);
    WriteVector(out, r.velocity);
    out.Int32(r.landed);
    const std::vector<unsigned char> zeros(kItemBlockSize - out.Size(), 0);
    out.Bytes(zeros.data(), zeros.size());
    WriteTexts(out, r);
    out.Int32(r.arrowKind);
    for (const float f : r.material)
        out.Float(f);
    bytes.insert(bytes.end(), out.Data().begin(), out.Data().end());
}

bool ReadItemRecord(std::span<const uint8_t> bytes, size_t& offset, ItemRecord& record, std::string* error) {
    if (offset > bytes.size() || bytes.size() - offset < kItemRecordSize) return Fail(error, "item record cut short");
    const std::span<const uint8_t> mine = bytes.subspan(offset, kItemRecordSize);
    CSaveReader block(mine.first(kItemBlockSize));
    ItemRecord r;
    if (!ReadBlock(block, r, error)) return false;
    // The texts and the arrow kind come again after the block; these copies are the ones kept.
    CSaveReader tail(mine.subspan(kItemBlockSize));
    if (!ReadTexts(tail, r)) return Fail(error, "item text or path");
    if (!tail.Int32InRange(r.arrowKind, -1, 0)) return Fail(error, "item arrow kind");
    for (float& f : r.material)
        if (!tail.Float(f)) return Fail(error, "item material");
    record = r;
    offset += kItemRecordSize;
    return true;
}

SavedItemRecord ToSavedItem(const ItemRecord& record) {
    std::vector<uint8_t> bytes;
    WriteItemRecord(record, bytes);
    SavedItemRecord saved;
    CSaveReader in(bytes);
    in.Bytes(saved.block.data(), saved.block.size());
    for (auto& text : saved.texts)
        in.Bytes(text.data(), text.size());
    in.Int32(saved.arrowKind);
    for (float& f : saved.material)
        in.Float(f);
    return saved;
}

bool FromSavedItem(const SavedItemRecord& saved, ItemRecord& record, std::string* error) {
    CSaveWriter out;
    out.Bytes(saved.block.data(), saved.block.size());
    for (const auto& text : saved.texts)
        out.Bytes(text.data(), text.size());
    out.Int32(saved.arrowKind);
    for (const float f : saved.material)
        out.Float(f);
    size_t offset = 0;
    return ReadItemRecord(out.Data(), offset, record, error);
}
