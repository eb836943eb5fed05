#include "sim/MatchRunner.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "ai/ComputerSeats.h"
#include "ai/coach/Coach.h"
#include "match/GameController.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "profile/StateKeys.h"
#include "sim/SimTable.h"
#include "vocab/SceneNames.h"

namespace spades {

std::uint64_t MatchSeed(std::uint64_t runSeed, int index) {
    return Mix64(runSeed * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(index) + 1);
}

MatchRecord RunMatch(const SimOptions& options, int index, bool recordRounds) {
    MatchRecord record;
    record.match = index;
    record.seed = MatchSeed(options.seed, index);
    record.mode = options.mode;
    record.target = options.target;
    record.nilBonus = options.nilBonus;

    VirtualClock clock;
    FrameLoop loop(clock);
    Random random(record.seed);
    MemoryKeyValueStore store;
    SetFlag(store, StateKeys::Tutorial, true);  // the scripted first match is not simulated

    LevelProfile profile;
    profile.mode = options.mode;
    profile.targetPoint = options.target;
    profile.bot1 = options.bots[0].level;
    profile.bot2 = options.bots[1].level;
    profile.bot3 = options.bots[2].level;

    // Every seat has its strength's player; Expert seats are taken over by a coach.
    std::array<SeatPlayer, 4> seated{options.human};
    for (int bot = 0; bot < 3; ++bot)
        seated[static_cast<std::size_t>(BotSeat(options.mode, bot))] =
            options.bots[static_cast<std::size_t>(bot)];
    ComputerSeats computers(random);
    ComputerPlayers players = computers.Players();
    std::array<std::unique_ptr<Coach>, 4> coaches;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        if (!seated[seat].expert) continue;
        coaches[seat] = std::make_unique<Coach>(random, options.coachBudget);
        players[seat] = coaches[seat].get();
    }
    GameController game(loop, random, store, players);
    game.kind.levelProfile = profile;
    game.nilBonus = options.nilBonus;
    if (options.mode == GameMode::flashMode) {
        game.kind.eventProfile.currencyReward_1 = 1;
        game.kind.eventProfile.limitRound = options.limitRound;
        record.limitRound = options.limitRound;
    }
    game.Player(0).aiLevel = options.human.level;

    SimTable table(game, record, recordRounds, options.roundLimit);
    game.OnSceneLoaded(SceneNames::MainScene);
    table.MatchStarted();
    for (std::size_t i = 0; i < 4; ++i)
        record.levels[i] = seated[i].expert ? seated[i] : SeatPlayer(game.listPlayer[i].aiLevel);

    // No round lasts 100 s of game time, so this only catches a match that stopped moving.
    const Micros limit = SecondsToMicros(100.0 * (options.roundLimit + 1));
    const RunResult result = RunVirtual(
        loop, clock, [&] { return table.Finished(); }, limit);
    if (result == RunResult::Stalled) {
        record.outcome = MatchEnd::Error;
        record.error = "match stalled: nothing left to wait for";
    } else if (result == RunResult::TimedOut) {
        record.outcome = MatchEnd::Error;
        record.error = "match ran out of game time";
    }
    return record;
}

void Summary::Add(const MatchRecord& r) {
    ++matches;
    rounds += r.roundCount;
    nilMade += r.nilMade;
    nilFailed += r.nilFailed;
    bagPenalties += r.bagPenalties;
    switch (r.outcome) {
        case MatchEnd::Error:
            ++errors;
            return;
        case MatchEnd::Win:
            ++wins;
            break;
        case MatchEnd::Lose:
            ++losses;
            break;
        case MatchEnd::Draw:
            ++draws;
            return;
    }
    const int sides = IsPartnership(mode) ? 2 : 4;
    const auto top = std::max_element(r.finalPoint.begin(), r.finalPoint.begin() + sides);
    ++winsBySide[static_cast<std::size_t>(top - r.finalPoint.begin())];
}

double Summary::MeanRounds() const {
    return matches ? static_cast<double>(rounds) / matches : 0.0;
}

Json Summary::ToJson() const {
    const bool partnership = IsPartnership(mode);
    Json j = Json::object();
    j["mode"] = std::string(ModeName(mode));
    j["matches"] = matches;
    j["errors"] = errors;
    j["wins"] = wins;
    j["draws"] = draws;
    j["losses"] = losses;
    Json bySide = Json::array();
    for (int i = 0; i < (partnership ? 2 : 4); ++i)
        bySide.push_back(winsBySide[static_cast<std::size_t>(i)]);
    j[partnership ? "winsBySide" : "winsBySeat"] = std::move(bySide);
    j["meanRounds"] = MeanRounds();
    j["nilMade"] = nilMade;
    j["nilFailed"] = nilFailed;
    j["bagPenalties"] = bagPenalties;
    return j;
}

std::string Summary::ToText(double seconds) const {
    const bool partnership = IsPartnership(mode);
    std::string out;
    out += fmt::format("mode              {}\n", ModeName(mode));
    out += fmt::format("matches played    {}\n", matches);
    if (errors) out += fmt::format("errors            {}\n", errors);
    out += fmt::format("{} wins     {} ({:.1f}%)\n", partnership ? "side 0" : "seat 0", wins,
                       matches ? 100.0 * wins / matches : 0.0);
    out += fmt::format("draws             {}\n", draws);
    out += partnership ? "wins by side     " : "wins by seat     ";
    for (int i = 0; i < (partnership ? 2 : 4); ++i)
        out += fmt::format(" {}", winsBySide[static_cast<std::size_t>(i)]);
    out += "\n";
    out += fmt::format("mean rounds       {:.2f}\n", MeanRounds());
    out += fmt::format("nil bids          {} made, {} failed\n", nilMade, nilFailed);
    out += fmt::format("bag penalties     {}\n", bagPenalties);
    out += fmt::format("matches/second    {:.0f}\n", seconds > 0 ? matches / seconds : 0.0);
    return out;
}

}  // namespace spades
