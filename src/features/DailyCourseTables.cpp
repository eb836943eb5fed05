/*
 * Loads the daily course's draw tables from a file and draws the stages and prize from them.
 * LoadDailyCourseTables reads the lists first, then runs the checks, which report to one shared
 * ContentTable; its Finish decides whether the tables are returned. The generator keeps references
 * to the tables and the avatar list, so both must outlive it. Its draws share one Random, so the
 * number and order of the calls decide what a given random sequence produces.
 */
#include "features/DailyCourseTables.h"

#include <spdlog/spdlog.h>

#include "campaign/GeneratedProfiles.h"
#include "features/ContentTable.h"
#include "features/WeightedPick.h"

namespace spades {

namespace {

// A stage's candidates, or the whole list, picked by a draw of 0 to 99; no pick falls back to
// the first candidate with the draw's error text. The tables are checked when loaded, so a
// candidate list is never empty.
template <class T>
T Pick(const std::vector<const T*>& candidates, Random& random, const char* errorText) {
    // The upper bound is exclusive: r is at most 99, which fits weights that add up to 100.
    const int r = random.Int(0, 100);
    const auto picked = PickByWeight(candidates, r, [](const T* c) { return c->percent; });
    if (!picked) spdlog::error("{}", errorText);
    // Returns a copy, so the result doesn't depend on the temporary candidate list.
    return *candidates[picked.value_or(0)];
}

template <class T>
std::vector<const T*> All(const std::vector<T>& list) {
    // The result holds pointers to entries, not copies, so the list must stay alive and unchanged
    // while they are used.
    return EntriesWhere(list, [](const T&) { return true; });
}

template <class T>
std::vector<const T*> OfStage(const std::vector<T>& list, int stage) {
    return EntriesWhere(list, [stage](const T& e) { return e.difficult == stage; });
}

// Entries for each stage 1 to 3, adding up to 100 per stage, and none for another stage.
template <class T>
void CheckStages(ContentTable& table, const char* name, const std::vector<T>& list) {
    // Stray stages are looked for first: an entry for stage 4 would be in none of the selections
    // weighed below, so the sums alone would not reveal it. The return skips the weight check for
    // this list.
    for (const T& e : list)
        if (e.difficult < 1 || e.difficult > kCourseStages)
            return table.Fail(name, "has an entry for stage " + std::to_string(e.difficult) +
                                        "; stages are 1 to 3");
    for (int stage = 1; stage <= kCourseStages; ++stage)
        table.CheckWeights(name, "for stage " + std::to_string(stage), OfStage(list, stage),
                           [](const T& e) { return e.percent; });
}

void CheckModes(ContentTable& table, const char* name, const std::vector<DailyCourseGameMode>& list,
                bool team) {
    for (const DailyCourseGameMode& m : list) {
        // Relies on the order of the GameMode enumerators: a mode declared after WhizTeam is
        // refused, whichever list holds it.
        const bool variant = static_cast<int>(m.mode) <= static_cast<int>(GameMode::WhizTeam);
        if (!variant || IsPartnership(m.mode) != team)
            return table.Fail(name, std::string("holds ") + std::string(ModeName(m.mode)) +
                                        ", not a " + (team ? "partnership" : "solo-scored") +
                                        " rule variant");
    }
    table.CheckWeights(name, "", All(list), [](const DailyCourseGameMode& m) { return m.percent; });
}

}  // namespace

std::optional<DailyCourseTables> LoadDailyCourseTables(const std::filesystem::path& file) {
    ContentTable table(file);
    DailyCourseTables t;
    // Below a day, so a lock's countdown never passes a whole day.
    t.dailyCourseLockTime = static_cast<float>(table.Number("dailyCourseLockTime", 0.01, 23.99));
    t.botLevels = table.List<BotLevel>("botLevels");
    t.targetPointList = table.List<TargetPoint>("targetPointList");
    t.gameModeSolo = table.List<DailyCourseGameMode>("gameModeSolo");
    t.gameModeTeam = table.List<DailyCourseGameMode>("gameModeTeam");
    t.rewards = table.List<DailyCourseReward>("rewards");
    CheckStages(table, "botLevels", t.botLevels);
    CheckStages(table, "targetPointList", t.targetPointList);
    // Unlike the checks in CheckStages, this loop goes on after a failure; nothing is refused
    // until Finish is asked.
    for (const TargetPoint& p : t.targetPointList)
        if (p.point <= 0) table.Fail("targetPointList", "has a target score of 0 or less");
    CheckModes(table, "gameModeSolo", t.gameModeSolo, false);
    CheckModes(table, "gameModeTeam", t.gameModeTeam, true);
    for (const DailyCourseReward& r : t.rewards)
        if (r.coinReward < 0 || r.cashReward < 0 || r.ticketReward < 0)
            table.Fail("rewards", "has a negative amount");
    table.CheckWeights("rewards", "", All(t.rewards),
                       [](const DailyCourseReward& r) { return r.percent; });
    if (!table.Finish("daily course")) return std::nullopt;
    return t;
}

BotLevel DailyCourseGenerator::RandomBot(int difficult) {
    return Pick(OfStage(tables_.botLevels, difficult), random_, "Generate Bot Level Error!!");
}

TargetPoint DailyCourseGenerator::RandomPoint(int difficult) {
    return Pick(OfStage(tables_.targetPointList, difficult), random_,
                "Generate Point Level Error!!");
}

int DailyCourseGenerator::RandomGameMode(int difficult) {
    // Drawn before the stage is looked at, so a stage outside 1 to 3 also uses up one number,
    // though its answer is fixed. For stage 2, r = 29 gives solo and r = 30 gives team.
    const int r = random_.Int(0, 100);
    switch (difficult) {
        case 1:
            return r >= 50 ? 1 : 0;
        case 2:
            return r >= 30 ? 1 : 0;
        case 3:
            return r >= 70 ? 1 : 0;
        default:
            return 1;
    }
}

DailyCourseGameMode DailyCourseGenerator::RandomMode(int difficult) {
    // Uses two numbers: this one chooses the list, the one inside Pick chooses the mode from it.
    const bool team = RandomGameMode(difficult) == 1;
    return Pick(All(team ? tables_.gameModeTeam : tables_.gameModeSolo), random_,
                "Generate Mode Level Error!!");
}

DailyCourseReward DailyCourseGenerator::RandomReward() {
    return Pick(All(tables_.rewards), random_, "Generate Point Level Error!!");
}

std::vector<LevelProfile> DailyCourseGenerator::GenerateDailyCourseData() {
    std::vector<LevelProfile> stages;
    for (int d = 1; d <= kCourseStages; ++d) {
        // The draws are separate statements because C++ leaves the order of evaluating function
        // arguments open; written inside the MakeLevelProfile call, they could use the random
        // sequence in a different order.
        const BotLevel bots = RandomBot(d);
        const TargetPoint target = RandomPoint(d);
        const DailyCourseGameMode mode = RandomMode(d);
        stages.push_back(MakeLevelProfile(bots, target, mode, avatars_, random_));
    }
    return stages;
}

}  // namespace spades
