/*
 * Reads the gift wheel's JSON and hands back either a complete set of tables or nullopt. One
 * ContentTable does the reads and takes the failures of the checks, and its Finish decides at the
 * end whether the filled tables are returned.
 */
#include "features/DailyGiftTables.h"

#include <cmath>

#include "features/ContentTable.h"

namespace spades {

namespace {

template <class T>
void CheckPrizes(ContentTable& table, const char* name, const std::vector<T>& list) {
    for (const T& prize : list)
        if (prize.amount <= 0) return table.Fail(name, "has an amount of 0 or less");
    // The filter accepts each entry, so the whole list is weighed as one group.
    table.CheckWeights(name, "", EntriesWhere(list, [](const T&) { return true; }),
                       [](const T& prize) { return prize.percent; });
}

}  // namespace

std::optional<DailyGiftTables> LoadDailyGiftTables(const std::filesystem::path& file) {
    ContentTable table(file);
    DailyGiftTables t;
    // Below a day, so the countdown never passes a whole day.
    t.luckyWheelDelayTime = static_cast<float>(table.Number("luckyWheelDelayTime", 0.01, 23.99));
    t.rewardCount = static_cast<float>(table.Number("rewardCount", 2, 1000));
    // The count is held as a float, so fractions need their own check: 7.5 floors to 7 and is
    // refused.
    if (t.rewardCount != std::floor(t.rewardCount))
        table.Fail("rewardCount", "must be a whole number of spins");
    t.webmailDomain = table.Text("webmailDomain");
    t.rewardList = table.List<DailyGiftReward>("rewardList");
    t.firstMilestone = table.List<MilestoneReward>("firstMilestone");
    t.secondMilestone = table.List<MilestoneReward>("secondMilestone");
    // The size is compared only while nothing has failed, so an earlier failure is not followed by
    // a complaint about the size.
    if (table.Ok() && t.rewardList.size() != kWheelSectors)
        table.Fail("rewardList",
                   "holds " + std::to_string(t.rewardList.size()) + " sectors; the wheel has 8");
    CheckPrizes(table, "rewardList", t.rewardList);
    CheckPrizes(table, "firstMilestone", t.firstMilestone);
    CheckPrizes(table, "secondMilestone", t.secondMilestone);
    if (!table.Finish("gift wheel")) return std::nullopt;
    return t;
}

}  // namespace spades
