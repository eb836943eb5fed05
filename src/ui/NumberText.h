#pragma once
// Amounts as the screens write them: whole numbers with a comma between groups of three
// digits (12,500; -1,500). Prices in the shop, balances on the menu.
#include <cstdint>
#include <string>

namespace spades {

std::string GroupedNumber(std::int64_t value);

}  // namespace spades
