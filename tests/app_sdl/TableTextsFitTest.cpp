// Every text of the table, painted with the game's fonts at the window's scale, fits the box
// the layout gives it: the widest numbers and names a match can show, in every mode, on the
// table and on its panels, and every hint of the tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/sdl/TextPainter.h"
#include "app_sdl/SdlTestSupport.h"
#include "support/ShippedTutorial.h"
#include "support/TableWorld.h"
#include "vocab/GameMode.h"

namespace spades {
namespace {

using test::TableWorld;

class TableTextsFit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::StartSdlOnce(); }
    void SetUp() override { ASSERT_TRUE(painter.HasFonts()); }

    // The shown texts under `root`, at 1 and 2 pixels a design unit (540 x 960 and a
    // 1080-pixel-wide phone).
    void ExpectFits(const Node& root) {
        VisitActive(const_cast<Node&>(root), [&](Node& n) {
            if (!n.text || n.text->value.empty()) return;
            for (const float k : {1.0f, 2.0f}) {
                TextStyle style;
                style.pixelSize = static_cast<int>(std::lround(n.text->fontSize * k));
                style.bold = n.text->bold;
                style.align = n.text->align;
                const int boxW = static_cast<int>(std::lround(n.size.x * k));
                const int boxH = static_cast<int>(std::lround(n.size.y * k));
                style.maxWidth = boxW;
                const auto [w, h] = painter.Measure(n.text->value, style);
                EXPECT_LE(w, boxW) << n.name << " '" << n.text->value << "' at " << k;
                EXPECT_LE(h, boxH + 1) << n.name << " '" << n.text->value << "' at " << k;
            }
        });
    }

    TextPainter painter;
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
    }
}

TEST_F(TableTextsFit, TheEndOfAMatch) {
    TableWorld w(3);
    w.Open(GameMode::ClassicTeam);
    w.Deal();
    WidestNumbers(w);
    w.Table().SetDeadPanel();
    ASSERT_NE(w.ResultPanelShown(), nullptr);
    ExpectFits(w.scenes.Active()->Root());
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
