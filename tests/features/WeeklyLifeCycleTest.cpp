// The weekly challenge's week on the challenge clock (universal time less 5 hours): the first
// week, the settlement at the week's end, the weekly break, the claim, an attempt and its
// tickets, a week ending while the popup is open, and what the popup shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/WeeklyChallenge.h"
#include "features/WeeklyChallengeView.h"
#include "online/ChallengeClock.h"
#include "profile/ProfileWorld.h"
#include "profile/StateKeys.h"
#include "support/FakeServices.h"

namespace spades {
namespace {

using namespace test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

// A prize table whose first row pays 900 coins, 30 crystals and the board 21.
Json Prizes() {
    // A kind left out of a row reads as 0, and the reward built from it ends with the number of
    // kinds present: Top1 becomes {900, 30, 21, 3} and Top2 becomes {600, 0, 0, 1}.
    return {{"Top1", {{"Coin", 900}, {"Crystal", 30}, {"Item", 21}}},
            {"Top2", {{"Coin", 600}}},
            {"Top3", {{"Coin", 400}}},
            {"Top4", {{"Crystal", 10}}},
            {"Top5", {{"Crystal", 5}}},
            {"Top5+", {{"Coin", 100}}}};
}

// The wall clock reads universal time; `challenge` is the challenge clock's reading.
struct WeekWorld {
    // Stores the profile and the week's keys before the DataManager is made, so that it starts
    // from them. By default the week ends on Sunday the 17th with a score of 7; withPrizes = false
    // leaves the prize table unread.
    explicit WeekWorld(DateTime challenge, std::int32_t highScore = 7,
                       const char* weekEnd = "2024-03-17 00:00:00", bool withPrizes = true) {
        PlayerData p = SampleProfile();
        p.weeklyChallengeHighScore = highScore;
        profiles.StoreReturningPlayer(p);
        if (weekEnd) profiles.store.SetText("WeeklyLockTime", weekEnd);
        // No prize is pending at the start, so a Claim part seen later comes from a settlement or
        // from the break.
        profiles.store.SetText("WeeklyClaimed", "true");
        Now(challenge);
        dm = profiles.Make();
        weekly = std::make_unique<WeeklyChallenge>(*dm, profiles.store, boards, profiles.clock);
        if (withPrizes) weekly->SetChallengeReward(Prizes());
    }
    // Takes challenge time and sets the wall clock 5 hours ahead of it: 09:00 here is 14:00
    // universal time.
    void Now(DateTime challenge) { profiles.clock.Set(challenge + kChallengeClockBehindUtc); }
    std::string WeekEnd() const { return profiles.store.GetText("WeeklyLockTime"); }

    // Members are destroyed in reverse order, so weekly goes before the boards, the data manager
    // and the store it was built on.
    ProfileWorld profiles;
    std::unique_ptr<DataManager> dm;
    Leaderboards boards;
    std::unique_ptr<WeeklyChallenge> weekly;
};

TEST(WeeklyWeek, AFirstRunStartsAWeekThatEndsNextSunday) {
    ProfileWorld profiles;
    profiles.clock.Set(MakeDateTime(2024, 3, 23, 23, 59) + kChallengeClockBehindUtc);  // Saturday
    auto dm = profiles.Make();
    Leaderboards boards;
    WeeklyChallenge weekly(*dm, profiles.store, boards, profiles.clock);
    // The test calls nothing on weekly before the checks: the first run itself must write the
    // week's end and leave nothing to claim.
    dm->SetUpFirstRun();
    EXPECT_EQ(profiles.store.GetText("WeeklyLockTime"), "2024-03-24 00:00:00");  // a minute on
    EXPECT_TRUE(weekly.claimed());
    EXPECT_EQ(dm->data.weeklyChallengeHighScore, 0);
}

// The two steps of a week's end: SetUI settles it, paying the tickets, counting the place and
// leaving the prize pending, and ClaimReward then pays the prize, resets the high score and moves
// the week's end on by seven days.
TEST(WeeklyWeek, RankOneAtTheWeeksEndPaysItsPrizeWhichStartsTheNextWeek) {
    WeekWorld w(MakeDateTime(2024, 3, 17, 9, 0));  // Sunday 09:00, past the break
    w.boards.playerIndexInLeaderBoard = 1;
    const PlayerData before = w.dm->data;
    EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Claim);
    EXPECT_EQ(w.dm->data.ticket, before.ticket + 5);
    EXPECT_EQ(w.profiles.store.GetInt("PlayerIndex"), 1);
    EXPECT_EQ(w.dm->data.weeklyTop1Count, before.weeklyTop1Count + 1);
    EXPECT_FALSE(w.weekly->claimed());
    EXPECT_EQ(w.WeekEnd(), "2024-03-17 00:00:00");  // requests still address the ended week

