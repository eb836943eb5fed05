#pragma once
// Values the game's operators keep in the cloud database, as last read by the cloud client,
// and the checks every such value passes where it enters: the cloud client refuses a value of
// the wrong form with one log line and keeps what it had, and the operators' tool refuses to
// write one. The weekly challenge's match and prizes are kept by the weekly challenge
// (features/WeeklyChallengeState.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/JsonRecord.h"
#include "profile/WeekleChallengeReward.h"
#include "records/LevelProfile.h"

namespace spades {

namespace RemotePaths {
inline constexpr std::string_view WeeklyChallenge = "WeeklyChallenge";
inline constexpr std::string_view EventEndDate = "EventEndDate";
inline constexpr std::string_view CurrentEvent = "CurrentEvent";
inline constexpr std::string_view ForceUpdate = "ForceUpdate";
inline constexpr std::string_view CurrentVersion = "CurrentVersion";
}  // namespace RemotePaths

struct RemoteValues {
    std::string currentEvent;              // the name of the running seasonal event
    std::optional<DateTime> endEventDate;  // when it ends, on the challenge clock
    // A forced update asks for another version than this one: the hub's update panel shows.
    bool updateNeeded = false;
};

// The longest name, event name or version text taken from the cloud.
inline constexpr std::size_t kMaxRemoteTextBytes = 64;

// Each gives nullopt, with what is wrong in `problem`, for a value of the wrong form.
//
// The week's match: a record of LevelProfile's fields only, each of its form; a mode that has
// a target score (not flashMode), a target of 1 to 100000.
std::optional<LevelProfile> ReadWeeklyChallenge(const Json& value, std::string& problem);
// The six prizes "Top1" to "Top5" and "Top5+", in that order; each an object of "Coin",
// "Crystal" and "Item" (an item id), each optional, whole numbers of 16 bits (an id 0 or more).
// rewardCount is the number of members of the prize.
std::optional<std::vector<WeekleChallengeReward>> ReadPrizeTable(const Json& value,
                                                                 std::string& problem);
// A date-time text in the stored form (platform/DateTime.h).
std::optional<DateTime> ReadEventEndDate(const Json& value, std::string& problem);
// A text of 1 to kMaxRemoteTextBytes printable bytes (the event's name, a version).
std::optional<std::string> ReadRemoteText(const Json& value, std::string& problem);
// The text "true" or "false" in any letter case.
std::optional<bool> ReadForceUpdate(const Json& value, std::string& problem);

// The operators' values by their place in the tree: "WeeklyChallenge", "WeeklyChallengeReward"
// followed by a week's date key (dd-MM-yyyy of a Sunday) or "Default", "EventEndDate",
// "CurrentEvent", "ForceUpdate" and "CurrentVersion". False, with what is wrong, for a place
// that holds no operators' value or a value of the wrong form for its place.
bool CheckOperatorValue(std::string_view path, const Json& value, std::string& problem);

// A name that is one key of the cloud tree and not longer than kMaxRemoteTextBytes: a player's
// leaderboard key, an identifier registered for an account.
bool IsPlayerName(std::string_view name);

}  // namespace spades
