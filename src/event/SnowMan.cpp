#include "event/SnowMan.h"

#include <string>

#include "features/WeightedPick.h"
#include "profile/StateKeys.h"

namespace spades {

namespace {

constexpr int kShortestDelay = 60;
constexpr int kLongestDelay = 120;

// Days since the epoch of a local date-time.
std::int64_t DayOf(DateTime t) {
    return std::chrono::floor<std::chrono::days>(t).time_since_epoch().count();
}

}  // namespace

SnowMan::SnowMan(const EventTables& eventTables, DataManager& data, KeyValueStore& store,
                 const WallClock& clock, Random& random)
    : tables(eventTables), data_(data), store_(store), clock_(clock), random_(random) {}

std::optional<double> SnowMan::ScheduleNext(bool eventRunning) {
    const DateTime now = clock_.Now();
    // A missing or unreadable day is stamped now by the read.
    const std::int64_t stamped = DayOf(Read(store_, StateKeys::Today, clock_).value_or(now));
    if (DayOf(now) != stamped) {
        Write(store_, StateKeys::Today, now);
        if (DayOf(now) > stamped) Write(store_, StateKeys::TodayCount, 0);
    }
    count = Read(store_, StateKeys::TodayCount);
    if (!eventRunning || count >= kSnowManVisitsADay) return std::nullopt;
    return random_.Int(kShortestDelay, kLongestDelay + 1);
}

void SnowMan::CountAppearance() {
    count = Read(store_, StateKeys::TodayCount) + 1;
    Write(store_, StateKeys::TodayCount, count);
}

void SnowMan::RandomReward() {
    const int r = random_.Int(0, 100);
    if (const auto picked =
            PickByWeight(tables.rewardList, r, [](const SnowManReward& p) { return p.percent; }))
        indexOfReward = static_cast<std::int32_t>(*picked);
}

const SnowManReward& SnowMan::Prize() const {
    return tables.rewardList.at(static_cast<std::size_t>(indexOfReward));
}

std::int32_t SnowMan::Amount() const {
    return Prize().amountOfReward * (watchedAds ? 2 : 1);
}

std::string SnowMan::RewardText() const {
    return std::string(RewardName(Prize().type)) + " x" + std::to_string(Amount());
}

SnowManGrant SnowMan::AddMultipleReward(std::int32_t multiple) {
    const SnowManGrant grant{Prize().type, Prize().amountOfReward * multiple};
    PlayerData& p = data_.data;
    switch (grant.type) {
        case SnowManRwType::Coin:
            AddClamped(p.coin, grant.amount);
            break;
        case SnowManRwType::Cash:
            AddClamped(p.crystal, grant.amount);
            break;
        case SnowManRwType::Ticket:
            AddClamped(p.ticket, grant.amount);
            break;
        case SnowManRwType::RedChip:
            AddClamped(p.redChip, grant.amount);
            break;
        case SnowManRwType::BlueChip:
            AddClamped(p.blueChip, grant.amount);
            break;
        case SnowManRwType::GreenChip:
            AddClamped(p.greenChip, grant.amount);
            break;
    }
    return grant;
}

SnowManGrant SnowMan::AddReward() {
    const SnowManGrant grant = AddMultipleReward(watchedAds ? 2 : 1);
    watchedAds = false;
    data_.Save();
    data_.events.currenciesChanged.Publish({});
    return grant;
}

}  // namespace spades
