#pragma once
// The player profile: everything the player owns and has achieved. DataManager holds the live
// record and writes it to the save file after every change. The JSON form keeps the field
// order below; the won-match counters are in their historical order, not GameMode's.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "records/ItemBase.h"
#include "records/LevelProfile.h"

namespace spades {

struct PlayerData {
    std::string playerName;  // the player's identifier, also the leaderboard key
    std::int32_t weeklyChallengeHighScore = 0;
    std::int32_t coin = 0;
    std::int32_t crystal = 0;  // "cash" in the shop and the weekly prizes
    std::int32_t redChip = 0;
    std::int32_t blueChip = 0;
    std::int32_t greenChip = 0;
    std::int32_t chest = 0;
    std::int32_t star = 0;
    std::int32_t ticket = 0;
    ItemBase currentAvatar;
    ItemBase currentBoard;
    ItemBase currentCard;
    std::vector<LevelProfile> profileList;  // campaign entries with the player's progress
    std::vector<LevelProfile> playedList;   // claimed wins; only ever stored, never read back
    std::vector<ItemBase> itemList;         // owned items in order of acquisition
    std::int32_t classicSoloCount = 0;
    std::int32_t classicTeamCount = 0;
    std::int32_t blindBidSoloCount = 0;
    std::int32_t blindBidTeamCount = 0;
    std::int32_t noFaceSoloCount = 0;
    std::int32_t noFaceTeamCount = 0;
    std::int32_t suicideSoloCount = 0;
    std::int32_t suicideTeamCount = 0;
    std::int32_t mirrorSoloCount = 0;
    std::int32_t mirrorTeamCount = 0;
    std::int32_t whizSoloCount = 0;
    std::int32_t whizTeamCount = 0;
    std::int32_t totalMatch = 0;
    std::int32_t winMatch = 0;
    std::int32_t weeklyTop1Count = 0;
    std::int32_t weeklyTop5Count = 0;
    std::int32_t dailyCourseCount = 0;
    // How many saves made this profile. A cloud copy of a lower revision is older than the
    // profile: it lacks a save that this device made, so it never replaces the profile.
    std::int32_t revision = 0;

    // The same profile, however many saves each took: the revision belongs to the copy, not
    // to what the player owns and did.
    bool operator==(const PlayerData& other) const;

    static constexpr auto Fields() {
        using P = PlayerData;
        return std::tuple{Field("playerName", &P::playerName),
                          Field("weeklyChallengeHighScore", &P::weeklyChallengeHighScore),
                          Field("coin", &P::coin),
                          Field("crystal", &P::crystal),
                          Field("redChip", &P::redChip),
                          Field("blueChip", &P::blueChip),
                          Field("greenChip", &P::greenChip),
                          Field("chest", &P::chest),
                          Field("star", &P::star),
                          Field("ticket", &P::ticket),
                          Field("currentAvatar", &P::currentAvatar),
                          Field("currentBoard", &P::currentBoard),
                          Field("currentCard", &P::currentCard),
                          Field("profileList", &P::profileList),
                          Field("playedList", &P::playedList),
                          Field("itemList", &P::itemList),
                          Field("classicSoloCount", &P::classicSoloCount),
                          Field("classicTeamCount", &P::classicTeamCount),
                          Field("blindBidSoloCount", &P::blindBidSoloCount),
                          Field("blindBidTeamCount", &P::blindBidTeamCount),
                          Field("noFaceSoloCount", &P::noFaceSoloCount),
                          Field("noFaceTeamCount", &P::noFaceTeamCount),
                          Field("suicideSoloCount", &P::suicideSoloCount),
                          Field("suicideTeamCount", &P::suicideTeamCount),
                          Field("mirrorSoloCount", &P::mirrorSoloCount),
                          Field("mirrorTeamCount", &P::mirrorTeamCount),
                          Field("whizSoloCount", &P::whizSoloCount),
                          Field("whizTeamCount", &P::whizTeamCount),
                          Field("totalMatch", &P::totalMatch),
                          Field("winMatch", &P::winMatch),
                          Field("weeklyTop1Count", &P::weeklyTop1Count),
                          Field("weeklyTop5Count", &P::weeklyTop5Count),
                          Field("dailyCourseCount", &P::dailyCourseCount),
                          Field("revision", &P::revision)};
    }
};

inline bool PlayerData::operator==(const PlayerData& other) const {
    const auto same = [&](const auto& f) {
        if constexpr (std::is_same_v<decltype(f.member), std::int32_t PlayerData::*>)
            if (f.member == &PlayerData::revision) return true;
        return this->*f.member == other.*f.member;
    };
    return std::apply([&](const auto&... f) { return (same(f) && ...); }, Fields());
}

// Balances and counters stop at the ends of the 32-bit range instead of wrapping.
inline void AddClamped(std::int32_t& value, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    value = static_cast<std::int32_t>(std::clamp(value + amount, lo, hi));
}

}  // namespace spades
