// Every text of the table, painted with the game's fonts at the window's scale, fits the box
// the layout gives it: the widest numbers and names a match can show, in every mode, on the
// table and on its panels, and every hint of the tutorial.
#include <gtest/gtest.h>

#include <string>

#include "app_sdl/TextsFit.h"
#include "platform/ReplyQueue.h"
#include "support/ShippedTutorial.h"
#include "support/TableWorld.h"
#include "ui/SponsoredVideoPanel.h"
#include "vocab/GameMode.h"

namespace spades {
namespace {

using test::TableWorld;

class TableTextsFit : public testing::TextsFitTest {
  protected:
    // The shown texts under `root`, at 1 and 2 pixels a design unit (540 x 960 and a
    // 1080-pixel-wide phone).
    void ExpectFits(const Node& root) { testing::ExpectTextsFit(painter, root); }
};

// The widest a seat's numbers get: three-digit losses, a full hand bid and taken, nine bags.
void WidestNumbers(TableWorld& w) {
    for (int i = 0; i < 4; ++i) {
        PlayerController& p = w.game.Player(i);
        p.bid = p.trick = 13;
        p.bag = 9;
        p.point = p.lastPoint = -388;
    }
    w.game.teamPoint = {-388, -388, -388, -388};
    w.game.teamBag = {9, 9, 9, 9};
    w.game.team1LastPoint = w.game.team2LastPoint = 888;
    w.Table().SetPointText();
    w.Table().SetBidText();
    w.Table().SetBagText();
}

TEST_F(TableTextsFit, EveryModeWithTheWidestNumbersAndNames) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(std::string(ModeName(mode)));
        TableWorld w(3);
        // Short names keep six letters, or four and "...".
        w.profile.bot1ID = "Mmmmmm";
        w.profile.bot2ID = "Wwwwwwwww";
        w.profile.bot3ID = "Mmmmmmmmmm Smith";
        w.profile.targetPoint = 500;
        w.game.kind.eventProfile.currencyReward_1 = 1;
        w.game.kind.eventProfile.limitRound = 10;
        w.game.gameCount = 9;
        w.Open(mode);
        w.Deal();
        WidestNumbers(w);
        Node& root = w.scenes.Active()->Root();
        ExpectFits(root);  // the table, with the bid panel open outside the Mirror modes
        if (IsPartnership(mode)) {
            w.Table().MinimizedTable();
            WidestNumbers(w);
            ExpectFits(root);
        }
        w.Table().OpenStatusPanel();
        ExpectFits(root);
        w.N(IsPartnership(mode) ? "statusPanelTeam" : "statusPanel").SetActive(false);
        w.Table().EnablePausePanel();
        ExpectFits(root);
        w.Tap(IsPartnership(mode) ? "TeamHintsButton" : "HintsButton");  // "HINTS OFF"
        ExpectFits(root);
    }
}

// Every result panel with the widest numbers and names and the largest prizes, doubled.
TEST_F(TableTextsFit, TheEndOfAMatch) {
    struct Case {
        GameMode mode;
        std::array<std::int32_t, 4> points;
        bool secret, event, weekly;
    };
    const Case cases[] = {
        {GameMode::ClassicTeam,
         {-388, -388, kUnusedSideScore, kUnusedSideScore},
         false,
         false,
         false},
        {GameMode::ClassicTeam,
         {888, -388, kUnusedSideScore, kUnusedSideScore},
         false,
         false,
         true},
        {GameMode::WhizSolo, {888, -388, -388, -388}, true, false, false},
        {GameMode::WhizSolo, {-388, 888, -388, -388}, false, false, true},
        {GameMode::flashMode, {888, -388, -388, -388}, false, true, false},
        {GameMode::flashMode, {888, 888, -388, -388}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModeName(c.mode)));
        TableWorld w(3);
        w.profile.bot1ID = "Mmmmmm";
        w.profile.bot2ID = "Wwwwwwwww";
        w.profile.bot3ID = "Mmmmmmmmmm Smith";
        w.profile.targetPoint = 500;
        w.profile.goldReward = 9999;
        w.profile.crystalReward = 99;
        w.profile.chestReward = 9;
        w.profile.isSecret = c.secret;
        w.game.kind.isWeeklyChallenge = c.weekly;
        w.game.kind.isEvent = c.event;
        w.game.kind.eventProfile.limitRound = 10;
        w.game.kind.eventProfile.drawReward.amount = 9999;
        w.Open(c.mode);
        w.Deal();
        WidestNumbers(w);
        w.game.teamPoint = c.points;
        w.fakes.video.loaded = true;
        w.Table().SetDeadPanel();
        Node* panel = w.ResultPanelShown();
        ASSERT_NE(panel, nullptr);
        if (Node* x2 = panel->Find("x2RewardButton"); x2 && x2->ActiveInHierarchy()) {
            w.Tap(*x2);  // the prize doubled after a video
            w.fakes.video.Report(VideoEvent::Rewarded);
            w.fakes.video.Report(VideoEvent::Closed);
            w.Advance(0);
            ASSERT_TRUE(w.result.watchedAds);
        }
        w.Table().PlayErrorAnim();
        ExpectFits(w.scenes.Active()->Root());
    }
}

// The sponsored video's panel, counting down and once its reward is earned.
TEST_F(TableTextsFit, TheSponsoredVideoPanel) {
    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    ReplyQueue replies{loop};
    BackKeyStack backKeys{loop, scenes};
    Random random{1};
    SponsoredVideo video{replies, loop, random, {0, 0, 15}};
    SponsoredVideoPanel panel{scenes, loop, backKeys, video};
    video.Load("unit");
    AdvanceVirtual(loop, clock, 0);
    video.Show();
    AdvanceVirtual(loop, clock, 0);
    ASSERT_TRUE(panel.Shown());
    ExpectFits(scenes.PersistentRoot());
    AdvanceVirtual(loop, clock, SecondsToMicros(15));
    ASSERT_EQ(video.SecondsLeft(), 0);
    ExpectFits(scenes.PersistentRoot());
}

TEST_F(TableTextsFit, EveryTutorialHint) {
    const TutorialContent content = test::ShippedTutorial();
    TableWorld w(3, /*tutorialDone=*/false);
    w.Open(GameMode::ClassicSolo);
    Node& canvas = w.N("TutorialCanvas");
    ExpectFits(canvas);  // the opening message
    w.Tap("TutorialContinue");
    w.Deal();
    ASSERT_TRUE(w.Shown("biddingHint"));
    ExpectFits(canvas);
    w.BidByTap(1);
    ASSERT_TRUE(w.Shown("playHint"));
    for (const std::string& hint : content.hints) {
        w.N("tutorialText").SetText(hint);
        ExpectFits(canvas);
    }
}

}  // namespace
}  // namespace spades
