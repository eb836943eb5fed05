// The daily gift popup through the scene tree, on a wall clock the test sets: the first
// opening, a spin turned by the wheel to its drawn sector, the wait and its countdown (a clock
// set back too), the milestones after ten spins, the prize doubled by a watched video, the
// invitations and the back key.
#include <gtest/gtest.h>

#include "features/MenuPopupWorld.h"

namespace spades {
namespace {

using test::MenuPopupWorld;
constexpr std::string_view kGift = kDailyGiftPopup;

// The menu world with shortcuts to the gift popup. Tests set the clock, the tables, the stored
// keys and the seed first, then call Start, then Open; a spin has to reach its prize before it can
// be taken.
struct GiftWorld : MenuPopupWorld {
    void Open() {
        host->Open(kGift);
        Frame();
    }
    DailyGiftPopup& G() { return Gift(); }
    std::string Stored(std::string_view key) { return profiles.store.GetText(key); }
    std::string TimeText() { return G().timeText->Text(); }
    bool SpinAllowed() { return G().spinButton->button->interactable; }
    bool PanelShown(std::string_view name) { return Shown(kGift, name); }
    // Runs frames until the wheel stops and the prize shows.
    void UntilPrize() {
        // The cap of 5000 frames turns a wheel that never stops into a failure instead of an
        // endless loop. The ASSERT leaves only this helper, so the calling test still runs on.
        for (int frame = 0; frame < 5000 && !G().rewardPanel->active(); ++frame)
            Frame();
        ASSERT_TRUE(G().rewardPanel->active()) << "the wheel never stopped";
    }
    // One spin taken to its prize, whatever invitation follows being put off.
    void SpinAndTake() {
        Tap(In(kGift, "GiftSpinButton"));
        UntilPrize();
        Tap(In(kGift, "GiftTake"));
        // Which invitation follows a prize, if one does, depends on the player's state and a draw,
        // so only a panel that is showing is tapped.
        for (const char* later : {"rateMePanelLater", "logInPanelLater"})
            if (Shown(kGift, later)) Tap(In(kGift, later));
    }
};

TEST(DailyGiftPopup, TheFirstOpeningStartsTheWaitNowAndTheWheelMaySpin) {
    GiftWorld w;
    w.Start();
    w.Open();
    // The first opening stores the current time as the end of the wait. Nothing is left to wait
    // for, so the text is START and the button works at once.
    EXPECT_EQ(w.Stored("DailyGiftTimeLock"), "2024-03-17 10:00:00");
    EXPECT_EQ(w.TimeText(), "START");
    EXPECT_TRUE(w.SpinAllowed());
    EXPECT_EQ(w.G().rewardTargetText->Text(), "10");
    EXPECT_EQ(w.G().middleRewardText->Text(), "4");
    EXPECT_EQ(w.G().firstMilestoneText->Text(), "300");
    EXPECT_EQ(w.G().secondMilestoneText->Text(), "40");
    EXPECT_EQ(w.G().firstMilestoneIcon->picture, "ui/coin");
    EXPECT_EQ(w.G().secondMilestoneIcon->picture, "ui/crystal");
    // The first milestone is also kept in the store, as JSON text, so the check looks for its
    // amount inside that text.
    EXPECT_NE(w.Stored("FirstMilestone").find("\"amount\":300"), std::string::npos);
    EXPECT_FALSE(w.PanelShown("milestoneCheck1") || w.PanelShown("milestoneCheck2"));
    EXPECT_FALSE(w.PanelShown("bonusAnimation"));
    for (const Node* marker : w.G().completePointer)
        EXPECT_NE(marker->color, kGold) << marker->name;
}

TEST(DailyGiftPopup, ASpinTurnsTheWheelToTheSectorDrawnByWeightAndShowsItsPrize) {
    GiftWorld w;
    w.Start();
    w.Open();
    // The generator is copied before the tap: the copy yields the number the spin will draw and
    // leaves the world's own sequence untouched.
    Random probe = w.random;  // the spin's draw, made here the same way
    const float r = probe.Fraction(0, 100);
    // Each of the eight sectors weighs 12.5. A draw of 30 gives 30 / 12.5 = 2.4, so sector 2: the
    // wheel ends at 90 degrees and the prize is 300 coins.
    const int sector = static_cast<int>(r / 12.5f);

    w.Tap(w.In(kGift, "GiftSpinButton"));
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"RollLuckyWheel"}));
    // The wait begins with the tap, not with the taking of the prize: the reminder is due in 8
    // hours and the lock moves from 10:00 to 18:00 while the wheel still turns.
    ASSERT_EQ(w.fakes.notifications.scheduled.size(), 1u);
    EXPECT_DOUBLE_EQ(w.fakes.notifications.scheduled[0].second.delaySeconds, 8 * 3600.0);
    EXPECT_EQ(w.Stored("DailyGiftTimeLock"), "2024-03-17 18:00:00");
    EXPECT_EQ(w.profiles.store.GetInt("DailyGiftRollCount"), 1);
    EXPECT_EQ(w.hooked, (std::vector<std::string>{"SetNofti"}));
    EXPECT_EQ(w.audioPlayer.effects, (std::vector<SoundEffect>{SoundEffect::RollingGift}));
    EXPECT_TRUE(w.PanelShown("bonusAnimation"));
    EXPECT_EQ(w.G().bonusAnimation->effect.name, "plus1");
    // One spin of the ten in a round fills a tenth of the bar.
    EXPECT_FLOAT_EQ(w.G().progressBar->fillAmount, 0.1f);
    EXPECT_EQ(w.TimeText(), "8:0:0");
    EXPECT_FALSE(w.SpinAllowed());

    // While the wheel turns a second spin, the close button and the back key do nothing.
    w.G().RandomReward();
    // Still one event: the direct call to RandomReward was turned away, although it went round the
    // disabled button.
    EXPECT_EQ(w.Events().size(), 1u);
    EXPECT_FALSE(w.In(kGift, "GiftClose").button->interactable);
    w.Back();
    EXPECT_TRUE(w.host->IsOpen(kGift));
    // The popup swallows the key while the wheel turns; it neither closes nor passes the key on to
    // the menu.
    EXPECT_EQ(w.menuBacks, 0);

    w.UntilPrize();
    EXPECT_EQ(w.G().Gift().state.indexOfReward, sector);
    EXPECT_FLOAT_EQ(w.G().wheel->rotation, 45.0f * static_cast<float>(sector));
    EXPECT_EQ(w.G().rewardText->Text(), std::to_string(100 * (sector + 1)));
    EXPECT_EQ(w.G().rewardIcon->picture, "ui/coin");
    EXPECT_EQ(w.audioPlayer.effectStops, 1);

    // Read just before the tap, so the grant is checked as a difference and must come from taking
    // the prize, not from the wheel stopping.
    const std::int32_t coins = w.data->data.coin;
    w.Tap(w.In(kGift, "GiftTake"));
    EXPECT_EQ(w.data->data.coin, coins + 100 * (sector + 1));
    EXPECT_FALSE(w.PanelShown("rewardPanel"));
    EXPECT_EQ(w.hooked.back(), "ClaimCoinRewardFx");
}

