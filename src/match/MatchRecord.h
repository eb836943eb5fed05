#pragma once
// What a match leaves behind: the deal, bids, tricks and scores of every round, written one
// JSON line per match by the simulator's log and the window's --record, and checked by the
// soak tests. MatchRecorder fills it as the match is played.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match/Cards.h"
#include "platform/JsonRecord.h"
#include "vocab/GameMode.h"

namespace spades {

struct TrickRecord {
    int leader = 0;
    std::array<CardId, 4> cards{};  // by seat
    int winner = 0;
};

struct RoundRecord {
    int leader = 0;
    std::array<std::vector<CardId>, 4> hands;  // as dealt, sorted
    std::array<int, 4> bids{};
    std::vector<TrickRecord> tricks;
    std::array<int, 4> taken{};
    std::array<std::int32_t, 4> teamPoint{};
    std::array<std::int32_t, 4> teamBag{};
};

enum class MatchEnd { Win, Lose, Draw, Error };

struct MatchRecord {
    int match = 0;
    std::uint64_t seed = 0;
    GameMode mode = GameMode::ClassicSolo;
    int target = 0;
    int nilBonus = 0;
    int limitRound = 0;
    // Who played each seat, seat 0 first: "Lv1".."Lv5", "Expert" (the coach), "Human".
    std::array<std::string, 4> levels{};
    std::vector<RoundRecord> rounds;  // filled only when recording
    MatchEnd outcome = MatchEnd::Error;
    std::string error;

    // Tallies kept whether or not rounds are recorded.
    int roundCount = 0;
    std::array<std::int32_t, 4> finalPoint{};
    int nilMade = 0;
    int nilFailed = 0;
    int bagPenalties = 0;
};

// The seed of match `index` of a run: spread so neighbouring runs share no deals.
std::uint64_t MatchSeed(std::uint64_t runSeed, int index);

Json ToLogJson(const MatchRecord& record);
std::string_view OutcomeName(MatchEnd end);

}  // namespace spades
