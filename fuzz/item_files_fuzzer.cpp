// Item files from untrusted bytes: a variant description (read as a bow and as anything else) and a
// saved item record, both as the raw input and as a valid record with the input's byte pairs
// (offset, value) written over it, so the checks behind the first fields are reached too. A record
// the reader accepts must write back to bytes that read again to the same record.
#include "formats/item_description.h"
#include "formats/item_record.h"
#include "formats/line_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {
void CheckRecords(std::span<const uint8_t> bytes) {
    size_t offset = 0;
    ItemRecord record;
    while (ReadItemRecord(bytes, offset, record, nullptr)) {
        std::vector<uint8_t> written;
        WriteItemRecord(record, written);
        size_t again = 0;
        ItemRecord reread;
        if (!ReadItemRecord(written, again, reread, nullptr)) std::abort();
        std::vector<uint8_t> rewritten;
        WriteItemRecord(reread, rewritten);
        if (rewritten != written) std::abort();
    }
}

std::vector<uint8_t> ValidRecord() {
    ItemRecord r;
    r.itemClass = 3;
    r.subKind = 5;
    r.heavy = 1;
    std::memcpy(r.name, "Longbow", 8);
    std::memcpy(r.meshFile, "Data/Items/Weapon/Bows/Heavy/01/Main.msh", 41);
    r.arrowKind = 0;
    std::vector<uint8_t> bytes;
    WriteItemRecord(r, bytes);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (const bool bow : {false, true}) {
        ByteLineReader lines(bytes);
        const ItemDescription d = ReadItemDescription(lines, bow);
        if (d.textureVariants < 1 || d.weight.maximum < d.weight.minimum) std::abort();
    }
    CheckRecords(bytes);
    static const std::vector<uint8_t> valid = ValidRecord();
    std::vector<uint8_t> spoilt = valid;
    for (size_t i = 0; i + 2 < size; i += 3)
        spoilt[(size_t{data[i]} << 8 | data[i + 1]) % spoilt.size()] = data[i + 2];
    CheckRecords(spoilt);
    return 0;
}
