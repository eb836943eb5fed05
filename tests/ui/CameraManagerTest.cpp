/*
 * Checks the arithmetic that fits a 9:16 picture into a window of another shape and maps points
 * between window pixels and design units. FitViewport gives the picture's place as fractions of
 * the window; WindowToDesign and DesignToWindow need that result together with the same window
 * size. Window y runs down from the top left corner, while design y runs up from the centre.
 */
#include <gtest/gtest.h>

#include "ui/CameraManager.h"

namespace spades {
namespace {

TEST(CameraManager, ViewportKeepsTheDesignShape) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    // At 1080x2340 the picture is 1080 * 16 / 9 = 1920 high: 1920 / 2340 = 0.8205, with half of
    // the rest, 0.0897, above and below. A window without width gets the full viewport.
    const std::vector<Case> cases = {
        {1080, 1920, {0, 0, 1, 1}},              // exactly 9:16
        {1080, 2340, {0, 0.0897f, 1, 0.8205f}},  // taller: bands above and below
        {1536, 2048, {0.125f, 0, 0.75f, 1}},     // wider: bands at the sides
        {1920, 1080, {0.3418f, 0, 0.3164f, 1}},  // a landscape desktop window
        {0, 600, {0, 0, 1, 1}},                  // minimised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Viewport v = FitViewport(c.w, c.h);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3);
        EXPECT_NEAR(v.width, c.expected.width, 1e-3);
        EXPECT_NEAR(v.height, c.expected.height, 1e-3);
        // Centred: equal bands on both sides.
        EXPECT_NEAR(2 * v.x + v.width, 1, 1e-5);
        EXPECT_NEAR(2 * v.y + v.height, 1, 1e-5);
    }
}

TEST(CameraManager, WindowCornersOfA9By16WindowAreTheDesignCorners) {
    const Viewport v = FitViewport(540, 960);
    struct Case {
        float px, py, x, y;
    };
    for (const Case& c : std::vector<Case>{{0, 0, -270, 480},
                                           {540, 0, 270, 480},
                                           {0, 960, -270, -480},
                                           {540, 960, 270, -480},
                                           {270, 480, 0, 0}}) {
        const Vec2 d = WindowToDesign(v, 540, 960, c.px, c.py);
        EXPECT_NEAR(d.x, c.x, 1e-3) << c.px << "," << c.py;
        EXPECT_NEAR(d.y, c.y, 1e-3) << c.px << "," << c.py;
    }
}

TEST(CameraManager, LetterboxBandsLieOutsideTheDesign) {
    const Viewport v = FitViewport(1080, 2340);
    // The top edge of the picture, not of the window, is the design's top.
    const float top = v.y * 2340;
    // The top is at pixel 210 here. Row 1 lies 209 pixels higher, at 2 pixels a unit about y =
    // 584, so points in the bands are not clamped.
    EXPECT_NEAR(WindowToDesign(v, 1080, 2340, 540, top).y, 480, 1e-2);
    EXPECT_GT(WindowToDesign(v, 1080, 2340, 540, 1).y, 480);
}

TEST(CameraManager, MappingRoundTrips) {
    for (const auto& [w, h] : {std::pair{1080, 2340}, {1536, 2048}, {800, 600}}) {
        const Viewport v = FitViewport(w, h);
        // At 800x600 a unit is only 0.625 pixels, so pixels must keep their fractions for the way
        // back to hold within 0.01.
        for (const Vec2 p : {Vec2{0, 0}, Vec2{-270, 480}, Vec2{123.5f, -301.25f}}) {
            const Vec2 px = DesignToWindow(v, w, h, p);
            const Vec2 back = WindowToDesign(v, w, h, px.x, px.y);
            EXPECT_NEAR(back.x, p.x, 1e-2) << w << "x" << h;
            EXPECT_NEAR(back.y, p.y, 1e-2) << w << "x" << h;
        }
    }
}

}  // namespace
}  // namespace spades
