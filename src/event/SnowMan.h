#pragma once
// The snowman's rules over the key-value state: at most five appearances a local calendar
// day ("TodayCount", counted from the day stamped in "Today"), each a whole 60 to 120 seconds
// after it is scheduled and only while the event runs on the event clock; and its prize, drawn
// by `percent` from a whole number of 0 to 99 (a draw no prize covers keeps the last one,
// the third prize at first), granted once, or twice after a watched video.
//
// A clock set back to an earlier day opens no new day: the stamp moves back with it and the
// day's count stands, so the five of a day are not handed out again, while a clock that had
// run ahead is not left waiting for the day it showed.
#include <cstdint>
#include <optional>

#include "event/EventTables.h"
#include "platform/DateTime.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "profile/DataManager.h"

namespace spades {

inline constexpr std::int32_t kSnowManVisitsADay = 5;

struct SnowManGrant {
    SnowManRwType type = SnowManRwType::Coin;
    std::int32_t amount = 0;
};

class SnowMan {
  public:
    SnowMan(const EventTables& tables, DataManager& data, KeyValueStore& store,
            const WallClock& clock, Random& random);

    const EventTables& tables;
    std::int32_t count = 0;          // appearances counted today
    std::int32_t indexOfReward = 2;  // the drawn prize's place in the list
    bool watchedAds = false;         // a video doubles the prize on offer

    // The day's count, restarted on a new local day. Then the seconds until the next
    // appearance, when one may come today while the event runs (`eventRunning`).
    std::optional<double> ScheduleNext(bool eventRunning);
    // An appearance ended, taken or not: it counts toward the day's five.
    void CountAppearance();

    void RandomReward();
    const SnowManReward& Prize() const;
    // The drawn prize's amount, doubled after a watched video.
    std::int32_t Amount() const;
    // "Red Chip x4".
    std::string RewardText() const;
    // Grants the drawn prize (twice after a watched video, which is then used up).
    SnowManGrant AddReward();
    // The drawn prize `multiple` times, without the save.
    SnowManGrant AddMultipleReward(std::int32_t multiple);

  private:
    DataManager& data_;
    KeyValueStore& store_;
    const WallClock& clock_;
    Random& random_;
};

}  // namespace spades
