// The menu hub through the scene tree: taps on its buttons, the back key, the local keys the
// features leave behind, the wall clock and the frame clock moving on.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "menus/MenuWorld.h"
#include "shop/ItemRules.h"
#include "ui/NumberText.h"

namespace spades {
namespace {

using namespace std::chrono_literals;
using test::MenuWorld;

TEST(MenuBackKey, ClosesTheInnerPanelThenThePopupThenAsksThenQuits) {
    MenuWorld w;
    w.OpenMenu();
    w.Tap("StatsButton");
    ASSERT_TRUE(w.Popups().IsOpen("stats"));
    w.Tap("AvatarCell");  // a panel inside the popup takes the key first
    ASSERT_TRUE(w.Shown("SelectItemPanelAvatar"));
    w.Back();
    EXPECT_FALSE(w.Shown("SelectItemPanelAvatar"));
    EXPECT_TRUE(w.Popups().IsOpen("stats"));
    w.Back();
    EXPECT_EQ(w.Popups().OpenName(), "");
    EXPECT_FALSE(w.Shown("quitGamePanel"));
    w.Back();
    EXPECT_TRUE(w.Shown("quitGamePanel"));
    EXPECT_FALSE(w.scenes.QuitRequested());
    w.Back();
    EXPECT_TRUE(w.scenes.QuitRequested());
}

TEST(MenuBackKey, TheShopClosesThenTheQuitPanelOpensThenTheGameQuits) {
    MenuWorld w;
    w.OpenMenu();
    w.Tap("ShopButton");
    ASSERT_TRUE(w.Popups().IsOpen("shop"));
    w.Back();
    EXPECT_FALSE(w.Shown("shop"));
    w.Back();
    EXPECT_TRUE(w.Shown("quitGamePanel"));
    // The panel is modal: the hub's buttons under it take no press.
    w.Tap("ShopButton");
    EXPECT_EQ(w.Popups().OpenName(), "");
    w.Back();
    EXPECT_TRUE(w.scenes.QuitRequested());
}

// A forced update's panel lies over the menu and takes its presses; the back key still asks
// whether to leave, over it, and leaves.
TEST(MenuUpdatePanel, CoversTheMenuAndLeavesTheWayOutOpen) {
    MenuWorld w;
    MainUIHandler& hub = w.OpenMenu();
    hub.ShowUpdatePanel(true);
    w.Frame();
    ASSERT_TRUE(w.Shown("updatePanel"));
    w.Tap("ShopButton");
    EXPECT_EQ(w.Popups().OpenName(), "");
    w.Tap("UpdateButton");
    EXPECT_EQ(w.browser.opened, (std::vector<std::string>{"https://store.example/spades"}));
    w.Back();
    EXPECT_TRUE(w.Shown("quitGamePanel"));
    w.Tap("QuitNoButton");  // the quit panel lies over the update panel
    EXPECT_FALSE(w.Shown("quitGamePanel"));
    EXPECT_TRUE(w.Shown("updatePanel"));
    hub.ShowUpdatePanel(false);
    w.Tap("ShopButton");
    EXPECT_EQ(w.Popups().OpenName(), "shop");
}

TEST(MenuPopups, EachButtonOpensItsPopupAndOnlyThatOne) {
    MenuWorld w;
    w.OpenMenu();
    for (const HubPopup& p : kHubPopups) {
        SCOPED_TRACE(std::string(p.popup));
        w.Tap(p.button);
        EXPECT_EQ(w.Popups().OpenName(), p.popup);
        int shown = 0;
        for (const HubPopup& other : kHubPopups)
            shown += w.Popups().Root(other.popup)->active();
        EXPECT_EQ(shown, 1);
        w.Back();
    }
    // A popup nobody registered opens nothing and leaves the open one.
    w.hub->EnablePlayerInfo();
    w.hub->Open("nowhere");
    EXPECT_EQ(w.Popups().OpenName(), "stats");
}

TEST(MenuPopups, TheOpenersThatSaySoRefreshTheBadgesFirst) {
    for (const HubPopup& p : kHubPopups) {
        SCOPED_TRACE(std::string(p.popup));
        MenuWorld w;
        w.OpenMenu();
        SetFlag(w.Store(), StateKeys::UnlockNewItem, true);  // arrives while the menu is up
        w.Tap(p.button);
        EXPECT_EQ(w.Shown("shopNofti"), p.refreshesBadges);
        EXPECT_EQ(IsSet(w.Store(), StateKeys::UnlockNewItem), !p.refreshesBadges);
    }
}

TEST(MenuPopups, ALevelOpensTheLevelPopupOrTheSecretOne) {
    MenuWorld w;
    w.OpenMenu();
    w.hub->EnableCampaign(2);
    EXPECT_EQ(w.Popups().OpenName(), kCampaignPopup);
    w.hub->EnableCampaign(3);
    EXPECT_EQ(w.Popups().OpenName(), kCampaignSecretPopup);
    w.hub->EnableCampaign(99);  // no such level: the open one stays
    EXPECT_EQ(w.Popups().OpenName(), kCampaignSecretPopup);
}

// Each one-shot badge: lit at the menu start after its key was set, its key cleared, and dark
// at the next start.
TEST(MenuBadges, EachKeyLightsItsBadgeOnce) {
    struct Case {
        FlagKey key;
        const char* badge;
    };
    for (const Case c : {Case{StateKeys::NewItem, "profileNofti"},  // a purchase in the shop
                         Case{StateKeys::UnlockNewItem, "shopNofti"}}) {
        SCOPED_TRACE(c.badge);
        MenuWorld w;
        w.OpenMenu();
        EXPECT_FALSE(w.Shown(c.badge));
        SetFlag(w.Store(), c.key, true);
        w.OpenMenu();
        EXPECT_TRUE(w.Shown(c.badge));
        EXPECT_FALSE(IsSet(w.Store(), c.key));
        w.OpenMenu();
        EXPECT_FALSE(w.Shown(c.badge));
    }
}

// A purchase in the shop lights the profile's badge at once, and it stays lit until the
// menu starts again.
TEST(MenuBadges, APurchaseInTheShopLightsTheProfileBadgeOnce) {
    MenuWorld w;
    w.OpenMenu();
    EXPECT_FALSE(w.Shown("profileNofti"));
    w.Tap("ShopButton");
    // The first portrait is free and open to everyone; this player does not own it yet.
    Node& cell = *w.In("shop", "AvatarTab").Find("Cell0");
    ASSERT_EQ(cell.Find("nameText")->Text(), "Sam Porter");
    w.Tap(*cell.Find("buyButton"));
    ASSERT_TRUE(IsOwned(w.data->data, 0));
    EXPECT_TRUE(w.Shown("profileNofti"));
    w.Back();
    EXPECT_FALSE(w.Popups().IsOpen("shop"));
    EXPECT_TRUE(w.Shown("profileNofti"));
    w.OpenMenu();
    EXPECT_FALSE(w.Shown("profileNofti"));
}

TEST(MenuBadges, TheWeeklyBadgeShowsAWaitingPrizeAndANewTicket) {
    MenuWorld w;
    SetFlag(w.Store(), StateKeys::WeeklyClaimed, false);
    w.OpenMenu();
    EXPECT_TRUE(w.Shown("weeklyChallengeNofti"));
    // Opening popups refreshes the badges; a prize still waits.
    w.Tap("StatsButton");
    EXPECT_TRUE(w.Shown("weeklyChallengeNofti"));
    w.Back();

    SetFlag(w.Store(), StateKeys::WeeklyClaimed, true);
    w.OpenMenu();
    EXPECT_FALSE(w.Shown("weeklyChallengeNofti"));
    // A ticket won lights it and flies to the weekly button.
    w.hub->ClaimTicketRewardFx();
    EXPECT_TRUE(w.Shown("weeklyChallengeNofti"));
    EXPECT_TRUE(w.Shown("ticketFx0"));
    EXPECT_FALSE(IsSet(w.Store(), StateKeys::NewTicket));  // shown, so cleared
    w.Tap("StatsButton");
    EXPECT_FALSE(w.Shown("weeklyChallengeNofti"));
}

TEST(MenuBadges, TheGiftWheelBadgeOnceTheWheelMaySpin) {
    struct Case {
        std::chrono::minutes fromNow;
        bool lit;
    };
    for (const Case c : {Case{-1min, true}, Case{0min, true}, Case{1min, false}}) {
        SCOPED_TRACE(c.fromNow.count());
        MenuWorld w;
        Write(w.Store(), StateKeys::DailyGiftTimeLock, w.Clock().Now() + c.fromNow);
        w.OpenMenu();
        EXPECT_EQ(w.Shown("luckyWheelNofti"), c.lit);
    }
}

TEST(MenuTexts, CurrenciesAreGroupedInThousands) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    for (const Case c :
         {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{12345, "12,345"},
          Case{1234567, "1,234,567"}, Case{-1234, "-1,234"}, Case{-999, "-999"},
          Case{2147483647, "2,147,483,647"},
          Case{std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(GroupedNumber(c.value), c.text);
}

TEST(MenuTexts, TheTopBarShowsTheProfileAndFollowsItsChanges) {
    MenuWorld w([](PlayerData& p) {
        p.playerName = "ID123456789";
        p.coin = 12345;
        p.crystal = 1000000;
        p.star = 12345;
    });
    w.OpenMenu();
    EXPECT_EQ(w.N("NameText").Text(), "ID123456789");
    EXPECT_EQ(w.N("GoldText").Text(), "12,345");
    EXPECT_EQ(w.N("CrystalText").Text(), "1,000,000");
    EXPECT_EQ(w.N("StarText").Text(), "12345");  // stars in plain decimal
    EXPECT_EQ(w.N("Avatar").picture, w.data->avatar);
    w.data->AddGold(-345);
    w.data->AddStar(1);
    EXPECT_EQ(w.N("GoldText").Text(), "12,000");
    EXPECT_EQ(w.N("StarText").Text(), "12346");
    w.data->SetAvatar(w.data->AvatarItemData[2]);
    EXPECT_EQ(w.N("Avatar").picture, w.data->AvatarItemData[2].Avatar);
    // A merged cloud copy redraws everything a second later.
    w.data->data.playerName = "ID000000001";
    w.data->events.cloudCopyMerged.Publish({});
    w.Wait(0.9);
    EXPECT_EQ(w.N("NameText").Text(), "ID123456789");
    w.Wait(0.2);
    EXPECT_EQ(w.N("NameText").Text(), "ID000000001");
}

TEST(MenuConsent, ShowsUntilAgreedWithTheToggleOn) {
    MenuWorld w;
    SetFlag(w.Store(), StateKeys::AgreedTermOfService, false);
    w.OpenMenu();
    ASSERT_TRUE(w.Shown("termOfSerVicePanel"));
    // Modal: the hub under it takes no press.
    w.Tap("StatsButton");
    EXPECT_EQ(w.Popups().OpenName(), "");
    // Confirming with the toggle off leaves the panel and stores nothing.
    w.Tap("AcceptTermsButton");
    EXPECT_TRUE(w.Shown("termOfSerVicePanel"));
    EXPECT_FALSE(IsSet(w.Store(), StateKeys::AgreedTermOfService));
    w.Tap("ReadTermsButton");
    EXPECT_EQ(w.browser.opened, std::vector<std::string>{"https://store.example/terms"});
    w.Tap("termOfServiceToggle");
    EXPECT_TRUE(w.N("termOfServiceToggle").Find("check")->active());
    w.Tap("termOfServiceToggle");  // off again
    w.Tap("AcceptTermsButton");
    EXPECT_TRUE(w.Shown("termOfSerVicePanel"));
    w.Tap("termOfServiceToggle");
    w.Tap("AcceptTermsButton");
    EXPECT_FALSE(w.Shown("termOfSerVicePanel"));
    EXPECT_TRUE(IsSet(w.Store(), StateKeys::AgreedTermOfService));
    // Asked on the first start only.
    w.OpenMenu();
    EXPECT_FALSE(w.Shown("termOfSerVicePanel"));
}

TEST(MenuTutorial, TheInvitationUntilDoneThenTheHandOverOnce) {
    MenuWorld w;
    SetFlag(w.Store(), StateKeys::Tutorial, false);
    w.OpenMenu();
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    EXPECT_TRUE(w.Shown("TutorialPointer"));
    // The tutorial match ended: the hand-over plays without the pointer, for 6 seconds.
    SetFlag(w.Store(), StateKeys::Tutorial, true);
    w.game.kind.isCompleteTutorial = true;
    w.OpenMenu();
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    EXPECT_FALSE(w.Shown("TutorialPointer"));
    EXPECT_EQ(w.N("tutorialPanel").effect.name, "Completed");
    EXPECT_FALSE(w.game.kind.isCompleteTutorial);
    w.Wait(5.9);
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    w.Wait(0.2);
    EXPECT_FALSE(w.Shown("tutorialPanel"));
    w.OpenMenu();
    EXPECT_FALSE(w.Shown("tutorialPanel"));
}

TEST(MenuStars, TheStarFliesToTheCounterAfterAClaimedCampaignWin) {
    MenuWorld w;
    w.game.kind.moveStar = true;
    w.OpenMenu();
    Node& star = w.N("starBurst");
    ASSERT_TRUE(star.active());
    EXPECT_EQ(star.effect.name, "Blink1");
    w.Wait(0.6);
    EXPECT_EQ(star.effect.name, "Blink1");
    w.Wait(0.1);
    EXPECT_EQ(star.effect.name, "Move");
    w.Wait(1.0);
    EXPECT_EQ(star.effect.name, "Blink2");
    const Vec2 at = star.WorldPosition(), to = w.N("StarIcon").WorldPosition();
    EXPECT_LT(std::hypot(at.x - to.x, at.y - to.y), 1.0f);
    EXPECT_TRUE(w.game.kind.moveStar);
    w.Wait(0.5);
    EXPECT_FALSE(star.active());
    EXPECT_FALSE(w.game.kind.moveStar);
}

TEST(MenuEffects, FlyingPrizesReachTheirCountersAndHide) {
    MenuWorld w;
    w.OpenMenu();
    w.hub->ClaimCoinRewardFx();
    w.hub->ClaimCrystalRewardFx();
    for (const char* icon : {"coinFx0", "coinFx4", "crystalFx0", "crystalFx4"})
        EXPECT_TRUE(w.Shown(icon)) << icon;
    w.Wait(3.1);
    for (const char* icon : {"coinFx0", "coinFx4", "crystalFx0", "crystalFx4"})
        EXPECT_FALSE(w.Shown(icon)) << icon;
    // Any other prize of the snowman flies as a red chip.
    for (const auto& [type, tint] : {std::pair{SnowManRwType::GreenChip, kGreenChip},
                                     {SnowManRwType::BlueChip, kBlueChip},
                                     {SnowManRwType::RedChip, kRedChip},
                                     {SnowManRwType::Coin, kRedChip}}) {
        w.hub->ClaimChipFx(type);
        EXPECT_TRUE(w.Shown("chipFx2"));
        EXPECT_FLOAT_EQ(w.N("chipFx2").color.g, tint.g);
        EXPECT_FLOAT_EQ(w.N("chipFx2").color.b, tint.b);
    }
}

TEST(MenuEffects, AnItemShowsTheLastMatchingPicture) {
    MenuWorld w;
    w.OpenMenu();
    const DataManager& d = *w.data;
    struct Case {
        std::int32_t id;
        std::string picture;
    };
    for (const Case& c :
         {Case{2, d.AvatarItemData[2].Avatar}, Case{11, d.CardItem[1].CardIcon},
          Case{21, d.BoardItemData[1].BoardIcon}, Case{777, d.AvatarItemData[0].Avatar}}) {
        w.hub->ClaimItemFx(c.id);
        EXPECT_TRUE(w.Shown("itemFx"));
        EXPECT_EQ(w.N("itemFx").picture, c.picture) << c.id;
    }
    w.Wait(2.1);
    EXPECT_FALSE(w.Shown("itemFx"));
}

TEST(MenuEffects, TheErrorNoticeShakesAndGoes) {
    MenuWorld w;
    w.OpenMenu();
    w.hub->PlayErrorAnim();
    EXPECT_TRUE(w.Shown("internetError"));
    EXPECT_EQ(w.N("internetError").effect.name, "error");
    w.Wait(1.5);
    w.hub->PlayErrorAnim();  // again: shown its full time from now
    w.Wait(1.9);
    EXPECT_TRUE(w.Shown("internetError"));
    w.Wait(0.2);
    EXPECT_FALSE(w.Shown("internetError"));
}

TEST(MenuLinks, RatingOpensTheStorePageAndIsRemembered) {
    MenuWorld w;
    w.OpenMenu();
    w.Back();
    w.Tap("RateButton");
    EXPECT_EQ(w.browser.opened, std::vector<std::string>{"https://store.example/spades"});
    EXPECT_TRUE(IsSet(w.Store(), StateKeys::RateMe));
    w.hub->GoToStore();
    EXPECT_EQ(w.browser.opened.size(), 2u);
    // No page configured: nothing opens.
    w.settings.storeURL.clear();
    w.OpenMenu();
    w.hub->GoToStore();
    EXPECT_EQ(w.browser.opened.size(), 2u);
}

TEST(MenuEvent, TheEventButtonWhileTheEventRunsOrItsPrizeWaits) {
    struct Case {
        std::optional<std::chrono::hours> endFromNow;
        bool claimed;
        bool shown;
    };
    for (const Case c : {Case{std::nullopt, false, true}, Case{std::nullopt, true, false},
                         Case{1h, true, true}, Case{-1h, true, false}, Case{-1h, false, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << (c.endFromNow ? c.endFromNow->count() : 0) << " " << c.claimed);
        MenuWorld w;
        SetFlag(w.Store(), StateKeys::ClaimNoelEventFix, c.claimed);
        w.OpenMenu();
        if (c.endFromNow) w.hub->SetEventEndDate(w.Clock().Now() + *c.endFromNow);
        EXPECT_EQ(w.Shown("EventButton"), c.shown);
    }
}

// The snowman's schedule runs on the event clock, UTC less 5 hours, whatever the local zone.
TEST(MenuSnowMan, ComesOnlyWhileTheEventClockIsBeforeTheEnd) {
    struct Case {
        std::chrono::hours utcOffset;  // of the local clock at 2024-03-17 10:05:42
        std::chrono::minutes endAfterLocalNow;
        bool comes;
    };
    // Local 10:05 at UTC+2 is 08:05 UTC, 03:05 on the event clock.
    for (const Case c :
         {Case{2h, -7h + 1min, true}, Case{2h, -7h - 1min, false}, Case{-5h, 1min, true},
          Case{-5h, -1min, false}, Case{0h, -5h + 1min, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.utcOffset.count() << " " << c.endAfterLocalNow.count());
        MenuWorld w;
        w.Clock().SetUtcOffset(c.utcOffset);
        w.OpenMenu();
        w.Wait(5);
        w.hub->SetEventEndDate(w.Clock().Now() + c.endAfterLocalNow);
        if (c.comes) {
            EXPECT_DOUBLE_EQ(w.hub->startTime, 5.0);
            EXPECT_GE(w.hub->delayTime, 60);
            EXPECT_LE(w.hub->delayTime, 120);
            EXPECT_EQ(w.hub->delayTime, std::floor(w.hub->delayTime));
        } else {
            EXPECT_EQ(w.hub->startTime, MainUIHandler::kNever);
            EXPECT_EQ(w.hub->delayTime, MainUIHandler::kNever);
        }
    }
}

TEST(MenuSnowMan, ShowsWhenItsDelayIsUpAndNeverBeforeTheEventDate) {
    MenuWorld w;
    w.OpenMenu();
    w.Wait(500);  // no end date yet: it never comes
    EXPECT_FALSE(w.Shown("snowMan"));
    w.hub->SetEventEndDate(w.Clock().Now() + 48h);
    const double due = w.hub->startTime + w.hub->delayTime;
    w.Wait(due - w.loop.TimeSeconds() - 0.1);
    EXPECT_FALSE(w.Shown("snowMan"));
    w.Wait(0.2);
    EXPECT_TRUE(w.Shown("snowMan"));
}

TEST(MenuSnowMan, FiveVisitsADayThenNoneUntilTheDateChanges) {
    MenuWorld w;
    w.OpenMenu();
    const DateTime end = w.Clock().Now() + 72h;
    Write(w.Store(), StateKeys::TodayCount, 5);
    Write(w.Store(), StateKeys::Today, w.Clock().Now() - 3h);  // earlier today
    w.hub->SetEventEndDate(end);
    EXPECT_EQ(w.hub->count, 5);
    EXPECT_EQ(w.hub->delayTime, MainUIHandler::kNever);
    // The next day the count starts again, and the day is stamped anew.
    w.Clock().Advance(24h);
    w.hub->EnableSnowMan();
    EXPECT_EQ(w.hub->count, 0);
    EXPECT_EQ(Read(w.Store(), StateKeys::TodayCount), 0);
    EXPECT_EQ(w.Store().GetText(StateKeys::Today.name), FormatDateTime(w.Clock().Now()));
    EXPECT_LE(w.hub->delayTime, 120);
    // A clock put back a day is another date too.
    Write(w.Store(), StateKeys::TodayCount, 5);
    w.Clock().Advance(-24h);
    w.hub->EnableSnowMan();
    EXPECT_EQ(w.hub->count, 0);
    // Four visits used: one more is scheduled.
    Write(w.Store(), StateKeys::TodayCount, 4);
    w.hub->EnableSnowMan();
    EXPECT_EQ(w.hub->count, 4);
    EXPECT_LE(w.hub->delayTime, 120);
}

TEST(MenuDailyCourse, ALostStageResetsTheCourseOnTheWayBack) {
    MenuWorld w;
    w.dailyCourse.state.dailyCourseDataList.resize(3);
    for (LevelProfile& stage : w.dailyCourse.state.dailyCourseDataList)
        stage.isPlayed = true;
    w.dailyCourse.SaveDailyCourseCampaignData();
    w.game.kind.hasLoseDailyCourse = true;
    w.OpenMenu();
    EXPECT_FALSE(w.game.kind.hasLoseDailyCourse);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(w.dailyCourse.state.dailyCourseDataList[i].isPlayed);
        EXPECT_EQ(w.Store().GetText(StateKeys::Level[i].name), "False");
    }
}

}  // namespace
}  // namespace spades