TEST(DailyGiftPopup, ASpinAt2000WithAnEightHourWaitOpensAgainAt0400) {
    GiftWorld w;
    w.SetClock(2024, 3, 17, 20, 0);
    w.Start();
    w.Open();
    // The spin at 20:00 sets the lock to 04:00 on the next day, so the countdown has to work
    // across midnight.
    w.SpinAndTake();
    EXPECT_EQ(w.TimeText(), "8:0:0");
    w.SetClock(2024, 3, 18, 1, 30, 15);
    w.Frame();
    // From 01:30:15 to 04:00:00 is 2:29:45. The parts are not padded with zeros, which is why one
    // second later on reads 0:0:1.
    EXPECT_EQ(w.TimeText(), "2:29:45");
    w.SetClock(2024, 3, 18, 3, 59, 59);
    w.Frame();
    EXPECT_EQ(w.TimeText(), "0:0:1");
    // One second left still refuses the spin; it is allowed from the exact moment of the lock,
    // 04:00:00.
    EXPECT_FALSE(w.SpinAllowed());
    w.SetClock(2024, 3, 18, 4, 0);
    w.Frame();
    EXPECT_EQ(w.TimeText(), "START");
    EXPECT_TRUE(w.SpinAllowed());
}

TEST(DailyGiftPopup, AClockSetBackLeavesNoLongerAWaitThanEightHours) {
    GiftWorld w;
    w.SetClock(2024, 3, 17, 20, 0);
    w.Start();
    w.Open();
    w.SpinAndTake();
    // The lock stands at 04:00 on the 18th, now 33 hours ahead. Opening cuts that to the full wait
    // of 8 hours from the new time and stores the shorter lock, 03:00 on the 17th.
    w.SetClock(2024, 3, 16, 19, 0);  // a day and an hour back
    w.Open();
    EXPECT_EQ(w.TimeText(), "8:0:0");
    EXPECT_EQ(w.Stored("DailyGiftTimeLock"), "2024-03-17 03:00:00");
    EXPECT_FALSE(w.SpinAllowed());
    w.SetClock(2024, 3, 17, 3, 0);
    w.Frame();
    EXPECT_TRUE(w.SpinAllowed());
}

