/*
 * Turns a run's seed and a match index into that match's own seed, and a finished MatchRecord into
 * one JSON object for the log. The object nests rounds inside the match and tricks inside rounds,
 * in the order they were played.
 */
#include "match/MatchRecord.h"

#include "platform/Random.h"

namespace spades {

// The unsigned product and sum wrap, which is well defined. The added 1 makes run seed 0 with
// index 0 mix the value 1 rather than 0.
std::uint64_t MatchSeed(std::uint64_t runSeed, int index) {
    return Mix64(runSeed * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(index) + 1);
}

std::string_view OutcomeName(MatchEnd end) {
    switch (end) {
        case MatchEnd::Win:
            return "win";
        case MatchEnd::Lose:
            return "lose";
        case MatchEnd::Draw:
            return "draw";
        default:
            return "error";
    }
}

// With rounds not recorded, "rounds" is still written, as an empty array. The tallies, such as
// nilMade and bagPenalties, stay out of the log.
Json ToLogJson(const MatchRecord& r) {
    Json j = Json::object();
    j["match"] = r.match;
    j["seed"] = r.seed;
    j["mode"] = std::string(ModeName(r.mode));
    j["modeId"] = static_cast<int>(r.mode);
    j["target"] = r.target;
    j["nilBonus"] = r.nilBonus;
    j["limitRound"] = r.limitRound;
    j["levels"] = r.levels;
    Json rounds = Json::array();
    for (const RoundRecord& round : r.rounds) {
        Json o = Json::object();
        o["leader"] = round.leader;
        o["hands"] = round.hands;
        o["bids"] = round.bids;
        Json tricks = Json::array();
        for (const TrickRecord& t : round.tricks)
            tricks.push_back({{"leader", t.leader}, {"cards", t.cards}, {"winner", t.winner}});
        o["tricks"] = std::move(tricks);
        o["taken"] = round.taken;
        o["teamPoint"] = round.teamPoint;
        o["teamBag"] = round.teamBag;
        rounds.push_back(std::move(o));
    }
    j["rounds"] = std::move(rounds);
    j["outcome"] = std::string(OutcomeName(r.outcome));
    // The key is present only for a match that ended in error.
    if (r.outcome == MatchEnd::Error) j["error"] = r.error;
    return j;
}

}  // namespace spades
