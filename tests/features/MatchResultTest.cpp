// The end of a match, without a screen: what each kind of match leaves behind when it is won
// and claimed, or lost, or left, with the events, reminders and leaderboard entries it sends.
#include "features/MatchResult.h"
#include "online/BackendController.h"

#include <gtest/gtest.h>

#include "ai/ComputerSeats.h"
#include "match/MatchRecorder.h"
#include "match/TutorialScript.h"
#include "profile/ProfileWorld.h"
#include "profile/StateKeys.h"
#include "sim/SimTable.h"
#include "support/FakeServices.h"
#include "vocab/SceneNames.h"

namespace spades {
namespace {

using namespace std::chrono_literals;

// Stands in for the screen that the controller calls. Its SetDeadPanel is empty, so the end of a
// match opens nothing by itself: the tests call the method of the same name on MatchResult when
// they want the result.
struct NoTableHooks final : TableHooks {
    void EnableBidPanel() override {}
    void EnableStatusPanel() override {}
    void SetDeadPanel() override {}
};

// Gives the controller a script to hold in the tutorial test. The calls do nothing, so the profile
// compared at the end of that test can't have been changed from here.
struct NoScript final : TutorialScript {
    void InitialTutorial(GameController&) override {}
    CardId ScriptedCard(int) const override { return 0; }
    void OnTrickCompleted() override {}
    void OnHumanBid() override {}
    void OnTrickPauseEnd() override {}
};

// A returning player with a campaign, a course of three stages, a match controller on the
// same store and clock, and fakes of every service.
struct ResultWorld {
    explicit ResultWorld(std::uint64_t seed = 1) : random(seed) {
        // With this flag set a match counts as an ordinary one. The tutorial test clears it again
        // to reach the TutorialEnd panel.
        SetFlag(profiles.store, StateKeys::Tutorial, true);
        // The three lock times, in hours, all differ, so the delay of a reminder tells which lock
        // was set: 2.5 gives 9000 seconds, 12 gives 43200 and the course's 6 gives 21600.
        data->secretCampaignLockTime = 2.5f;
        data->secretCampaignWinLockTime = 12;
        game.dataManager = data.get();
        game.table = &table;
        course.state.dailyCourseDataList.assign(3, LevelProfile{});
        course.state.dailyCourseLockTime = 6;
        event.cost = 100;
        event.drawReward.amount = 40;
        event.limitRound = 5;
        event.mode = GameMode::flashMode;
    }

    // The controller's own live record of the match kind. What a test sets here stays set for the
    // next match in the same world unless a claim or the test clears it.
    MatchKind& Kind() { return game.kind; }
    PlayerData& Player() { return data->data; }
    // Looks the entry up in the current profile at each call, so after SetPlayerData it reads the
    // new list. A reference kept from before such a call must not be relied on.
    LevelProfile& Entry(int i) { return Player().profileList[static_cast<std::size_t>(i)]; }

    // Kinds of match, as the menus open them.
    void Campaign(int index) { Kind().campaignIndex = index; }
    // Stages count from 1 while the course list counts from 0: Course(2) plays
    // dailyCourseDataList[1]. Like the other openers it sets its own flags and clears no others,
    // so a test that changes kind in one world has to switch the earlier kind off first.
    void Course(int stage) {
        Kind().levelProfile.mode = GameMode::ClassicTeam;
        Kind().isPlayDailyCourse = true;
        Kind().courseLevel = stage;
    }
    void Weekly() {
        Kind().levelProfile.mode = GameMode::MirrorSolo;
        Kind().isWeeklyChallenge = true;
    }
    void Event() {
        Kind().levelProfile.mode = GameMode::flashMode;
        Kind().isEvent = true;
        // The match gets its own copy of the event. The chips won are read from
        // Kind().eventProfile, and the world's event keeps its settings for the next match.
        Kind().eventProfile = event;
    }

    // The table opens the match, which ends on these scores; the result runs.
    ResultPanel End(std::array<std::int32_t, 4> points) {
        // NewMatch has to come first: a result is given once per match, and without this call a
        // second End in the same world would return the earlier panel. The scores are written
        // after the scene has loaded, because loading is what opens the match. The frame loop
        // isn't run here, so no play changes them before the result is read.
        result.NewMatch();
        game.OnSceneLoaded(SceneNames::MainScene);
        game.teamPoint = points;
        game.gameOver = true;
        return result.SetDeadPanel();
    }
    // The network's reports of the video shown for the double prize.
    void CloseVideo(bool watched) {
        // The reward is reported before the close, and a close with no reward before it means the
        // player left early. Deliver then hands over the replies still waiting in the fakes, so a
        // test can check the outcome straight after this call.
        if (watched) fakes.video.Report(VideoEvent::Rewarded);
        fakes.video.Report(VideoEvent::Closed);
        fakes.replies.Deliver();
    }

