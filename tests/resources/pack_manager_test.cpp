#include "formats/description_file.h"
#include "formats/pack_archives.h"
#include "formats/pack_tree.h"
#include "resources/pack_line_reader.h"
#include "resources/pack_manager.h"
#include "temp_tree.h"

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships the runtime but not the header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <fstream>
#include <string>
#include <vector>

namespace {
// Bytes the heap holds for the program right now.
size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::vector<std::string> ReadAllLines(CPackManager& packs, int32_t handle, size_t count, size_t maximumLength = 255) {
    std::vector<std::string> lines;
    std::vector<char> buffer(maximumLength);
    for (size_t i = 0; i < count; ++i) {
        packs.ReadLine(buffer.data(), maximumLength, handle);
        lines.emplace_back(buffer.data());
    }
    return lines;
}

class PackManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.Write("Data/Misc/CrLf.obj", "A\r\nB\r\n");
        tree.Write("Data/Misc/LfLf.obj", "A\n\nB\n");
        tree.Write("Data/Misc/Empty.obj", "");
        // A position line and a blood-colour line, whose last separator read takes the line end.
        tree.Write("Data/Misc/Fields.obj", std::string(32, 'p') + "  12.500    3.000 -40\r\n" + std::string(32, 'b') +
                                               "200 010 005\r\n////\r\n");
        tree.Write("Data/Landscape/Area01/AltitudeMap.dat", std::string("\x00\x01\x02\xff world", 10));
        tree.Write("Data/Misc/White.bmp", "BM texture");
        tree.Write("Data/Audio/Hit.wav", "RIFF sound");
        WriteArchives(tree.Root());
    }
    void TearDown() override { packs.Shutdown(); }

    TempTree tree;
    CPackManager packs;
};
using Lines = std::vector<std::string>;
} // namespace

TEST_F(PackManagerTest, EntriesGoToTheArchiveTheirReadersUse) {
    packs.Open(false);
    EXPECT_EQ(packs.EntryCount(PACK_OBJECTS), 4u);
    EXPECT_EQ(packs.EntryCount(PACK_WORLD), 1u);
    EXPECT_EQ(packs.EntryCount(PACK_TEXTURES), 1u);
    EXPECT_EQ(packs.EntryCount(PACK_SOUNDS), 1u);
    EXPECT_EQ(ArchiveForPath("Data/Misc/RenderTechniques.dat"), PACK_WORLD);
    EXPECT_EQ(ArchiveForPath("Data/Items/Icon01.DDS"), PACK_TEXTURES);
    EXPECT_EQ(ArchiveForPath("Data/Splash_logo.jpg"), PACK_TEXTURES);
    EXPECT_EQ(ArchiveForPath("Data/Effects/Bloods/Main.msh"), PACK_WORLD);
}

TEST_F(PackManagerTest, LineEndsReadTheSameFromArchiveAndLooseFiles) {
    for (const bool loose : {false, true}) {
        packs.Open(loose);
        const int32_t crlf = packs.OpenFile("Data/Misc/CrLf.obj", PACK_OBJECTS);
        ASSERT_NE(crlf, kNoFile);
        EXPECT_EQ(ReadAllLines(packs, crlf, 2), (Lines{"A", "B"})) << "loose " << loose;
        EXPECT_TRUE(packs.AtEnd(crlf));
        packs.Close(crlf);
        if (!loose) { // a doubled LF is one line end in the objects archive only
            const int32_t lflf = packs.OpenFile("Data/Misc/LfLf.obj", PACK_OBJECTS);
            EXPECT_EQ(ReadAllLines(packs, lflf, 2), (Lines{"A", "B"}));
            packs.Close(lflf);
        }
        const int32_t empty = packs.OpenFile("Data/Misc/Empty.obj", PACK_OBJECTS);
        ASSERT_NE(empty, kNoFile);
        EXPECT_EQ(ReadAllLines(packs, empty, 1), (Lines{""}));
        EXPECT_TRUE(packs.AtEnd(empty));
        packs.Close(empty);
    }
}