TEST(DailyGiftPopup, TenSpinsReachBothMilestonesAndTheSecondStartsANewRound) {
    GiftWorld w;
    w.Start();
    w.Open();
    DailyGiftPopup& g = w.G();
    for (int spin = 1; spin <= 10; ++spin) {
        SCOPED_TRACE(spin);
        w.SpinAndTake();
        // Eight hours end the wait that this spin began; without them the next tap on the spin
        // button would do nothing. The frame then lets the popup notice the new time.
        w.profiles.clock.Advance(std::chrono::hours(8));
        w.Frame();
        // A prize that may be taken pulses until it is.
        EXPECT_EQ(g.firstMilestoneIcon->effect.playing, spin == 4);
        EXPECT_EQ(g.secondMilestoneIcon->effect.playing, spin == 10);
        // The first milestone is tapped after each spin: spins 1 to 3 grant nothing, spin 4 grants
        // 300, and later taps grant nothing because it is already claimed.
        const std::int32_t coins = w.data->data.coin;
        w.Tap(*g.firstMilestoneIcon);
        // The first milestone is due from 4 spins, and taken once.
        EXPECT_EQ(w.data->data.coin, coins + (spin == 4 ? 300 : 0));
        EXPECT_EQ(g.firstMilestoneCheckList->active(), spin >= 4);
        EXPECT_EQ(g.completePointer[1]->color == kGold, spin >= 5);
        // The second milestone gives nothing before spin 10. Its tap at spin 10 is left until
        // after the loop, because it would reset the full bar and the gold markers checked first.
        if (spin < 10) {
            const std::int32_t crystals = w.data->data.crystal;
            w.Tap(*g.secondMilestoneIcon);
            EXPECT_EQ(w.data->data.crystal, crystals);
        }
    }
    EXPECT_EQ(g.rewardTargetText->Text(), "10");
    EXPECT_EQ(g.middleRewardText->Text(), "4");
    EXPECT_FLOAT_EQ(g.progressBar->fillAmount, 1);
    for (const Node* marker : g.completePointer)
        EXPECT_EQ(marker->color, kGold) << marker->name;

    const std::int32_t crystals = w.data->data.crystal;
    w.Tap(*g.secondMilestoneIcon);
    EXPECT_EQ(w.data->data.crystal, crystals + 40);
    EXPECT_EQ(w.hooked.back(), "ClaimCrystalRewardFx");
    // The crystals are in the saved profile as well, not just in memory.
    EXPECT_EQ(w.profiles.Saved()->crystal, crystals + 40);
    // Claiming the second milestone ends the round: the spin count, the bar, both check marks,
    // both claim keys and the markers all go back to their starting state.
    EXPECT_EQ(w.profiles.store.GetInt("DailyGiftRollCount"), 0);
    EXPECT_FLOAT_EQ(g.progressBar->fillAmount, 0);
    EXPECT_FALSE(g.firstMilestoneCheckList->active());
    EXPECT_FALSE(g.secondMilestoneCheckList->active());
    EXPECT_EQ(w.Stored("FirstMilestonClaimed"), "");
    EXPECT_EQ(w.Stored("SecondMilestoneClaimed"), "");
    for (const Node* marker : g.completePointer)
        EXPECT_NE(marker->color, kGold) << marker->name;
}