    // Names in the order they were logged. Parameters are left out, so these tests don't notice a
    // change in them.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : fakes.analytics.events)
            names.push_back(e.name);
        return names;
    }
    std::vector<std::string> Reminders() const {
        std::vector<std::string> titles;
        // Each reminder becomes its title and its delay in whole seconds, such as "Secret campaign
        // is ready 9000", so one string checks both the kind of lock and its length.
        for (const auto& [id, n] : fakes.notifications.scheduled)
            titles.push_back(n.title + " " + std::to_string(static_cast<int>(n.delaySeconds)));
        return titles;
    }
    // Keeps the writes and drops the reads, since a leaderboard update also queries the board.
    // Each path is prefixed with "set ", and the expected values in the tests must carry it too.
    std::vector<std::pair<std::string, Json>> CloudWrites() const {
        std::vector<std::pair<std::string, Json>> writes;
        for (const auto& c : fakes.cloud.calls)
            if (c.op == "set") writes.emplace_back(c.op + " " + c.path, c.value);
        return writes;
    }
    // Formats the time as the stored locks are formatted, so the two can be compared as text. This
    // holds as long as the profile clock stands still between the result and the check; a test
    // that advances it must save the old text first.
    std::string Now(double hoursLater = 0) const {
        return FormatDateTime(HoursAfter(profiles.clock.Now(), hoursLater));
    }

    // Four campaign entries of WhizSolo, none played; entry 1 pays 100 coins, 5 crystals and
    // a chest.
    static std::unique_ptr<DataManager> ReturningPlayer(test::ProfileWorld& profiles) {
        // Static because it runs in the initializer of data, when the members declared after data
        // don't exist yet. It may use nothing but the ProfileWorld passed in.
        PlayerData player = test::SampleProfile(4);
        for (LevelProfile& entry : player.profileList) {
            // Clears whatever the sample sets, so that an empty timeLock at the end of a test
            // proves that no lock was written, and a true isPlayed proves a claim.
            entry.isPlayed = entry.isSecret = entry.lastGameWon = false;
            entry.timeLock.clear();
            entry.mode = GameMode::WhizSolo;
        }
        player.profileList[1].goldReward = 100;
        player.profileList[1].crystalReward = 5;
        player.profileList[1].chestReward = 1;
        // Stored before Make, so that the manager is made over a store that already holds this
        // player.
        profiles.StoreReturningPlayer(player);
        return profiles.Make();
    }

