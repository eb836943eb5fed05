#pragma once
// The operators' starting values, so that a cloud nobody has set up yet runs a weekly
// challenge with prizes for every week and a seasonal event. The asset (cloud-seed.json) holds
//
//   {"eventDays": 30, "values": {"WeeklyChallenge": {...}, "WeeklyChallengeReward Default":
//    {...}, "CurrentEvent": "...", "ForceUpdate": "false", "CurrentVersion": "..."}}
//
// every value checked for its place (online/RemoteValues.h, CheckOperatorValue); the event ends
// `eventDays` days after the moment of seeding, on the challenge clock, unless the values name
// an "EventEndDate" of their own. The game seeds an empty cloud folder with it; the operators'
// tool seeds on request.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/DateTime.h"
#include "platform/JsonRecord.h"

namespace spades {

inline constexpr const char* kCloudSeedAsset = "cloud-seed.json";

// The members to write under the root, nullopt (with the reason) for a seed of the wrong form.
std::optional<Json> SeedValues(const Json& seed, DateTime challengeNow, std::string& problem);
std::optional<Json> LoadCloudSeed(const std::filesystem::path& file, DateTime challengeNow,
                                  std::string& problem);

}  // namespace spades