TEST_F(PackManagerTest, FixedWidthFieldsSplitTheSameFromArchiveAndLooseFiles) {
    for (const bool loose : {false, true}) {
        packs.Open(loose);
        const int32_t handle = packs.OpenFile("Data/Misc/Fields.obj", PACK_OBJECTS);
        ASSERT_NE(handle, kNoFile);
        CPackLineReader lines(packs, handle);
        FieldReader fields(lines);
        fields.Label();
        std::vector<std::string> read;
        read.emplace_back(fields.Field(field_width::kCoordinate));
        fields.Separator();
        read.emplace_back(fields.Field(field_width::kCoordinate));
        fields.Separator();
        read.emplace_back(fields.Line());
        fields.Label();
        for (int i = 0; i < 3; ++i) {
            read.emplace_back(fields.Field(field_width::kColourChannel));
            fields.Separator();
        }
        fields.EndLine();
        read.emplace_back(fields.Line());
        EXPECT_EQ(read, (Lines{"  12.500", "   3.000", "-40", "200", "010", "005", "////"})) << "loose " << loose;
        packs.Close(handle);
    }
}

TEST_F(PackManagerTest, TwoOpensOfOneObjectsEntryShareOneCursor) {
    packs.Open(false);
    uint32_t size = 0;
    const int32_t first = packs.OpenFile("Data/Misc/CrLf.obj", PACK_OBJECTS, &size);
    const int32_t second = packs.OpenFile("Data/Misc/CrLf.obj", PACK_OBJECTS);
    EXPECT_EQ(first, second);
    EXPECT_GE(first, PACK_OBJECTS);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(ReadAllLines(packs, first, 1), (Lines{"A"}));
    EXPECT_EQ(ReadAllLines(packs, second, 1), (Lines{"B"}));
    packs.Close(second);
    EXPECT_EQ(ReadAllLines(packs, first, 1), (Lines{"A"}));
    char byte = 0;
    EXPECT_EQ(packs.Read(&byte, 1, 1, first), 0u); // objects entries are read by lines only
}

TEST_F(PackManagerTest, NamesMatchExactlyIncludingCase) {
    packs.Open(false);
    EXPECT_NE(packs.OpenFile("Data/Misc/CrLf.obj", PACK_OBJECTS), kNoFile);
    EXPECT_EQ(packs.OpenFile("Data/misc/CrLf.obj", PACK_OBJECTS), kNoFile);
    EXPECT_EQ(packs.OpenFile("data/Misc/CrLf.obj", PACK_OBJECTS), kNoFile);
    EXPECT_EQ(packs.OpenFile("Data/Misc/CrLf.ob", PACK_OBJECTS), kNoFile);
    EXPECT_EQ(packs.OpenFile("Data/Misc/CrLf.obj", PACK_WORLD), kNoFile); // another archive
    EXPECT_EQ(packs.OpenFile("Data/Misc/CrLf.obj", 2000), kNoFile);       // no such archive
}

TEST_F(PackManagerTest, PackBackedEntriesTakeSlotsAndTheHundredTwentyNinthOpenFails) {
    packs.Open(false);
    std::vector<int32_t> handles;
    for (int i = 0; i < 3; ++i)
        handles.push_back(packs.OpenFile("Data/Misc/CrLf.obj", PACK_OBJECTS));
    const char* packed[] = {"Data/Landscape/Area01/AltitudeMap.dat", "Data/Misc/White.bmp", "Data/Audio/Hit.wav"};
    const int32_t archives[] = {PACK_WORLD, PACK_TEXTURES, PACK_SOUNDS};
    for (int i = 0; i < CPackManager::kSlotCount; ++i) {
        const int32_t handle = packs.OpenFile(packed[i % 3], archives[i % 3]);
        ASSERT_EQ(handle, archives[i % 3] + i) << i; // the lowest free slot, objects opens took none
        handles.push_back(handle);
    }
    EXPECT_EQ(packs.OpenFile(packed[0], PACK_WORLD), kNoFile);
    EXPECT_EQ(packs.OpenFile("Data/Misc/CrLf.obj", PACK_OBJECTS), kNoFile); // every open needs a free slot
    EXPECT_EQ(packs.CreateFile("new.txt", 1), kNoFile);
    packs.Close(PACK_TEXTURES + 0); // a stale handle of another kind closes nothing
    EXPECT_EQ(packs.OpenFile(packed[0], PACK_WORLD), kNoFile);
    packs.Close(PACK_WORLD + 0);
    EXPECT_EQ(packs.OpenFile(packed[1], PACK_TEXTURES), PACK_TEXTURES + 0);
}