    // Members are built in the order they are declared, and many take references to earlier ones:
    // data needs profiles, weekly needs data, backend needs weekly, and result needs nearly all of
    // them. Moving one up could make it use a member that isn't built yet.
    test::ProfileWorld profiles;
    std::unique_ptr<DataManager> data = ReturningPlayer(profiles);
    VirtualClock clock;
    FrameLoop loop{clock};
    // One generator is shared by the computer seats and the controller, so the seed given to the
    // world settles both.
    Random random;
    ComputerSeats computers{random};
    GameController game{loop, random, profiles.store, computers.Players()};
    NoTableHooks table;
    DailyCourse course{profiles.store, profiles.clock};
    NoelLevelProfile event;
    test::FakeServices fakes{loop};
    AnalyticsManager analytics{fakes.analytics};
    NotifManager notifications{fakes.notifications};
    AdsManager ads{fakes.video, "app", "unit"};
    // The scores go through the cloud client to the recording cloud.
    Leaderboards boards;
    RemoteValues remote;
    WeeklyChallenge weekly{*data, profiles.store, boards, profiles.clock};
    BackendController backend{{fakes.cloud, fakes.files, fakes.signIn, fakes.push},
                              *data,
                              profiles.store,
                              weekly,
                              boards,
                              remote,
                              "1.0.0"};
    MatchResult result{game,           *data,          course,
                       profiles.store, profiles.clock, {analytics, notifications, ads, backend}};
};

const std::string kSecretReminder = "Secret campaign is ready";
const std::string kCourseReminder = "Daily course campaign is ready";

// --- campaign levels ------------------------------------------------------------------------

TEST(MatchResult, AWonCampaignLevelIsRecordedAndClaimedForItsPrizeAndOneStar) {
    ResultWorld w;
    w.Campaign(1);
    w.Kind().hasItemToUnlock = true;
    // A copy, because Player() returns the live profile that the result is about to change.
    const PlayerData before = w.Player();
    EXPECT_EQ(w.End({300, 120, 90, 250}), ResultPanel::WinSolo);
    EXPECT_TRUE(w.result.endMatch);
    EXPECT_EQ(w.Events(), std::vector<std::string>{"NormalWin"});
    EXPECT_EQ(w.Player().totalMatch, before.totalMatch + 1);
    EXPECT_EQ(w.Player().winMatch, before.winMatch + 1);
    EXPECT_EQ(w.Player().whizSoloCount, before.whizSoloCount + 1);
    // Follows from hasItemToUnlock, set above before the match ended.
    EXPECT_TRUE(IsSet(w.profiles.store, StateKeys::UnlockNewItem));
    EXPECT_FALSE(w.Entry(1).isPlayed);  // the claim marks it
    // The match counts are saved with the result and don't wait for the claim, so an app closed on
    // the win panel keeps them.
    EXPECT_EQ(w.profiles.Saved()->totalMatch, before.totalMatch + 1);
    EXPECT_TRUE(w.Reminders().empty());
    EXPECT_TRUE(w.CloudWrites().empty());

    w.result.AddReward();
    EXPECT_TRUE(w.Entry(1).isPlayed);
    EXPECT_TRUE(w.Kind().moveStar);
    EXPECT_EQ(w.Player().coin, before.coin + 100);
    EXPECT_EQ(w.Player().crystal, before.crystal + 5);
    EXPECT_EQ(w.Player().chest, before.chest + 1);
    EXPECT_EQ(w.Player().star, before.star + 1);
    ASSERT_EQ(w.Player().playedList.size(), before.playedList.size() + 1);
    // The entry goes into the played list as it stands after the claim, with isPlayed already
    // true; a copy taken earlier would differ from Entry(1).
    EXPECT_EQ(w.Player().playedList.back(), w.Entry(1));
    EXPECT_EQ(w.profiles.Saved()->profileList[1], w.Entry(1));
    // Once: a second press (the button and the back key) pays nothing more.
    w.result.AddReward();
    // Both claims share one guard: a prize taken through AddReward also closes AddDrawReward.
    w.result.AddDrawReward();
    EXPECT_EQ(w.Player().coin, before.coin + 100);
    EXPECT_EQ(w.Player().star, before.star + 1);
}

TEST(MatchResult, ACampaignWinClaimedDoubledGrantsTwiceTheCoinsCrystalsAndChestsAndOneStar) {
    ResultWorld w;
    w.Campaign(1);
    const PlayerData before = w.Player();
    ASSERT_EQ(w.End({300, 120, 90, 250}), ResultPanel::WinSolo);
    // Counts the signals that tell the panel to redraw its prize. One doubling must send exactly
    // one.
    int redrawn = 0;
    const auto redraw = w.result.prizeDoubled.Subscribe([&](const PrizeDoubled&) { ++redrawn; });
    w.fakes.video.loaded = true;
    EXPECT_EQ(w.result.DoubleReward(), DoubleRewardResult::VideoShown);
    // Opening the video marks what it is for, but doubles nothing yet. watchedAds turns true when
    // the reward is reported.
    EXPECT_TRUE(w.ads.x2MatchReward);
    EXPECT_FALSE(w.result.watchedAds);
    w.CloseVideo(true);
    EXPECT_TRUE(w.result.watchedAds);
    // The star is set to move as soon as the video has been watched, before the claim. An event
    // match, which earns no star, leaves this false at the same point.
    EXPECT_TRUE(w.Kind().moveStar);
    EXPECT_EQ(redrawn, 1);
    // Doubled once: the button is spent.
    EXPECT_EQ(w.result.DoubleReward(), DoubleRewardResult::NothingToDouble);
    w.result.AddReward();
    // Coins go from 100 to 200, crystals from 5 to 10 and chests from 1 to 2. The star isn't part
    // of what is doubled and stays at one.
    EXPECT_EQ(w.Player().coin, before.coin + 200);
    EXPECT_EQ(w.Player().crystal, before.crystal + 10);
    EXPECT_EQ(w.Player().chest, before.chest + 2);
    EXPECT_EQ(w.Player().star, before.star + 1);
    EXPECT_TRUE(w.Entry(1).isPlayed);
    // The claim clears the mark, so the doubling can't carry over into the next match.
    EXPECT_FALSE(w.result.watchedAds);
}

TEST(MatchResult, DoubleRewardWithoutAVideoOrClosedEarlyGrantsNothing) {
    ResultWorld w;
    w.Campaign(1);
    const PlayerData before = w.Player();
    ASSERT_EQ(w.End({300, 120, 90, 250}), ResultPanel::WinSolo);
    // With no video loaded the call is refused before anything is shown, and the bonus mark stays
    // off.
    w.fakes.video.loaded = false;
    EXPECT_EQ(w.result.DoubleReward(), DoubleRewardResult::NoVideo);
    EXPECT_FALSE(w.ads.x2MatchReward);
    EXPECT_EQ(w.fakes.video.shows, 0);
    w.fakes.video.loaded = true;
    // The earlier refusal didn't spend the button: the same match may ask again once a video has
    // loaded.
    ASSERT_EQ(w.result.DoubleReward(), DoubleRewardResult::VideoShown);
    w.CloseVideo(false);
    EXPECT_FALSE(w.result.watchedAds);
    w.result.AddReward();
    EXPECT_EQ(w.Player().coin, before.coin + 100);
    EXPECT_EQ(w.Player().chest, before.chest + 1);
    // A video watched after the claim doubles nothing.
    ASSERT_TRUE(w.ads.ShowFor(AdBonus::MatchPrize));
    // The video was started through the ads manager directly, because DoubleReward would refuse
    // after a claim. This checks that the listener for the reward also looks at whether the prize
    // is still open.
    w.CloseVideo(true);
    EXPECT_FALSE(w.result.watchedAds);
    EXPECT_EQ(w.Player().coin, before.coin + 100);
}

TEST(MatchResult, ALostMatchOpensTheLosePanelOfItsLayoutAndPaysNothing) {
    ResultWorld w;
    w.Campaign(1);
    const PlayerData before = w.Player();
    // The player is entry 0, so 100 against a top of 300 is a loss. Solo modes fill all four
    // entries, and the result opens the solo panel.
    EXPECT_EQ(w.End({100, 300, 90, 250}), ResultPanel::LoseSolo);
    EXPECT_EQ(w.Events(), std::vector<std::string>{"NormalLose"});
    EXPECT_EQ(w.Player().totalMatch, before.totalMatch + 1);
    EXPECT_EQ(w.Player().winMatch, before.winMatch);
    EXPECT_EQ(w.result.DoubleReward(), DoubleRewardResult::NothingToDouble);
    w.result.AddReward();
    EXPECT_EQ(w.Player().coin, before.coin);
    EXPECT_FALSE(w.Entry(1).isPlayed);

    // A partnership mode, to reach the other layout. Two sides score, and entries 2 and 3 hold
    // kUnusedSideScore.
    w.Entry(2).mode = GameMode::NoFaceTeam;
    w.Campaign(2);
    EXPECT_EQ(w.End({100, 300, kUnusedSideScore, kUnusedSideScore}), ResultPanel::LoseTeam);
    // The scores now say win, but NewMatch wasn't called, so the settled result stands and the
    // match isn't counted again: two matches in this test, hence the + 2 below.
    w.game.teamPoint = {300, 100, kUnusedSideScore, kUnusedSideScore};
    EXPECT_EQ(w.result.SetDeadPanel(), ResultPanel::LoseTeam) << "one result per match";
    EXPECT_EQ(w.Player().totalMatch, before.totalMatch + 2);
}

TEST(MatchResult, TheOutcomeIsTheFirstHighestEntryAndASharedTopIsTheirs) {
    struct Case {
        GameMode mode;
        std::array<std::int32_t, 4> points;
        ResultPanel panel;
    };
    // A shared top goes to the player in every mode tried here but flashMode, where 250 against
    // 250 is a draw and 251 against 250 a win. The mode named solo keeps two side scores and uses
    // the team panels, so -210 against 40 ends on LoseTeam.
    const Case cases[] = {
        {GameMode::ClassicSolo, {250, 120, 250, 30}, ResultPanel::WinSolo},  // tied with seat 2
        {GameMode::ClassicSolo, {120, 250, 250, 30}, ResultPanel::LoseSolo},
        {GameMode::flashMode, {250, 120, 250, 30}, ResultPanel::Draw},
        {GameMode::flashMode, {251, 120, 250, 30}, ResultPanel::WinSolo},
        {GameMode::WhizTeam, {410, 380, kUnusedSideScore, kUnusedSideScore}, ResultPanel::WinTeam},
        {GameMode::WhizTeam, {410, 410, kUnusedSideScore, kUnusedSideScore}, ResultPanel::WinTeam},
        {GameMode::solo, {-210, 40, kUnusedSideScore, kUnusedSideScore}, ResultPanel::LoseTeam},
    };
    for (const Case& c : cases) {
        ResultWorld w;
        w.Kind().levelProfile.mode = c.mode;
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(w.End(c.points), c.panel);
    }
}

TEST(MatchResult, ModeCountersFollowTheModeAndSoloAndFlashModeHaveNone) {
    ResultWorld w;
    const PlayerData before = w.Player();
    // Called directly, without a match, so that nothing but the mode counters can change.
    w.result.AddMatchCount(GameMode::BlindBidTeam);
    w.result.AddMatchCount(GameMode::solo);
    w.result.AddMatchCount(GameMode::flashMode);
    PlayerData expected = before;
    expected.blindBidTeamCount += 1;
    // Comparing the whole profile also catches a counter raised by mistake for solo or flashMode.
    EXPECT_EQ(w.Player(), expected);
}

// --- secret levels --------------------------------------------------------------------------

TEST(MatchResult, ALostSecretLevelLocksForTheLossTimeWithItsReminder) {
    ResultWorld w;
    w.Entry(2).isSecret = true;
    // Starts as true so that the loss has something to clear.
    w.Entry(2).lastGameWon = true;
    w.Campaign(2);
    EXPECT_EQ(w.End({100, 300, 90, 250}), ResultPanel::LoseSolo);
    EXPECT_FALSE(w.Entry(2).lastGameWon);
    // The lock is written as text, the current time plus the 2.5 hours of a loss, and the reminder
    // is set for the same span: 2.5 * 3600 = 9000 seconds.
    EXPECT_EQ(w.Entry(2).timeLock, w.Now(2.5));
    EXPECT_EQ(w.Reminders(), std::vector<std::string>{kSecretReminder + " 9000"});
    EXPECT_EQ(w.profiles.Saved()->profileList[2], w.Entry(2));
    // Leaving the lost match for the menu locks nothing more.
    w.result.LeaveMatch();
    EXPECT_EQ(w.Reminders().size(), 1u);
    // A second secret level lost an hour later has its own lock and its own reminder.
    w.profiles.clock.Advance(1h);
    w.Entry(3).isSecret = true;
    w.Campaign(3);
    ASSERT_EQ(w.End({100, 300, 90, 250}), ResultPanel::LoseSolo);
    EXPECT_EQ(w.Entry(3).timeLock, w.Now(2.5));
    // The first lock ends 2.5 hours after the start of the test and the second 3.5 hours after it,
    // since an hour passed between the losses.
    EXPECT_NE(w.Entry(3).timeLock, w.Entry(2).timeLock);
    // Both have the same title and delay, and both must still be scheduled: the second may not
    // replace the first.
    EXPECT_EQ(w.Reminders(),
              (std::vector<std::string>{kSecretReminder + " 9000", kSecretReminder + " 9000"}));
}

TEST(MatchResult, OnlyTheFirstWinOfASecretLevelSetsItsWinLock) {
    ResultWorld w;
    w.Entry(3).isSecret = true;
    w.Campaign(3);
    // A secret entry has a win panel of its own, whatever the layout of its mode.
    EXPECT_EQ(w.End({300, 120, 90, 250}), ResultPanel::SecretWin);
    EXPECT_TRUE(w.Entry(3).lastGameWon);
    // This lock is set with the result, while isPlayed is still false. The win lock is 12 hours,
    // so the reminder waits 12 * 3600 = 43200 seconds.
    EXPECT_EQ(w.Entry(3).timeLock, w.Now(12));
    EXPECT_EQ(w.Reminders(), std::vector<std::string>{kSecretReminder + " 43200"});
    w.result.AddReward();
    // The mark made by the claim is what tells the first win from later ones.
    EXPECT_TRUE(w.Entry(3).isPlayed);
    EXPECT_TRUE(w.Kind().moveStar);

    // Won again a day later: the played level keeps its lock and sends no reminder.
    w.profiles.clock.Advance(24h);
    const std::string lock = w.Entry(3).timeLock;
    // Cleared by hand to show that winning a played level doesn't write this field again.
    w.Entry(3).lastGameWon = false;
    EXPECT_EQ(w.End({300, 120, 90, 250}), ResultPanel::SecretWin);
    EXPECT_EQ(w.Entry(3).timeLock, lock);
    EXPECT_FALSE(w.Entry(3).lastGameWon);
    EXPECT_EQ(w.Reminders().size(), 1u);
}

TEST(MatchResult, ASecretLevelOrCourseStageLeftBeforeItsEndCountsAsLost) {
    ResultWorld w;
    w.Entry(1).isSecret = true;
    w.Entry(1).lastGameWon = true;
    w.Campaign(1);
    // The match is opened but gameOver stays false, which is the state of a match left halfway.
    w.result.NewMatch();
    w.game.OnSceneLoaded(SceneNames::MainScene);
    w.result.LeaveMatch();
    EXPECT_FALSE(w.Entry(1).lastGameWon);
    EXPECT_EQ(w.Entry(1).timeLock, w.Now(2.5));
    EXPECT_EQ(w.profiles.Saved()->profileList[1], w.Entry(1));

    // Takes the campaign level out of the match kind. If its index stayed, the match would still
    // point at the secret level as well as the course stage.
    w.Kind().campaignIndex = -1;
    w.Course(2);
    w.result.NewMatch();
    w.game.OnSceneLoaded(SceneNames::MainScene);
    w.result.LeaveMatch();
    EXPECT_TRUE(w.Kind().hasLoseDailyCourse);
    // The end of the lock is kept twice, as a time in the course's state and as text in the store,
    // and the two must agree.
    EXPECT_EQ(w.course.state.dailyCourseDelayTime, HoursAfter(w.profiles.clock.Now(), 6));
    EXPECT_EQ(w.profiles.store.GetText("DailyCourseLockTime"), w.Now(6));
    EXPECT_EQ(w.Reminders(),
              (std::vector<std::string>{kSecretReminder + " 9000", kCourseReminder + " 21600"}));
    EXPECT_TRUE(w.Events().empty()) << "leaving logs no loss";
}

TEST(MatchResult, NothingIsLockedAwayFromTheTableOrAfterAWin) {
    ResultWorld w;
    w.Entry(0).isSecret = true;
    w.Entry(0).lastGameWon = true;
    w.Campaign(0);
    // The level is chosen but the menu is the open scene, so there is no match to lose and
    // LeaveMatch must leave the entry alone.
    w.game.OnSceneLoaded(SceneNames::MainMenu);
    w.result.LeaveMatch();
    EXPECT_TRUE(w.Entry(0).lastGameWon);
    EXPECT_TRUE(w.Entry(0).timeLock.empty());

    w.Entry(0).lastGameWon = false;
    // Marked as played so that the win sets no win lock. A lock found after LeaveMatch could then
    // come from nothing but leaving.
    w.Entry(0).isPlayed = true;
    ASSERT_EQ(w.End({300, 120, 90, 250}), ResultPanel::SecretWin);
    w.result.LeaveMatch();  // the app closes on the win panel
    EXPECT_TRUE(w.Entry(0).timeLock.empty());
    EXPECT_TRUE(w.Reminders().empty());

    // Closed after the last round but before its result: a win is no loss, a loss is one.
    w.result.NewMatch();
    // SetDeadPanel isn't called for this match, so LeaveMatch has to judge the scores itself. With
    // 300 on top it is a win and nothing is locked.
    w.game.OnSceneLoaded(SceneNames::MainScene);
    w.game.teamPoint = {300, 120, 90, 250};
    w.game.gameOver = true;
    w.result.LeaveMatch();
    EXPECT_TRUE(w.Entry(0).timeLock.empty());
    // The same match, now with 100 against 250. The call above didn't settle it, so leaving again
    // finds a loss and sets the lock.
    w.game.teamPoint = {100, 120, 90, 250};
    w.result.LeaveMatch();
    EXPECT_EQ(w.Entry(0).timeLock, w.Now(2.5));
}

// A cloud merge replaces the whole profile while the match runs: the lock must land in the
// list that replaced the one the match was opened from.
TEST(MatchResult, ASecretLevelIsLockedInTheProfileThatReplacedTheOneItOpenedFrom) {
    ResultWorld w;
    w.Entry(1).isSecret = true;
    w.Campaign(1);
    w.result.NewMatch();
    w.game.OnSceneLoaded(SceneNames::MainScene);
    PlayerData cloud = w.Player();
    // Makes the new profile differ from the old one, as a merge would.
    cloud.coin += 5;
    w.data->SetPlayerData(cloud);
    w.result.LeaveMatch();
    // The level has to be found by its index when the match is left. A pointer taken at the start
    // would put the lock in the old list, and neither this entry nor the saved one would have it.
    EXPECT_EQ(w.Entry(1).timeLock, w.Now(2.5));
    EXPECT_EQ(w.profiles.Saved()->profileList[1], w.Entry(1));
}

// --- daily course ---------------------------------------------------------------------------

TEST(MatchResult, AWonCourseStageIsMarkedAndStoredOnceAndPaysNoStar) {
    ResultWorld w;
    w.Course(2);
    const PlayerData before = w.Player();
    EXPECT_EQ(w.End({300, 120, kUnusedSideScore, kUnusedSideScore}), ResultPanel::WinTeam);
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"NormalWin", "DailyCourseWin"}));
    // Stage 2 is entry 1 of the list and "Level1" in the store.
    EXPECT_TRUE(w.course.state.dailyCourseDataList[1].isPlayed);
    EXPECT_FALSE(w.course.state.dailyCourseDataList[0].isPlayed);
    EXPECT_EQ(w.profiles.store.GetText("Level1"), "True");
    // Stage 1 wasn't played but has a value too: the stages are stored together, each as "True" or
    // "False".
    EXPECT_EQ(w.profiles.store.GetText("Level0"), "False");
    EXPECT_EQ(w.Player().classicTeamCount, before.classicTeamCount + 1);
    // A course stage has no prize of its own to double, so no video is offered.
    EXPECT_EQ(w.result.DoubleReward(), DoubleRewardResult::NothingToDouble);
    w.result.AddReward();
    EXPECT_EQ(w.Player().star, before.star);
    EXPECT_FALSE(w.Kind().moveStar);
    // The claim ends the course match, which is why the second round has to open the stage again.
    EXPECT_FALSE(w.Kind().isPlayDailyCourse);

    // Played again: no second first win.
    w.Course(2);
    ASSERT_EQ(w.End({300, 120, kUnusedSideScore, kUnusedSideScore}), ResultPanel::WinTeam);
    // The second win is still logged as a win, but the stage was already marked, so DailyCourseWin
    // isn't repeated.
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"NormalWin", "DailyCourseWin", "NormalWin"}));
}

