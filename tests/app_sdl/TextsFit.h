#pragma once
// Checks on the texts of a screen as the game's fonts paint them: every shown text inside its
// own box at 1 and 2 pixels a design unit (540 x 960 and a 1080-pixel-wide phone), and no two
// shown texts of a screen painted over each other; and the fixture of the tests that make them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/sdl/TextPainter.h"
#include "app_sdl/SdlTestSupport.h"
#include "platform/Scene.h"

namespace spades::testing {

inline TextStyle StyleOf(const Node& n, float pixelsPerUnit) {
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(n.text->fontSize * pixelsPerUnit));
    style.bold = n.text->bold;
    style.align = n.text->align;
    style.maxWidth = static_cast<int>(std::lround(n.size.x * pixelsPerUnit));
    return style;
}

inline void ExpectTextsFit(TextPainter& painter, const Node& root) {
    VisitActive(const_cast<Node&>(root), [&](Node& n) {
        if (!n.text || n.text->value.empty()) return;
        for (const float k : {1.0f, 2.0f}) {
            const TextStyle style = StyleOf(n, k);
            const int boxW = style.maxWidth;
            const int boxH = static_cast<int>(std::lround(n.size.y * k));
            const auto [w, h] = painter.Measure(n.text->value, style);
            EXPECT_LE(w, boxW) << n.name << " '" << n.text->value << "' at " << k;
            EXPECT_LE(h, boxH + 1) << n.name << " '" << n.text->value << "' at " << k;
        }
    });
}

// The painted extent of each shown text (aligned in its box, centred on its height), in
// design units; no two may meet.
inline void ExpectNoTextsOverlap(TextPainter& painter, const Node& root) {
    struct Ink {
        const Node* node;
        float x0, y0, x1, y1;
    };
    std::vector<Ink> inks;
    VisitActive(const_cast<Node&>(root), [&](Node& n) {
        if (!n.text || n.text->value.empty()) return;
        const auto [w, h] = painter.Measure(n.text->value, StyleOf(n, 1));
        const Vec2 c = n.WorldPosition();
        const float half = n.size.x / 2, width = static_cast<float>(w);
        const float x0 = n.text->align == TextAlign::Left    ? c.x - half
                         : n.text->align == TextAlign::Right ? c.x + half - width
                                                             : c.x - width / 2;
        const float hh = static_cast<float>(h) / 2;
        inks.push_back({&n, x0, c.y - hh, x0 + width, c.y + hh});
    });
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            const Ink &a = inks[i], &b = inks[j];
            const bool meet = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
            EXPECT_FALSE(meet) << a.node->name << " '" << a.node->text->value << "' and "
                               << b.node->name << " '" << b.node->text->value << "'";
        }
}

// SDL started and the game's fonts loaded into `painter`.
class TextsFitTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { StartSdlOnce(); }
    void SetUp() override { ASSERT_TRUE(painter.HasFonts()); }

    // Every shown text under `root` fits its box, and no two meet.
    void Expect(const Node& root) {
        ExpectTextsFit(painter, root);
        ExpectNoTextsOverlap(painter, root);
    }

    TextPainter painter;
};

}  // namespace spades::testing
