// The event popup through the scene tree on the menu hub: the leaderboard rows and the
// player's own row, the notice without data and the event once an answer comes, the countdown
// on the event clock, the entry fee and its refusal, the final prize by the final rank claimed
// once, the tooltips, and the chip exchange's cells, prices and ownership.
#include <gtest/gtest.h>

#include "event/EventWorld.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using namespace std::chrono;
using test::EventWorld;

// Keeps the order given, so a test can hand over an unsorted board and see the popup sort it.
std::vector<PlayerWeeklyHighScore> Rows(std::initializer_list<std::pair<const char*, int>> r) {
    std::vector<PlayerWeeklyHighScore> rows;
    for (const auto& [name, score] : r)
        rows.push_back({name, score});
    return rows;
}

// Adds shorthands for reading the popup to the event world. In these tests an answer with rank 99
// and score 0 stands for a player who has no entry on the board.
struct PopupWorld : EventWorld {
    std::string RowText(int row, std::string_view cell) {
        return InEvent("row" + std::to_string(row)).Find(cell)->Text();
    }
    // The name must exist under playerRow, since the result of Find is dereferenced unchecked.
    Node& Own(std::string_view name) { return *InEvent("playerRow").Find(name); }
    // The shown slots of a prize display, by picture.
    std::vector<std::string> Slots(const PrizeSlots& slots) {
        // Hidden slots are left out and the rest stay in slot order, so comparing the result
        // checks both which prizes show and their sequence.
        std::vector<std::string> shown;
        for (const Node* s : slots.slot)
            if (s->active()) shown.push_back(s->picture);
        return shown;
    }
    // Opened after the end with this rank and score on an answered board.
    void OpenEnded(std::int32_t rank, std::int32_t score) {
        // The end is moved an hour into the past before opening, so the popup opens on an event
        // already over. The answer comes last because it is the opening that asks for the board.
        // The rows are given worst first.
        EndIn(-hours(1));
        OpenEvent();
        AnswerBoard(Rows({{"p5", 9}, {"p4", 10}, {"p3", 11}, {"p2", 12}, {"p1", 13}}), rank, score);
    }
};

TEST(EventPopup, ABoardOfThreeFillsRowsOneToThreeBestFirst) {
    PopupWorld w;
    w.OpenEvent();
    ASSERT_TRUE(w.Popups().IsOpen(kEventPopup));
    EXPECT_EQ(w.boardAsks, 1) << "a fresh board is asked for on opening";
    // Scores arrive as 3, 7, 12 and must come out as 12, 7, 3, with dashes in the two rows nobody
    // fills.
    w.AnswerBoard(Rows({{"Cleo", 3}, {"Bea", 7}, {"Abe", 12}}), 99, 0);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Abe", "12"}, {"Bea", "7"}, {"Cleo", "3"}, {"---------", "-"}, {"---------", "-"}};
    // Row nodes are numbered from 1 and the expected list from 0.
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(w.RowText(row, "name"), expected[row - 1].first) << row;
        EXPECT_EQ(w.RowText(row, "score"), expected[row - 1].second) << row;
        EXPECT_EQ(w.InEvent("row" + std::to_string(row)).Find("number")->Text(),
                  std::to_string(row));
    }
    // No entry: the player's row and the final rank show none.
    EXPECT_EQ(w.Own("name").Text(), "---------");
    EXPECT_EQ(w.Own("score").Text(), "-");
    EXPECT_EQ(w.Own("rankText").Text(), "--");
    EXPECT_FALSE(w.Own("prize").active());
    EXPECT_EQ(w.Panel().finalRankText->Text(), "--");
}

