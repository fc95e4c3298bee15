#include "platform/window/fit_picture.h"

#include <gtest/gtest.h>

namespace {

using platform::FitPicture;
using platform::WindowRect;

TEST(FitPicture, ThePictureKeepsItsShapeBetweenBars) {
    const struct {
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        WindowRect expected;
    } cases[] = {
        {1920, 1080, 800, 600, {240, 0, 1440, 1080}}, // a 4:3 picture on a wide screen
        {1280, 1024, 800, 600, {0, 32, 1280, 960}},   // on a 5:4 screen
        {1920, 1080, 1280, 720, {0, 0, 1920, 1080}},  // the same shape fills the window
        {800, 600, 800, 600, {0, 0, 800, 600}},       // the same size
        {1366, 768, 1920, 1080, {0, 0, 1366, 768}},   // a bar of one pixel: filled instead
        {1024, 768, 1600, 900, {0, 96, 1024, 576}},   // a larger picture is scaled down
        {0, 768, 800, 600, {0, 0, 0, 768}},           // no window yet: nothing to fit
        {1024, 768, 0, 600, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " on " << c.windowWidth << "x"
                                        << c.windowHeight);
        const WindowRect r = FitPicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

} // namespace
