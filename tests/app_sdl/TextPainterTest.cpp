/*
 * Paints short strings off screen with the game's fonts and judges the result by counting pixels
 * of a given colour and by comparing painted sizes. Each test fills a TextStyle and passes it to
 * the fixture's Paint, which checks the surface against its reported size and format and hands it
 * back as an owning pointer. The tests then scan regions of that surface with pixel predicates, or
 * compare the sizes copied out through the optional info argument. Colour spans, line breaks,
 * wrapping, alignment and empty text are covered this way.
 */
#include "app/sdl/TextPainter.h"

#include <gtest/gtest.h>

#include "app_sdl/SdlTestSupport.h"

namespace spades {
namespace {

using testing::At;
using testing::Count;
using testing::IsRed;
using testing::Pixel;
using testing::Surface;

class TextPainterTest : public ::testing::Test {
  protected:
    // Runs before the first fixture object is built, so SDL is already up when the painter member
    // is constructed.
    static void SetUpTestSuite() { testing::StartSdlOnce(); }
    // A fatal failure here keeps the test body from running without fonts.
    void SetUp() override { ASSERT_TRUE(painter.HasFonts()); }

    Surface Paint(const char* text, TextStyle style, PaintedText* info = nullptr) {
        PaintedText p = painter.Paint(text, style);
        // ASSERT_NE would not compile in a function that returns a value, so the check is
        // non-fatal and the if below guards the null case.
        EXPECT_NE(p.surface, nullptr);
        if (p.surface) {
            EXPECT_EQ(p.surface->w, p.width);
            EXPECT_EQ(p.surface->h, p.height);
            // At reads four bytes a pixel in r, g, b, a order, so the colour checks hold only for
            // this format.
            EXPECT_EQ(p.surface->format->format, SDL_PIXELFORMAT_RGBA32);
        }
        // The copy shares the surface pointer owned by the returned Surface; callers that drop the
        // result may use only the width and height.
        if (info) *info = p;
        return Surface(p.surface);
    }

    TextPainter painter;
};

bool IsWhiteInk(Pixel p) {
    return p.a > 128 && p.r > 200 && p.g > 200 && p.b > 200;
}
bool IsPainted(Pixel p) {
    return p.a > 128;
}

// Leftmost and rightmost ink columns between rows y0 and y1.
std::pair<int, int> InkColumns(const SDL_Surface* s, int y0, int y1) {
    // With no ink in the rows these start values come back unchanged, as {width, -1}.
    int left = s->w, right = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (IsPainted(At(s, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(TextPainterTest, RedSpanIsRedAndOnItsOwnLine) {
    TextStyle style;
    style.pixelSize = 32;
    const Surface s = Paint("250\n<color=red>-200", style);
    // Two lines of one size split the surface at mid-height: white ink belongs above, red below.
    const int half = s->h / 2;
    EXPECT_GT(Count(s.get(), IsWhiteInk, 0, 0, s->w, half), 50);
    EXPECT_EQ(Count(s.get(), IsRed, 0, 0, s->w, half), 0);
    EXPECT_GT(Count(s.get(), IsRed, 0, half, s->w, s->h), 50);
    EXPECT_EQ(Count(s.get(), IsWhiteInk, 0, half, s->w, s->h), 0);
}

TEST_F(TextPainterTest, BaseColourAndTransparentBackground) {
    TextStyle style;
    style.pixelSize = 28;
    style.color = {0, 0, 1, 1};
    const Surface s = Paint("Spades", style);
    EXPECT_GT(Count(s.get(), [](Pixel p) { return p.a > 128 && p.b > 200 && p.r < 40; }), 50);
    EXPECT_EQ(At(s.get(), 0, 0).a, 0);
    // Edge pixels keep the ink's colour instead of fading to black.
    EXPECT_EQ(Count(s.get(), [](Pixel p) { return p.a > 0 && p.b < 200; }), 0);
}

TEST_F(TextPainterTest, LinesAndSizes) {
    TextStyle style;
    style.pixelSize = 24;
    PaintedText one, two;
    Paint("Spades", style, &one);
    Paint("Spades\nHearts", style, &two);
    EXPECT_GT(two.height, one.height * 3 / 2);
    EXPECT_EQ(painter.Measure("Spades\nHearts", style), std::make_pair(two.width, two.height));
    style.pixelSize = 48;
    PaintedText big;
    Paint("Spades", style, &big);
    EXPECT_GT(big.width, one.width * 3 / 2);
    // Back to the size of `one`, so that only the weight differs.
    style.pixelSize = 24;
    style.bold = true;
    PaintedText bold;
    Paint("Spades", style, &bold);
    EXPECT_GT(bold.width, one.width);
}

TEST_F(TextPainterTest, WrapsWordsToTheWidth) {
    TextStyle style;
    style.pixelSize = 20;
    const char* text = "the quick brown fox jumps over the lazy dog";
    PaintedText unwrapped, wrapped;
    Paint(text, style, &unwrapped);
    style.maxWidth = 120;
    const Surface s = Paint(text, style, &wrapped);
    EXPECT_LE(wrapped.width, 120);
    // `unwrapped` is a single line at this size, so its height serves as the unit for counting
    // lines.
    EXPECT_GE(wrapped.height, unwrapped.height * 3);
    // A word too long for the width is broken rather than overflowing.
    style.maxWidth = 40;
    PaintedText broken;
    Paint("abcdefghijklmnopqrstuvwxyz", style, &broken);
    EXPECT_LE(broken.width, 40);
    EXPECT_GT(broken.height, unwrapped.height * 3);
    // Colours survive the wrap.
    style.maxWidth = 80;
    const Surface coloured = Paint("plain words <color=red>red words here</color>", style);
    EXPECT_GT(Count(coloured.get(), IsRed), 30);
}

TEST_F(TextPainterTest, AlignsEachLine) {
    TextStyle style;
    style.pixelSize = 24;
    const char* text = "ab\nmuch longer line";
    struct Case {
        TextAlign align;
        int expectLeft;  // -1 left edge, 0 centred, 1 right edge
    };
    for (const Case c :
         {Case{TextAlign::Left, -1}, Case{TextAlign::Center, 0}, Case{TextAlign::Right, 1}}) {
        style.align = c.align;
        const Surface s = Paint(text, style);
        // The upper half holds only "ab", whose slack against the longer line shows the alignment.
        const auto [left, right] = InkColumns(s.get(), 0, s->h / 2);
        // In a surface 200 wide, ink ending at column 24 leaves a right gap of 200 - 1 - 24 = 175.
        const int leftGap = left, rightGap = s->w - 1 - right;
        SCOPED_TRACE(static_cast<int>(c.align));
        if (c.expectLeft < 0) {
            EXPECT_LT(leftGap, 4);
            EXPECT_GT(rightGap, s->w / 2);
        } else if (c.expectLeft == 0) {
            EXPECT_NEAR(leftGap, rightGap, 4);
        } else {
            EXPECT_LT(rightGap, 4);
            EXPECT_GT(leftGap, s->w / 2);
        }
    }
}

TEST_F(TextPainterTest, EmptyTextGivesASurface) {
    TextStyle style;
    PaintedText p;
    const Surface s = Paint("", style, &p);
    EXPECT_GE(p.width, 1);
    EXPECT_GE(p.height, 1);
    EXPECT_EQ(Count(s.get(), IsPainted), 0);
}

}  // namespace
}  // namespace spades
