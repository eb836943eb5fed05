/*
 * Plays seeded matches on a simulated table and checks what the status panel, the pause panel and
 * the back key do at the points where play stops or a match ends. A test builds a TableWorld, sets
 * the profile and usually the mode's conditions before Open, then drives the match with taps and
 * by advancing the clock, and reads panels back by node name. Pausing is seen through the loop's
 * time scale, 0 while paused and 1 otherwise. Bids can be tapped only once the deal is over and
 * the bid panel is up.
 */
#include <gtest/gtest.h>

#include "support/TableWorld.h"

namespace spades {
namespace {

using test::TableWorld;

// Plays until the round's status panel (or the end panel) shows.
void PlayRound(TableWorld& w) {
    // The bound turns a match that hangs into a test failure: at 0.05 s a step, it gives up after
    // at most 5000 s of table time.
    for (int step = 0; step < 100000; ++step) {
        if (w.Shown("ContinuePlayButton") || w.Shown("TeamContinuePlayButton") ||
            w.ResultPanelShown())
            return;
        // Time moves only in steps where TakeTurn returns false.
        if (!w.TakeTurn()) w.Advance(0.05);
    }
    // ADD_FAILURE doesn't stop the caller, and the loop also returns on the end panel, so callers
    // that need the status panel assert its button afterwards.
    ADD_FAILURE() << "the round did not end";
}

// Runs the same steps for a solo and a partnership mode. Their buttons differ only by the "Team"
// prefix, but the panels themselves have separate names.
TEST(StatusPanel, RoundEndOffersTheNextRoundAndTheTableButtonOnlyClosing) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::BlindBidTeam}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        const bool team = IsPartnership(mode);
        const std::string prefix = team ? "Team" : "";
        TableWorld w(14);
        // A high target keeps the match open after one round; a match that ended here would show
        // the end panel, with no next round to deal.
        w.profile.targetPoint = 500;
        w.Open(mode);
        PlayRound(w);
        // Two seconds after the last trick, not before.
        ASSERT_TRUE(w.Shown(prefix + "ContinuePlayButton"));
        EXPECT_TRUE(w.Shown(team ? "statusPanelTeam" : "statusPanel"));
        EXPECT_FALSE(w.Shown(team ? "statusPanel" : "statusPanelTeam"));
        EXPECT_FALSE(w.Shown(prefix + "ContinueButton"));
        EXPECT_TRUE(w.Shown(prefix + "StatusRestartButton"));
        Node& panel = w.N(team ? "statusPanelTeam" : "statusPanel");
        // The test sets no level, so the 7 comes from the profile that TableWorld starts with.
        EXPECT_EQ(panel.Find("levelText")->Text(), "LEVEL 7");
        EXPECT_EQ(panel.Find("targetPointText")->Text(), "500\n<color=red>-200");
        if (team) {
            // Seats 0 and 2 form this side, so its row shows their sums: bids of 3 and 4 would
            // read 7.
            Node& us = *panel.Find("team1Score");
            EXPECT_EQ(us.Child(0)->Text(), "You \n and \nAlex...");
            EXPECT_EQ(panel.Find("team2Score")->Child(0)->Text(), "Lucy\n and \n Bart...");
            const auto& p0 = w.game.Player(0);
            const auto& p2 = w.game.Player(2);
            EXPECT_EQ(us.Child(1)->Text(), std::to_string(p0.bid + p2.bid));
            EXPECT_EQ(us.Child(2)->Text(), std::to_string(p0.trick + p2.trick));
            EXPECT_EQ(us.Child(4)->Text(), std::to_string(w.game.teamPoint[0]));
            const int change = w.game.teamPoint[0];  // from 0 before the first round
            // Only zero and gains need a sign added, since to_string already writes the minus: 63
            // gives "+63" and -40 gives "-40".
            EXPECT_EQ(us.Child(5)->Text(), (change >= 0 ? "+" : "") + std::to_string(change));
        } else {
            for (int i = 0; i < 4; ++i) {
                // Row names count from 1 and seats from 0, so player1Object is seat 0, the person
                // at the table.
                Node& row = *panel.Find("player" + std::to_string(i + 1) + "Object");
                const auto& p = w.game.Player(i);
                EXPECT_EQ(row.Child(0)->Text(),
                          (std::array<const char*, 4>{"You", "Alex...", "Lucy", "Bart..."}[i]));
                EXPECT_EQ(row.Child(3)->Text(), std::to_string(p.bag));
                EXPECT_EQ(row.Child(4)->Text(), std::to_string(p.point));
            }
        }
        w.Tap(prefix + "ContinuePlayButton");
        EXPECT_FALSE(panel.active());
        EXPECT_TRUE(w.Shown("panel"));
        // Both the gap and the whole deal must pass before the bid panel can show.
        w.Advance(GameController::kRoundGap + test::kDealTime);
        EXPECT_TRUE(w.Shown("BidPanel"));  // the next round was dealt
        EXPECT_EQ(w.game.Player(0).trick, 0);
        w.BidByTap(IsBlindBid(mode) ? 1 : w.game.ComputerBid(0));
        // Reopened from the table during play: only the plain continue, which just closes.
        w.Tap("StatusButton");
        EXPECT_TRUE(panel.active());
        EXPECT_TRUE(w.Shown(prefix + "ContinueButton"));
        EXPECT_FALSE(w.Shown(prefix + "ContinuePlayButton"));
        w.Tap(prefix + "ContinueButton");
        EXPECT_FALSE(panel.active());
        // Closing the reopened panel must leave the running round alone, without dealing or ending
        // anything.
        EXPECT_EQ(w.game.state, GameState::Play);
    }
}

