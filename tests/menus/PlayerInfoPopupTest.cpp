// The statistics popup on the menu, opened from the hub's button and driven through its nodes.
#include <gtest/gtest.h>

#include "campaign/CampaignRules.h"
#include "campaign/MapController.h"
#include "menus/MenuWorld.h"

namespace spades {
namespace {

using test::MenuWorld;

// The percentage is rounded to two decimals first, and what is needless is dropped after: 1 of 4
// is 25.00 and reads "25%", 1 of 200 is 0.50 and reads ".5%". A share too small for two decimals,
// such as 1 of 30000 (0.0033), becomes "0%" and not an empty number. A match count of zero or
// below gives "0%" too, so a new profile never divides by zero.
TEST(WinRate, AtMostTwoDecimalsNoTrailingZerosNoLeadingZero) {
    struct Case {
        std::int32_t wins, matches;
        const char* text;
    };
    for (const Case c :
         {Case{2, 3, "66.67%"}, Case{1, 4, "25%"}, Case{1, 200, ".5%"}, Case{0, 5, "0%"},
          Case{0, 0, "0%"}, Case{3, 3, "100%"}, Case{1, 3, "33.33%"}, Case{1, 7, "14.29%"},
          Case{5, 8, "62.5%"}, Case{1, 32, "3.13%"},  // 3.125 rounds away from zero
          Case{1, 30000, "0%"}, Case{199, 200, "99.5%"}, Case{1999, 2000, "99.95%"},
          Case{19999, 20000, "100%"},  // 99.995 rounds up into the hundreds
          Case{1, 0, "0%"}, Case{5, -2, "0%"}})
        EXPECT_EQ(WinRateText(c.wins, c.matches), c.text) << c.wins << " of " << c.matches;
}

// The profile's counters, each a different number, so a swapped field shows.
void Counters(PlayerData& p) {
    // v goes up after each use, so the first counter gets 11, the second 12 and so on. The numbers
    // expected in the test below rest on the order in which StatisticsCounters lists the fields; a
    // counter put in the middle shifts all that follow.
    std::int32_t v = 1;
    for (std::int32_t* f : test::StatisticsCounters(p))
        *f = 10 + v++;
    // Set after the loop, so these two hold whatever the loop wrote. Two wins of three matches
    // give the 66.67% expected below.
    p.totalMatch = 3;
    p.winMatch = 2;
}

TEST(PlayerInfo, ShowsEveryCounterInItsPlace) {
    MenuWorld w(Counters);
    w.OpenMenu();
    w.Tap("StatsButton");
    ASSERT_TRUE(w.Popups().IsOpen("stats"));
    struct Row {
        const char* table;
        const char *solo, *team;
    };
    // The counters run in pairs, solo before team, one pair for each table: 11 and 12 for the
    // first, 21 and 22 for the sixth. Child 1 of a table is its solo number and child 2 its team
    // number.
    for (const Row r : {Row{"classicTable", "11", "12"}, Row{"blindBidTable", "13", "14"},
                        Row{"noFaceTable", "15", "16"}, Row{"mirrorTable", "17", "18"},
                        Row{"whizTable", "19", "20"}, Row{"suicideTable", "21", "22"}}) {
        EXPECT_EQ(w.N(r.table).Child(1)->Text(), r.solo) << r.table;
        EXPECT_EQ(w.N(r.table).Child(2)->Text(), r.team) << r.table;
    }
    // The numbering goes on from the six tables' last pair. These nodes are looked up inside the
    // popup, since other popups may use the same names.
    EXPECT_EQ(w.In("stats", "weeklyTop1").Text(), "23");
    EXPECT_EQ(w.In("stats", "weeklyTop5").Text(), "24");
    EXPECT_EQ(w.In("stats", "dailyCourse").Text(), "25");
    EXPECT_EQ(w.In("stats", "match").Text(), "3");
    EXPECT_EQ(w.In("stats", "winRate").Text(), "66.67%");
    EXPECT_EQ(w.In("stats", "nameText").Text(), w.data->data.playerName);
}

TEST(PlayerInfo, CollectionCountsOwnedItemsOfEachKindAgainstTheCatalogue) {
    MenuWorld w([](PlayerData& p) {
        p.itemList.clear();
        // The ids run 0, 1, 2, 0, 1, 2, 0: seven entries of three different avatars. The count
        // takes the entries, which is how it can exceed the catalogue's three.
        for (int i = 0; i < 7; ++i)
            p.itemList.push_back(test::Item(ItemType::Avatar, i % 3, "a"));
        p.itemList.push_back(test::Item(ItemType::Card, 11, "Crimson Lace"));
        p.itemList.push_back(test::Item(ItemType::Coin, 900, "not a cosmetic"));
    });
    w.OpenMenu();
    w.Tap("StatsButton");
    EXPECT_EQ(w.In("stats", "avatar").Text(), "7/3");  // an item owned twice counts twice
    EXPECT_EQ(w.In("stats", "cardSkin").Text(), "1/2");
    EXPECT_EQ(w.In("stats", "boardSkin").Text(), "0/2");
    // The pictures of what is in use.
    EXPECT_EQ(w.In("stats", "playerAvatar").picture, w.data->avatar);
    // Card 11 is the one in use here, and it stays apart from the owned counts: the board in use
    // has a picture as well, although no board is in the item list.
    EXPECT_EQ(w.In("stats", "cardicon").picture, "icon/11");
    EXPECT_EQ(w.In("stats", "boardIcon").picture, "boardicon/21");
    // A change made elsewhere while it is open shows at once.
    w.data->SetCard(w.data->CardItem[0]);
    EXPECT_EQ(w.In("stats", "cardicon").picture, "icon/10");
    w.data->SetPlayerID("ID222222222");
    // The popup's name follows this event, so the test publishes it itself once the new ID is set.
    w.data->events.nameChanged.Publish({});
    EXPECT_EQ(w.In("stats", "nameText").Text(), "ID222222222");
}

// The popup's number and the campaign map's must agree, or the player reads two different totals.
// Both are compared with the map's own result rather than a fixed number, at no stars, a few and
// many.
TEST(PlayerInfo, OpenLevelsCountAsTheMapCountsThem) {
    for (const std::int32_t stars : {0, 12, 100}) {
        SCOPED_TRACE(stars);
        MenuWorld w([stars](PlayerData& p) {
            p.star = stars;
            p.profileList[0].isPlayed = true;
        });
        w.OpenMenu();
        w.Tap("StatsButton");
        MapController& map = w.Popups().Controller<CampaignMapPopup>(kCampaignMapPopup)->Map();
        // Init runs here, before leveUnlock is read on the next line, so both checks see the map
        // after its set-up.
        EXPECT_EQ(w.In("stats", "levelUnlock").Text(), std::to_string(map.Init()));
        EXPECT_EQ(UnlockedLevelCount(w.data->data), map.leveUnlock);
    }
}

TEST(PlayerInfo, TheSoundSwitchesDimWhenOff) {
    MenuWorld w;
    w.OpenMenu();
    w.Tap("StatsButton");
    struct Switch {
        const char *button, *on, *off, *key;
    };
    for (const Switch s : {Switch{"musicButton", "enableMusicIcon", "muteMusicIcon", "MusicOn"},
                           Switch{"sfxButton", "enableSfxIcon", "muteSfxIcon", "SfxOn"}}) {
        SCOPED_TRACE(s.button);
        EXPECT_EQ(w.N(s.button).color.a, 1.0f);
        EXPECT_TRUE(w.Shown(s.on));
        EXPECT_FALSE(w.Shown(s.off));
        w.Tap(s.button);
        EXPECT_EQ(w.N(s.button).color.a, 0.5f);
        EXPECT_FALSE(w.Shown(s.on));
        EXPECT_TRUE(w.Shown(s.off));
        // The stored value is inverted against the key's name: 1 means switched off. The default
        // given is the opposite of what is expected, here and in the check after switching on, so
        // a key that was never written fails the test.
        EXPECT_EQ(w.Store().GetInt(s.key, 0), 1);
        w.Tap(s.button);
        EXPECT_EQ(w.N(s.button).color.a, 1.0f);
        EXPECT_TRUE(w.Shown(s.on));
        EXPECT_EQ(w.Store().GetInt(s.key, 1), 0);
    }
    // Music off on the menu stops the menu's track; on again starts it.
    w.Tap("musicButton");
    EXPECT_FALSE(w.audioPlayer.IsPlaying(MusicTrack::Menu));
    w.Tap("musicButton");
    EXPECT_TRUE(w.audioPlayer.IsPlaying(MusicTrack::Menu));
    // A setting made elsewhere shows at the next opening.
    w.audio.SetSfxOn(false);
    // The popup has to close first; the switch is brought up to date when it opens again.
    w.Back();
    w.Tap("StatsButton");
    EXPECT_TRUE(w.Shown("muteSfxIcon"));
}

// What follows the @ must be the whole webmail domain, in upper or lower case. A longer domain
// that merely begins with it does not count, nor does the domain alone without an @.
TEST(PlayerInfo, TheSignInButtonOnlyForAnAccountOfTheWebmailDomain) {
    struct Case {
        const char* email;
        bool signedIn;
    };
    for (const Case c : {Case{"", false}, Case{"ID123456789", false}, Case{"sam@gmail.com", true},
                         Case{"sam@GMail.COM", true}, Case{"sam@gmail.com.example.org", false},
                         Case{"gmail.com", false}, Case{"sam@mail.example", false}}) {
        SCOPED_TRACE(c.email);
        MenuWorld w;
        Write(w.Store(), StateKeys::Email, c.email);
        w.OpenMenu();
        w.Tap("StatsButton");
        Node& b = w.N("signInButton");
        EXPECT_EQ(b.button->interactable, !c.signedIn);
        EXPECT_EQ(b.Find("label")->Text(), c.signedIn ? "You have signed in" : "Sign in");
        // The tap is made in both cases: on the disabled button it must not reach the sign-in
        // callback.
        w.Tap("signInButton");
        EXPECT_EQ(w.signIns, c.signedIn ? 0 : 1);
    }
}

// Each cosmetics cell opens the shop's selection panel of its kind over the popup, the item in
// use first; a choice there is put into use and shows on the popup and the menu at once.
TEST(PlayerInfo, TheCellsOpenTheShopsSelectionPanelsWhoseChoiceShowsAtOnce) {
    // The one card owned is not the one in use, so the card panel has two cells to tell apart.
    MenuWorld w(
        [](PlayerData& p) { p.itemList = {test::Item(ItemType::Card, 10, "Classic Blue")}; });
    w.OpenMenu();
    w.Tap("StatsButton");
    struct Case {
        const char *cell, *panel, *inUse;
    };
    for (const Case c : {Case{"AvatarCell", "SelectItemPanelAvatar", "Maya"},
                         Case{"CardCell", "SelectItemPanelCard", "Crimson Lace"},
                         Case{"BoardCell", "SelectItemPanelBoard", "Oak Parlor"}}) {
        SCOPED_TRACE(c.panel);
        w.Tap(c.cell);
        ASSERT_TRUE(w.Shown(c.panel));
        Node& first = *w.N(c.panel).Find("Cell0");
        EXPECT_EQ(first.Find("nameText")->Text(), c.inUse);
        EXPECT_EQ(first.Find("useButton")->Find("label")->Text(), "IN USE");
        w.Tap(std::string(c.panel) + "Close");
        EXPECT_FALSE(w.Shown(c.panel));
        EXPECT_TRUE(w.Popups().IsOpen("stats"));
    }

    w.Tap("CardCell");
    Node& owned = *w.N("SelectItemPanelCard").Find("Cell1");
    ASSERT_EQ(owned.Find("nameText")->Text(), "Classic Blue");
    w.Tap(*owned.Find("useButton"));
    EXPECT_EQ(w.data->data.currentCard.id, 10);
    EXPECT_EQ(w.In("stats", "cardicon").picture, "icon/10");
    // Opening and closing the three panels above counted nothing; the one choice is the single
    // change reported.
    EXPECT_EQ(w.menuChanges, 1);
    // The choice moved to the top of the list.
    EXPECT_EQ(w.N("SelectItemPanelCard").Find("Cell0")->Find("nameText")->Text(), "Classic Blue");
}

TEST(PlayerInfo, ClosingThePopupHidesTheSelectionPanels) {
    MenuWorld w;
    w.OpenMenu();
    w.Tap("StatsButton");
    w.Tap("AvatarCell");
    ASSERT_TRUE(w.Shown("SelectItemPanelAvatar"));
    w.Tap("StatsClose");  // under the panel: it takes no press
    EXPECT_TRUE(w.Shown("stats"));
    // Closed through the host, because the open panel covers the popup's own close button.
    w.Popups().Close();
    EXPECT_FALSE(w.Shown("stats"));
    EXPECT_EQ(w.backKeys.Depth(), 0u);  // the panel's back handler went with it
    w.Tap("StatsButton");
    EXPECT_FALSE(w.Shown("SelectItemPanelAvatar"));
}

}  // namespace
}  // namespace spades
