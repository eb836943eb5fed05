/*
 * Checks how text with colour tags becomes lines of coloured runs. ParseRichText starts in the
 * base colour, an opening tag puts a colour on top, and a closing tag returns to the one beneath.
 * A newline starts another line without touching the open colours, and anything that is not a
 * proper tag stays as text. ParseColorName is tested on its own for names and hex forms, and
 * PlainText for joining the runs back together.
 */
#include "platform/RichText.h"

#include <gtest/gtest.h>

namespace spades {
namespace {

// Unlike any of the tag colours used here, so a run that lost its colour cannot pass for a tagged
// one.
constexpr Color kBase{0.2f, 0.3f, 0.4f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(RichText, ScoreLineWithRedPenalty) {
    // The tag is never closed and still colours the text up to the end.
    const auto lines = ParseRichText("250\n<color=red>-200", kBase);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (RichLine{{"250", kBase}}));
    EXPECT_EQ(lines[1], (RichLine{{"-200", kRed}}));
}

TEST(RichText, NestedTagsPopToTheOuterColour) {
    const auto lines = ParseRichText("a<color=red>b<color=#0000FF>c</color>d</color>e", kBase);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              (RichLine{{"a", kBase}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kBase}}));
}

TEST(RichText, ColourCarriesOverLineBreaks) {
    const auto lines = ParseRichText("<color=green>one\ntwo</color>\nthree", kBase);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (RichLine{{"one", kGreen}}));
    EXPECT_EQ(lines[1], (RichLine{{"two", kGreen}}));
    EXPECT_EQ(lines[2], (RichLine{{"three", kBase}}));
}

TEST(RichText, EmptyLinesAreKept) {
    const auto lines = ParseRichText("\nx\n", kBase);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].empty());
    EXPECT_EQ(lines[1], (RichLine{{"x", kBase}}));
    EXPECT_TRUE(lines[2].empty());
    // Empty text is one empty line, not none.
    EXPECT_EQ(ParseRichText("", kBase).size(), 1u);
}

TEST(RichText, UnmatchedCloseIsDropped) {
    const auto lines = ParseRichText("a</color>b", kBase);
    ASSERT_EQ(lines.size(), 1u);
    // One run, not "a" and "b": dropping the tag must not split text of the same colour.
    EXPECT_EQ(lines[0], (RichLine{{"ab", kBase}}));
}

TEST(RichText, MalformedTagsStayLiteral) {
    const char* cases[] = {
        "<color=purple>x",   // unknown name
        "<color=red x",      // never closed
        "<colour=red>x",     // other tag
        "<color=#12345>x",   // five hex digits
        "<color=#GG0000>x",  // not hex
        "<color=>x",         // empty name
        "a < b",             // a lone angle bracket
        "</colo>x",          // broken closing tag
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto lines = ParseRichText(text, kBase);
        ASSERT_EQ(lines.size(), 1u);
        // The whole input comes back, with the text after the broken tag in the base colour.
        EXPECT_EQ(lines[0], (RichLine{{text, kBase}}));
    }
}

TEST(RichText, NamedAndHexColours) {
    struct Case {
        const char* name;
        Color color;
    };
    // Six hex digits leave the colour opaque; eight give alpha as well, so 80 is 128 of 255, about
    // 0.5. Hex digits in lower case count too.
    const Case cases[] = {
        {"red", kRed},
        {"green", kGreen},
        {"blue", kBlue},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"#FF0000", kRed},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto color = ParseColorName(c.name);
        ASSERT_TRUE(color.has_value());
        EXPECT_FLOAT_EQ(color->r, c.color.r);
        EXPECT_FLOAT_EQ(color->g, c.color.g);
        EXPECT_FLOAT_EQ(color->b, c.color.b);
        EXPECT_FLOAT_EQ(color->a, c.color.a);
    }
    // Yellow and orange are warm: full red, some green, no blue, and told apart.
    const auto yellow = ParseColorName("yellow");
    const auto orange = ParseColorName("orange");
    // Must stop the test here, as the lines below read through both values.
    ASSERT_TRUE(yellow && orange);
    EXPECT_GT(yellow->g, orange->g);
    EXPECT_FLOAT_EQ(orange->r, 1);
    EXPECT_LT(orange->b, 0.1f);
}

TEST(RichText, PlainTextDropsTags) {
    EXPECT_EQ(PlainText(ParseRichText("a<color=red>b</color>\n<color=#123456>c", kBase)), "ab\nc");
}

}  // namespace
}  // namespace spades