// An event match still offers the next round but hides the restart button, which the ordinary
// match in the test above shows.
TEST(StatusPanel, RestartIsOfferedOnlyInOrdinaryCampaignMatches) {
    TableWorld w(14);
    w.game.kind.isEvent = true;
    w.Open(GameMode::ClassicTeam);
    PlayRound(w);
    ASSERT_TRUE(w.Shown("TeamContinuePlayButton"));
    EXPECT_EQ(w.N("statusPanelTeam").Find("levelText")->Text(), "SPECIAL EVENT");
    EXPECT_FALSE(w.Shown("TeamStatusRestartButton"));
}

// Stops the match in three different waits, lets time pass under the pause, and checks first that
// nothing changed and then, after resuming, that play goes on.
TEST(PausePanel, StopsEveryTimedStepUntilClosed) {
    enum class Phase { RoundGap, ComputerTurn, TrickPause };
    for (const Phase phase : {Phase::RoundGap, Phase::ComputerTurn, Phase::TrickPause}) {
        // The trace prints the phase as a number: 0 is the round gap, 1 a computer's turn, 2 the
        // pause after a trick.
        SCOPED_TRACE(static_cast<int>(phase));
        TableWorld w(41);
        w.profile.targetPoint = 500;
        w.Open(GameMode::ClassicSolo);
        if (phase == Phase::RoundGap) {
            // Between a round's end and the next deal.
            PlayRound(w);
            w.Tap("ContinuePlayButton");
            // One second must still lie inside the round gap; the assertion below fails if the
            // deal has already begun.
            w.Advance(1.0);
            ASSERT_FALSE(w.game.dealing);
        } else {
            w.Deal();
            w.BidByTap(w.game.ComputerBid(0));
            // On to a computer's turn, or to the pause after a trick's fourth card.
            for (int step = 0; step < 100000; ++step) {
                const bool there =
                    phase == Phase::ComputerTurn
                        ? w.game.currentPlayer != 0 && w.game.state == GameState::Play
                        : w.game.state == GameState::Other;
                if (there) break;
                // The step is finer than in PlayRound so that the loop stops inside a short wait
                // instead of jumping over it.
                if (!w.TakeTurn()) w.Advance(0.01);
            }
        }
        // These are copies taken before the pause, so the later comparisons don't read the live
        // values twice.
        const auto stack = w.game.currentStack;
        const auto hand = w.game.Player(0).playerDeck;
        const auto sounds = w.player.effects.size();
        const auto state = w.game.state;
        const bool dealing = w.game.dealing;
        w.Tap("PauseButton");
        ASSERT_TRUE(w.Shown("soloPausePanel"));
        EXPECT_EQ(w.loop.timeScale, 0.0f);
        // A timer that ignored the zero time scale would fire during these 30 seconds and change
        // one of the saved values.
        w.Advance(30);
        EXPECT_EQ(w.game.currentStack, stack);
        EXPECT_EQ(w.game.Player(0).playerDeck, hand);
        EXPECT_EQ(w.game.state, state);
        EXPECT_EQ(w.game.dealing, dealing);
        EXPECT_EQ(w.player.effects.size(), sounds);  // no deal sound either
        w.Tap("ResumeButton");
        EXPECT_FALSE(w.Shown("soloPausePanel"));
        EXPECT_EQ(w.loop.timeScale, 1.0f);
        w.Advance(test::kDealTime + 2);
        // One difference is enough, because each phase continues in its own way, such as a new
        // deal or a computer's card.
        const bool moved = w.game.currentStack != stack || w.game.state != state ||
                           w.game.dealing != dealing || w.game.Player(0).playerDeck != hand;
        EXPECT_TRUE(moved);
    }
}

