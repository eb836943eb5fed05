#pragma once
// The weekly challenge on the device: the prize table and the week's match from the cloud, the
// player's live rank, the prize recorded for that rank in the key-value state ("WeeklyReward",
// "PlayerIndex"), and the week's life cycle on the challenge clock (online/ChallengeClock.h):
//
//   Playing        "WeeklyClaimed" set, before "WeeklyLockTime": the play part
//   Break          Sunday 00:00 to 01:00: the claim part
//   Prize pending  "WeeklyClaimed" empty: the claim part, whose prize starts the next week
//   First run      "WeeklyLockTime" empty: Playing at once
//
// A week is settled when the popup is drawn after its end: 5 tickets, the prize of the final
// rank recorded and pending (or, without a score, the next week at once), all applied together
// and once, and only once the prize table is there. The cloud client's replies land here; the
// weekly popup shows what the rules below return (features/WeeklyChallengeView.h).
#include <cstdint>
#include <optional>
#include <string>

#include "features/WeeklyChallengeState.h"
#include "match/MatchKind.h"
#include "online/Leaderboards.h"
#include "platform/DateTime.h"
#include "platform/EventChannel.h"
#include "platform/JsonRecord.h"
#include "platform/KeyValueStore.h"
#include "profile/DataManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"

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
    // Records the prize of the live rank.
    void SaveReward();
    // The prize row of a rank: rows 0 to 4 for ranks 1 to 5, row 5 for every other rank;
    // nullopt while the prize table has not been read.
    std::optional<WeekleChallengeReward> PrizeOfRank(std::int32_t rank) const;

    // No prize waits: "WeeklyClaimed" is set.
    bool claimed() const;
    // The recorded prize and its rank ("PlayerIndex"), and the end of the player's week.
    WeekleChallengeReward GetReward() const;
    std::int32_t RecordedRank() const;
    std::optional<DateTime> GetTimeData() const;
    // The prize of the ended week waits to be taken.
    void ResetClaimData();

    // The popup shows the challenge, else the notice of a missing connection: the week's board
    // has been read (a week nobody has scored in yet counts) and the week's match is there.
    bool CanShowChallenge() const;
    enum class Part { Play, Claim };
    // Settles the week when it is due, then tells which part the popup shows.
    Part SetUI();
    // The settlement (see above); nothing while the prize table has not been read.
    void InitTimeData();
    // Sunday 00:00 to 01:00 on the challenge clock.
    bool InBreak() const;

    enum class Start {
        Started,   // the match is set up: the caller opens the table
        NoTicket,  // the ticket panel opens
        Redraw,    // the week ended while the popup was open, or its match is gone: drawn again
    };
    // An attempt: the week's match becomes the table's, as a weekly challenge (the ticket is
    // taken when the table opens); logs "WeeklyChallenge" through `analytics` and saves.
    Start Challenge(MatchKind& kind, AnalyticsManager& analytics);
    // Takes the pending prize and starts the next week; the prize, for the hub's effects, or
    // nullopt when there is none to take (no prize pending, or no score in the ended week).
    std::optional<WeekleChallengeReward> ClaimReward();
    // A video worth one ticket; false (the hub's error notice) when none is ready.
    bool WatchAdsForTicket(AdsManager& ads, int value);
    // What a watched ticket video grants, for as long as the subscription is kept.
    [[nodiscard]] Subscription TicketVideo(AdsManager& ads);

  private:
    DataManager& profile_;
    KeyValueStore& store_;
    Leaderboards& leaderboards_;
    const WallClock& clock_;
    Subscription newPlayer_;
};

}  // namespace spades
