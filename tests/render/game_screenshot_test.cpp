// The built game writes what the player sees as a PNG of the back buffer's size, at the end of a
// run (--screenshot) and from a script (screenshot FILE).
#include "render_fixture.h"

#include "platform/image/image.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include "support/game_process.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace {

// Width and height from a PNG's header; 0, 0 when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    const std::string bytes = ReadTextFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

// The share of pixels that show something (any channel above 24), and the number of colours.
std::pair<double, size_t> Content(const std::string& path) {
    const std::string bytes = ReadTextFile(path);
    platform::Image image;
    if (!platform::DecodePng(bytes.data(), bytes.size(), image) || image.argb.empty()) return {0.0, 0};
    size_t lit = 0;
    std::set<uint32_t> colours;
    for (const uint32_t p : image.argb) {
        lit += ((p >> 16) & 0xff) > 24 || ((p >> 8) & 0xff) > 24 || (p & 0xff) > 24;
        colours.insert(p & 0xffffff);
    }
    return {static_cast<double>(lit) / static_cast<double>(image.argb.size()), colours.size()};
}

TEST(GameScreenshot, TheLastFrameAndScriptedShotsAreSavedAtTheModesSize) {
    platform::SetHeadless(true);
    const std::vector<platform::DisplayMode> modes = platform::ListDisplayModes();
    const platform::DisplayMode desktop = platform::DesktopDisplayMode();
    ASSERT_FALSE(modes.empty());
    struct Case {
        const char* mode;
        platform::DisplayMode expected;
    };
    for (const Case& c : {Case{"100", desktop}, Case{"0", modes.front()}}) {
        TempFolder folder;
        ASSERT_TRUE(LinkBuildData()) << "run the data build first";
        // Straight into area 1; at 50 ms a frame the 3 s fade-in is over by frame 60.
        WriteTextFile("Game.ini",
                      std::string("[Video]\r\nWindowed=1\r\nMode=") + c.mode + "\r\n[Misc]\r\nGame menu=0\r\n");
        WriteTextFile("shots.txt", "65 screenshot mid.png\n");
        ASSERT_EQ(RunGame({"--headless", "--fixed-step", "50", "--frames", "70", "--script", "shots.txt",
                           "--screenshot", "out.png"}),
                  0);
        const auto expected =
            std::make_pair(static_cast<uint32_t>(c.expected.width), static_cast<uint32_t>(c.expected.height));
        EXPECT_EQ(PngSize("out.png"), expected) << "Mode " << c.mode;
        EXPECT_EQ(PngSize("mid.png"), expected) << "Mode " << c.mode;
        // The landscape is in the picture, not a black or one-coloured frame.
        for (const char* shot : {"out.png", "mid.png"}) {
            const auto [lit, colours] = Content(shot);
            EXPECT_GT(lit, 0.5) << shot << " Mode " << c.mode;
            EXPECT_GT(colours, 1000u) << shot << " Mode " << c.mode;
        }
        std::filesystem::copy_file("out.png",
                                   std::filesystem::path(EK_BUILD_DIR) / "test_screens" /
                                       (std::string("game_mode_") + c.mode + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace
