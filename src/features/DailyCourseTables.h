#pragma once
// The daily course's content (assets/daily-course.json): the lock length and the draw tables,
// and the draws that make a course from them. Every table is checked when loaded: strengths
// and target scores cover each stage 1 to 3 with weights adding up to 100 per stage; the solo
// list holds only solo-scored rule variants and the team list only partnership ones, each
// adding up to 100, and so do the prizes. A table that fails is refused with one log line,
// and the course stays closed.
//
// The draws follow the weighted pick (features/WeightedPick.h) on a whole number r from 0 to
// 99. A stage is a team match with a chance that depends on the stage: 50 % for stage 1,
// 70 % for stage 2, 30 % for stage 3.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "features/DailyCourseDraws.h"
#include "platform/Random.h"
#include "records/ItemBase.h"
#include "records/LevelProfile.h"

namespace spades {

struct DailyCourseTables {
    float dailyCourseLockTime = 0;  // hours a lost or left stage locks the course
    std::vector<BotLevel> botLevels;
    std::vector<TargetPoint> targetPointList;
    std::vector<DailyCourseGameMode> gameModeSolo;
    std::vector<DailyCourseGameMode> gameModeTeam;
    std::vector<DailyCourseReward> rewards;
};

inline constexpr int kCourseStages = 3;

// nullopt, with one log line naming the file and the list, for a table that fails a check.
std::optional<DailyCourseTables> LoadDailyCourseTables(const std::filesystem::path& file);

class DailyCourseGenerator {
  public:
    DailyCourseGenerator(const DailyCourseTables& tables, const std::vector<AvatarItem>& avatars,
                         Random& random)
        : tables_(tables), avatars_(avatars), random_(random) {}

    // Each draws r itself. A pick that finds no candidate (weights short of 100) logs the
    // draw's error text and returns the first candidate.
    BotLevel RandomBot(int difficult);
    TargetPoint RandomPoint(int difficult);
    DailyCourseGameMode RandomMode(int difficult);  // draws RandomGameMode first
    int RandomGameMode(int difficult);              // 0 solo, 1 team
    DailyCourseReward RandomReward();

    // Stage 1, 2, 3: strengths, target, mode, drawn in that order, made into a level profile.
    std::vector<LevelProfile> GenerateDailyCourseData();

  private:
    const DailyCourseTables& tables_;
    const std::vector<AvatarItem>& avatars_;
    Random& random_;
};

}  // namespace spades
