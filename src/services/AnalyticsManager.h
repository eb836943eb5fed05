#pragma once
// The game's usage events: the names of the standard events, and one operation that writes
// an event to the debug log and sends it to the analytics service with its one parameter,
// "a" = 1. The match result, the daily course, the weekly challenge, the wheel and the shop
// log through it. The application makes one; the first made is the instance.
#include <string>
#include <string_view>

#include "platform/services/Analytics.h"

namespace spades {

class AnalyticsManager {
  public:
    static AnalyticsManager* _instance;

    // Event names that are written where they are logged, not kept here.
    static constexpr std::string_view kPlayNoelEvent = "Play_Noel_Event";
    static constexpr std::string_view kWinNoelEvent = "Win_Noel_Event";

    explicit AnalyticsManager(AnalyticsSink& sink);
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    const std::string weeklyChallenge = "WeeklyChallenge";
    const std::string weeklyChallengeLose = "WeeklyChallengeLose";
    const std::string weeklyChallengeWin = "WeeklyChallengeWin";
    const std::string dailyCourse = "DailyCourse";
    const std::string dailyCourseLose = "DailyCourseLose";
    const std::string dailyCourseWin = "DailyCourseWin";
    const std::string gameWin = "NormalWin";
    const std::string gameLose = "NormalLose";
    const std::string buyItem = "BuyItem";
    const std::string shop = "OpenShop";
    const std::string rollLuckyWheel = "RollLuckyWheel";

    void LogAnalyticsEvent(std::string_view eventName);

  private:
    AnalyticsSink& sink_;
};

}  // namespace spades
