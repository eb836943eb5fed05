#pragma once
// What a finished round is worth to one side, in points: its gain in score less what the
// opponents gain (in the solo-scored modes, less the mean of the other three), with every
// bag priced (ten bags cost a hundred points sooner or later) and a bonus or malus when the
// round ends the match (a side at the target or at -200) with the side on top or not.
// The coach's search compares candidate bids and cards by the mean of this over the deals.
#include <array>
#include <cstdint>

#include "vocab/GameMode.h"

namespace spades {

constexpr double kBagPrice = 5.0;     // points a bag is expected to cost later
constexpr double kMatchBonus = 60.0;  // a won (or lost) match, in points

struct Standing {
    GameMode mode = GameMode::ClassicSolo;
    int side = 0;  // the deciding seat's side (seat, or 0/1 in the partnership modes)
    std::array<std::int32_t, 4> point{};
    std::array<std::int32_t, 4> bag{};
    std::int32_t targetPoint = 250;
    std::int32_t nilBonus = 200;
};

double RoundValue(const Standing& standing, const std::array<int, 4>& bids,
                  const std::array<int, 4>& tricks);

}  // namespace spades