TEST(MatchResult, ALostCourseStageLocksTheCourseWithItsReminder) {
    ResultWorld w;
    w.Course(1);
    EXPECT_EQ(w.End({100, 300, kUnusedSideScore, kUnusedSideScore}), ResultPanel::LoseTeam);
    // A stage lost at the table logs both events. One that was left sets the same lock but logs
    // neither.
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"NormalLose", "DailyCourseLose"}));
    EXPECT_TRUE(w.Kind().hasLoseDailyCourse);
    EXPECT_EQ(w.profiles.store.GetText("DailyCourseLockTime"), w.Now(6));
    EXPECT_EQ(w.Reminders(), std::vector<std::string>{kCourseReminder + " 21600"});
}

// --- weekly challenge -----------------------------------------------------------------------

TEST(MatchResult, AWeeklyWinAboveTheHighScoreIsSentToThatWeeksBoard) {
    ResultWorld w;
    // The stored lock time stands for the running week, and its day becomes part of the board's
    // name in the cloud path below.
    Write(w.profiles.store, StateKeys::WeeklyLockTime, MakeDateTime(2024, 3, 24));
    w.Player().weeklyChallengeHighScore = 280;
    w.Weekly();
    const PlayerData before = w.Player();
    EXPECT_EQ(w.End({310, 120, 90, 250}), ResultPanel::WinSolo);
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"NormalWin", "WeeklyChallengeWin"}));
    // 310 beats the old 280, so the new score is kept in the profile, saved, and then sent.
    EXPECT_EQ(w.Player().weeklyChallengeHighScore, 310);
    EXPECT_EQ(w.profiles.Saved()->weeklyChallengeHighScore, 310);
    EXPECT_EQ(w.CloudWrites(), (std::vector<std::pair<std::string, Json>>{
                                   {"set PlayerData 24-03-2024/ID170542123", 310}}));
    // Then the board and the player's rank are read again.
    EXPECT_EQ(std::count_if(w.fakes.cloud.calls.begin(), w.fakes.cloud.calls.end(),
                            [](const auto& c) {
                                return c.op == "query" && c.path == "PlayerData 24-03-2024";
                            }),
              2);
    EXPECT_EQ(w.result.DoubleReward(), DoubleRewardResult::NothingToDouble);
    w.result.AddReward();
    EXPECT_EQ(w.Player().star, before.star);
    // The claim closes the weekly match, so the flag doesn't leak into the next one.
    EXPECT_FALSE(w.Kind().isWeeklyChallenge);
}

