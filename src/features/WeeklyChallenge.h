#pragma once
// The weekly challenge's records on the device: the prize table and the week's match from the
// cloud, the player's live rank, and the prize recorded for that rank in the key-value state
// ("WeeklyReward", "PlayerIndex"). The cloud client's replies land here; the weekly popup
// reads the state.
#include <cstdint>
#include <optional>
#include <string>

#include "features/WeeklyChallengeState.h"
#include "online/Leaderboards.h"
#include "platform/DateTime.h"
#include "platform/EventChannel.h"
#include "platform/JsonRecord.h"
#include "platform/KeyValueStore.h"
#include "profile/DataManager.h"

namespace spades {

class WeeklyChallenge {
  public:
    // A first run (the profile owner's NewPlayer) starts the player's first week.
    WeeklyChallenge(DataManager& profile, KeyValueStore& store, Leaderboards& leaderboards,
                    const WallClock& clock);

    WeeklyChallengeState state;

    // A new player: no prize waits, and the first week runs.
    void InitialData();
    // A new week for the player: it ends next Sunday 00:00 on the challenge clock (1 to 7 days
    // ahead); the week's high score starts at 0 (saved).
    void NewWeeklyLockTime();
    // From the cloud record of the week's prizes (online/RemoteValues.h, ReadPrizeTable); a
    // record of the wrong form is refused with one log line and the table stands.
    void SetChallengeReward(const Json& snapshot);
    // Stores the week's match text and applies it (SetWeeklyChallengeData).
    void UpdateWeeklyChallengeData(std::string text);
    // Reads the stored text as the week's match; a text that is no match keeps the last one.
    void SetWeeklyChallengeData();
    // The player's weekly rank and score from the cloud (score 0: not listed). While a week
    // runs with no prize pending, the prize of that rank is recorded. Does not save the
    // score.
    void SetPlayerLeaderBoardIndex(std::int32_t index, std::int32_t score);
    // Records the prize of the live rank and counts a top place (saved).
    void SaveReward();
    // The prize row of a rank: rows 0 to 4 for ranks 1 to 5, row 5 for every other rank;
    // nullopt while the prize table has not been read.
    std::optional<WeekleChallengeReward> PrizeOfRank(std::int32_t rank) const;

  private:
    DataManager& profile_;
    KeyValueStore& store_;
    Leaderboards& leaderboards_;
    const WallClock& clock_;
    Subscription newPlayer_;
};

}  // namespace spades
