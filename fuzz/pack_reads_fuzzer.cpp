// The pack manager's reads at run time on archives built from arbitrary bytes: the first byte
// picks a line-read limit, the second an element size, the third how much of each pack survives;
// the rest is cut into three objects entries and three world entries. Every line read must stay
// within its limit, binary reads within their entry, and each entry must come to its end.
#include "formats/pack_archives.h"
#include "formats/pack_index.h"
#include "resources/pack_manager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void WriteBytes(const char* path, const std::vector<uint8_t>& bytes, size_t keep) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, std::min(keep, bytes.size()), file);
    std::fclose(file);
}

// Works in a folder of its own, made once.
void EnterScratchFolder() {
    static bool entered = false;
    if (entered) return;
    char pattern[] = "/tmp/ek_pack_fuzz_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    std::filesystem::create_directories("Data");
    entered = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    EnterScratchFolder();
    const size_t lineLimit = data[0] + 1;
    const size_t elementSize = data[1] % 16 + 1;
    const uint8_t survives = data[2];
    const uint8_t* rest = data + 3;
    const size_t restSize = size - 3;

    const char* names[2][3] = {{"Data/Misc/A.obj", "Data/Misc/B.obj", "Data/Misc/C.obj"},
                               {"Data/Misc/A.dat", "Data/Misc/B.dat", "Data/Misc/C.dat"}};
    for (int archive = 0; archive < 2; ++archive) {
        std::vector<PackSource> sources;
        for (int i = 0; i < 3; ++i) {
            const size_t from = restSize * (archive * 3 + i) / 6, to = restSize * (archive * 3 + i + 1) / 6;
            sources.push_back({names[archive][i], std::vector<uint8_t>(rest + from, rest + to)});
        }
        const PackFiles files = BuildPack(sources, archive == 0);
        const PackArchive& info = PackArchives()[archive];
        WriteBytes(info.indexPath, files.index, files.index.size());
        // A pack cut short drops the entries that reached past its new end.
        WriteBytes(info.packPath, files.pack, survives == 255 ? files.pack.size() : files.pack.size() * survives / 255);
    }

    CPackManager packs;
    packs.Open(false);
    std::vector<char> line(lineLimit);
    std::vector<uint8_t> element(elementSize);
    for (int archive = 0; archive < 2; ++archive)
        for (const char* name : names[archive]) {
            uint32_t entrySize = 0;
            const int32_t handle = packs.OpenFile(name, archive == 0 ? PACK_OBJECTS : PACK_WORLD, &entrySize);
            if (handle == kNoFile) continue;
            if (entrySize > size) std::abort();
            size_t reads = 0, bytes = 0;
            while (!packs.AtEnd(handle)) {
                if (archive == 0) {
                    const size_t stored = packs.ReadLine(line.data(), line.size(), handle);
                    if (stored >= line.size() || std::strlen(line.data()) > stored) std::abort();
                } else {
                    // Whole elements only: a read stops when fewer bytes than one element are left.
                    if (packs.Read(element.data(), elementSize, 1, handle) == 0) {
                        if (bytes + elementSize <= entrySize) std::abort();
                        break;
                    }
                    bytes += elementSize;
                    if (bytes > entrySize) std::abort();
                }
                // A line read with room for a character moves on, so an entry ends within its bytes.
                if (++reads > size + 1) {
                    if (lineLimit > 1) std::abort();
                    break;
                }
            }
            packs.Close(handle);
        }
    packs.Shutdown();
    return 0;
}
