#include "platform/window/window.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The tests run on the offscreen driver, which reports no usable modes: the common list stands in.
TEST(DisplayModes, AscendingOnePerSizeAndTheDesktopIsOneOfThem) {
    const std::vector<platform::DisplayMode> modes = platform::ListDisplayModes();
    ASSERT_FALSE(modes.empty());
    for (size_t i = 1; i < modes.size(); ++i) {
        const bool ascending = modes[i - 1].width < modes[i].width ||
                               (modes[i - 1].width == modes[i].width && modes[i - 1].height < modes[i].height);
        EXPECT_TRUE(ascending) << i;
    }
    const platform::DisplayMode desktop = platform::DesktopDisplayMode();
    EXPECT_NE(std::find(modes.begin(), modes.end(), desktop), modes.end());
}

std::string Sizes(const std::vector<platform::DisplayMode>& modes) {
    std::string text;
    for (const platform::DisplayMode& mode : modes)
        text += (text.empty() ? "" : " ") + std::to_string(mode.width) + "x" + std::to_string(mode.height);
    return text;
}

TEST(DisplayModes, ADisplayWithoutSmallSizesIsOfferedTheCommonOnesWithinItsDesktop) {
    using platform::DisplayMode;
    struct Case {
        const char* what;
        std::vector<DisplayMode> reported;
        DisplayMode desktop;
        const char* offered;
    } cases[] = {
        {"the offscreen driver's placeholder",
         {{1, 1}},
         {1024, 768},
         "640x480 800x600 1024x768 1280x720 1280x1024 1366x768 1600x900 1920x1080"},
        {"a virtual display of one size",
         {{1920, 1080}},
         {1920, 1080},
         "640x480 800x600 1024x768 1280x720 1280x1024 1366x768 1600x900 1920x1080"},
        {"a panel listing its own size", {{1366, 768}}, {1366, 768}, "640x480 800x600 1024x768 1280x720 1366x768"},
        {"only large sizes",
         {{2560, 1440}, {1920, 1080}},
         {2560, 1440},
         "640x480 800x600 1024x768 1280x720 1280x1024 1366x768 1600x900 1920x1080 2560x1440"},
        // A small size of its own: the display's list as it is, sorted, one entry per size.
        {"a monitor with small modes",
         {{1920, 1080}, {800, 600}, {1920, 1080}, {1024, 768}, {720, 400}},
         {1920, 1080},
         "720x400 800x600 1024x768 1920x1080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Sizes(platform::OfferedDisplayModes(c.reported, c.desktop)), c.offered);
    }
}

TEST(MessageBox, HeadlessBoxesDoNotWait) {
    platform::SetHeadless(true);
    EXPECT_EQ(platform::ShowMessageBox("Test text", "Test caption", platform::MB_ICONERROR), 1);
}

TEST(OpenWebAddress, OnlyWebAddressesAndNeverWhileHeadless) {
    platform::SetHeadless(true);
    EXPECT_FALSE(platform::OpenWebAddress("https://example.org/"));
    EXPECT_FALSE(platform::OpenWebAddress("--help"));
    EXPECT_FALSE(platform::OpenWebAddress(nullptr));
}

} // namespace
