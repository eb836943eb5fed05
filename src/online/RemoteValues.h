#pragma once
// Values the game's operators keep in the cloud database, as last read by the cloud client.
// The weekly challenge's match and prizes are the weekly challenge's own
// (features/WeeklyChallengeData.h).
#include <optional>
#include <string>

#include "platform/DateTime.h"

namespace spades {

struct RemoteValues {
    std::string currentEvent;              // the name of the running seasonal event
    std::optional<DateTime> endEventDate;  // when it ends, on the challenge clock
};

}  // namespace spades
