#pragma once
// The end of a match, without a screen: the result sequence that runs once the last round is
// scored (after the table's 2-second wait), the claim of the prize, plain or doubled by a
// rewarded video, and the bookkeeping of a match left before its end. The table runs the
// sequence and opens the panel it returns, and its claim buttons call the claims; the
// application calls LeaveMatch when it closes on the table; tests and the simulator run it on
// their own matches. One lives as long as the match controller; NewMatch forgets the last
// result when the table opens again.
//
// The sequence, outside the tutorial: the match is counted; a loss logs "NormalLose" (and the
// weekly or course event) and locks a secret level or the daily course, with its reminder; a
// win logs "NormalWin", draws an event match's chips, raises the weekly high score and the
// event score with their leaderboard entries, counts the win and its mode, takes the first win
// of a secret level (its win lock) or of a course stage, and marks an unlocked item for the
// menu. Entry 0 of the scores is the player's side; it wins when it is the first entry with the
// highest score, a top it shares included (in the seasonal event a shared top is a draw).
#include <cstdint>

#include "features/DailyCourse.h"
#include "match/GameController.h"
#include "online/Leaderboards.h"
#include "platform/EventChannel.h"
#include "platform/KeyValueStore.h"
#include "profile/DataManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/NotifManager.h"

namespace spades {

enum class ResultPanel { None, TutorialEnd, LoseSolo, LoseTeam, WinSolo, WinTeam, SecretWin, Draw };

enum class DoubleRewardResult {
    VideoShown,       // the prize is doubled when the video has been watched to its end
    NoVideo,          // none is ready: the table plays its error notice
    NothingToDouble,  // no doubled prize for this result, or it was doubled or claimed already
};

// A watched video doubled the prize: the win panel redraws it doubled.
struct PrizeDoubled {};

struct ResultServices {
    AnalyticsManager& analytics;
    NotifManager& notifications;
    AdsManager& ads;
    ScoreUploads& scores;  // the leaderboards
};

class MatchResult {
  public:
    MatchResult(GameController& game, DataManager& data, DailyCourse& course, KeyValueStore& store,
                const WallClock& clock, ResultServices services);
    MatchResult(const MatchResult&) = delete;
    MatchResult& operator=(const MatchResult&) = delete;

    bool endMatch = false;    // the sequence has run for the match on the table
    bool watchedAds = false;  // a video doubled this match's prize
    EventChannel<PrizeDoubled> prizeDoubled;

    // The table opened: the last match's result is forgotten.
    void NewMatch();

    // Steps after the wait; returns the panel to open. Runs once per match: a second call
    // returns the same panel and changes nothing.
    ResultPanel SetDeadPanel();
    ResultPanel Panel() const { return panel_; }

    // The result panel's claim (or the back key after a win; a shared top of an event pays
    // its draw coins). Once per match, after a win.
    void AddReward();
    DoubleRewardResult DoubleReward();
    // A video is ready to double the prize (the double-prize button shows it).
    bool VideoReady() const { return services_.ads.IsLoaded(); }
    // The draw panel's claim: the event's draw coins. Once per match.
    void AddDrawReward();
    // A won match of `mode` for the statistics (solo and flashMode have no counter).
    void AddMatchCount(GameMode mode);

    // The table is left for the menu, or the app closes, before the match's result: a secret
    // level or a daily-course stage counts as lost, unless its last round made it a win.
    void LeaveMatch();

  private:
    // A secret level or course stage lost or left: its lock, with the reminder.
    void LockAfterLoss();
    void OnPrizeDoubled();
    bool Doubles() const;  // a doubled prize is on offer
    LevelProfile* CourseStage();
    static double Seconds(double hours) { return hours * 3600.0; }

    GameController& game_;
    DataManager& data_;
    DailyCourse& course_;
    KeyValueStore& store_;
    const WallClock& clock_;
    ResultServices services_;
    Subscription doubledGrant_;
    ResultPanel panel_ = ResultPanel::None;
    bool won_ = false;
    bool sharedTop_ = false;
    bool claimed_ = false;
};

}  // namespace spades