// Two separate worlds: one without an end date, which must not even ask for the board, and one
// with an end date whose board has not arrived, which asks once.
TEST(EventPopup, WithoutAnEndDateOrABoardAnswerTheNoticeShowsUntilAnAnswerComes) {
    {
        PopupWorld w;
        w.remote.endEventDate.reset();
        w.OpenEvent();
        EXPECT_TRUE(w.ShownInEvent("connectionProblem"));
        EXPECT_FALSE(w.ShownInEvent("mainContent"));
        EXPECT_EQ(w.boardAsks, 0) << "without an end there is nothing to show";
    }
    PopupWorld w;
    // Set before opening, so the popup finds no earlier answer to show and falls back to the
    // notice.
    w.boards.eventLeaderBoardArrived = false;
    w.OpenEvent();
    EXPECT_TRUE(w.ShownInEvent("connectionProblem"));
    ASSERT_EQ(w.boardAsks, 1) << "asked again at once";
    // An empty board, answered: nobody has scored yet, and the event shows.
    w.AnswerBoard({}, 99, 0);
    EXPECT_FALSE(w.ShownInEvent("connectionProblem"));
    EXPECT_TRUE(w.ShownInEvent("mainContent"));
    EXPECT_TRUE(w.ShownInEvent("EventPlayButton"));
    EXPECT_EQ(w.boardAsks, 1) << "an answer asks no more";
}

TEST(EventPopup, TheCountdownRunsOnTheEventClockAndTheEndTurnsPlayIntoClaim) {
    PopupWorld w;
    // The odd mix of units leaves the minutes at zero, which shows that an empty unit is still
    // written and that numbers get no leading zero.
    w.EndIn(days(12) + hours(3) + seconds(5));
    w.OpenEvent();
    w.AnswerBoard({}, 99, 0);
    EXPECT_EQ(w.Panel().countdownText->Text(), "12d:3h:0m:5s");
    EXPECT_NEAR(w.Panel().progressBar->fillAmount, 0.58f, 0.005f);
    w.Clock().Advance(seconds(5));
    // Moving the clock is followed by a frame before the text is read, so the popup has had a
    // chance to redraw.
    w.Frame();
    EXPECT_EQ(w.Panel().countdownText->Text(), "12d:3h:0m:0s");
    EXPECT_TRUE(w.ShownInEvent("playPart"));
    EXPECT_FALSE(w.ShownInEvent("claimPart"));
    // The players: the first word of each name, the strength bars lit Lv + 1.
    EXPECT_EQ(w.Panel().bot[0]->Child(2)->Text(), "Maya");
    EXPECT_EQ(w.Panel().bot[1]->Child(2)->Text(), "Otto");
    // Counts the active segments of the third computer player; five lit means Lv4 by the rule
    // above.
    int lit = 0;
    for (const auto& segment : w.Panel().botDifficultBar[2]->Children())
        lit += segment->active();
    EXPECT_EQ(lit, 5);

    // Five seconds have already passed, so exactly 12 days and 3 hours remain. The extra
    // millisecond carries the clock past the end and not just onto it.
    w.Clock().Advance(days(12) + hours(3) + milliseconds(1));
    w.Frame();
    EXPECT_EQ(w.Panel().countdownText->Text(), "Time To Claim");
    EXPECT_EQ(w.Panel().progressBar->fillAmount, 0);
    // The popup is closed and opened again, and the board answered anew, before the play and claim
    // parts are looked at.
    w.Tap("EventClose");
    w.Tap("EventButton");
    w.AnswerBoard({}, 99, 0);
    EXPECT_FALSE(w.ShownInEvent("playPart"));
    EXPECT_TRUE(w.ShownInEvent("claimPart"));
    EXPECT_FALSE(w.ShownInEvent("EventClaimButton")) << "no score, no claim";
}

