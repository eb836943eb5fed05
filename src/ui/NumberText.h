#pragma once
// Numbers as the menus write them: balances with thousands grouping and no decimals, as a
// purse reads in English (12345 reads "12,345").
#include <cstdint>
#include <string>

namespace spades {

std::string GroupThousands(std::int64_t value);

}  // namespace spades
