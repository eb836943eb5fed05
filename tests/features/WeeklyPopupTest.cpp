// The weekly challenge popup through the scene tree, on a local cloud and a set challenge
// clock: the board's rows and the player's place as the cloud answers them, the countdown, the
// notice until the cloud has answered, a week that ends while the popup is open, the claim
// taken once, the ticket panel and its video, and the week's match opened with a ticket.
#include <gtest/gtest.h>

#include "features/WeeklyPopupWorld.h"

namespace spades {
namespace {

using namespace std::chrono_literals;
using test::WeeklyPopupWorld;

// The board of the week: three other players and the player, who is second.
void FillBoard(WeeklyPopupWorld& w, std::int32_t mine = 250) {
    w.SetCloud(std::string(test::kWeekBoard) + "/amy", 120);
    w.SetCloud(std::string(test::kWeekBoard) + "/bob", 300);
    w.SetCloud(std::string(test::kWeekBoard) + "/cid", 40);
    w.SetCloud(std::string(test::kWeekBoard) + "/" + WeeklyPopupWorld::Me(), mine);
}

TEST(WeeklyPopup, TheBoardStandsBestFirstWithThePlayersPlaceAndEveryPlacesPrize) {
    WeeklyPopupWorld w;
    FillBoard(w);
    w.Start();
    w.Open();
    WeeklyChallengePopupController& p = w.Popup();
    ASSERT_TRUE(w.Shown("mainPanel"));
    EXPECT_FALSE(w.Shown("connectionPanel"));
    EXPECT_EQ(w.Row(0), "bob 300");
    EXPECT_EQ(w.Row(1), WeeklyPopupWorld::Me() + " 250");
    EXPECT_EQ(w.Row(2), "amy 120");
    EXPECT_EQ(w.Row(3), "cid 40");
    EXPECT_EQ(w.Row(4), "--------- -");
    // Each row's medal, and the prize of each place: a chest for a prize of several kinds.
    const std::array<std::pair<std::string, std::string>, 6> prizes{{{"ui/chest", "1"},
                                                                     {"ui/chest", "1"},
                                                                     {"ui/coin", "400"},
                                                                     {"ui/crystal", "10"},
                                                                     {"ui/crystal", "5"},
                                                                     {"ui/coin", "100"}}};
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.rewardIconList[i]->picture, prizes[i].first);
        EXPECT_EQ(p.rewardAmountList[i]->Text(), prizes[i].second);
        if (i < 5) {
            EXPECT_EQ(p.leaderBoardCells[i]->Find("medal")->Find("place")->Text(),
                      std::to_string(i + 1));
        }
    }
    // The player's row: the name, the best score, the medal of place 2 and its prize.
    const Node& mine = *p.currentIndexLeaderBoard;
    EXPECT_EQ(mine.Child(0)->Text(), WeeklyPopupWorld::Me());
    EXPECT_EQ(mine.Child(1)->Text(), "250");
    EXPECT_TRUE(mine.Child(4)->active());
    EXPECT_EQ(mine.Child(4)->Child(0)->Text(), "2");
    EXPECT_FALSE(mine.Child(5)->active());
    EXPECT_EQ(mine.Child(3)->picture, "ui/chest");
    EXPECT_EQ(mine.Child(2)->Text(), "1");
    // The week's match and the tickets.
    EXPECT_EQ(p.targetText->Text(), "Target: Highest Point (350)");
    EXPECT_EQ(p.modeText->Text(), "MODE: CLASSIC - TEAM (350)");
    EXPECT_EQ(p.bot[1]->Child(2)->Text(), "Player");  // "Player 5": the first word
    EXPECT_EQ(p.bot[1]->Child(1)->picture, "avatar/5");
    EXPECT_EQ(p.ticketText->Text(), "x3");
    EXPECT_TRUE(w.Shown("WeeklyPlayButton"));
    EXPECT_FALSE(w.Shown("claimPanel"));
    EXPECT_EQ(w.hooked.front(), "SetNofti");  // the badges, as the popup shows
}

