/*
 * Checks how GroupedNumber writes 64-bit integers with commas between the thousands.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/NumberText.h"

namespace spades {
namespace {

TEST(GroupedNumber, PutsACommaBetweenGroupsOfThreeDigits) {
    // -999 shows that the sign does not count as a digit. The minimum has no positive counterpart
    // in 64 bits, so plain negation would overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1500, "1,500"},
        {12500, "12,500"},
        {100000, "100,000"},
        {2147483647, "2,147,483,647"},
        {-1500, "-1,500"},
        {-999, "-999"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(GroupedNumber(value), text) << value;
}

}  // namespace
}  // namespace spades
