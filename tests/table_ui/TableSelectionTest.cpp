// Changing the avatar, card design or board during a match: the pause panel's item pictures
// open the selection panels, and a choice shows on the open table at once.
#include <gtest/gtest.h>

#include "shop/SelectSkinTabController.h"
#include "support/TableWorld.h"

namespace spades {
namespace {

using test::TableWorld;

// A match paused after the bid, the profile owning the test catalogue's second avatar, card
// design and board besides its starters.
void PausedWithTwoOfEach(TableWorld& w) {
    w.UseProfile();
    for (const ItemBase& item : {ItemBase(w.data->AvatarItemData[1]), ItemBase(w.data->CardItem[1]),
                                 ItemBase(w.data->BoardItemData[1])})
        w.data->data.itemList.push_back(item);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    w.BidByTap(2);
    w.Tap("PauseButton");
    ASSERT_TRUE(w.Shown("soloPausePanel"));
}

TEST(TableSelection, AChoiceOverThePausePanelShowsOnTheTableAtOnce) {
    struct Case {
        const char* icon;
        const char* panel;
        std::function<void(TableWorld&)> expect;
    };
    const Case cases[] = {
        {"cardicon", "SelectItemPanelCard",
         [](TableWorld& w) {
             UIHandler& t = w.Table();
             EXPECT_EQ(t.nodes.cardDeck->Child(1)->picture, "back/11");
             EXPECT_EQ(t.nodes.shuffleAnim->picture, "back/11");  // the next round's shuffle
             for (const Card& c : w.game.Player(0).deckList)
                 EXPECT_EQ(w.CardNode(c.cardId).picture, "face/11/" + std::to_string(c.cardId));
             EXPECT_EQ(w.N("cardicon").picture, "icon/11");
         }},
        {"boardIcon", "SelectItemPanelBoard",
         [](TableWorld& w) {
             EXPECT_EQ(w.N("board").picture, "board/21");
             EXPECT_EQ(w.N("boardIcon").picture, "boardicon/21");
         }},
        {"avatarIcon", "SelectItemPanelAvatar",
         [](TableWorld& w) {
             EXPECT_EQ(w.Table().nodes.avatarList[0]->picture, "avatar/1");
             EXPECT_EQ(w.N("avatarIcon").picture, "avatar/1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        TableWorld w(4);
        PausedWithTwoOfEach(w);
        // The icons of both pause panels follow, the one not shown too.
        Node& teamIcon = *w.N("teamPausePanel").Find(c.icon);
        w.Tap(c.icon);
        ASSERT_TRUE(w.Shown(c.panel));
        Node& panel = w.N(c.panel);
        // In use first, the other owned one next.
        Node& second = *panel.Find("itemParent")->Child(1);
        w.Tap(*second.Find("useButton"));
        c.expect(w);
        EXPECT_EQ(teamIcon.picture, w.N(c.icon).picture);
        EXPECT_EQ(w.loop.timeScale, 0.0f);  // still paused

        // The back key closes the panel first, and leaves the match paused.
        w.scenes.PressBack();
        w.Advance(0);
        EXPECT_FALSE(w.Shown(c.panel));
        EXPECT_TRUE(w.Shown("soloPausePanel"));
        w.scenes.PressBack();
        w.Advance(0);
        EXPECT_TRUE(w.Shown("soloPausePanel"));
        EXPECT_EQ(w.scenes.ActiveName(), "MainScene");
    }
}

TEST(TableSelection, CardsPlayedAfterResumingShowTheChosenFaces) {
    TableWorld w(4);
    PausedWithTwoOfEach(w);
    w.Tap("cardicon");
    w.Tap(*w.N("SelectItemPanelCard").Find("itemParent")->Child(1)->Find("useButton"));
    w.Tap("SelectItemPanelCardClose");
    w.Tap("ResumeButton");
    EXPECT_EQ(w.loop.timeScale, 1.0f);
    // Until the trick holds a computer player's card too.
    for (int step = 0; step < 2000 && w.game.stackCard.size() < 2; ++step)
        if (!w.TakeTurn()) w.Advance(0.05);
    ASSERT_GE(w.game.stackCard.size(), 2u);
    for (const Card& c : w.game.stackCard)
        EXPECT_EQ(w.CardNode(c.cardId).picture, "face/11/" + std::to_string(c.cardId));
    EXPECT_EQ(w.profileWorld.Saved()->currentCard.id, 11);
}

}  // namespace
}  // namespace spades
