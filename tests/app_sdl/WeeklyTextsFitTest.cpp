// Every text of the weekly challenge popup and of the sign-in dialog, painted with the game's
// fonts at both scales, fits its box and meets no other: the shipped catalogue's names, every
// rule variant, the longest names and widest numbers the board and the prizes hold, the
// longest countdown, and each part and panel of the popup.
#include <gtest/gtest.h>

#include "app_sdl/TextsFit.h"
#include "features/WeeklyPopupWorld.h"
#include "ui/SignInDialog.h"

namespace spades {
namespace {

using test::WeeklyPopupWorld;

class WeeklyTextsFit : public testing::TextsFitTest {
  protected:
    void ExpectFits() { Expect(*w.host->Root(kWeeklyChallengePopup)); }
    // A full board of the longest names and widest scores, the player below it.
    void FillBoard() {
        for (int i = 0; i < 6; ++i)
            w.SetCloud(
                std::string(test::kWeekBoard) + "/" + std::string(20, 'm') + std::to_string(i),
                999980 + i);
        w.SetCloud(std::string(test::kWeekBoard) + "/" + WeeklyPopupWorld::Me(), 888888);
    }
    // Prizes of the widest amounts: each a single kind, but place 1 all three.
    void WidestPrizes() {
        w.SetCloud("WeeklyChallengeReward 24-03-2024",
                   {{"Top1", {{"Coin", 32767}, {"Crystal", 32767}, {"Item", 21}}},
                    {"Top2", {{"Coin", 32767}}},
                    {"Top3", {{"Crystal", 32767}}},
                    {"Top4", {{"Item", 21}}},
                    {"Top5", {{"Coin", 32767}}},
                    {"Top5+", {{"Crystal", 32767}}}});
    }

    TextPainter painter;
    WeeklyPopupWorld w{test::kWednesdayNoon, 99999,  // tickets
                       LoadCatalogues(std::string(SPADES_ASSET_DIR) + "/catalog")};
};

TEST_F(WeeklyTextsFit, TheRunningWeekWithEveryNameModeAndTheWidestRows) {
    FillBoard();
    WidestPrizes();
    // The longest countdown: a week that has just begun.
    w.Now(MakeDateTime(2024, 3, 17, 1, 0, 1));
    w.Start();
    w.Open();
    WeeklyChallengePopupController& p = w.Popup();
    ASSERT_TRUE(w.Shown("WeeklyPlayButton"));
    ASSERT_EQ(p.timeCountdownText->Text(), "6d:22h:59m:59s");
    ASSERT_EQ(p.currentIndexLeaderBoard->Child(5)->Text(), "7");
    ExpectFits();
    for (const AvatarItem& avatar : w.data->AvatarItemData) {
        p.data.bot2Avatar = avatar.id;
        p.SetUI();
        ExpectFits();
    }
    for (int m = 0; m <= static_cast<int>(GameMode::WhizTeam); ++m) {
        p.data.targetPoint = 99999;
        p.SetModeText(static_cast<GameMode>(m));
        ExpectFits();
    }
    // The details lie over the board, in a window of their own.
    p.SetToolTipReward(1);
    testing::ExpectTextsFit(painter, *p.tooltipReward);
    testing::ExpectNoTextsOverlap(painter, *p.tooltipReward);
}

TEST_F(WeeklyTextsFit, TheClaimPartTheTicketPanelAndTheNotice) {
    FillBoard();
    WidestPrizes();
    w.SetCloud(std::string(test::kWeekBoard) + "/" + WeeklyPopupWorld::Me(), 999999);  // first
    w.Now(MakeDateTime(2024, 3, 24, 0, 0, 1));  // the week has just ended
    w.Start();
    w.Open();
    WeeklyChallengePopupController& p = w.Popup();
    ASSERT_TRUE(w.Shown("WeeklyClaimButton"));
    ASSERT_TRUE(p.rewardPanel->Child(0)->active());
    ExpectFits();
    w.Tap("WeeklyClaimButton");
    ASSERT_TRUE(w.Shown("claimText"));
    ExpectFits();

    w.Now(MakeDateTime(2024, 3, 24, 2, 0, 0));  // the new week, out of tickets
    w.data->data.ticket = 0;
    w.Frame();
    w.Tap("WeeklyPlayButton");
    ASSERT_TRUE(w.Shown("buyTicketPanel"));
    testing::ExpectTextsFit(painter, *p.buyTicketPanel);
    testing::ExpectNoTextsOverlap(painter, *p.buyTicketPanel->Find("window"));
    p.CloseTicketPanel();
    p.mainPanel->SetActive(false);
    p.connectionPanel->SetActive(true);
    ExpectFits();
}

TEST_F(WeeklyTextsFit, TheSignInDialogWithTheLongestAddressItsLineHolds) {
    DialogSignIn signIn{w.replies, w.random};
    SignInDialog dialog{w.scenes, w.backKeys, signIn};
    signIn.SignInWithAccount([](const SignInResult&) {});
    w.Settle();
    ASSERT_TRUE(dialog.Shown());
    const Node& root = *w.scenes.PersistentRoot().Find("SignInDialog");
    testing::ExpectTextsFit(painter, root);
    testing::ExpectNoTextsOverlap(painter, root);
    w.scenes.TypeText("margaret.montgomery-smith@gmail.com");
    w.Frame();
    dialog.Accept();
    dialog.Accept();
    w.scenes.TypeText("x");  // a text that is no address: the notice shows under the field
    w.Frame();
    w.scenes.GiveKeyboard(nullptr);
    w.Frame();
    testing::ExpectTextsFit(painter, root);
    testing::ExpectNoTextsOverlap(painter, root);
}

}  // namespace
}  // namespace spades
