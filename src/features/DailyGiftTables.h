#pragma once
// The gift wheel's content (assets/gift-wheel.json): its eight sectors in wheel order (sector
// i sits at i x 45 degrees), the candidate prizes of the two spin milestones, the spins the
// second milestone needs, the wait between spins and the webmail domain that marks an
// account signed in with Google. Checked when loaded: eight sectors of a positive amount with
// weights adding up to 100, each milestone list adding up to 100, a wait below a day. A table
// that fails is refused with one log line, and the wheel stays closed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace spades {

enum class RewardType : std::int32_t { Coin = 0, Cash = 1, Ticket = 2 };

template <>
struct EnumBounds<RewardType> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 2;
};

struct DailyGiftReward {
    RewardType type = RewardType::Coin;
    std::int32_t amount = 0;
    float percent = 0;

    bool operator==(const DailyGiftReward&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("type", &DailyGiftReward::type),
                          Field("amount", &DailyGiftReward::amount),
                          Field("percent", &DailyGiftReward::percent)};
    }
};

struct MilestoneReward {
    std::int32_t amount = 0;
    float percent = 0;
    RewardType type = RewardType::Coin;

    bool operator==(const MilestoneReward&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("amount", &MilestoneReward::amount),
                          Field("percent", &MilestoneReward::percent),
                          Field("type", &MilestoneReward::type)};
    }
};

inline constexpr int kWheelSectors = 8;

struct DailyGiftTables {
    float luckyWheelDelayTime = 0;  // hours between spins
    float rewardCount = 0;          // spins the second milestone needs
    std::string webmailDomain;      // e.g. "gmail.com"
    std::vector<DailyGiftReward> rewardList;
    std::vector<MilestoneReward> firstMilestone;
    std::vector<MilestoneReward> secondMilestone;
};

// nullopt, with one log line naming the file and the list, for a table that fails a check.
std::optional<DailyGiftTables> LoadDailyGiftTables(const std::filesystem::path& file);

}  // namespace spades
