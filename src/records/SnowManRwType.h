#pragma once
// The kinds of prize the seasonal snowman gives; the hub's chip effect takes the chip colours.
#include <cstdint>

#include "platform/JsonRecord.h"

namespace spades {

enum class SnowManRwType : std::int32_t {
    Coin = 0,
    Cash = 1,
    Ticket = 2,
    RedChip = 3,
    BlueChip = 4,
    GreenChip = 5
};

template <>
struct EnumBounds<SnowManRwType> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 5;
};

}  // namespace spades
