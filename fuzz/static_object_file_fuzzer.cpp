// Static-object description files and object lists from untrusted bytes. The description reader must
// stop at the end of the data, keep its block limits and never give a light-map block more texture
// lines than it may hold; the list reader must end, and every record's path must stay terminated.
#include "creatures/enumerations.h"
#include "formats/line_reader.h"
#include "formats/object_list.h"
#include "formats/static_object_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    {
        ByteLineReader lines(bytes);
        const StaticObjectDescription d = ReadStaticObjectDescription(lines, ParseEffectKind);
        if (d.effects.size() > 32) std::abort();
        for (const EffectBlock& block : d.effects)
            if (block.lines.size() > 3 + kMaxEffectTextures + 1) std::abort();
    }
    {
        ByteLineReader lines(bytes);
        ObjectListReader list(lines);
        ObjectListRecord record;
        size_t records = 0;
        while (list.Next(record)) {
            if (std::memchr(record.path, '\0', sizeof record.path) == nullptr) std::abort();
            // Four lines per record: a list can never hold more records than its bytes allow.
            if (++records > size / 4 + 1) std::abort();
        }
    }
    return 0;
}
