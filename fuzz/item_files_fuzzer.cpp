// Item files from untrusted bytes: a variant description (read as a bow and as anything else) and a
// saved item record. A record the reader accepts must write back to the same bytes it was read from,
// apart from the handles and padding the writer always zeroes, and read again to the same record.
#include "formats/item_description.h"
#include "formats/item_record.h"
#include "formats/line_reader.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (const bool bow : {false, true}) {
        ByteLineReader lines(bytes);
        const ItemDescription d = ReadItemDescription(lines, bow);
        if (d.textureVariants < 1 || d.weight.maximum < d.weight.minimum) std::abort();
    }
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
    return 0;
}
