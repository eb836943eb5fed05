/*
 * Answers questions about the campaign by scanning the entry list afresh on each call, so nothing
 * has to be refreshed when a win or lock changes. RequirementMet is the base of both LevelUnlocked
 * and MayPlay; a secret entry's lock counts in the second but not the first, so a level can show
 * open while play is refused. LockAfterWin is the one function that changes its entry, storing as
 * text the end time that LockEnd parses back.
 */
#include "campaign/CampaignRules.h"

namespace spades {

std::vector<std::size_t> EntriesOf(const std::vector<LevelProfile>& list, std::int32_t level) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].level == level) out.push_back(i);
    return out;
}

std::optional<std::size_t> FirstEntryOf(const std::vector<LevelProfile>& list, std::int32_t level) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].level == level) return i;
    return std::nullopt;
}

bool RequirementMet(const LevelProfile& entry, const PlayerData& profile) {
    if (entry.type == RequireType::Star) return profile.star >= entry.amountOfRequire;
    // A required level missing from the list yields no index, so the requirement stays unmet.
    const auto first = FirstEntryOf(profile.profileList, entry.amountOfRequire);
    return first && profile.profileList[*first].isPlayed;
}

bool LevelUnlocked(const PlayerData& profile, std::int32_t level) {
    const auto first = FirstEntryOf(profile.profileList, level);
    if (!first) return false;
    const LevelProfile& entry = profile.profileList[*first];
    return entry.isPlayed || RequirementMet(entry, profile);
}

int UnlockedLevelCount(const PlayerData& profile) {
    const auto& list = profile.profileList;
    int count = 0;
    // An entry counts only at the first index of its number, so three tiers of one level add one.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (FirstEntryOf(list, list[i].level) == i) count += LevelUnlocked(profile, list[i].level);
    return count;
}

std::optional<std::size_t> ChosenEntry(const PlayerData& profile, std::int32_t level) {
    const auto entries = EntriesOf(profile.profileList, level);
    if (entries.empty()) return std::nullopt;
    for (const std::size_t i : entries)
        if (!profile.profileList[i].isPlayed) return i;
    return entries.back();
}

std::optional<DateTime> LockEnd(const LevelProfile& entry) {
    return ParseDateTime(entry.timeLock);
}

bool MayPlay(const LevelProfile& entry, const PlayerData& profile, DateTime now) {
    if (!RequirementMet(entry, profile)) return false;
    if (!entry.isSecret) return true;
    const auto end = LockEnd(entry);
    // The end moment itself is already playable.
    return !end || now >= *end;
}

std::optional<DateTime> LockAfterWin(LevelProfile& entry, DateTime now, double hours) {
    // Call this before isPlayed is set for the win, or no lock starts.
    if (!entry.isSecret || entry.isPlayed) return std::nullopt;
    const DateTime end = HoursAfter(now, hours);
    entry.lastGameWon = true;
    entry.timeLock = FormatDateTime(end);
    return end;
}

std::string TimeLeftText(std::chrono::milliseconds left) {
    using namespace std::chrono;
    // Part seconds are dropped: 90061.9 seconds left, over a day, reads "1:1:1".
    const auto s = duration_cast<seconds>(left).count();
    return std::to_string(s / 3600 % 24) + ":" + std::to_string(s / 60 % 60) + ":" +
           std::to_string(s % 60);
}

}  // namespace spades
