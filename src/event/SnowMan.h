#pragma once
// The snowman's prize: drawn by `percent` from a whole number of 0 to 99 (a draw no prize
// covers keeps the last one, the third prize at first), granted once, or twice after a watched
// video. The day's schedule of appearances is the menu hub's (menus/MainUIHandler.h).
#include <cstdint>
#include <string>

#include "event/EventTables.h"
#include "platform/Random.h"
#include "profile/DataManager.h"

namespace spades {

struct SnowManGrant {
    SnowManRwType type = SnowManRwType::Coin;
    std::int32_t amount = 0;
};

class SnowMan {
  public:
    SnowMan(const EventTables& eventTables, DataManager& data, Random& random)
        : tables(eventTables), data_(data), random_(random) {}

    const EventTables& tables;
    std::int32_t indexOfReward = 2;  // the drawn prize's place in the list
    bool watchedAds = false;         // a video doubles the prize on offer

    void RandomReward();
    const SnowManReward& Prize() const;
    // The drawn prize's amount, doubled after a watched video.
    std::int32_t Amount() const;
    // "Red Chip x4".
    std::string RewardText() const;
    // Grants the drawn prize (twice after a watched video, which is then used up).
    SnowManGrant AddReward();

  private:
    // The drawn prize `multiple` times, without the save.
    SnowManGrant AddMultipleReward(std::int32_t multiple);

    DataManager& data_;
    Random& random_;
};

}  // namespace spades