TEST_F(PackManagerTest, PackBackedReadsStartAtTheEntryAndEndWithIt) {
    tree.Write("Data/Misc/Black.bmp", "BM\r\nblack");
    WriteArchives(tree.Root()); // Black.bmp lies just before White.bmp in the pack
    packs.Open(false);
    uint32_t size = 0;
    int32_t handle = packs.OpenFile("Data/Misc/White.bmp", PACK_TEXTURES, &size);
    ASSERT_NE(handle, kNoFile);
    std::string bytes(size, '\0');
    EXPECT_EQ(packs.Read(bytes.data(), 1, size, handle), size);
    EXPECT_EQ(bytes, "BM texture");
    packs.Close(handle);

    handle = packs.OpenFile("Data/Misc/Black.bmp", PACK_TEXTURES, &size);
    char buffer[64] = {};
    EXPECT_EQ(packs.Read(buffer, 4, 16, handle), 2u); // whole elements within the 9-byte entry
    EXPECT_EQ(std::string(buffer, 8), "BM\r\nblac");
    EXPECT_EQ(packs.Read(buffer, 1, 16, handle), 1u);
    EXPECT_TRUE(packs.AtEnd(handle));
    packs.Close(handle);

    handle = packs.OpenFile("Data/Misc/Black.bmp", PACK_TEXTURES);
    packs.ReadLine(buffer, sizeof buffer, handle);
    EXPECT_STREQ(buffer, "BM");
    packs.ReadLine(buffer, sizeof buffer, handle);
    EXPECT_STREQ(buffer, "black"); // not "blackBM texture"
    EXPECT_TRUE(packs.AtEnd(handle));
    packs.Close(handle);
}

TEST_F(PackManagerTest, LooseModeOpensLooseFilesWithoutTheArchives) {
    for (const PackArchive& archive : PackArchives()) {
        std::filesystem::remove(tree.Root() / archive.indexPath);
        std::filesystem::remove(tree.Root() / archive.packPath);
    }
    tree.Write("Data/Misc/KeyScanCodes.obj", "x\r\n");
    packs.Open(true);
    uint32_t size = 0;
    const int32_t handle = packs.OpenFile("Data/Misc/KeyScanCodes.obj", PACK_OBJECTS, &size);
    EXPECT_GE(handle, 0);
    EXPECT_LT(handle, CPackManager::kSlotCount);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(packs.FileSize(handle), 3u);
    packs.Close(handle);
    EXPECT_EQ(packs.OpenFile("Data/Misc/Missing.obj", PACK_OBJECTS), kNoFile);
    EXPECT_EQ(packs.OpenFile("Data/Misc/KeyScanCodes.obj", 7000), kNoFile);
    packs.Open(false); // and the archives are gone: every request fails, nothing crashes
    EXPECT_EQ(packs.EntryCount(PACK_OBJECTS), 0u);
    EXPECT_EQ(packs.OpenFile("Data/Misc/KeyScanCodes.obj", PACK_OBJECTS), kNoFile);
}

TEST_F(PackManagerTest, LooseFilesWrittenThroughSlotsReadBack) {
    packs.Open(true);
    packs.CreateFolder("Save");
    packs.CreateFolder("Save"); // an existing folder is fine
    const int32_t out = packs.CreateFile("Save/Test", 1);
    ASSERT_NE(out, kNoFile);
    const uint32_t values[] = {7, 0xdeadbeef};
    EXPECT_EQ(packs.Write(values, sizeof values[0], 2, out), 2u);
    packs.WriteText("tail", out);
    EXPECT_EQ(packs.FileSize(out), 12u);
    packs.Close(out);
    EXPECT_EQ(packs.CreateFile("Save/Other", 2), kNoFile);
    const int32_t in = packs.OpenFile("Save/Test", PACK_LOOSE_BINARY);
    uint32_t back[2] = {};
    EXPECT_EQ(packs.Read(back, sizeof back[0], 2, in), 2u);
    EXPECT_EQ(back[1], 0xdeadbeefu);
    EXPECT_EQ(packs.Write(values, 4, 1, PACK_WORLD + in), 0u); // pack handles are never written
    packs.Close(in);
    char line[8] = "x";
    packs.ReadLine(line, sizeof line, kNoFile);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(packs.Read(back, 4, 1, kNoFile), 0u);
}