// The fee is 200 coins. The cases stand on both sides of it: 200 is just enough and leaves 0, 199
// is one short and must stay untouched.
TEST(EventPopup, PlayingPaysTheFeeAndOpensTheEventMatchAndShortCoinsOpenTheShop) {
    struct Case {
        std::int32_t coins;
        bool plays;
    };
    for (const Case c : {Case{200, true}, Case{199, false}, Case{5000, true}}) {
        SCOPED_TRACE(c.coins);
        // A new world for each case, so coins, logged events and open popups do not carry over.
        PopupWorld w;
        w.data->data.coin = c.coins;
        w.OpenEvent();
        w.AnswerBoard({}, 99, 0);
        w.Tap("EventPlayButton");
        // The match settings the game holds after the tap; a refused entry must leave isEvent
        // false.
        const MatchKind& kind = w.game.kind;
        if (c.plays) {
            EXPECT_EQ(w.data->data.coin, c.coins - 200);
            EXPECT_TRUE(kind.isEvent);
            EXPECT_EQ(kind.eventProfile, w.tables.profile);
            EXPECT_EQ(kind.levelProfile.mode, GameMode::flashMode);
            EXPECT_EQ(kind.levelProfile.bot2Avatar, 2);
            EXPECT_EQ(kind.levelProfile.bot2ID, "Otto Brandt");
            // No target score and a campaign index of -1 set the event match apart from a campaign
            // entry, although it fills the same level profile.
            EXPECT_EQ(kind.levelProfile.targetPoint, 0);
            EXPECT_EQ(kind.campaignIndex, -1);
            EXPECT_EQ(w.Events(), std::vector<std::string>{"Play_Noel_Event"});
            EXPECT_FALSE(w.Popups().IsOpen(kEventPopup));
        } else {
            EXPECT_EQ(w.data->data.coin, c.coins);
            EXPECT_FALSE(kind.isEvent);
            EXPECT_EQ(w.Events(), std::vector<std::string>{"OpenShop"});
            EXPECT_TRUE(w.Popups().IsOpen("shop"));
        }
    }
}

// Ranks 1 to 5 show as a badge and later ranks as text, plain in the player's row and with a # for
// the final rank. The two are exclusive, so each case checks that one is shown and the other
// hidden.
TEST(EventPopup, ThePlayersRowAndFinalRankShowTheirRank) {
    struct Case {
        std::int32_t rank;
        bool badge;
        // Left empty for ranks with a badge, where the text is hidden and not compared.
        std::string ownRank;
        std::string finalRank;
        // Index into rewardIconList: rank - 1 for the top five, so rank 2 gives 1 and rank 5 gives
        // 4, and 5 for lower ranks such as 7.
        std::size_t prize;
    };
    for (const Case& c :
         {Case{2, true, "", "", 1}, Case{5, true, "", "", 4}, Case{7, false, "7", "#7", 5}}) {
        SCOPED_TRACE(c.rank);
        PopupWorld w;
        w.OpenEnded(c.rank, 4);
        EXPECT_EQ(w.Own("name").Text(), w.data->data.playerName);
        EXPECT_EQ(w.Own("score").Text(), "4");
        EXPECT_EQ(w.Own("badge").active(), c.badge);
        EXPECT_EQ(w.Own("rankText").active(), !c.badge);
        EXPECT_EQ(w.Panel().finalBadge->active(), c.badge);
        EXPECT_EQ(w.Panel().finalRankText->active(), !c.badge);
        if (c.badge) {
            EXPECT_EQ(w.Own("badge").Find("number")->Text(), std::to_string(c.rank));
            EXPECT_TRUE(w.Panel().looks.leaderBoardIcon[c.rank - 1].On(*w.Panel().finalBadge));
        } else {
            EXPECT_EQ(w.Own("rankText").Text(), c.ownRank);
            EXPECT_EQ(w.Panel().finalRankText->Text(), c.finalRank);
        }
        EXPECT_TRUE(w.Panel().looks.rewardIconList[c.prize].On(w.Own("prize")));
        EXPECT_TRUE(w.ShownInEvent("EventClaimButton"));
    }
}