// The deal runs on its own: neither the pause button nor the back key stops it midway.
TEST(PausePanel, TheButtonWaitsForTheDealToEnd) {
    TableWorld w(41);
    w.Open(GameMode::ClassicSolo);
    // Tries a moment during the shuffle, one just after it and one just before the deal ends.
    for (const double at : {0.5, GameController::kShuffleTime + 0.01, test::kDealTime - 0.05}) {
        SCOPED_TRACE(at);
        // The listed times are absolute, so only the remainder is advanced: from 0.5 the next step
        // is kShuffleTime + 0.01 - 0.5.
        w.Advance(at - w.loop.TimeSeconds());
        ASSERT_TRUE(w.game.dealing);
        w.Tap("PauseButton");
        w.Table().BackButtonAndroid();
        EXPECT_FALSE(w.Shown("soloPausePanel"));
        EXPECT_EQ(w.loop.timeScale, 1.0f);
        EXPECT_LT(w.N("PauseButton").color.a, 1.0f);  // drawn as waiting
    }
    // The ignored presses must not have delayed the deal, which still ends exactly at kDealTime.
    w.Advance(test::kDealTime - w.loop.TimeSeconds());
    EXPECT_FALSE(w.game.dealing);
    EXPECT_TRUE(w.Shown("BidPanel"));  // dealt on time
    EXPECT_EQ(w.N("PauseButton").color.a, 1.0f);
    w.Tap("PauseButton");
    EXPECT_TRUE(w.Shown("soloPausePanel"));
}

TEST(PausePanel, ShowsPointsBagsCosmeticsAndTheTarget) {
    TableWorld w(2);
    w.UseProfile();
    w.Open(GameMode::WhizTeam);
    w.Deal();
    w.BidByTap(0);
    // Points go to one side and bags to the other, so a panel that mixed up sides or columns would
    // fail.
    w.game.teamPoint[0] = 62;
    w.game.teamBag[1] = 3;
    w.Tap("PauseButton");
    ASSERT_TRUE(w.Shown("teamPausePanel"));
    Node& panel = w.N("teamPausePanel");
    EXPECT_EQ(panel.Find("team1Score")->Child(0)->Text(), "You and Alex...");
    EXPECT_EQ(panel.Find("team1Score")->Child(1)->Text(), "62");
    EXPECT_EQ(panel.Find("team2Score")->Child(0)->Text(), "Lucy and Bart...");
    EXPECT_EQ(panel.Find("team2Score")->Child(2)->Text(), "3");
    EXPECT_EQ(panel.Find("levelText")->Text(), "LEVEL 7");
    EXPECT_EQ(panel.Find("targetPointText")->Text(), "150\n<color=red>-200");
    EXPECT_EQ(panel.Find("avatarIcon")->picture, w.data->avatar);
    // The first card design and board of the catalogue are the ones in use after UseProfile.
    EXPECT_EQ(panel.Find("cardicon")->picture, w.data->CardItem.front().CardIcon);
    EXPECT_EQ(panel.Find("boardIcon")->picture, w.data->BoardItemData.front().BoardIcon);
    EXPECT_TRUE(w.Shown("TeamRestartButton"));
}

TEST(PausePanel, RestartAndQuitLeaveAtNormalSpeed) {
    TableWorld w(2);
    w.profile.isSecret = true;
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    w.BidByTap(2);
    w.Tap("PauseButton");
    EXPECT_FALSE(w.Shown("RestartButton"));  // not offered on a secret level
    // With the restart button hidden on a secret level, the reload is called directly to test what
    // it does to the clock.
    w.Table().ReloadScene();
    w.Advance(0);
    EXPECT_EQ(w.scenes.ActiveName(), "MainScene");
    EXPECT_EQ(w.loop.timeScale, 1.0f);  // the closed table gave the clock back
    EXPECT_TRUE(w.game.dealing);        // a new match is being dealt

    w.Advance(test::kDealTime);
    w.BidByTap(2);
    // Set after the match opened, so the check at the end shows that quitting clears it; a flag
    // left behind would mark the next match as a weekly challenge.
    w.game.kind.isWeeklyChallenge = true;
    w.Tap("PauseButton");
    w.Tap("QuitButton");
    EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
    EXPECT_EQ(w.loop.timeScale, 1.0f);
    EXPECT_FALSE(w.game.kind.isWeeklyChallenge);
}

