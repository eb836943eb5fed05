#pragma once
// The daily gift wheel's rules over the key-value state: a spin once per waiting period
// ("DailyGiftTimeLock", the period starting at the spin), the spins counted towards two
// milestone prizes drawn in advance ("DailyGiftRollCount", "FirstMilestone",
// "SecondMilestone" and their claimed flags), the prize of a spin, once or twice after a
// watched video, and which invitation follows a prize. The gift popup shows the state and
// forwards presses here; grants go to the profile owner, which saves.
//
// A clock set back leaves the waiting period no longer than it could have been from now.
#include <chrono>
#include <cstdint>
#include <optional>

#include "features/DailyGiftTables.h"
#include "platform/DateTime.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "profile/DataManager.h"
#include "services/AnalyticsManager.h"
#include "services/NotifManager.h"

namespace spades {

struct DailyGiftState {
    float rollCount = 0;             // spins since the milestones were drawn
    std::int32_t indexOfReward = 0;  // the sector of the last spin
    bool watchedAds = false;         // a video doubles the prize on offer
    bool canSpin = false;
    DateTime timeLock{};  // end of the waiting period
    MilestoneReward firstMilestoneReward;
    MilestoneReward secondMilestoneReward;
};

// A prize granted: what and how much.
struct GiftGrant {
    RewardType type = RewardType::Coin;
    std::int32_t amount = 0;
};

enum class Invitation { None, RateMe, LogIn };

class DailyGift {
  public:
    DailyGift(const DailyGiftTables& tables, DataManager& data, KeyValueStore& store,
              Random& random, AnalyticsManager& analytics, NotifManager& notifications);

    const DailyGiftTables& tables;
    DailyGiftState state;

    // The popup opens: the counted spins, the waiting period and the milestones are read.
    void Open();
    // The waiting period's end (stamped now when none is stored); the wheel may be spun from
    // that moment on.
    void SetTime();
    std::chrono::milliseconds TimeLeft();

    // Spins counted towards the second milestone, 0 to 1.
    float Fill() const;
    // The spins of the first milestone: half of (rewardCount - 1), halves to the even
    // neighbour (10 spins give 4).
    std::int32_t MiddleMilestone() const;

    // One spin when the wheel may be spun: the sector drawn by weight (a draw that no sector
    // covers keeps the last one), the spin counted, the waiting period started, the event
    // logged and the reminder scheduled. False when the wheel may not be spun.
    bool RandomReward();
    // The drawn sector's prize, `multiple` times.
    GiftGrant Prize(std::int32_t multiple) const;
    // Grants the drawn prize, twice after a watched video (which is then used up).
    GiftGrant AddReward();
    // Grants a milestone's prize when it is due and not yet taken; the second starts a new
    // round of spins with two new milestone prizes.
    std::optional<GiftGrant> ClaimMilestone(int milestone);
    bool MilestoneClaimed(int milestone) const;
    // Enough spins counted for the milestone (taken or not).
    bool MilestoneDue(int milestone) const;
    void GenerateMilestoneReward();
    // The milestone prizes in force, drawn first when either is missing.
    void GetMilestoneReward();
    // After a prize: the sign-in or rating invitation, or none for a player who has done both.
    Invitation CompleteClaimReward();

  private:
    void Grant(const GiftGrant& grant);

    DataManager& data_;
    KeyValueStore& store_;
    Random& random_;
    AnalyticsManager& analytics_;
    NotifManager& notifications_;
};

}  // namespace spades