TEST(EventPopup, TheFinalPrizeGoesByTheFinalRankOnceAndOnlyAfterTheEnd) {
    struct Case {
        std::int32_t rank;
        std::int32_t coins, crystals, tickets;
        std::vector<std::int32_t> items;
    };
    // Rank 7 is on the board but outside the top five: prize 5.
    for (const Case& c :
         {Case{1, 5000, 100, 5, {1, 21}}, Case{2, 3000, 60, 0, {}}, Case{7, 500, 0, 0, {}}}) {
        SCOPED_TRACE(c.rank);
        PopupWorld w;
        w.OpenEnded(c.rank, 3);
        // A copy, because the claim changes the player's data in place; after below is a reference
        // to that live data.
        const PlayerData before = w.data->data;
        w.Tap("EventClaimButton");
        const PlayerData& after = w.data->data;
        EXPECT_EQ(after.coin, before.coin + c.coins);
        EXPECT_EQ(after.crystal, before.crystal + c.crystals);
        EXPECT_EQ(after.ticket, before.ticket + c.tickets);
        // Prize items are appended, so the new ones start at the old size of the list. The size is
        // asserted first because the loop indexes past that point.
        ASSERT_EQ(after.itemList.size(), before.itemList.size() + c.items.size());
        for (std::size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(after.itemList[before.itemList.size() + i].id, c.items[i]);
        EXPECT_TRUE(IsSet(w.Store(), StateKeys::ClaimNoelEventFix));
        EXPECT_EQ(w.hooked.back(), "InitNoelButton");
        EXPECT_FALSE(w.InEvent("EventClaimButton").button->interactable);
        // A second claim, even from a new opening, does nothing.
        const PlayerData claimed = w.data->data;
        // Called directly, past the button that is no longer interactable, to show that
        // ClaimReward itself refuses a second payment.
        w.Panel().ClaimReward();
        w.Tap("EventClose");
        w.Tap("EventButton");
        w.AnswerBoard({}, c.rank, 3);
        w.Panel().ClaimReward();
        EXPECT_EQ(w.data->data.coin, claimed.coin);
        EXPECT_EQ(w.data->data.itemList.size(), claimed.itemList.size());
    }
    // Before the end, and without a score, the claim pays nothing.
    PopupWorld running;
    // Rank 2 with a score would earn a prize, so the running event is the only thing that holds
    // the claim back.
    running.OpenEvent();
    running.AnswerBoard({}, 2, 3);
    const std::int32_t coins = running.data->data.coin;
    running.Panel().ClaimReward();
    EXPECT_EQ(running.data->data.coin, coins);
    // The refused claim must not set the mark either, or the player could not collect after the
    // end.
    EXPECT_FALSE(IsSet(running.Store(), StateKeys::ClaimNoelEventFix));
    PopupWorld none;
    // The opposite case: the event is over but the player has no score.
    none.OpenEnded(99, 0);
    none.Panel().ClaimReward();
    EXPECT_FALSE(IsSet(none.Store(), StateKeys::ClaimNoelEventFix));
}

TEST(EventPopup, APrizeOfOnlyCoinsShowsOnlyTheCoinsAndPaysThem) {
    PopupWorld w;
    w.OpenEnded(9, 2);
    EXPECT_EQ(w.Slots(w.Panel().claimContents), std::vector<std::string>{"ui/coin"});
    // Slot 5 is the coin slot, even when the coins are the only prize shown.
    EXPECT_EQ(w.Panel().claimContents.slot[5]->Find("amount")->Text(), "500");
    // The first prize shows its avatar, board, crystals, tickets and coins, centred.
    EXPECT_EQ(w.Slots(w.Panel().firstPrize),
              (std::vector<std::string>{"avatar/1", "boardicon/21", "ui/crystal", "ui/ticket",
                                        "ui/coin"}));
    // The first and the last slot lie equally far from the middle on either side, so the row is
    // centred around x = 0.
    EXPECT_FLOAT_EQ(w.Panel().firstPrize.slot[0]->position.x,
                    -w.Panel().firstPrize.slot[5]->position.x);
    const std::int32_t coins = w.data->data.coin;
    w.Tap("EventClaimButton");
    EXPECT_EQ(w.data->data.coin, coins + 500);
    // Compares the whole list of hooks, so it also fixes their order: the coin effect first, then
    // the refresh of the event button.
    EXPECT_EQ(w.hooked, (std::vector<std::string>{"ClaimCoinRewardFx", "InitNoelButton"}));
}

TEST(EventPopup, ARowsPrizePictureShowsItsPrizeAndTheBackKeyClosesIt) {
    PopupWorld w;
    w.OpenEvent();
    w.AnswerBoard(Rows({{"a", 2}}), 7, 1);
    // The board has one entry, so row 2 has no player, yet its prize picture still opens the
    // tooltip.
    w.Tap(*w.InEvent("row2").Find("prize"));
    ASSERT_TRUE(w.ShownInEvent("tooltipPanel"));
    EXPECT_EQ(w.Slots(w.Panel().tooltip), (std::vector<std::string>{"ui/crystal", "ui/coin"}));
    // Slot 3 holds the crystals; 60 is what rank 2 is paid in the claim test above.
    EXPECT_EQ(w.Panel().tooltip.slot[3]->Find("amount")->Text(), "60");
    EXPECT_EQ(w.Panel().tooltipPanel->Find("title")->Text(), "RANK 2 PRIZE");
    // The back key closes the innermost layer first, so a second press would be needed for the
    // popup.
    w.Back();
    EXPECT_FALSE(w.ShownInEvent("tooltipPanel"));
    EXPECT_TRUE(w.Popups().IsOpen(kEventPopup)) << "the key closed the tooltip only";
    // The player's own prize: rank 7 takes the sixth.
    w.Tap(w.Own("prize"));
    EXPECT_EQ(w.Slots(w.Panel().tooltip), std::vector<std::string>{"ui/coin"});
    EXPECT_EQ(w.Panel().tooltipPanel->Find("title")->Text(), "RANK 6 AND BELOW");
}

struct ExchangeWorld : PopupWorld {
    // Chips and items are set before the popup opens, so the exchange is first drawn with them.
    // Clearing the items makes each offer start as not owned, whatever the default player has. The
    // board is answered before the tab is tapped.
    explicit ExchangeWorld(std::int32_t red, std::int32_t blue, std::int32_t green) {
        data->data.redChip = red;
        data->data.blueChip = blue;
        data->data.greenChip = green;
        data->data.itemList.clear();
        OpenEvent();
        AnswerBoard({}, 99, 0);
        Tap("ExchangeTabButton");
    }
    ExchangeItemCell& Cell(std::size_t i) { return *Panel().cells.at(i); }
    // One string per visible price tag, its name and amount, in the order red, blue, green. An
    // owned item shows none, so the result is then empty.
    std::vector<std::string> Tags(std::size_t i) {
        std::vector<std::string> shown;
        for (Node* tag : {Cell(i).redChip, Cell(i).blueChip, Cell(i).greenChip})
            if (tag->active()) shown.push_back(tag->name + " " + tag->Find("text")->Text());
        return shown;
    }
    std::array<std::int32_t, 3> Chips() {
        const PlayerData& p = data->data;
        return {p.redChip, p.blueChip, p.greenChip};
    }
    // Goes through a tap at the place of the cell's buy button, not a direct call to ExchangeItem,
    // so a hidden or covered button is part of what is tested.
    void Exchange(std::size_t i) {
        scenes.Tap(Cell(i).buyButton->WorldPosition());
        Frame();
    }
};

TEST(EventExchange, OnlyTheColoursAskedForShowAndOneColourShortChangesNothing) {
    // Cell 0 costs 10 red and 5 green: the red is exactly enough and the green one short. Cell 1
    // costs 4 blue, of which there are none.
    ExchangeWorld w(10, 0, 4);
    EXPECT_TRUE(w.ShownInEvent("exchangeTab"));
    EXPECT_FALSE(w.ShownInEvent("mainContent"));
    EXPECT_EQ(w.Panel().redChipText->Text(), "10");
    EXPECT_EQ(w.Panel().greenChipText->Text(), "4");
    EXPECT_EQ(w.Tags(0), (std::vector<std::string>{"redChip 10", "greenChip 5"}));
    EXPECT_EQ(w.Tags(1), std::vector<std::string>{"blueChip 4"});
    EXPECT_TRUE(w.Cell(0).avatarBG->active());
    EXPECT_FALSE(w.Cell(1).avatarBG->active());
    EXPECT_EQ(w.Cell(0).itemIcon->picture, "avatar/2");
    EXPECT_EQ(w.Cell(1).itemIcon->picture, "icon/11");
    const PlayerData before = w.data->data;
    w.Exchange(0);  // one green short
    w.Exchange(1);  // no blue at all
    // Compares the whole player record, so taking the red chips before finding the green ones
    // short would be noticed.
    EXPECT_EQ(w.data->data, before);
    EXPECT_TRUE(w.Cell(0).buyButton->active());
}

TEST(EventExchange, ACosmeticIsTakenOnceForItsExactPriceAndThenPutInUse) {
    // With 12 red and 5 green, the price of 10 and 5 leaves 2 red and no green.
    ExchangeWorld w(12, 0, 5);
    w.Exchange(0);
    EXPECT_EQ(w.Chips(), (std::array<std::int32_t, 3>{2, 0, 0}));
    ASSERT_EQ(w.data->data.itemList.size(), 1u);
    EXPECT_EQ(w.data->data.itemList[0].id, 2);
    EXPECT_EQ(w.data->data.itemList[0].name, "Otto Brandt");
    EXPECT_EQ(w.Panel().redChipText->Text(), "2");
    EXPECT_FALSE(w.Cell(0).buyButton->active());
    EXPECT_TRUE(w.Cell(0).useButton->active());
    EXPECT_EQ(w.Cell(0).useButton->Find("label")->Text(), "USE");
    EXPECT_TRUE(w.Tags(0).empty());
    // Owned, it cannot be taken again, even with the chips for it.
    w.data->data.redChip = 50;
    w.data->data.greenChip = 50;
    // Called directly because the buy button is hidden by now. With 50 of both colours the price
    // is covered, so ownership is the only reason left to refuse.
    EXPECT_FALSE(w.Panel().Event().ExchangeItem(w.Cell(0).item));
    EXPECT_EQ(w.data->data.itemList.size(), 1u);
    // Put in use: the portrait in use, the cell reads IN USE.
    w.Tap(*w.Cell(0).useButton);
    EXPECT_EQ(w.data->data.currentAvatar.id, 2);
    EXPECT_EQ(w.Cell(0).useButton->Find("label")->Text(), "IN USE");
    // Only the button's background becomes transparent; the label read above still tells the
    // state.
    EXPECT_EQ(w.Cell(0).useButton->color.a, 0);
}

TEST(EventExchange, ACosmeticOwnedAlreadyShowsItsUseButtonAndATicketOfferNeverDoes) {
    ExchangeWorld w(7, 5, 0);
    w.data->data.itemList.push_back(test::CatalogueItem(ItemType::Card, 11));
    // The card was added straight to the player's data, so the cells have to be redrawn before
    // they show it as owned.
    w.Panel().UpdateExchangeItem();
    EXPECT_TRUE(w.Cell(1).useButton->active());
    EXPECT_FALSE(w.Cell(1).buyButton->active());
    EXPECT_EQ(w.Cell(2).nameText->Text(), "1 Ticket");
    const std::int32_t tickets = w.data->data.ticket;
    w.Exchange(2);
    w.Exchange(2);
    EXPECT_EQ(w.data->data.ticket, tickets + 2) << "one ticket each time";
    // Two tickets took 6 red and 4 blue, 3 and 2 each, so from 7 and 5 one of each is left and a
    // third ticket cannot be paid.
    EXPECT_EQ(w.Chips(), (std::array<std::int32_t, 3>{1, 1, 0}));
    EXPECT_TRUE(w.Cell(2).buyButton->active());
    w.Exchange(2);  // a red chip short now
    EXPECT_EQ(w.data->data.ticket, tickets + 2);
    // The back key leaves the exchange for the event tab, then closes the popup.
    w.Back();
    EXPECT_TRUE(w.ShownInEvent("mainContent"));
    EXPECT_TRUE(w.Popups().IsOpen(kEventPopup));
    w.Back();
    EXPECT_FALSE(w.Popups().IsOpen(kEventPopup));
}

}  // namespace
}  // namespace spades
