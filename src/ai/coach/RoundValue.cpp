/*
 * Scores the finished round for each side, turns the score changes into gains and sets the
 * deciding side's gain against the mean of the others, then shifts the result by a fixed bonus
 * when any side's new score ends the match.
 */
#include "ai/coach/RoundValue.h"

#include "match/Scoring.h"

namespace spades {

double RoundValue(const Standing& st, const std::array<int, 4>& bids,
                  const std::array<int, 4>& tricks) {
    const bool partnership = IsPartnership(st.mode);
    const int sides = partnership ? 2 : 4;
    std::array<double, 4> gain{};
    std::array<std::int32_t, 4> after{};
    bool ends = false;
    for (int side = 0; side < sides; ++side) {
        const auto i = static_cast<std::size_t>(side);
        const Score before{st.point[i], st.bag[i]};
        // A partnership's index is also its first seat, so its partners sit at i and i + 2.
        const Score next = partnership ? ScoreSide(before, bids[i], tricks[i], bids[i + 2],
                                                   tricks[i + 2], st.nilBonus)
                                       : ScoreSeat(before, bids[i], tricks[i]);
        // A rise of 52 points with 2 more bags counts as 52 - 5 * 2 = 42.
        gain[i] = (next.point - before.point) - kBagPrice * (next.bag - before.bag);
        after[i] = next.point;
        ends |= EndsMatch(next.point, st.targetPoint);
    }
    const auto me = static_cast<std::size_t>(st.side);
    double others = 0;
    for (int side = 0; side < sides; ++side)
        if (side != st.side) others += gain[static_cast<std::size_t>(side)];
    double value = gain[me] - others / (sides - 1);
    if (ends) {
        // On top when no side scores more, and none before it in seat order scores as much.
        bool top = true;
        for (int side = 0; side < sides; ++side) {
            const auto i = static_cast<std::size_t>(side);
            // With two sides level at 260 as the match ends, side 0 gets +60 and side 1 gets -60.
            if (after[i] > after[me] || (side < st.side && after[i] == after[me])) top = false;
        }
        value += top ? kMatchBonus : -kMatchBonus;
    }
    return value;
}

}  // namespace spades