// Presses the key at four moments: during the deal and the bid it does nothing, in play it pauses,
// and a second press neither closes the pause nor leaves the scene.
TEST(BackKey, OpensThePauseOnlyOutsideTheDealAndTheBid) {
    TableWorld w(6);
    w.Open(GameMode::ClassicSolo);
    w.Advance(1.0);
    w.Table().BackButtonAndroid();  // dealing
    EXPECT_FALSE(w.Shown("soloPausePanel"));
    w.Deal();
    ASSERT_TRUE(w.Shown("BidPanel"));
    w.Table().BackButtonAndroid();  // bidding
    EXPECT_FALSE(w.Shown("soloPausePanel"));
    EXPECT_EQ(w.loop.timeScale, 1.0f);
    w.BidByTap(3);
    w.Table().BackButtonAndroid();
    EXPECT_TRUE(w.Shown("soloPausePanel"));
    EXPECT_EQ(w.loop.timeScale, 0.0f);
    w.Table().BackButtonAndroid();  // already paused: nothing more
    EXPECT_TRUE(w.Shown("soloPausePanel"));
    EXPECT_EQ(w.scenes.ActiveName(), "MainScene");
}

TEST(BackKey, AfterALostMatchLeavesWithTheLossBookkeeping) {
    TableWorld w(17);
    w.UseProfile();
    w.data->secretCampaignLockTime = 2;
    w.profile.isSecret = true;
    // Starts as true so that the false expected later can only come from the loss being recorded.
    w.profile.lastGameWon = true;
    w.profile.targetPoint = 60;
    w.game.kind.isEvent = true;
    w.Open(GameMode::ClassicSolo);
    // Played out, with the last round's scores set so that a computer player finishes on top.
    for (int step = 0; step < 400000 && !w.game.gameOver; ++step)
        if (!w.TakeTurn()) w.Advance(0.05);
    ASSERT_TRUE(w.game.gameOver);
    // Replaced between the end of play and the panel's delay, so the panel judges these scores:
    // seat 3's 99 beats the 10 of seat 0.
    w.game.teamPoint = {10, 20, 30, 99};
    w.Advance(GameController::kPanelDelay);
    ASSERT_TRUE(w.Shown("loseSoloPanel"));
    EXPECT_EQ(w.N("loseSoloPanel").Find("heading")->Text(), "YOU LOSE");
    EXPECT_TRUE(w.result.endMatch);
    // The loss locked the secret level, with its reminder, when the panel opened.
    EXPECT_FALSE(w.profile.lastGameWon);
    EXPECT_EQ(w.profile.timeLock, FormatDateTime(HoursAfter(w.profileWorld.clock.Now(), 2)));
    EXPECT_EQ(w.fakes.notifications.scheduled.size(), 1u);
    w.Table().BackButtonAndroid();
    w.Advance(0);
    EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
    // Still one reminder: the panel's opening scheduled it, and leaving must not schedule a
    // second.
    EXPECT_EQ(w.fakes.notifications.scheduled.size(), 1u);  // leaving locks nothing more
    EXPECT_FALSE(w.game.kind.isEvent);
    EXPECT_EQ(w.owner->data.coin, 0);
}

TEST(BackKey, AfterAWonMatchClaimsThePrizeAndLeavesWithoutTheLossLock) {
    TableWorld w(17);
    w.UseProfile();
    w.data->secretCampaignWinLockTime = 24;
    w.profile.isSecret = true;
    w.profile.targetPoint = 60;
    w.profile.goldReward = 120;
    w.profile.chestReward = 1;
    // Remembered before the match so that the prize is checked as a gain, whatever the profile
    // started with.
    const std::int32_t coins = w.data->data.coin, stars = w.data->data.star;
    w.Open(GameMode::ClassicTeam);
    for (int step = 0; step < 400000 && !w.game.gameOver; ++step)
        if (!w.TakeTurn()) w.Advance(0.05);
    ASSERT_TRUE(w.game.gameOver);
    // A partnership match uses only the first two entries, one per side, so 90 against 20 is a win
    // for seats 0 and 2.
    w.game.teamPoint = {90, 20, kUnusedSideScore, kUnusedSideScore};
    w.Advance(GameController::kPanelDelay);
    ASSERT_TRUE(w.Shown("secretWinPanel"));
    EXPECT_FALSE(w.Shown("statusPanelTeam"));
    w.Table().BackButtonAndroid();
    w.Advance(0);
    EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
    // Nobody tapped a claim button: the back key itself paid out the 120 coins, the chest and the
    // star.
    EXPECT_EQ(w.data->data.coin, coins + 120);
    EXPECT_EQ(w.data->data.chest, 1);
    EXPECT_EQ(w.data->data.star, stars + 1);
    // The first win's lock, not the loss's.
    EXPECT_TRUE(w.profile.lastGameWon);
    // The 24 hours come from secretCampaignWinLockTime, which shows that leaving did not run the
    // loss's lock over it.
    EXPECT_EQ(w.profile.timeLock, FormatDateTime(HoursAfter(w.profileWorld.clock.Now(), 24)));
    EXPECT_FALSE(w.game.kind.hasLoseDailyCourse);
}

}  // namespace
}  // namespace spades
