#include "sim/MatchRunner.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "ai/ComputerSeats.h"
#include "ai/coach/Coach.h"
#include "match/GameController.h"
#include "match/MatchRecorder.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "profile/StateKeys.h"
#include "sim/SimTable.h"
#include "vocab/SceneNames.h"

namespace spades {

MatchRecord RunMatch(const SimOptions& options, int index, bool recordRounds) {
    MatchRecorder recorder(recordRounds);
    MatchRecord& record = recorder.record;
    record.match = index;
    record.seed = MatchSeed(options.seed, index);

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
    }
    game.Player(0).aiLevel = options.human.level;
    game.recorder = &recorder;

    SimTable table(game, record, options.roundLimit);
    game.OnSceneLoaded(SceneNames::MainScene);
    for (std::size_t i = 0; i < 4; ++i)
        if (seated[i].expert) record.levels[i] = seated[i].Name();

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
    return std::move(record);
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

Json Summary::ToJson(const SimOptions& run) const {
    const bool partnership = IsPartnership(mode);
    Json arguments = Json::object();
    arguments["mode"] = std::string(ModeName(run.mode));
    arguments["human"] = run.human.Name();
    Json bots = Json::array();
    for (const SeatPlayer& player : run.bots)
        bots.push_back(player.Name());
    arguments["bots"] = std::move(bots);
    arguments["target"] = run.target;
    arguments["limitRound"] = run.limitRound;
    arguments["seed"] = run.seed;
    arguments["matches"] = run.matches;

    Json j = Json::object();
    j["arguments"] = std::move(arguments);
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

std::string Summary::ToText() const {
    const bool partnership = IsPartnership(mode);
    // Every value starts in the same column.
    std::string out;
    const auto line = [&out](std::string_view label, const std::string& value) {
        out += fmt::format("{:<18}{}\n", label, value);
    };
    line("mode", std::string(ModeName(mode)));
    line("matches played", std::to_string(matches));
    if (errors) line("errors", std::to_string(errors));
    line(partnership ? "side 0 wins" : "seat 0 wins",
         fmt::format("{} ({:.1f}%)", wins, matches ? 100.0 * wins / matches : 0.0));
    line("draws", std::to_string(draws));
    std::string bySide;
    for (int i = 0; i < (partnership ? 2 : 4); ++i)
        bySide += fmt::format("{}{}", i ? " " : "", winsBySide[static_cast<std::size_t>(i)]);
    line(partnership ? "wins by side" : "wins by seat", bySide);
    line("mean rounds", fmt::format("{:.2f}", MeanRounds()));
    line("nil bids", fmt::format("{} made, {} failed", nilMade, nilFailed));
    line("bag penalties", std::to_string(bagPenalties));
    return out;
}

}  // namespace spades
