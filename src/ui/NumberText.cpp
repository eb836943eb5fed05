#include "ui/NumberText.h"

namespace spades {

std::string GroupThousands(std::int64_t value) {
    // Through the unsigned magnitude: the lowest 64-bit value has no positive twin.
    const bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits;
    int written = 0;
    do {
        if (written > 0 && written % 3 == 0) digits.insert(digits.begin(), ',');
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++written;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}

}  // namespace spades
