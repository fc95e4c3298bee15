// The data build is reproducible: a run of datagen and pack into a fresh folder gives archives with
// the same bytes as the build folder's own data build (another process, another time, another root).
#include "formats/pack_archives.h"
#include "math/fnv_hash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {
// FNV-1a over the whole file, and its length, so a difference names the archive at once.
std::string Checksum(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    FnvHash hash;
    uint64_t length = 0;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it, ++length)
        hash.Mix(static_cast<uint8_t>(*it));
    return std::to_string(length) + ":" + std::to_string(hash.Value());
}

std::string BuildCommand(const std::filesystem::path& root) {
    const std::string out = "'" + root.string() + "'";
    return std::string(EK_DATAGEN) + " --out " + out + " >/dev/null && " + EK_PACK + " --root " + out + " >/dev/null";
}
} // namespace

TEST(DataBuild, TwoBuildsGiveIdenticalArchives) {
    std::random_device device;
    const std::filesystem::path fresh =
        std::filesystem::temp_directory_path() / ("ek_data_build_" + std::to_string(device()));
    const std::filesystem::path built = EK_BUILD_DIR;
    ASSERT_EQ(std::system(BuildCommand(fresh).c_str()), 0);
    for (const PackArchive& archive : PackArchives()) {
        for (const char* file : {archive.indexPath, archive.packPath}) {
            ASSERT_TRUE(std::filesystem::exists(fresh / file)) << file;
            ASSERT_TRUE(std::filesystem::exists(built / file)) << file;
            EXPECT_EQ(Checksum(fresh / file), Checksum(built / file)) << file;
        }
    }
    EXPECT_GT(std::filesystem::file_size(fresh / "Data/Objects.hdr"), 4u); // the tree was not empty
    std::error_code ignored;
    std::filesystem::remove_all(fresh, ignored);
}
