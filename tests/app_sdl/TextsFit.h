#pragma once
// Shared by the tests that check a screen's texts against the boxes its layout gives them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/sdl/TextPainter.h"
#include "platform/Scene.h"

namespace spades::testing {

// Every shown text under `root`, painted with the game's fonts at 1 and 2 pixels a design
// unit (540 x 960 and a 1080-pixel-wide phone), fits its box.
inline void ExpectTextsFit(TextPainter& painter, const Node& root) {
    VisitActive(const_cast<Node&>(root), [&](Node& n) {
        if (!n.text || n.text->value.empty()) return;
        for (const float k : {1.0f, 2.0f}) {
            TextStyle style;
            style.pixelSize = static_cast<int>(std::lround(n.text->fontSize * k));
            style.bold = n.text->bold;
            style.align = n.text->align;
            const int boxW = static_cast<int>(std::lround(n.size.x * k));
            const int boxH = static_cast<int>(std::lround(n.size.y * k));
            style.maxWidth = boxW;
            const auto [w, h] = painter.Measure(n.text->value, style);
            EXPECT_LE(w, boxW) << n.name << " '" << n.text->value << "' at " << k;
            EXPECT_LE(h, boxH + 1) << n.name << " '" << n.text->value << "' at " << k;
        }
    });
}

}  // namespace spades::testing