    const auto prize = w.weekly->ClaimReward();
    ASSERT_TRUE(prize);
    EXPECT_EQ(*prize, (WeekleChallengeReward{900, 30, 21, 3}));
    EXPECT_EQ(w.dm->data.coin, before.coin + 900);
    EXPECT_EQ(w.dm->data.crystal, before.crystal + 30);
    EXPECT_EQ(w.dm->data.itemList.back().id, 21);
    EXPECT_EQ(w.dm->data.weeklyChallengeHighScore, 0);
    EXPECT_TRUE(w.weekly->claimed());
    EXPECT_EQ(w.WeekEnd(), "2024-03-24 00:00:00");
    // With the prize taken and the 01:00 end of the break long past, the same clock reading now
    // gives the play part.
    EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Play);
    EXPECT_FALSE(w.weekly->ClaimReward());  // taken once
    EXPECT_EQ(w.profiles.Saved(), w.dm->data);
}

// A high score of 0 means no prize is owed, so SetUI alone does the whole change of week: the 5
// tickets are still paid, but nothing is left pending and the week's end moves without a claim.
TEST(WeeklyWeek, WithoutAScoreTheNextWeekStartsAtOnce) {
    WeekWorld w(MakeDateTime(2024, 3, 17, 9, 0), 0);
    w.boards.playerIndexInLeaderBoard = 99;
    const PlayerData before = w.dm->data;
    EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Play);
    EXPECT_EQ(w.dm->data.ticket, before.ticket + 5);
    EXPECT_TRUE(w.weekly->claimed());
    EXPECT_EQ(w.WeekEnd(), "2024-03-24 00:00:00");
    EXPECT_FALSE(w.weekly->ClaimReward());
    EXPECT_EQ(w.dm->data.coin, before.coin);
}

TEST(WeeklyWeek, TheSettlementWaitsForThePrizeTableAndHappensOnce) {
    WeekWorld w(MakeDateTime(2024, 3, 17, 9, 0), 7, "2024-03-17 00:00:00", false);
    w.boards.playerIndexInLeaderBoard = 2;
    const PlayerData before = w.dm->data;
    // Without the table the settlement is put off whole: no tickets, no recorded prize and claimed
    // still true, so a later SetUI can do it in full.
    EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Play);
    EXPECT_EQ(w.dm->data.ticket, before.ticket);
    EXPECT_TRUE(w.weekly->claimed());
    EXPECT_FALSE(w.profiles.store.Has("WeeklyReward"));

    w.weekly->SetChallengeReward(Prizes());
    // The popup may ask for its part many times; three calls must still pay 5 tickets and count
    // the place once.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Claim);
    EXPECT_EQ(w.dm->data.ticket, before.ticket + 5);
    EXPECT_EQ(w.dm->data.weeklyTop5Count, before.weeklyTop5Count + 1);
    // Rank 2 is counted under the top five, not top one, and takes the second row, whose only kind
    // is 600 coins.
    EXPECT_EQ(w.weekly->GetReward(), (WeekleChallengeReward{600, 0, 0, 1}));
}

TEST(WeeklyWeek, TheBreakShowsTheClaimPartAndCountsDownToOneOClock) {
    // Half past midnight on Sunday: the week has just ended.
    WeekWorld w(MakeDateTime(2024, 3, 17, 0, 30));
    w.boards.playerIndexInLeaderBoard = 4;
    EXPECT_TRUE(w.weekly->InBreak());
    EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Claim);
    // The break lasts one hour from the week's end, so at 00:30 there are 30 of 60 minutes left
    // and the bar stands at 0.5.
    const Countdown c = WeekCountdown(ChallengeNow(w.profiles.clock), *w.weekly->GetTimeData());
    EXPECT_EQ(c.text, "0d:0h:30m:0s");
    EXPECT_DOUBLE_EQ(c.fill, 0.5);
    // A player already in the next week sees the claim part through the break too.
    WeekWorld next(MakeDateTime(2024, 3, 17, 0, 30), 0, "2024-03-24 00:00:00");
    EXPECT_EQ(next.weekly->SetUI(), WeeklyChallenge::Part::Claim);
    // One second past the end of the break, with no prize pending, the play part returns.
    next.Now(MakeDateTime(2024, 3, 17, 1, 0, 1));
    EXPECT_EQ(next.weekly->SetUI(), WeeklyChallenge::Part::Play);
}