TEST(MatchResult, AWeeklyWinBelowTheHighScoreOrALossWritesNothing) {
    // 270 wins the match, as it tops 250, but stays below the high score of 280. 100 loses to 320.
    // Neither may touch the score or the board.
    for (const auto& points : {std::array<std::int32_t, 4>{270, 120, 90, 250},
                               std::array<std::int32_t, 4>{100, 320, 90, 250}}) {
        ResultWorld w;
        Write(w.profiles.store, StateKeys::WeeklyLockTime, MakeDateTime(2024, 3, 24));
        w.Player().weeklyChallengeHighScore = 280;
        w.Weekly();
        const bool won = w.End(points) == ResultPanel::WinSolo;
        // The second event is the one for the challenge; the first is the plain win or loss.
        EXPECT_EQ(w.Events()[1], won ? "WeeklyChallengeWin" : "WeeklyChallengeLose");
        EXPECT_EQ(w.Player().weeklyChallengeHighScore, 280);
        EXPECT_TRUE(w.CloudWrites().empty());
    }
}

TEST(MatchResult, AScoreWithNoWeekOrNoUsableNameStaysOnTheDevice) {
    ResultWorld w;
    w.Weekly();
    ASSERT_EQ(w.End({310, 120, 90, 250}), ResultPanel::WinSolo);  // no week is running
    // The high score is raised although there is no board to send it to.
    EXPECT_EQ(w.Player().weeklyChallengeHighScore, 310);
    // The name is used in the cloud path, as in NoelLeaderBoard/name, and a slash inside it would
    // add a level to that path.
    w.Player().playerName = "lucy/grey";
    // The weekly match was never claimed, so its flag is still set and has to be cleared before
    // the event is opened.
    w.Kind().isWeeklyChallenge = false;
    w.Event();
    ASSERT_EQ(w.End({310, 120, 90, 250}), ResultPanel::WinSolo);
    // An event win adds 3 points to a board score that starts at 0. The score stays on the device
    // here because of the name.
    EXPECT_EQ(Read(w.profiles.store, StateKeys::NoelHighScore), 3);
    EXPECT_TRUE(w.CloudWrites().empty());
}