TEST(WeeklyPopup, ThePlayersPlaceFollowsTheCloudAndBelowTheFifthShowsItsNumber) {
    WeeklyPopupWorld w;
    w.Start();
    w.Open();
    WeeklyChallengePopupController& p = w.Popup();
    // No score yet this week: the empty row, "--" for the place, no prize.
    const Node& mine = *p.currentIndexLeaderBoard;
    EXPECT_EQ(mine.Child(0)->Text(), "---------");
    EXPECT_EQ(mine.Child(5)->Text(), "--");
    EXPECT_FALSE(mine.Child(3)->active());
    EXPECT_EQ(w.Row(0), "--------- -");  // a week nobody has scored in still shows the board
    EXPECT_TRUE(w.Shown("mainPanel"));

    // Six players ahead: the player's score goes up and the board is read again.
    for (const char* other : {"a1", "a2", "a3", "a4", "a5", "a6"})
        w.SetCloud(std::string(test::kWeekBoard) + "/" + other, 500);
    w.data->data.weeklyChallengeHighScore = 90;
    w.backend->UpdateWeeklyChallengeMatch(WeeklyPopupWorld::Me(), 90);
    w.Settle();
    EXPECT_EQ(w.Row(0), "a6 500");  // equal scores: the later name first
    EXPECT_EQ(mine.Child(1)->Text(), "90");
    EXPECT_FALSE(mine.Child(4)->active());
    EXPECT_EQ(mine.Child(5)->Text(), "7");
    EXPECT_EQ(mine.Child(3)->picture, "ui/coin");
    EXPECT_EQ(mine.Child(2)->Text(), "100");
}

TEST(WeeklyPopup, TheCountdownRunsWithTheChallengeClock) {
    WeeklyPopupWorld w;
    w.Start();
    w.Open();
    WeeklyChallengePopupController& p = w.Popup();
    // Wednesday noon to Sunday 00:00: 3 days and 12 hours of 168.
    EXPECT_EQ(p.timeCountdownText->Text(), "3d:12h:0m:0s");
    EXPECT_EQ(p.timeCaption->Text(), "WEEK ENDS IN");
    EXPECT_NEAR(p.timeProgressBar->fillAmount, 84.0 / 168.0, 1e-6);
    w.Now(test::kWednesdayNoon + 1h + 2min + 3s);
    w.Frame();
    EXPECT_EQ(p.timeCountdownText->Text(), "3d:10h:57m:57s");
}

TEST(WeeklyPopup, ANoticeStandsInUntilTheCloudHasAnsweredAndAsksAgain) {
    WeeklyPopupWorld w;
    // The week's match was never published: the start-up read finds nothing.
    w.cloud.Database().Delete("WeeklyChallenge");
    w.Settle();
    w.Start();
    w.Open();
    EXPECT_TRUE(w.Shown("connectionPanel"));
    EXPECT_FALSE(w.Shown("mainPanel"));
    // The operators publish it; the popup's next request, a few seconds on, finds it.
    w.SetCloud("WeeklyChallenge", ToJson(test::WeekMatch()));
    w.clock.Advance(SecondsToMicros(4));
    w.Settle();
    EXPECT_TRUE(w.Shown("connectionPanel"));
    w.clock.Advance(SecondsToMicros(1));
    w.Settle();
    EXPECT_FALSE(w.Shown("connectionPanel"));
    EXPECT_TRUE(w.Shown("mainPanel"));
    EXPECT_EQ(w.Popup().targetText->Text(), "Target: Highest Point (350)");
}

TEST(WeeklyPopup, AWeekEndingWhileThePopupIsOpenIsSettledAndItsPrizeTakenOnce) {
    WeeklyPopupWorld w(MakeDateTime(2024, 3, 23, 23, 59, 30));  // Saturday, half a minute left
    FillBoard(w, 450);                                          // first place
    w.Start();
    w.Open();
    WeeklyChallengePopupController& p = w.Popup();
    ASSERT_TRUE(w.Shown("WeeklyPlayButton"));
    EXPECT_EQ(p.timeCountdownText->Text(), "0d:0h:0m:30s");
    const PlayerData before = w.data->data;

    w.Now(MakeDateTime(2024, 3, 24, 0, 0, 30));  // the popup stays open over midnight
    w.Frame();
    EXPECT_FALSE(w.Shown("playPanel"));
    ASSERT_TRUE(w.Shown("WeeklyClaimButton"));
    EXPECT_EQ(w.data->data.ticket, before.ticket + 5);
    EXPECT_EQ(p.rankText->Text(), "#1");
    EXPECT_EQ(p.finalRankPanel->Child(1)->Child(0)->Text(), "1");  // the gold medal
    EXPECT_EQ(p.timeCaption->Text(), "NEXT WEEK IN");
    EXPECT_EQ(p.timeCountdownText->Text(), "0d:0h:59m:30s");
    EXPECT_NEAR(p.timeProgressBar->fillAmount, 59.5 / 60, 1e-6);
    // The recorded prize: 30 crystals, 900 coins and the board 21's picture.
    const Node& parts = *p.rewardPanel;
    EXPECT_EQ(parts.Child(0)->Find("amount")->Text(), "30");
    EXPECT_EQ(parts.Child(1)->Find("amount")->Text(), "900");
    EXPECT_EQ(parts.Child(2)->picture, "boardicon/21");
    w.Frame();
    EXPECT_EQ(w.data->data.ticket, before.ticket + 5) << "settled once";

    w.hooked.clear();
    w.Tap("WeeklyClaimButton");
    EXPECT_EQ(w.data->data.coin, before.coin + 900);
    EXPECT_EQ(w.data->data.crystal, before.crystal + 30);
    EXPECT_EQ(w.data->data.itemList.back().id, 21);
    EXPECT_EQ(w.hooked, (std::vector<std::string>{"ClaimCrystalRewardFx", "ClaimCoinRewardFx",
                                                  "ClaimItemFx 21", "SetNofti"}));
    // Still the break: the claim part, with nothing left to take.
    EXPECT_FALSE(w.Shown("WeeklyClaimButton"));
    EXPECT_TRUE(w.Shown("claimText"));
    w.Popup().ClaimReward();
    EXPECT_EQ(w.data->data.coin, before.coin + 900) << "taken once";
    EXPECT_EQ(w.profiles.store.GetText("WeeklyLockTime"), "2024-03-31 00:00:00");

    w.Now(MakeDateTime(2024, 3, 24, 1, 0, 1));  // the break is over
    w.Frame();
    EXPECT_TRUE(w.Shown("WeeklyPlayButton"));
    EXPECT_EQ(p.timeCaption->Text(), "WEEK ENDS IN");
    EXPECT_EQ(p.timeCountdownText->Text(), "6d:22h:59m:59s");
}