TEST(WeeklyWeek, AWeekEndingWhileThePopupIsOpenIsSettledBeforeAnotherAttempt) {
    WeekWorld w(MakeDateTime(2024, 3, 16, 23, 59, 30), 7, "2024-03-17 00:00:00");
    w.boards.playerIndexInLeaderBoard = 1;
    w.weekly->UpdateWeeklyChallengeData(ToJson(SampleLevel(3)).dump());
    EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Play);
    EXPECT_EQ(WeekCountdown(ChallengeNow(w.profiles.clock), *w.weekly->GetTimeData()).text,
              "0d:0h:0m:30s");

    w.Now(MakeDateTime(2024, 3, 17, 0, 0, 30));  // the popup stays open over midnight
    // GetTimeData already follows the clock into the break, although SetUI has not run since
    // midnight: from 00:00:30 to 01:00 is 59m 30s.
    const Countdown c = WeekCountdown(ChallengeNow(w.profiles.clock), *w.weekly->GetTimeData());
    EXPECT_EQ(c.text, "0d:0h:59m:30s");  // the break's
    FakeAnalytics analytics;
    AnalyticsManager manager(analytics);
    MatchKind kind;
    // Read before Challenge, so the +5 below covers Challenge and SetUI together and would show a
    // double payment.
    const std::int32_t tickets = w.dm->data.ticket;
    // A match is loaded, yet the ended week refuses the attempt: the caller is told to redraw,
    // while kind and the analytics stay untouched.
    EXPECT_EQ(w.weekly->Challenge(kind, manager), WeeklyChallenge::Start::Redraw);
    EXPECT_FALSE(kind.isWeeklyChallenge);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(w.weekly->SetUI(), WeeklyChallenge::Part::Claim);
    EXPECT_EQ(w.dm->data.ticket, tickets + 5);
    EXPECT_EQ(w.profiles.store.GetInt("PlayerIndex"), 1);
}

TEST(WeeklyWeek, AnAttemptNeedsATicketAndPlaysTheWeeksMatch) {
    WeekWorld w(MakeDateTime(2024, 3, 20, 12, 0), 7, "2024-03-24 00:00:00");
    FakeAnalytics analytics;
    AnalyticsManager manager(analytics);
    MatchKind kind;
    EXPECT_EQ(w.weekly->Challenge(kind, manager), WeeklyChallenge::Start::Redraw);  // no match
    w.weekly->UpdateWeeklyChallengeData(ToJson(SampleLevel(3)).dump());
    // Tickets are set straight in the profile, so the two attempts differ only in having 0 or 2 of
    // them.
    w.dm->data.ticket = 0;
    EXPECT_EQ(w.weekly->Challenge(kind, manager), WeeklyChallenge::Start::NoTicket);
    EXPECT_FALSE(kind.isWeeklyChallenge);
    w.dm->data.ticket = 2;
    EXPECT_EQ(w.weekly->Challenge(kind, manager), WeeklyChallenge::Start::Started);
    EXPECT_TRUE(kind.isWeeklyChallenge);
    EXPECT_EQ(kind.levelProfile, SampleLevel(3));
    EXPECT_EQ(kind.campaignIndex, -1);
    // Three calls were made but one event is expected: a refused attempt is not reported.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "WeeklyChallenge");
    EXPECT_EQ(w.dm->data.ticket, 2);  // taken when the table opens
    EXPECT_EQ(w.profiles.Saved(), w.dm->data);
}

TEST(WeeklyWeek, AWatchedTicketVideoPaysOneTicket) {
    WeekWorld w(MakeDateTime(2024, 3, 20, 12, 0), 7, "2024-03-24 00:00:00");
    VirtualClock clock;
    FrameLoop loop{clock};
    FakeServices fakes{loop};
    AdsManager ads(fakes.video, "app", "unit");
    // Called once, ahead of both videos, and its result is kept to the end of the test.
    const auto grant = w.weekly->TicketVideo(ads);
    const std::int32_t tickets = w.dm->data.ticket;
    EXPECT_FALSE(w.weekly->WatchAdsForTicket(ads, 1));  // none ready: the hub's error notice
    fakes.video.loaded = true;
    EXPECT_TRUE(w.weekly->WatchAdsForTicket(ads, 1));
    // The reward is reported before the close, and the ticket is checked only after Deliver has
    // passed the queued replies on.
    fakes.video.Report(VideoEvent::Rewarded);
    fakes.video.Report(VideoEvent::Closed);
    fakes.replies.Deliver();
    EXPECT_EQ(w.dm->data.ticket, tickets + 1);
    // Closed early: nothing.
    EXPECT_TRUE(w.weekly->WatchAdsForTicket(ads, 1));
    fakes.video.Report(VideoEvent::Closed);
    fakes.replies.Deliver();
    EXPECT_EQ(w.dm->data.ticket, tickets + 1);
}

