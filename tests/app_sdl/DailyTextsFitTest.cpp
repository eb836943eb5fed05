// Every text of the daily course and gift wheel popups, painted with the game's fonts at the
// window's scale, fits its box: the shipped tables and catalogue, every rule variant, the
// widest prizes and countdowns, the lock's view and every panel of the wheel.
#include <gtest/gtest.h>

#include "app_sdl/TextsFit.h"
#include "features/MenuPopupWorld.h"

namespace spades {
namespace {

class DailyTextsFit : public testing::TextsFitTest {
  protected:
    void SetUp() override {
        TextsFitTest::SetUp();
        if (HasFatalFailure()) return;
        w.courseTables =
            *LoadDailyCourseTables(std::string(SPADES_ASSET_DIR) + "/daily-course.json");
        w.giftTables = *LoadDailyGiftTables(std::string(SPADES_ASSET_DIR) + "/gift-wheel.json");
        w.Start();
    }
    void ExpectFits(std::string_view popup) {
        testing::ExpectTextsFit(painter, *w.host->Root(popup));
    }

    TextPainter painter;
    test::MenuPopupWorld w{LoadCatalogues(std::string(SPADES_ASSET_DIR) + "/catalog")};
};

TEST_F(DailyTextsFit, TheCourseWithEveryNameModeAndTheWidestPrize) {
    w.courseTables.rewards = {{99999, 9999, 0, 99, 100}};
    w.host->Open(kDailyCoursePopup);
    DailyCoursePopupController& c = w.Course();
    for (const AvatarItem& avatar : w.data->AvatarItemData) {
        c.bot[1]->Child(2)->SetText(DataManager::ConvertName(avatar.name));
        ExpectFits(kDailyCoursePopup);
    }
    for (int m = 0; m <= static_cast<int>(GameMode::WhizTeam); ++m) {
        c.data.targetPoint = 500;
        c.SetModeText(static_cast<GameMode>(m));
        ExpectFits(kDailyCoursePopup);
    }
    // The lock's view, after a loss and after the claim.
    w.SetClock(2024, 3, 17, 0, 0, 1);
    w.course.state.dailyCourseLockTime = 23.99f;
    w.course.LockAfterLoss();
    w.Frame();
    ASSERT_TRUE(c.timePanel->active());
    ExpectFits(kDailyCoursePopup);
    SetFlag(w.profiles.store, StateKeys::claimed, true);
    w.Frame();
    ExpectFits(kDailyCoursePopup);
}

TEST_F(DailyTextsFit, TheWheelItsCountdownAndEveryPanel) {
    w.host->Open(kDailyGiftPopup);
    DailyGiftPopup& g = w.Gift();
    ExpectFits(kDailyGiftPopup);
    w.SetClock(2024, 3, 17, 0, 0, 1);
    g.RandomReward();
    ASSERT_EQ(g.timeText->Text(), "8:0:0");
    // The longest wait the table allows: two digits in each part.
    w.giftTables.luckyWheelDelayTime = 23.99f;
    w.profiles.store.SetText("DailyGiftTimeLock", "2024-03-17 23:59:25");
    w.Frame();
    ASSERT_EQ(g.timeText->Text().substr(0, 6), "23:59:");
    ExpectFits(kDailyGiftPopup);
    // The widest prize, doubled, on its panel.
    g.Gift().state.indexOfReward = 6;
    g.Gift().state.watchedAds = true;
    g.EnableRewardPanel();
    ExpectFits(kDailyGiftPopup);
    for (Node* panel : {g.rateMePanel, g.logInPanel}) {
        g.rewardPanel->SetActive(false);
        panel->SetActive(true);
        ExpectFits(kDailyGiftPopup);
        panel->SetActive(false);
    }
}

}  // namespace
}  // namespace spades