// --- seasonal event -------------------------------------------------------------------------

TEST(MatchResult, AnEventWonBy45Pays2Of_EachChipOr4AfterTheVideo) {
    for (const bool doubled : {false, true}) {
        ResultWorld w;
        // Starting from 7 shows that points are added: 7 + 3 = 10, the total that is both stored
        // and sent.
        Write(w.profiles.store, StateKeys::NoelHighScore, 7);
        w.Event();
        const PlayerData before = w.Player();
        // The margin over the next best seat sets the chips: 145 - 100 = 45 gives two of each
        // colour, with no chance involved.
        EXPECT_EQ(w.End({145, 100, 30, 60}), ResultPanel::WinSolo);
        EXPECT_EQ(w.Events(), (std::vector<std::string>{"NormalWin", "Win_Noel_Event"}));
        const NoelLevelProfile& chips = w.Kind().eventProfile;
        EXPECT_EQ(chips.currencyReward_1, 2);
        EXPECT_EQ(chips.currencyReward_2, 2);
        EXPECT_EQ(chips.currencyReward_3, 2);
        EXPECT_EQ(Read(w.profiles.store, StateKeys::NoelHighScore), 10);
        EXPECT_EQ(
            w.CloudWrites(),
            (std::vector<std::pair<std::string, Json>>{{"set NoelLeaderBoard/ID170542123", 10}}));
        if (doubled) {
            w.fakes.video.loaded = true;
            ASSERT_EQ(w.result.DoubleReward(), DoubleRewardResult::VideoShown);
            w.CloseVideo(true);
            // An event earns no star, so watching the video must not set one moving.
            EXPECT_FALSE(w.Kind().moveStar);
        }
        w.result.AddReward();
        // The video doubles each of the three colours, from 2 to 4, while coins and stars stay as
        // they were.
        const int paid = doubled ? 4 : 2;
        EXPECT_EQ(w.Player().redChip, before.redChip + paid);
        EXPECT_EQ(w.Player().blueChip, before.blueChip + paid);
        EXPECT_EQ(w.Player().greenChip, before.greenChip + paid);
        EXPECT_EQ(w.Player().coin, before.coin);
        EXPECT_EQ(w.Player().star, before.star);
        EXPECT_FALSE(w.Kind().moveStar);
        EXPECT_EQ(w.Kind().isEvent, !doubled);  // a plain claim keeps it for a restart
    }
}