TEST(DailyGiftPopup, ATicketPrizeOfTwoTakenAfterAWatchedVideoGrantsFour) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        GiftWorld w;
        // All sectors hold the same prize, so the result does not depend on the draw; the equal
        // weights of 12.5 still add up to 100. The table is changed before Start.
        for (DailyGiftReward& sector : w.giftTables.rewardList)
            sector = {RewardType::Ticket, 2, 12.5f};
        w.fakes.video.loaded = true;
        w.Start();
        w.Open();
        w.Tap(w.In(kGift, "GiftSpinButton"));
        w.UntilPrize();
        Node& x2 = *w.G().x2RewardButton;
        EXPECT_TRUE(x2.button->interactable);
        EXPECT_EQ(x2.color.a, 1);
        EXPECT_EQ(w.G().rewardIcon->picture, "ui/ticket");
        w.Tap(x2);
        EXPECT_EQ(w.fakes.video.shows, 1);
        // Only the Rewarded event doubles the prize. A video that is merely closed leaves it at 2
        // and the button usable for another try.
        if (watched) w.fakes.video.Report(VideoEvent::Rewarded);
        w.fakes.video.Report(VideoEvent::Closed);
        w.fakes.replies.Deliver();
        w.Frame();
        EXPECT_EQ(w.G().rewardText->Text(), watched ? "4" : "2");
        // After doubling, the button goes off, so the same prize cannot be doubled twice.
        EXPECT_EQ(x2.button->interactable, !watched);
        const std::int32_t tickets = w.data->data.ticket;
        w.Tap(w.In(kGift, "GiftTake"));
        EXPECT_EQ(w.data->data.ticket, tickets + (watched ? 4 : 2));
        EXPECT_EQ(w.hooked.back(), "ClaimTicketRewardFx");
    }
}

TEST(DailyGiftPopup, WithNoVideoReadyTheDoubleTakesThePrizeOnceAndClosesWithTheNotice) {
    GiftWorld w;
    w.Start();
    w.Open();
    w.Tap(w.In(kGift, "GiftSpinButton"));
    w.UntilPrize();
    Node& x2 = *w.G().x2RewardButton;
    EXPECT_FALSE(x2.button->interactable);
    EXPECT_EQ(x2.color.a, 0.5f);
    const std::int32_t coins = w.data->data.coin;
    // Prize(1) is the amount with no doubling, the most that this path may grant.
    const std::int32_t prize = w.G().Gift().Prize(1).amount;
    // The button is disabled here, so its action is called directly. It grants the plain prize,
    // closes the popup and asks the menu for the error notice without showing a video.
    w.G().WatchAds();
    EXPECT_EQ(w.data->data.coin, coins + prize);
    EXPECT_FALSE(w.host->IsOpen(kGift));
    EXPECT_EQ(w.hooked.back(), "PlayErrorAnim");
    EXPECT_EQ(w.fakes.video.shows, 0);
}

