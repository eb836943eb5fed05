#pragma once
// The campaign's rules over the player's campaign list (PlayerData::profileList): when an
// entry's requirement is met, which levels the map shows open, which tier a level opens on,
// whether an entry may be played now, and the timed locks of secret levels. Plain functions of
// the profile and the local time, used by the map, the level popups, the result sequence and
// the item unlock rules. Entries are addressed by their index in the list.
//
// An ordinary level is three entries with its number (Easy, Normal, Hard, in that order); a
// secret level is one entry. A requirement naming a level means that level's first entry.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "profile/PlayerData.h"
#include "records/LevelProfile.h"

namespace spades {

// The indices of the entries with that level number, in list order.
std::vector<std::size_t> EntriesOf(const std::vector<LevelProfile>& list, std::int32_t level);
std::optional<std::size_t> FirstEntryOf(const std::vector<LevelProfile>& list, std::int32_t level);

// Stage: the first entry of the level it names has been won; Star: the player owns at least
// that many stars.
bool RequirementMet(const LevelProfile& entry, const PlayerData& profile);
// The map shows a level open when its first entry has been won or its requirement is met.
bool LevelUnlocked(const PlayerData& profile, std::int32_t level);
// How many levels the map shows open (each level counted once), as the statistics show it.
int UnlockedLevelCount(const PlayerData& profile);
// The entry a level opens on: the first tier not yet won, else the last (Hard, replayed
// without end); a secret level's only entry. nullopt for a level the list lacks.
std::optional<std::size_t> ChosenEntry(const PlayerData& profile, std::int32_t level);

// The end of a secret entry's lock; nullopt while none is set (or the text is not a
// date-time, which locks nothing).
std::optional<DateTime> LockEnd(const LevelProfile& entry);
// An ordinary entry: its requirement is met. A secret entry: that, and its lock has run out.
bool MayPlay(const LevelProfile& entry, const PlayerData& profile, DateTime now);

// A won match on a secret entry not yet won: it rests in the win lock of `hours` from now
// (lastGameWon set) and the lock's end is returned, for the reminder. Later wins, and other
// entries, change nothing. The caller saves.
std::optional<DateTime> LockAfterWin(LevelProfile& entry, DateTime now, double hours);

// A time left as the countdowns show it: hours within the day (whole days are not shown),
// minutes and seconds, without leading zeros: 1 hour 5 minutes 9 seconds reads "1:5:9".
std::string TimeLeftText(std::chrono::milliseconds left);

}  // namespace spades
