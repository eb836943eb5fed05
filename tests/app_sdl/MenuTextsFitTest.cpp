// Every text of the menu hub and its own panels and popups, painted with the game's fonts,
// fits its box and meets no other: the widest numbers and names the menu can show.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "app/AppWorld.h"
#include "app_sdl/TextsFit.h"
#include "menus/MenuWorld.h"

namespace spades {
namespace {

using test::MenuWorld;

class MenuTextsFit : public testing::TextsFitTest {};

void Widest(PlayerData& p) {
    p.playerName = "ID888888888";
    p.coin = p.crystal = std::numeric_limits<std::int32_t>::max();
    p.star = 99999;
    for (std::int32_t* f : test::StatisticsCounters(p))
        *f = 999999;
    p.totalMatch = 9999999;
    p.winMatch = 6666666;
    for (int i = 0; i < 999; ++i)
        p.itemList.push_back(test::Item(ItemType::Avatar, 0, "a"));
}

TEST_F(MenuTextsFit, TheHubWithTheTutorialInvitationAndItsHandOver) {
    MenuWorld w(Widest);
    SetFlag(w.Store(), StateKeys::Tutorial, false);
    w.OpenMenu();
    ASSERT_TRUE(w.Shown("tutorialPanel"));
    Expect(w.N("Hub"));
    SetFlag(w.Store(), StateKeys::Tutorial, true);
    w.game.kind.isCompleteTutorial = true;
    w.OpenMenu();
    Expect(w.N("Hub"));
}

TEST_F(MenuTextsFit, TheConsentQuitUpdateAndErrorPanels) {
    MenuWorld w(Widest);
    SetFlag(w.Store(), StateKeys::AgreedTermOfService, false);
    w.OpenMenu();
    Expect(w.N("termOfSerVicePanel"));
    w.Back();
    Expect(w.N("quitGamePanel"));
    w.hub->PlayErrorAnim();
    Expect(w.N("internetError"));
    w.hub->ShowUpdatePanel(true);
    Expect(w.N("updatePanel"));
}

TEST_F(MenuTextsFit, TheStatisticsPopupSignedInAndNot) {
    for (const char* email : {"ID888888888", "someone@gmail.com"}) {
        SCOPED_TRACE(email);
        MenuWorld w(Widest);
        Write(w.Store(), StateKeys::Email, email);
        w.OpenMenu();
        w.Tap("StatsButton");
        ASSERT_EQ(w.In("stats", "winRate").Text(), "66.67%");
        Expect(*w.Popups().Root("stats"));
        w.Tap("musicButton");  // the muted look
        Expect(*w.Popups().Root("stats"));
        for (const auto& [cell, panel] : {std::pair{"AvatarCell", "SelectItemPanelAvatar"},
                                          {"CardCell", "SelectItemPanelCard"},
                                          {"BoardCell", "SelectItemPanelBoard"}}) {
            w.Tap(cell);
            Expect(w.In("stats", panel));  // over the popup, which it dims
            w.Back();
        }
    }
}

// The quick match popup of the application's menu, with its widest captions.
TEST_F(MenuTextsFit, TheQuickMatchPopup) {
    test::AppWorld w;
    std::ofstream(w.dir / "LocalState.json")
        << R"({"texts": {"AgreedTermOfService": "true"}, "ints": {}})";
    AppOptions o;
    o.openPopup = "play";
    w.StartOnTheMenu(o);
    Node& popup = w.Find("play");
    ASSERT_TRUE(popup.ActiveInHierarchy());
    for (int i = 0; i < 2; ++i)  // every seat from Lv3 to Lv5
        for (const char* bot : {"Bot1Button", "Bot2Button", "Bot3Button"})
            w.Tap(bot);
    ASSERT_EQ(w.Find("Bot3Button").Find("label")->Text(), "Bot 3: Lv5");
    Expect(popup);
    w.app->scenes.UnloadActive();
}

}  // namespace
}  // namespace spades
