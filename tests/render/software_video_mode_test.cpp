#include "render/software_video_mode.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<VideoMode> Modes(std::initializer_list<std::pair<uint32_t, uint32_t>> sizes) {
    std::vector<VideoMode> modes;
    for (const auto& [width, height] : sizes)
        modes.push_back({width, height, 0, 0});
    return modes;
}

std::string Size(const VideoMode& mode) {
    return std::to_string(mode.width) + "x" + std::to_string(mode.height);
}

TEST(SoftwareRendererVideoMode, TheLargestAffordableModeOfTheDesktopsShape) {
    // The offscreen driver's list, and one of a wide laptop panel with small wide modes.
    const std::vector<VideoMode> common =
        Modes({{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080}});
    const std::vector<VideoMode> wide =
        Modes({{640, 360}, {640, 480}, {800, 600}, {854, 480}, {960, 540}, {1280, 720}, {1920, 1080}});
    const std::vector<VideoMode> large = Modes({{1024, 768}, {1280, 1024}});
    struct Case {
        const std::vector<VideoMode>* modes;
        const char* current;
        const char* expected;
    } cases[] = {
        {&common, "1024x768", "800x600"},  // the same shape within the budget
        {&common, "1920x1080", "800x600"}, // no wide mode that small: the largest of any shape
        {&common, "800x600", "800x600"},   // the desktop itself is affordable
        {&common, "640x480", "640x480"},   // and never made larger
        {&wide, "1920x1080", "854x480"},   // 960 x 540 is over the budget
        {&wide, "800x600", "800x600"},     {&large, "1280x1024", "1024x768"}, // nothing affordable: the smallest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        const std::vector<VideoMode>& modes = *c.modes;
        int current = -1;
        for (int i = 0; i < static_cast<int>(modes.size()); ++i)
            if (Size(modes[i]) == c.current) current = i;
        ASSERT_GE(current, 0);
        const int chosen = SoftwareRendererVideoMode(modes.data(), static_cast<int>(modes.size()), current);
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, static_cast<int>(modes.size()));
        EXPECT_EQ(Size(modes[chosen]), c.expected);
    }
}

TEST(SoftwareRendererVideoMode, AnIndexOutsideTheTableIsLeftAlone) {
    const std::vector<VideoMode> modes = Modes({{1280, 1024}, {1920, 1080}});
    EXPECT_EQ(SoftwareRendererVideoMode(modes.data(), 0, 0), 0);
    EXPECT_EQ(SoftwareRendererVideoMode(modes.data(), 2, 2), 2);
    EXPECT_EQ(SoftwareRendererVideoMode(modes.data(), 2, -1), -1);
}

} // namespace