TEST(MatchResult, AnEventWonBy5PaysOneRedChipAndNoneToTwoOfTheOthers) {
    std::array<std::array<int, 3>, 2> seen{};  // blue, green counts of 0, 1, 2
    // The seeds are fixed, so the counts come out the same on every run and the test can't fail
    // now and then.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        ResultWorld w(seed);
        w.Event();
        // A margin of 105 - 100 = 5 fixes the red chips at one and leaves the other two colours to
        // chance.
        ASSERT_EQ(w.End({105, 100, 30, 60}), ResultPanel::WinSolo);
        const NoelLevelProfile& chips = w.Kind().eventProfile;
        EXPECT_EQ(chips.currencyReward_1, 1);
        // The bounds are asserted before the values are used as indexes below; a count outside 0
        // to 2 would write past the array.
        ASSERT_GE(chips.currencyReward_2, 0);
        ASSERT_LE(chips.currencyReward_2, 2);
        ASSERT_GE(chips.currencyReward_3, 0);
        ASSERT_LE(chips.currencyReward_3, 2);
        ++seen[0][static_cast<std::size_t>(chips.currencyReward_2)];
        ++seen[1][static_cast<std::size_t>(chips.currencyReward_3)];
    }
    // Each of the counts 0, 1 and 2 has to turn up more than 10 times in 200 matches for both
    // colours. An even spread would give about 67, so the limit catches a count that is missing or
    // rare without asking for exact odds.
    for (const auto& counts : seen)
        for (const int n : counts)
            EXPECT_GT(n, 10);
}

TEST(MatchResult, AnEventMatchReplaysItsChipsFromTheMatchSeed) {
    const auto chips = [](std::uint64_t seed) {
        // Each call builds a fresh world, so the seed is all that two calls share. A chip roll
        // from any other source of chance could make them differ.
        ResultWorld w(seed);
        w.Event();
        w.End({130, 100, 30, 60});
        const NoelLevelProfile& e = w.Kind().eventProfile;
        return std::array{e.currencyReward_1, e.currencyReward_2, e.currencyReward_3};
    };
    EXPECT_EQ(chips(11), chips(11));
}