TEST_F(PackManagerTest, ObjectsEntriesThatAllOverlapThePackShareItsBytes) {
    // 3000 index entries, each naming the whole 64 KiB pack: one copy each would be 192 MiB.
    std::vector<uint8_t> pack;
    for (int i = 0; i < 4096; ++i)
        for (const char c : std::string("line ") + std::to_string(i % 10000 + 10000).substr(1) + " of text\r\n")
            pack.push_back(ScrambleByte(static_cast<uint8_t>(c)));
    pack.resize(65536, ScrambleByte('x'));
    std::vector<uint8_t> index;
    constexpr uint32_t kEntries = 3000;
    for (uint32_t i = 0; i < kEntries; ++i) {
        for (const char c : "Data/Misc/Big" + std::to_string(i) + ".obj")
            index.push_back(ScrambleByte(static_cast<uint8_t>(c)));
        index.push_back(0);
        for (const uint32_t value : {static_cast<uint32_t>(pack.size()), 0u})
            for (int b = 0; b < 4; ++b)
                index.push_back(static_cast<uint8_t>(value >> (8 * b)));
    }
    for (int b = 0; b < 4; ++b)
        index.push_back(static_cast<uint8_t>(kEntries >> (8 * b)));
    tree.Write("Data/Objects.hdr", std::string(index.begin(), index.end()));
    tree.Write("Data/Objects.pak", std::string(pack.begin(), pack.end()));

    const size_t before = AllocatedBytes();
    packs.Open(false);
    EXPECT_LT(AllocatedBytes() - before, size_t{16} << 20);
    ASSERT_EQ(packs.EntryCount(PACK_OBJECTS), kEntries);
    for (const char* name : {"Data/Misc/Big0.obj", "Data/Misc/Big2999.obj"}) {
        const int32_t handle = packs.OpenFile(name, PACK_OBJECTS);
        ASSERT_NE(handle, kNoFile) << name;
        EXPECT_EQ(ReadAllLines(packs, handle, 2), (Lines{"line 0000 of text", "line 0001 of text"})) << name;
        packs.Close(handle);
    }
}

TEST_F(PackManagerTest, DamagedArchivesGiveFewerEntriesAndNoReadOutsideThePack) {
    // Objects pack cut short: the entries whose contents lay past its end are left out.
    std::filesystem::resize_file(tree.Root() / "Data/Objects.pak", 7);
    // World index with a count far larger than its entries.
    std::filesystem::path worldIndex = tree.Root() / "Data/World.hdr";
    const auto indexSize = std::filesystem::file_size(worldIndex);
    {
        std::fstream index(worldIndex, std::ios::in | std::ios::out | std::ios::binary);
        index.seekp(static_cast<std::streamoff>(indexSize - 4));
        index.write("\xff\xff\xff\x7f", 4);
    }
    tree.Write("Data/SD.hdr", "\x01\x02"); // shorter than its count
    packs.Open(false);
    EXPECT_EQ(packs.EntryCount(PACK_OBJECTS), 2u); // CrLf.obj (6 bytes) and Empty.obj remain
    EXPECT_EQ(packs.OpenFile("Data/Misc/Fields.obj", PACK_OBJECTS), kNoFile);
    EXPECT_EQ(packs.EntryCount(PACK_WORLD), 1u);
    EXPECT_EQ(packs.EntryCount(PACK_SOUNDS), 0u);
    EXPECT_EQ(packs.OpenFile("Data/Misc/LfLf.obj", PACK_OBJECTS), kNoFile);
}