TEST(WeeklyPopup, WithoutATicketPlayOpensTheTicketPanelWhoseVideoPaysOnlyWhenWatchedToItsEnd) {
    WeeklyPopupWorld w(test::kWednesdayNoon, 0);
    w.Start();
    w.Open();
    w.Tap("WeeklyPlayButton");
    EXPECT_TRUE(w.Shown("buyTicketPanel"));
    EXPECT_EQ(w.tables, 0);
    EXPECT_TRUE(w.Events().empty());
    // The back key closes the panel first, then the popup.
    w.Back();
    EXPECT_FALSE(w.Shown("buyTicketPanel"));
    EXPECT_TRUE(w.host->IsOpen(kWeeklyChallengePopup));
    w.Tap("WeeklyPlayButton");
    ASSERT_TRUE(w.Shown("buyTicketPanel"));

    w.Tap("TicketVideoButton");  // none ready: the hub's notice
    EXPECT_EQ(w.hooked.back(), "PlayErrorAnim");
    EXPECT_EQ(w.video.shows, 0);
    w.video.loaded = true;
    w.Tap("TicketVideoButton");
    EXPECT_EQ(w.video.shows, 1);
    w.video.Report(VideoEvent::Closed);  // closed early
    w.Settle();
    EXPECT_EQ(w.data->data.ticket, 0);
    EXPECT_TRUE(w.Shown("buyTicketPanel"));
    w.Tap("TicketVideoButton");
    w.video.Report(VideoEvent::Rewarded);
    w.video.Report(VideoEvent::Closed);
    w.Settle();
    EXPECT_EQ(w.data->data.ticket, 1);
    EXPECT_EQ(w.Popup().ticketText->Text(), "x1");
    EXPECT_FALSE(w.Shown("buyTicketPanel"));

    w.Tap("WeeklyPlayButton");
    w.Frame();
    EXPECT_EQ(w.tables, 1);
    EXPECT_TRUE(w.game.kind.isWeeklyChallenge);
    EXPECT_EQ(w.game.kind.levelProfile, test::WeekMatch());
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"WeeklyChallenge"}));
}

TEST(WeeklyPopup, APrizeIconTellsWhatThePrizeHolds) {
    WeeklyPopupWorld w;
    w.Start();
    w.Open();
    WeeklyChallengePopupController& p = w.Popup();
    w.Tap(*p.rewardIconList[0]);
    ASSERT_TRUE(w.Shown("tooltipReward"));
    const Node& window = *p.tooltipReward->Find("window");
    EXPECT_EQ(window.Child(0)->Text(), "PRIZE FOR PLACE 1");
    const Node& parts = *window.Child(1);
    EXPECT_EQ(parts.Child(0)->Find("amount")->Text(), "30");
    EXPECT_EQ(parts.Child(1)->Find("amount")->Text(), "900");
    EXPECT_TRUE(parts.Child(2)->active());
    w.Back();
    EXPECT_FALSE(w.Shown("tooltipReward"));
    EXPECT_TRUE(w.host->IsOpen(kWeeklyChallengePopup));
    w.Tap(*p.rewardIconList[5]);
    EXPECT_EQ(window.Child(0)->Text(), "PRIZE FOR 6TH PLACE AND BELOW");
    EXPECT_FALSE(parts.Child(0)->active());
    EXPECT_EQ(parts.Child(1)->Find("amount")->Text(), "100");
    EXPECT_FALSE(parts.Child(2)->active());
}

}  // namespace
}  // namespace spades
