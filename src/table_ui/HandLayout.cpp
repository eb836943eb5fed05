/*
 * Splits a hand's shown cards into two rows of pointers, then derives each card's place, depth and
 * tilt from its index in its row, leaving hidden cards untouched.
 */
#include "table_ui/HandLayout.h"

#include <algorithm>

namespace spades {

namespace {

// One row of n cards: centred, arched, the left card leaning +20 degrees and the right -20.
void LayRow(const std::vector<Card*>& row, float y0, float z0) {
    const int n = static_cast<int>(row.size());
    const float mid = static_cast<float>(n - 1) / 2.0f;
    for (int i = 0; i < n; ++i) {
        Card& c = *row[static_cast<std::size_t>(i)];
        // A lone card stays upright, since the tilt formula below would divide by n - 1 = 0.
        if (n == 1) {
            c.MoveCard({0, y0, z0});
            c.rotation = 0;
            continue;
        }
        // k counts steps from the nearer end, so the arch is symmetric: seven cards rise by 0,
        // 14.4, 23.2, 26.4 and back down.
        const auto k = static_cast<float>(std::min(i, n - 1 - i));
        const auto fi = static_cast<float>(i);
        const float y = y0 + kHandArch * k - kHandArchBend * k * (k + 1);
        c.MoveCard({kHandCardGap * (fi - mid), y, z0 - 0.05f * fi});
        c.rotation = kHandLean - (2 * kHandLean / static_cast<float>(n - 1)) * fi;
    }
}

}  // namespace

void ArrangePlayerHand(std::vector<Card>& hand, float seatY) {
    std::vector<Card*> shown;
    for (Card& c : hand)
        if (!c.hidden) shown.push_back(&c);
    std::vector<Card*> upper, lower;
    for (Card* c : shown)
        (shown.size() <= 6 || c->isUpperLine ? upper : lower).push_back(c);
    LayRow(upper, seatY + kUpperRowRise, 12);
    LayRow(lower, seatY + kLowerRowRise, 2);
}

}  // namespace spades