TEST(DailyGiftPopup, APrizeIsFollowedByTheInvitationThePlayerStillLacks) {
    struct Case {
        const char* email;
        bool rated;
        const char* panel;  // null: none
    };
    // The address in the first and last rows counts as logged in; an empty one or one at another
    // domain does not. A player who has done both gets no panel.
    const Case cases[] = {{"sam@gmail.com", false, "rateMePanel"},
                          {"", true, "logInPanel"},
                          {"sam@example.org", true, "logInPanel"},
                          {"sam@gmail.com", true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        GiftWorld w;
        w.profiles.store.SetText("Email", c.email);
        SetFlag(w.profiles.store, StateKeys::RateMe, c.rated);
        w.Start();
        w.Open();
        w.Tap(w.In(kGift, "GiftSpinButton"));
        w.UntilPrize();
        w.Tap(w.In(kGift, "GiftTake"));
        for (const char* panel : {"rateMePanel", "logInPanel"})
            EXPECT_EQ(w.PanelShown(panel), c.panel && std::string_view(panel) == c.panel) << panel;
    }
    // Neither done: one of the two, drawn; its first button runs the hub's action.
    int rate = 0, logIn = 0;
    // Each seed gets a fresh world, so the draw is made anew for a player who has neither rated
    // nor logged in.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        GiftWorld w;
        w.random.Seed(seed);
        w.Start();
        w.Open();
        w.Tap(w.In(kGift, "GiftSpinButton"));
        w.UntilPrize();
        w.Tap(w.In(kGift, "GiftTake"));
        const bool rates = w.PanelShown("rateMePanel");
        // The two values must differ, which means exactly one of the panels shows, never both and
        // never none.
        ASSERT_NE(rates, w.PanelShown("logInPanel"));
        (rates ? rate : logIn) += 1;
        w.Tap(w.In(kGift, rates ? "rateMePanelAct" : "logInPanelAct"));
        EXPECT_EQ(w.hooked.back(), rates ? "RateMe" : "SignIn");
        EXPECT_FALSE(w.PanelShown("rateMePanel") || w.PanelShown("logInPanel"));
    }
    // Across the twelve seeds both panels must have come up, or the choice would not be a draw.
    EXPECT_GT(rate, 0);
    EXPECT_GT(logIn, 0);
}

TEST(DailyGiftPopup, ADrawnPrizeIsNeverLost) {
    GiftWorld w;
    w.Start();
    w.Open();
    // The back key on the prize takes it, then closes the invitation, then the popup.
    w.Tap(w.In(kGift, "GiftSpinButton"));
    w.UntilPrize();
    std::int32_t coins = w.data->data.coin;
    // Three presses peel off one layer each: the prize is taken, the invitation closed, then the
    // popup itself.
    w.Back();
    EXPECT_EQ(w.data->data.coin, coins + w.G().Gift().Prize(1).amount);
    EXPECT_TRUE(w.PanelShown("rateMePanel") || w.PanelShown("logInPanel"));
    w.Back();
    EXPECT_FALSE(w.PanelShown("rateMePanel") || w.PanelShown("logInPanel"));
    EXPECT_TRUE(w.host->IsOpen(kGift));
    w.Back();
    EXPECT_FALSE(w.host->IsOpen(kGift));

    // Closed while the wheel turns (another popup opened over it): granted all the same.
    w.profiles.clock.Advance(std::chrono::hours(8));
    // The eight hours just added end the wait from the spin above; otherwise this one would be
    // refused.
    w.Open();
    w.Tap(w.In(kGift, "GiftSpinButton"));
    for (int frame = 0; frame < 30; ++frame)
        w.Frame();
    coins = w.data->data.coin;
    // Close is called on the host because the back key is ignored while the wheel turns.
    w.host->Close();
    EXPECT_EQ(w.data->data.coin, coins + w.G().Gift().Prize(1).amount);
    // The wheel is set straight to its drawn sector, as if it had finished its turn.
    EXPECT_FLOAT_EQ(w.G().wheel->rotation, 45.0f * w.G().Gift().state.indexOfReward);
    w.Open();
    // The prize was granted on closing, so it must not be offered again when the popup reopens.
    EXPECT_FALSE(w.PanelShown("rewardPanel"));
    EXPECT_EQ(w.menuBacks, 0);
    w.Back();
    w.Back();
    EXPECT_EQ(w.menuBacks, 1) << "with the popup closed the key reaches the menu";

    // The menu left while the wheel turns.
    w.profiles.clock.Advance(std::chrono::hours(8));
    w.Open();
    w.Tap(w.In(kGift, "GiftSpinButton"));
    // The sector is drawn at the tap, so the prize is known before the wheel stops. It is read
    // here, before the scene change takes the menu away.
    const std::int32_t prize = w.G().Gift().Prize(1).amount;
    coins = w.data->data.coin;
    w.scenes.LoadScene("MainScene");
    w.Frame();
    EXPECT_EQ(w.tables, 1);
    EXPECT_EQ(w.data->data.coin, coins + prize);
}

}  // namespace
}  // namespace spades
