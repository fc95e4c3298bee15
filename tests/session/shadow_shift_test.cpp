// The maths of moving the shadow layers with the light camera: the focus grid, the whole-texel
// shift between two light cameras, and which texels a shift keeps and brings in.
#include "math/matrix.h"
#include "session/shadow_rect.h"
#include "session/shadow_shift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The direction the light travels, downwards since y is negative. Its length is about 0.995, not
// 1, so the code here normalises it before using it as an axis or a distance; SnappedLightFocus
// gets it as it is.
constexpr Vector3 kLight = {-0.5f, -0.7f, 0.5f};
constexpr int kSide = 1024;
constexpr float kStep = 4.0f * 20.0f / kSide; // two texels of a 40 m square

// The eye sits 100 m up the light from the focus, so the focus lands in the middle of the square.
// The square's size and the light's direction are fixed, so a new focus only translates the
// picture; a whole-texel shift depends on that.
Matrix LightViewProjection(const Vector3& focus) {
    return MatrixLookAtLH(focus - Normalise(kLight) * 100.0f, focus, {0, 1, 0}) *
           MatrixOrthoOffCenterLH(-20, 20, -20, 20, 1, 200);
}

TEST(ShadowShift, TheFocusSnapsAcrossTheLightOnly) {
    // Forward, right and up are the light view's own axes, so a distance along right or up is a
    // distance across the layer's columns or rows.
    const Vector3 forward = Normalise(kLight);
    const Vector3 right = Normalise(Cross({0, 1, 0}, forward));
    const Vector3 up = Cross(forward, right);
    for (const Vector3& focus : {Vector3{0, 0, 0}, Vector3{-161.3f, 4.2f, -158.9f}, Vector3{403.7f, 12.9f, -77.01f}}) {
        const Vector3 snapped = SnappedLightFocus(focus, kLight, kStep);
        const Vector3 moved = snapped - focus;
        EXPECT_NEAR(Dot(moved, forward), 0.0f, 1e-3f);
        // Rounding to the nearest grid line moves the focus by at most half a step per axis. The
        // grid counts from the world origin, not from the focus, so focuses snapped separately
        // still lie whole steps apart.
        for (const Vector3& axis : {right, up}) {
            EXPECT_LE(std::fabs(Dot(moved, axis)), 0.5f * kStep + 1e-3f);
            const float steps = Dot(snapped, axis) / kStep;
            EXPECT_NEAR(steps, std::round(steps), 1e-2f);
        }
    }
}

