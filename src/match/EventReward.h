#pragma once
// The chips a won seasonal-event match pays, by the margin between the two best scores: the
// table below, with whole-number draws from 0 to 100 (both included) from the match's
// generator, so a seed gives the same chips. Where two draws are made, green's comes first.
//
//   margin    red  blue                          green
//   0..19     1    c<=25: 1, c<=35: 2, else 0    g<=50: 1, g<=75: 2, else 0   (g drawn first)
//   20..39    2    1, 2 when its draw >= 50      1, 2 when its draw >= 20
//   40..49    2    2                             2                            (no draw)
//   50..      3    2 (its draw changes nothing)  2, 3 when its draw >= 20
#include <array>
#include <cstdint>

#include "platform/Random.h"

namespace spades {

struct EventChips {
    std::int32_t red = 0;
    std::int32_t blue = 0;
    std::int32_t green = 0;
    bool operator==(const EventChips&) const = default;
};

// The highest entry minus the second highest.
std::int64_t TopMargin(const std::array<std::int32_t, 4>& teamPoint);
EventChips DrawEventChips(std::int64_t margin, Random& random);

}  // namespace spades
