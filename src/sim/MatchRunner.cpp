/*
 * Plays simulated matches and adds up their results. RunMatch builds a complete private world for
 * one match, lets a SimTable answer for seat 0, and drives the loop in virtual time until the
 * table reports the end. RunMatches spreads the match indices over threads in blocks and hands the
 * records back in index order through a ring guarded by one mutex. Summary takes those records one
 * at a time and prints the totals as JSON or text.
 */
#include "sim/MatchRunner.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// The order of the locals matters: clock, loop, generator, store, computer players and coaches are
// declared before the controller that uses them, so they outlive it. The table comes after the
// controller because its destructor still reaches the loop through it.
MatchRecord RunMatch(const SimOptions& options, int index, bool recordRounds) {
    MatchRecorder recorder(recordRounds);
    MatchRecord& record = recorder.record;
    record.match = index;
    // Depends on the run's seed and the index alone, so it does not matter which thread plays the
    // match or what was played before.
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
    // In a partnership mode bots 1, 2 and 3 land on seats 2, 1 and 3; otherwise on seats 1, 2 and
    // 3. Seat 0 keeps the human's player from the initialiser.
    for (int bot = 0; bot < 3; ++bot)
        seated[static_cast<std::size_t>(BotSeat(options.mode, bot))] =
            options.bots[static_cast<std::size_t>(bot)];
    ComputerSeats computers(random);
    ComputerPlayers players = computers.Players();
    std::array<std::unique_ptr<Coach>, 4> coaches;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        if (!seated[seat].expert) continue;
        coaches[seat] = std::make_unique<Coach>(random, options.coachBudget);
        // `players` gets a bare pointer; `coaches` keeps the ownership until the match is over.
        players[seat] = coaches[seat].get();
    }
    GameController game(loop, random, store, players);
    game.kind.levelProfile = profile;
    game.nilBonus = options.nilBonus;
    if (options.mode == GameMode::flashMode) {
        game.kind.eventProfile.currencyReward_1 = 1;
        game.kind.eventProfile.limitRound = options.limitRound;
    }
    // Set separately because the level profile covers only the three bots.
    game.Player(0).aiLevel = options.human.level;
    game.recorder = &recorder;

    // The constructor installs the table as the controller's hooks, so it must exist before the
    // scene loads and play begins.
    SimTable table(game, record, options.roundLimit);
    game.OnSceneLoaded(SceneNames::MainScene);
    for (std::size_t i = 0; i < 4; ++i)
        if (seated[i].expert) record.levels[i] = seated[i].Name();

    // No round lasts 100 s of game time, so this only catches a match that stopped moving.
    const Micros limit = SecondsToMicros(100.0 * (options.roundLimit + 1));
    // With the default limit of 1000 rounds this allows 100,100 s of game time. When the table
    // itself ends the run, the outcome already in the record stands, including an error set by its
    // round limit.
    const RunResult result = RunVirtual(
        loop, clock, [&] { return table.Finished(); }, limit);
    if (result == RunResult::Stalled) {
        record.outcome = MatchEnd::Error;
        record.error = "match stalled: nothing left to wait for";
    } else if (result == RunResult::TimedOut) {
        record.outcome = MatchEnd::Error;
        record.error = "match ran out of game time";
    }
    // `record` is a reference into the recorder, so without the move the whole record would be
    // copied.
    return std::move(record);
}