TEST(MatchResult, AnEventDrawPaysItsCoinsAndOnePointOnTheBoard) {
    ResultWorld w;
    Write(w.profiles.store, StateKeys::NoelHighScore, 7);
    w.Event();
    const PlayerData before = w.Player();
    EXPECT_EQ(w.End({130, 130, 30, 60}), ResultPanel::Draw);
    // A draw is logged as a plain win, without the event's own win.
    EXPECT_EQ(w.Events(), std::vector<std::string>{"NormalWin"});
    // A draw is worth one point: 7 + 1 = 8.
    EXPECT_EQ(Read(w.profiles.store, StateKeys::NoelHighScore), 8);
    EXPECT_EQ(w.CloudWrites(),
              (std::vector<std::pair<std::string, Json>>{{"set NoelLeaderBoard/ID170542123", 8}}));
    EXPECT_EQ(w.result.DoubleReward(), DoubleRewardResult::NothingToDouble);
    // Pays the event's drawReward, 40 coins, and no chips.
    w.result.AddDrawReward();
    w.result.AddReward();  // the back key after it: claimed already
    EXPECT_EQ(w.Player().coin, before.coin + 40);
    EXPECT_EQ(w.Player().redChip, before.redChip);
    EXPECT_EQ(w.profiles.Saved()->coin, before.coin + 40);
}

TEST(MatchResult, ALostEventMatchPaysAndScoresNothing) {
    ResultWorld w;
    w.Event();
    const PlayerData before = w.Player();
    EXPECT_EQ(w.End({100, 130, 30, 60}), ResultPanel::LoseSolo);
    // Both claims are tried, since a lost match must refuse the draw prize as well as the win
    // prize.
    w.result.AddDrawReward();
    w.result.AddReward();
    EXPECT_EQ(Read(w.profiles.store, StateKeys::NoelHighScore), 0);
    EXPECT_EQ(w.Player().coin, before.coin);
    EXPECT_TRUE(w.CloudWrites().empty());
}

// --- tutorial -------------------------------------------------------------------------------

TEST(MatchResult, TheTutorialEndsOnItsPanelAndRecordsNothing) {
    ResultWorld w;
    // The cleared flag makes this the tutorial match. Flag and script are both set before End,
    // because End loads the scene that opens the match.
    SetFlag(w.profiles.store, StateKeys::Tutorial, false);
    NoScript script;
    w.game.tutorialScript = &script;
    const PlayerData before = w.Player();
    EXPECT_EQ(w.End({300, 120, 90, 250}), ResultPanel::TutorialEnd);
    EXPECT_EQ(w.Player(), before);
    EXPECT_TRUE(w.Events().empty());
    // The scores would win an ordinary match, yet neither leaving nor claiming may change the
    // profile.
    w.result.LeaveMatch();
    w.result.AddReward();
    EXPECT_EQ(w.Player(), before);
}

// --- whole matches --------------------------------------------------------------------------

// The simulator's table plays whole matches on the real controller; the result of each agrees
// with the simulator's own verdict, and an event's chips stay inside the table.
TEST(MatchResult, SimulatedMatchesOfEveryKindEndOnTheirPanel) {
    for (const GameMode mode :
         {GameMode::ClassicSolo, GameMode::SuicideTeam, GameMode::flashMode}) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            ResultWorld w(seed);
            SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << " seed " << seed);
            if (mode == GameMode::flashMode) w.Event();
            // Set after Event(), which also sets a mode; the other two modes get theirs from here
            // alone.
            w.Kind().levelProfile.mode = mode;
            w.Kind().levelProfile.targetPoint = 150;
            MatchRecorder recorder(false);
            MatchRecord& record = recorder.record;
            // Attached before the scene loads, so that the record covers the match from its
            // opening.
            w.game.recorder = &recorder;
            SimTable table(w.game, record, 200);
            w.result.NewMatch();
            w.game.OnSceneLoaded(SceneNames::MainScene);
            // Runs on the virtual clock until the table has finished. Done means that the
            // condition was met and not that the limit of 100 * 201 = 20100 virtual seconds ran
            // out.
            ASSERT_EQ(RunVirtual(
                          w.loop, w.clock, [&] { return table.Finished(); },
                          SecondsToMicros(100.0 * 201)),
                      RunResult::Done);
            // The scores come from play this time, and the panel is checked against the outcome in
            // the record, which was reached without MatchResult.
            const ResultPanel panel = w.result.SetDeadPanel();
            const bool team = IsPartnership(mode);
            switch (record.outcome) {
                case MatchEnd::Win:
                    EXPECT_EQ(panel, team ? ResultPanel::WinTeam : ResultPanel::WinSolo);
                    break;
                case MatchEnd::Lose:
                    EXPECT_EQ(panel, team ? ResultPanel::LoseTeam : ResultPanel::LoseSolo);
                    break;
                case MatchEnd::Draw:
                    EXPECT_EQ(panel, ResultPanel::Draw);
                    break;
                case MatchEnd::Error:
                    FAIL() << record.error;
            }
            const NoelLevelProfile& chips = w.Kind().eventProfile;
            // A draw is held to the same ranges as a win, although its claim pays coins. The
            // margin isn't known here, so the limits are those for any margin: one to three red,
            // up to two blue and up to three green.
            if (mode == GameMode::flashMode && record.outcome != MatchEnd::Lose) {
                EXPECT_GE(chips.currencyReward_1, 1);
                EXPECT_LE(chips.currencyReward_1, 3);
                EXPECT_LE(chips.currencyReward_2, 2);
                EXPECT_LE(chips.currencyReward_3, 3);
            }
        }
    }
}

}  // namespace
}  // namespace spades
