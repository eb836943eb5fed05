#pragma once
// Amounts as the screens write them: whole numbers with thousands grouping and no decimals,
// as "12,345" (the "N0" number format in English).
#include <cstdint>
#include <string>

namespace spades {

inline std::string GroupedNumber(std::int64_t value) {
    const bool negative = value < 0;
    // Built from the magnitude as unsigned, so the lowest 64-bit value has one too.
    std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits;
    int run = 0;
    do {
        if (run == 3) {
            digits += ',';
            run = 0;
        }
        digits += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++run;
    } while (magnitude != 0);
    if (negative) digits += '-';
    return {digits.rbegin(), digits.rend()};
}

}  // namespace spades