TEST(ShadowShift, LightCamerasOnTheGridDifferByEvenWholeTexels) {
    const Vector3 start = SnappedLightFocus({-160.4f, 3.0f, -159.2f}, kLight, kStep);
    const Matrix before = LightViewProjection(start);
    struct Case {
        const char* name;
        Vector3 focus;
        bool moves;
    };
    // Off the grid, the focus moves about 0.014 m along the light's right, a third of a texel,
    // which no whole shift can match. The 60 m step is about 42 m along that axis, more than the
    // 40 m square, so no texel could be kept.
    const Case cases[] = {
        {"the same camera", start, true},
        {"a short walk", SnappedLightFocus(start + Vector3{0.31f, 0.1f, -0.2f}, kLight, kStep), true},
        {"a long walk", SnappedLightFocus(start + Vector3{-12.0f, 1.0f, 9.5f}, kLight, kStep), true},
        {"off the grid", start + Vector3{0.013f, 0, 0.007f}, false},
        {"farther than the square", SnappedLightFocus(start + Vector3{60.0f, 0, 0}, kLight, kStep), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix after = LightViewProjection(c.focus);
        TexelShift shift;
        ASSERT_EQ(EvenTexelShift(before, after, c.focus, kSide, shift), c.moves);
        if (!c.moves) continue;
        // Any point near the focus moves by the shift.
        for (const Vector3& point : {c.focus, c.focus + Vector3{15, -3, 12}, c.focus + Vector3{-14, 2, -16}}) {
            const Vector3 was = TransformCoord(point, before), is = TransformCoord(point, after);
            // Clip space is 2 wide over 1024 columns, hence the factor 512. Rows count downwards
            // while clip y points up, so the y difference is taken the other way round.
            EXPECT_NEAR((is.x - was.x) * kSide / 2, shift.x, 0.02f);
            EXPECT_NEAR((was.y - is.y) * kSide / 2, shift.y, 0.02f);
        }
        EXPECT_EQ(shift.x % 2, 0);
        EXPECT_EQ(shift.y % 2, 0);
    }
    // Another light direction is no shift, whatever the focus.
    TexelShift shift;
    // The focus still projects to the centre of the square, so comparing that point alone would
    // find a shift of 0, 0. The turned view has to be told apart by more than where the focus
    // lands.
    const Matrix turned = MatrixLookAtLH(start - Vector3{-0.5f, -0.6f, 0.5f} * 100.0f, start, {0, 1, 0}) *
                          MatrixOrthoOffCenterLH(-20, 20, -20, 20, 1, 200);
    EXPECT_FALSE(EvenTexelShift(before, turned, start, kSide, shift));
}

// Every texel of the target after a shift is either one the copy brings from where it was, or in
// exactly one of the bands drawn again.
TEST(ShadowShift, TheCopyAndTheBandsCoverTheTargetOnce) {
    constexpr int side = 16;
    for (const TexelShift& shift : {TexelShift{}, TexelShift{4, 0}, TexelShift{-6, 2}, TexelShift{2, -14},
                                    TexelShift{-14, -14}, TexelShift{8, 10}}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift.x << ", " << shift.y);
        // With a shift of 4, 0 the copy can fill columns 4 to 16 from columns 0 to 12, leaving
        // columns 0 to 4 to a band. Right and bottom edges are exclusive.
        const ShiftedCopy copy = ShiftedTexels(shift, side);
        ASSERT_FALSE(IsEmpty(copy.to));
        EXPECT_EQ(copy.to.left - copy.from.left, shift.x);
        EXPECT_EQ(copy.to.top - copy.from.top, shift.y);
        EXPECT_EQ(copy.to.right - copy.to.left, copy.from.right - copy.from.left);
        EXPECT_EQ(copy.to.bottom - copy.to.top, copy.from.bottom - copy.from.top);
        EXPECT_TRUE(copy.from.left >= 0 && copy.from.top >= 0 && copy.from.right <= side && copy.from.bottom <= side);
        std::vector<int> covered(side * side, 0);
        const auto mark = [&](const gfx::Rect& r) {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    ++covered[static_cast<size_t>(y * side + x)];
        };
        mark(copy.to);
        const std::vector<gfx::Rect> bands = UncoveredBands(shift, side);
        for (const gfx::Rect& band : bands)
            mark(band);
        // A count of 0 would be a texel left with its old content, a count of 2 one worked twice.
        for (int count : covered)
            ASSERT_EQ(count, 1);
        EXPECT_EQ(bands.empty(), shift == TexelShift{});
    }
}

TEST(ShadowShift, RectanglesMoveWithTheShiftAndStayInTheTarget) {
    struct Case {
        gfx::Rect rect;
        TexelShift shift;
        gfx::Rect expected;
    };
    // The second rectangle moves to 14, 14, 18, 20 and is cut at side 16; the third ends left of
    // column 0, so nothing of it remains.
    const Case cases[] = {
        {{2, 4, 6, 8}, {4, -2}, {6, 2, 10, 6}},
        {{10, 10, 14, 16}, {4, 4}, {14, 14, 16, 16}},
        {{0, 0, 4, 4}, {-6, 0}, {}},
        {{}, {2, 2}, {}},
    };
    for (const Case& c : cases) {
        const gfx::Rect moved = Shifted(c.rect, c.shift, 16);
        // Emptiness is compared first, because an empty result may carry any coordinates.
        EXPECT_EQ(IsEmpty(moved), IsEmpty(c.expected));
        if (!IsEmpty(c.expected)) {
            EXPECT_EQ(moved, c.expected);
        }
    }
}

} // namespace
