/*
 * Settles a finished match: outcome, statistics, locks and the claim of its prize. SetDeadPanel
 * runs first and leaves panel_, won_ and sharedTop_ for the claims to read. DoubleReward may then
 * start a video, whose grant sets watchedAds, and AddReward or AddDrawReward pays out and sets
 * claimed_. The match kind in the game controller is shared state that the claim reads and then
 * partly clears, so doubling has to come before claiming.
 */
#include "features/MatchResult.h"

#include <spdlog/spdlog.h>

#include "campaign/CampaignRules.h"
#include "match/Scoring.h"
#include "profile/StateKeys.h"

namespace spades {

// The grant callback captures this, so the object has to stay at one address while the
// subscription lives.
MatchResult::MatchResult(GameController& game, DataManager& data, DailyCourse& course,
                         KeyValueStore& store, const WallClock& clock, ResultServices services)
    : game_(game),
      data_(data),
      course_(course),
      store_(store),
      clock_(clock),
      services_(services),
      doubledGrant_(services.ads.OnGranted(AdBonus::MatchPrize, [this] { OnPrizeDoubled(); })) {}

// A stale endMatch would make SetDeadPanel return the last match's panel and skip the new result.
void MatchResult::NewMatch() {
    endMatch = watchedAds = false;
    panel_ = ResultPanel::None;
    won_ = sharedTop_ = claimed_ = false;
}

// Stages count from 1, so stage 3 is index 2. Level 0 wraps to a huge index, but the test for at
// least 1 refuses it. On null the caller falls back on the current profile's flag.
LevelProfile* MatchResult::CourseStage() {
    auto& stages = course_.state.dailyCourseDataList;
    const auto index = static_cast<std::size_t>(game_.kind.courseLevel - 1);
    if (game_.kind.courseLevel >= 1 && index < stages.size()) return &stages[index];
    spdlog::warn("a daily-course match of stage {} has no such stage in the course",
                 game_.kind.courseLevel);
    return nullptr;
}

ResultPanel MatchResult::SetDeadPanel() {
    if (endMatch) return panel_;
    // Set before the tutorial returns, so that end also runs once. A tutorial leaves won_ false,
    // and AddReward then pays nothing.
    endMatch = true;
    if (game_.TutorialMatch()) return panel_ = ResultPanel::TutorialEnd;

    MatchKind& kind = game_.kind;
    AnalyticsManager& analytics = services_.analytics;
    PlayerData& player = data_.data;
    const bool partnership = IsPartnership(game_.gameMode);
    AddClamped(player.totalMatch, 1);
    // Whatever is not a loss counts as won, a shared top included; sharedTop_ is kept apart
    // because it changes the event score, the panel and the prize.
    won_ = MatchOutcome(game_.teamPoint, game_.gameMode) != Outcome::Lose;
    sharedTop_ = SharedTopScore(game_.teamPoint);

    if (!won_) {
        analytics.LogAnalyticsEvent(analytics.gameLose);
        if (kind.isWeeklyChallenge) analytics.LogAnalyticsEvent(analytics.weeklyChallengeLose);
        if (kind.isPlayDailyCourse) analytics.LogAnalyticsEvent(analytics.dailyCourseLose);
        // The locks go in before the save, so what they change in the profile is saved along with
        // the match count.
        LockAfterLoss();
        data_.Save();
        return panel_ = partnership ? ResultPanel::LoseTeam : ResultPanel::LoseSolo;
    }

    analytics.LogAnalyticsEvent(analytics.gameWin);
    if (kind.isEvent) game_.CalculateEventReward();
    if (kind.isWeeklyChallenge) {
        analytics.LogAnalyticsEvent(analytics.weeklyChallengeWin);
        if (game_.teamPoint[0] > player.weeklyChallengeHighScore) {
            player.weeklyChallengeHighScore = game_.teamPoint[0];
            services_.scores.UpdateWeeklyChallengeMatch(player.playerName,
                                                        player.weeklyChallengeHighScore);
        }
    }
    if (kind.isEvent) {
        // The event score accumulates, unlike the weekly one, which keeps the best: from 10, a
        // shared top gives 11 and a clear win 13.
        const std::int32_t score = Read(store_, StateKeys::NoelHighScore) + (sharedTop_ ? 1 : 3);
        Write(store_, StateKeys::NoelHighScore, score);
        if (!sharedTop_) analytics.LogAnalyticsEvent(AnalyticsManager::kWinNoelEvent);
        services_.scores.UpdateNoelHighScore(player.playerName, score);
    }
    LevelProfile& profile = game_.CurrentProfile();
    AddMatchCount(profile.mode);
    AddClamped(player.winMatch, 1);

    // Null both outside the daily course and when the stage is not found; the first-win test then
    // uses the profile's own flag.
    LevelProfile* stage = kind.isPlayDailyCourse ? CourseStage() : nullptr;
    if (!(stage ? stage->isPlayed : profile.isPlayed)) {
        if (LockAfterWin(profile, clock_.Now(), data_.secretCampaignWinLockTime))
            services_.notifications.SendSecretCampaignNotification(
                Seconds(data_.secretCampaignWinLockTime));
        if (kind.isPlayDailyCourse) {
            analytics.LogAnalyticsEvent(analytics.dailyCourseWin);
            // A course stage is marked played here, with the result, while an ordinary level is
            // marked only when AddReward claims its prize. The stage in the course list is a
            // separate record from the current profile, so both are set before the course is
            // saved.
            profile.isPlayed = true;
            if (stage) stage->isPlayed = true;
            course_.SaveDailyCourseCampaignData();
        }
    }
    if (kind.hasItemToUnlock) SetFlag(store_, StateKeys::UnlockNewItem, true);
    data_.Save();

    // The secret panel takes precedence over the draw. Outside flashMode a shared top still opens
    // a win panel, but Doubles then offers no video.
    if (profile.isSecret) return panel_ = ResultPanel::SecretWin;
    if (game_.gameMode == GameMode::flashMode && sharedTop_) return panel_ = ResultPanel::Draw;
    return panel_ = partnership ? ResultPanel::WinTeam : ResultPanel::WinSolo;
}

// AddModeCount takes a whole profile, so a blank one carrying only the mode is passed.
void MatchResult::AddMatchCount(GameMode mode) {
    LevelProfile counted;
    counted.mode = mode;
    data_.AddModeCount(counted);
}

void MatchResult::LockAfterLoss() {
    // Read before the controller's call, which writes to the same profile.
    const bool secret = game_.CurrentProfile().isSecret;
    // The controller writes the secret level's lock into the profile and marks a course stage
    // lost; the course is locked here, by its owner.
    const bool courseLost = game_.LockAfterLoss();
    if (secret)
        services_.notifications.SendSecretCampaignNotification(
            Seconds(data_.secretCampaignLockTime));
    if (courseLost) {
        course_.LockAfterLoss();
        services_.notifications.SendSecretDailyCourseNotification(
            Seconds(course_.state.dailyCourseLockTime));
    }
}

void MatchResult::LeaveMatch() {
    // Once endMatch is set, SetDeadPanel has already applied any lock, and leaving must not apply
    // it again.
    if (!game_.OnTable() || endMatch || game_.TutorialMatch()) return;
    // Left in the moments between the last round's scoring and the result: only a loss locks.
    if (game_.gameOver && MatchOutcome(game_.teamPoint, game_.gameMode) != Outcome::Lose) return;
    LockAfterLoss();
}

// Asked twice, when the video is requested and again when its grant arrives, because the prize may
// have been claimed in between.
bool MatchResult::Doubles() const {
    const MatchKind& kind = game_.kind;
    const bool winPanel = panel_ == ResultPanel::WinSolo || panel_ == ResultPanel::WinTeam ||
                          panel_ == ResultPanel::SecretWin;
    return winPanel && !sharedTop_ && !claimed_ && !watchedAds && !kind.isPlayDailyCourse &&
           !kind.isWeeklyChallenge;
}

DoubleRewardResult MatchResult::DoubleReward() {
    if (!Doubles()) return DoubleRewardResult::NothingToDouble;
    // Showing the video doubles nothing yet; OnPrizeDoubled does that when the grant comes.
    if (!services_.ads.ShowFor(AdBonus::MatchPrize)) return DoubleRewardResult::NoVideo;
    return DoubleRewardResult::VideoShown;
}

void MatchResult::OnPrizeDoubled() {
    // A grant that comes when this match's prize is no longer on offer changes nothing.
    if (!Doubles()) return;
    // No currency is paid here: the flag makes AddReward pay twice the prize, and it turns Doubles
    // false so a second grant has no effect.
    watchedAds = true;
    MatchKind& kind = game_.kind;
    if (!kind.isEvent && !game_.CurrentProfile().isPlayed) kind.moveStar = true;
    prizeDoubled.Publish({});
}

void MatchResult::AddReward() {
    // claimed_ is shared with AddDrawReward, so a match on the draw panel, which also counts as
    // won, pays through one of the two claims and not both.
    if (!won_ || claimed_) return;
    claimed_ = true;
    MatchKind& kind = game_.kind;
    const NoelLevelProfile& event = kind.eventProfile;
    if (kind.isEvent) {
        kind.moveStar = false;
        // A clear win pays chips and a shared top pays the draw gold. A reward of 5 chips becomes
        // 10 after a video.
        if (watchedAds || !sharedTop_) {
            const std::int32_t times = watchedAds ? 2 : 1;
            data_.AddRedChip(times * event.currencyReward_1);
            data_.AddBlueChip(times * event.currencyReward_2);
            data_.AddGreenChip(times * event.currencyReward_3);
        } else {
            data_.AddGold(event.drawReward.amount);
        }
        // A plain claim keeps the event flag for the table's restart.
        if (watchedAds) kind.isEvent = false;
    } else {
        LevelProfile& profile = game_.CurrentProfile();
        const bool courseOrWeekly = kind.isPlayDailyCourse || kind.isWeeklyChallenge;
        if (!courseOrWeekly) {
            kind.moveStar = true;
            profile.isPlayed = true;
        }
        // Added after isPlayed is set, so the list entry carries the flag.
        data_.data.playedList.push_back(profile);
        if (watchedAds)
            data_.AddMultipleReward(profile, 2, courseOrWeekly);
        else
            data_.AddReward(profile, courseOrWeekly);
    }
    // Cleared only after the payout, which depends on them. With watchedAds reset as well,
    // claimed_ is what keeps Doubles false until NewMatch.
    kind.isPlayDailyCourse = kind.isWeeklyChallenge = false;
    watchedAds = false;
}

void MatchResult::AddDrawReward() {
    if (panel_ != ResultPanel::Draw || claimed_) return;
    claimed_ = true;
    data_.AddGold(game_.kind.eventProfile.drawReward.amount);
}

}  // namespace spades
