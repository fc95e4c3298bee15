// Rectangles of the shadow pass's partial redraws: those near each other are drawn as one.
#include "session/shadow_rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ShadowRects, RectanglesNearEachOtherAreDrawnAsOne) {
    struct Case {
        const char* name;
        std::vector<gfx::Rect> rects;
        std::vector<gfx::Rect> expected;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"empty ones go", {{4, 4, 4, 8}, {2, 2, 6, 6}, {}}, {{2, 2, 6, 6}}},
        {"overlapping", {{0, 0, 10, 10}, {8, 8, 20, 20}}, {{0, 0, 20, 20}}},
        {"closer than the gap", {{0, 0, 10, 10}, {17, 0, 30, 10}}, {{0, 0, 30, 10}}},
        {"the gap apart", {{0, 0, 10, 10}, {18, 0, 30, 10}}, {{0, 0, 10, 10}, {18, 0, 30, 10}}},
        // A union that comes near another rectangle takes it in too.
        {"in a chain", {{0, 0, 10, 10}, {12, 0, 20, 10}, {0, 40, 10, 50}, {12, 14, 20, 36}}, {{0, 0, 20, 50}}},
        {"far apart", {{0, 0, 4, 4}, {100, 100, 104, 104}}, {{0, 0, 4, 4}, {100, 100, 104, 104}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Merged(c.rects, 8), c.expected);
    }
}

} // namespace