TEST(WeeklyView, TheBoardShowsItsBestFirstAndEmptyRowsAsDashes) {
    // Scores are sorted from high to low and the board is filled up to five rows with dashes.
    const auto rows = LeaderBoardRows({{"amy", 10}, {"bob", 40}});
    EXPECT_THAT(
        rows, ElementsAre(BoardRow{"bob", "40"}, BoardRow{"amy", "10"}, BoardRow{"---------", "-"},
                          BoardRow{"---------", "-"}, BoardRow{"---------", "-"}));
    // A score of 0 counts as no entry, so zed's row turns into dashes.
    EXPECT_EQ(LeaderBoardRows({{"zed", 0}, {"amy", 10}})[1], (BoardRow{"---------", "-"}));
    EXPECT_EQ(PlayerRow("ID1", 250), (BoardRow{"ID1", "250"}));
    EXPECT_EQ(PlayerRow("ID1", 0), (BoardRow{"---------", "-"}));
    // A long name stays on its line, cut between characters.
    EXPECT_EQ(ShownName("ID170542123"), "ID170542123");
    // Names of up to 11 characters stay whole; from 12 on, the first 10 are kept and "..."
    // follows.
    EXPECT_EQ(ShownName("abcdefghijk"), "abcdefghijk");
    EXPECT_EQ(ShownName("abcdefghijkl"), "abcdefghij...");
    const std::string e = "\xc3\xa9";  // two bytes, one character
    std::string twelve, ten;
    for (int i = 0; i < 12; ++i)
        twelve += e;
    for (int i = 0; i < 10; ++i)
        ten += e;
    // The limit counts characters, not bytes: twelve is 24 bytes and is cut to ten characters, 20
    // bytes, while the 22 bytes checked next are 11 characters and stay whole.
    EXPECT_EQ(ShownName(twelve), ten + "...");
    EXPECT_EQ(ShownName(twelve.substr(0, 22)), twelve.substr(0, 22));
    // The cut applies to the board's rows and to the player's own row alike.
    EXPECT_EQ(LeaderBoardRows({{std::string(64, 'x'), 5}})[0].name, std::string(10, 'x') + "...");
    EXPECT_EQ(PlayerRow(std::string(20, 'y'), 5).name, std::string(10, 'y') + "...");
}

TEST(WeeklyView, PrizesRanksAndCountdownsRead) {
    struct Case {
        WeekleChallengeReward prize;
        PrizeShown shown;
    };
    // A prize of one kind shows that kind's icon and amount. An item, or a mix of kinds, shows a
    // chest with "1"; the 7 in the third case is an item id, so it is never shown as an amount.
    const Case cases[] = {
        {{500, 0, 0, 1}, {PrizeIcon::Coin, "500"}}, {{0, 20, 0, 1}, {PrizeIcon::Crystal, "20"}},
        {{0, 0, 7, 1}, {PrizeIcon::Chest, "1"}},    {{500, 20, 0, 2}, {PrizeIcon::Chest, "1"}},
        {{0, 0, 0, 0}, {PrizeIcon::None, ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardIcon(c.prize), c.shown) << c.prize.coinReward << c.prize.cashReward;

    EXPECT_EQ(RankText(3, 250), "#3");
    EXPECT_EQ(RankText(3, 0), "---");
    const WeekleChallengeReward everyoneElse{100, 0, 0, 1};
    // Place 99 has no medal (0), so its number is shown as text beside the prize.
    EXPECT_EQ(PlayerPlace(99, 250, everyoneElse),
              (LivePlace{0, "99", PrizeShown{PrizeIcon::Coin, "100"}}));
    EXPECT_EQ(PlayerPlace(3, 250, everyoneElse).medal, 3);
    // Without a score the rank is ignored: place 3 gives neither medal nor prize.
    EXPECT_EQ(PlayerPlace(3, 0, everyoneElse), (LivePlace{0, "--", std::nullopt}));

    const DateTime end = MakeDateTime(2024, 3, 24);
    // 3 days and 4 hours are 76 hours; the fill is the time left as a share of the week's 168
    // hours.
    const Countdown c = WeekCountdown(end - (72h + 4h + 5min + 6s), end);
    EXPECT_EQ(c.text, "3d:4h:5m:6s");
    EXPECT_NEAR(c.fill, (76.0 + 5 / 60.0 + 6 / 3600.0) / 168.0, 1e-9);
    // Two hours after the end the one-hour break is over as well, so the text stops at zero
    // instead of going negative.
    EXPECT_EQ(WeekCountdown(end + 2h, end).text, "0d:0h:0m:0s");  // ended, past the break
}

}  // namespace
}  // namespace spades