void RunMatches(const SimOptions& options, int jobs, bool recordRounds,
                const std::function<void(const MatchRecord&)>& take) {
    const int total = options.matches;
    // At least one job, and no more jobs than matches. A run of no matches ends up with one job
    // and an empty loop below.
    jobs = std::clamp(jobs, 1, std::max(1, total));
    if (jobs == 1) {
        for (int i = 0; i < total; ++i)
            take(RunMatch(options, i, recordRounds));
        return;
    }
    // Matches go out in blocks, so the threads meet at the lock once a block rather than once
    // a match (a match takes some tens of microseconds). Finished blocks wait in a ring until
    // their turn; a thread starts a block only when its slot is free, so a slow match holds
    // back at most a ring's worth of work.
    const int block = std::clamp(total / (8 * jobs), 1, 32);
    const int blocks = (total + block - 1) / block;
    const int window = 2 * jobs;
    struct Slot {
        std::vector<MatchRecord> records;
        bool done = false;
    };
    std::vector<Slot> ring(static_cast<std::size_t>(window));
    // Blocks in progress or waiting lie in the range from `taken` up to `taken + window`, so no
    // two of them share a slot.
    const auto slot = [&](int b) -> Slot& { return ring[static_cast<std::size_t>(b % window)]; };
    std::mutex mutex;
    std::condition_variable roomMade, blockDone;
    // Both counters are shared: workers advance `next` and read `taken` under the mutex. Only the
    // calling thread writes `taken`, which is why its own loop condition may read it without the
    // lock.
    int next = 0;   // the next block to start
    int taken = 0;  // the next block to hand over
    const auto work = [&] {
        for (;;) {
            int b;
            {
                std::unique_lock lock(mutex);
                roomMade.wait(lock, [&] { return next >= blocks || next < taken + window; });
                if (next >= blocks) return;
                b = next++;
            }
            // Played outside the lock, so threads hold each other up only while claiming or
            // storing a block.
            std::vector<MatchRecord> records;
            const int end = std::min(total, (b + 1) * block);
            records.reserve(static_cast<std::size_t>(end - b * block));
            for (int i = b * block; i < end; ++i)
                records.push_back(RunMatch(options, i, recordRounds));
            {
                const std::lock_guard lock(mutex);
                slot(b).records = std::move(records);
                slot(b).done = true;
            }
            blockDone.notify_one();  // only the handing-over thread waits for blocks
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(jobs));
    for (int t = 0; t < jobs; ++t)
        threads.emplace_back(work);
    while (taken < blocks) {
        std::vector<MatchRecord> records;
        {
            std::unique_lock lock(mutex);
            blockDone.wait(lock, [&] { return slot(taken).done; });
            records = std::move(slot(taken).records);
            // Cleared before `taken` moves on, in the same locked section, because the advance
            // lets block `taken + window` start and that block reuses this slot.
            slot(taken).done = false;
            ++taken;
        }
        // Wakes every waiting worker, since each has two reasons to go on: a slot came free, or no
        // block is left and it must return.
        roomMade.notify_all();
        // The callback runs without the lock, so a slow one does not stop workers from storing
        // finished blocks until the ring is full.
        for (const MatchRecord& record : records)
            take(record);
    }
    for (std::thread& t : threads)
        t.join();
}

// Uses the summary's own `mode`, not one from the record, so `mode` must be set before the first
// call. An error still counts as a match and adds its rounds, nils and penalties, but goes to no
// side; a draw goes to no side either.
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
    // Only the first `sides` totals are compared. In a solo-scored match with final points 180,
    // 255, 90 and 40 the largest is at index 1, so seat 1 gets the win and `losses` goes up for
    // seat 0.
    const int sides = IsPartnership(mode) ? 2 : 4;
    const auto top = std::max_element(r.finalPoint.begin(), r.finalPoint.begin() + sides);
    ++winsBySide[static_cast<std::size_t>(top - r.finalPoint.begin())];
}

// The cast keeps the fraction: 7 rounds in 2 matches give 3.5. No matches give 0 instead of a
// division by zero.
double Summary::MeanRounds() const {
    return matches ? static_cast<double>(rounds) / matches : 0.0;
}

// `arguments` comes from the options of the run, everything after it from the summary itself. The
// per-side key changes its name with the scoring, and its array then has two or four entries.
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

// Unlike the JSON, this leaves out the error line when there were none. The win percentage is
// taken over all matches, errors and draws included, so 1 win in 3 matches prints as 33.3%.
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
