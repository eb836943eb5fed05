/*
 * Checks the numbers, words and colours that the table and its panels show for scores, bids, bags,
 * targets, rounds and match titles. Some tests play on and let the game refresh its texts; others
 * write scores into the game and call the table's Set...Text methods themselves. Solo modes keep
 * one score per seat, while partnerships keep two, shared by seats 0 and 2 and by seats 1 and 3.
 * The last test calls the text functions directly, without opening a table.
 */
#include <gtest/gtest.h>

#include "support/TableWorld.h"
#include "table_ui/PanelText.h"

namespace spades {
namespace {

using test::TableWorld;

// Goes from the seat's avatar up to its parent and takes the third child, so the lookup depends on
// the order of nodes there. Seat 0 is player1Avatar.
Node& Marker(TableWorld& w, int seat) {
    return *w.N("player" + std::to_string(seat + 1) + "Avatar").parent()->Child(2);
}

TEST(TableTexts, TheFirstHighestScoreCarriesTheLeaderMarkerAndColour) {
    struct Case {
        GameMode mode;
        std::array<std::int32_t, 4> points;
        std::array<bool, 4> marked;
    };
    // Ties go to the lower index: 40 and 40 mark seat 0 alone, and 55 and 55 mark seat 2. In a
    // partnership the leading side's two seats are both marked, so 30 against 80 marks seats 1 and
    // 3.
    const Case cases[] = {
        {GameMode::ClassicSolo, {40, 40, 10, -20}, {true, false, false, false}},
        {GameMode::WhizSolo, {-20, 10, 55, 55}, {false, false, true, false}},
        {GameMode::ClassicTeam,
         {30, 80, kUnusedSideScore, kUnusedSideScore},
         {false, true, false, true}},
        {GameMode::SuicideTeam,
         {70, 70, kUnusedSideScore, kUnusedSideScore},
         {true, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModeName(c.mode)));
        TableWorld w;
        w.Open(c.mode);
        w.game.teamPoint = c.points;
        w.Table().SetPointText();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Marker(w, i).active(), c.marked[static_cast<std::size_t>(i)]) << i;
            // Only solo-scored modes have a score text for each seat; partnerships show one for
            // each side, checked after the loop.
            if (IsSoloScored(c.mode)) {
                Node& text = w.N("player" + std::to_string(i + 1) + "Point");
                EXPECT_EQ(text.Text(), std::to_string(c.points[static_cast<std::size_t>(i)]));
                EXPECT_EQ(text.color,
                          c.marked[static_cast<std::size_t>(i)] ? kLeaderColor : kWhite);
            }
        }
        if (IsPartnership(c.mode)) {
            EXPECT_EQ(w.N("team1PointMaximized").Text(), std::to_string(c.points[0]));
            EXPECT_EQ(w.N("team2PointMaximized").Text(), std::to_string(c.points[1]));
        }
    }
}

TEST(TableTexts, BidTextsShowTricksOverBidAndColourMadeBids) {
    TableWorld w(4);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    w.BidByTap(0);  // nil: made until the seat takes a trick
    ASSERT_EQ(w.game.state, GameState::Play);
    for (int i = 0; i < 4; ++i) {
        const PlayerController& p = w.game.Player(i);
        Node& text = w.N("player" + std::to_string(i + 1) + "Bid");
        EXPECT_EQ(text.Text(), "0/" + std::to_string(p.bid));
        // Before the first trick only a bid of 0 counts as made, because 0 tricks already reach
        // it.
        EXPECT_EQ(text.color, p.bid == 0 ? kMadeBidColor : kWhite) << i;
    }
    // After every trick the texts follow the tricks taken.
    w.PlayToEnd();
    for (int i = 0; i < 4; ++i) {
        const PlayerController& p = w.game.Player(i);
        Node& text = w.N("player" + std::to_string(i + 1) + "Bid");
        EXPECT_EQ(text.Text(), std::to_string(p.trick) + "/" + std::to_string(p.bid));
        // Colour follows tricks against bid: 2/3 stays white, 3/3 and 4/3 are coloured.
        EXPECT_EQ(text.color, p.trick >= p.bid ? kMadeBidColor : kWhite) << i;
    }
}

// The colour rule has no exception for nil: one trick against a bid of 0 is still at least the
// bid, so the text reads 1/0 in the made colour.
TEST(TableTexts, ANilBidKeepsTheMadeColourAfterATrick) {
    TableWorld w;
    w.Open(GameMode::ClassicTeam);
    w.Deal();
    w.BidByTap(0);
    w.game.Player(0).trick = 1;
    w.Table().SetBidText();
    EXPECT_EQ(w.N("player1BidTeam").Text(), "1/0");
    EXPECT_EQ(w.N("player1BidTeam").color, kMadeBidColor);
}

TEST(TableTexts, RoundStartRevealsTheBidTextsOneSeatEveryHalfSecondInPlayOrder) {
    TableWorld w(9);
    w.Open(GameMode::ClassicSolo);
    // Read before time moves, as the reveal order starts from this seat.
    const int first = w.game.currentPlayer;
    auto text = [&](int seat) { return w.N("player" + std::to_string(seat + 1) + "Bid").Text(); };
    w.Advance(0.499);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text(i), "");
    for (int n = 0; n < 4; ++n) {
        // The first step completes 0.499 to 0.5 s; the others land on 1.0, 1.5 and 2.0 s.
        w.Advance(n == 0 ? 0.001 : 0.5);
        // Here k counts seats from the first player, wrapping round the table: starting at seat 2
        // the order is 2, 3, 0, 1. After step n, seats up to k = n show "0/0" and the rest are
        // still empty.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(text((first + k) % 4), k <= n ? "0/0" : "") << n << " " << k;
    }
}

TEST(TableTexts, PartnershipBagsChangeOnlyWhileTheLargeTableIsShown) {
    TableWorld w(21);
    w.Open(GameMode::ClassicTeam);
    w.Deal();
    w.BidByTap(3);  // the overlay of the deal and the bid covers the table's controls
    w.Tap("MinimizeButton");
    EXPECT_FALSE(w.Shown("team1PointMaximized"));
    EXPECT_TRUE(w.Shown("team1PointMinimized"));
    // Written while the table is minimized. The refresh below must skip the bags, which stay at
    // "0", but still bring the small table's points to 123.
    w.game.teamBag = {4, 7, 0, 0};
    w.game.teamPoint[0] = 123;
    w.Table().SetBagText();
    w.Table().SetPointText();
    EXPECT_EQ(w.N("team1Bag").Text(), "0");
    EXPECT_EQ(w.N("team1PointMinimized").Text(), "123");
    // Maximizing refreshes the bags by itself, with no further SetBagText call, so the skipped
    // values 4 and 7 appear now.
    w.Tap("MaximizeButton");
    EXPECT_TRUE(w.Shown("team1Bag"));
    EXPECT_EQ(w.N("team1Bag").Text(), "4");
    EXPECT_EQ(w.N("team2Bag").Text(), "7");
    EXPECT_EQ(w.N("team1PointMaximized").Text(), "123");
}

// Each seat gets a different number, so a text reading another seat's bags would fail.
TEST(TableTexts, SoloBagsShowEverySeat) {
    TableWorld w;
    w.Open(GameMode::NoFaceSolo);
    w.game.teamBag = {1, 2, 3, 4};
    w.Table().SetBagText();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.N("player" + std::to_string(i + 1) + "Bag").Text(), std::to_string(i + 1));
}

TEST(TableTexts, TargetLineOrRoundCounter) {
    {
        TableWorld w;  // one match controller at a time, as in the game
        w.Open(GameMode::ClassicSolo);
        EXPECT_EQ(w.N("targetPointText").Text(), "150\n<color=red>-200");
        EXPECT_TRUE(w.Shown("targetPointText"));
        EXPECT_FALSE(w.Shown("flashModeGameCount"));
    }

    TableWorld flash(2);
    // The event settings go in before Open, since the counter is already expected to read 1 of 5
    // right after it.
    flash.game.kind.eventProfile.currencyReward_1 = 1;
    flash.game.kind.eventProfile.limitRound = 5;
    flash.Open(GameMode::flashMode);
    EXPECT_FALSE(flash.Shown("targetPointText"));
    EXPECT_EQ(flash.N("flashModeGameCount").Text(), "Round \n1 / 5");
    // Played on through two rounds, the third round's start counts 3 of 5.
    for (int round = 0; round < 2; ++round) {
        // The count changes when a round is scored, so the loop below plays exactly until then;
        // the panel follows after kPanelDelay.
        const int scored = flash.game.gameCount;
        for (int step = 0; step < 100000 && flash.game.gameCount == scored; ++step)
            if (!flash.TakeTurn()) flash.Advance(0.05);
        flash.Advance(GameController::kPanelDelay);
        ASSERT_TRUE(flash.Shown("ContinuePlayButton"));
        // The status panel names the round just finished, on one line and without spaces round the
        // slash, unlike the table's counter.
        EXPECT_EQ(flash.N("statusPanel").Find("flashModeGameCount")->Text(),
                  "Round " + std::to_string(round + 1) + "/5");
        flash.Tap("ContinuePlayButton");
    }
    // The table counts the round in progress: two are scored, so it shows 3.
    EXPECT_EQ(flash.N("flashModeGameCount").Text(), "Round \n3 / 5");
    flash.Tap("PauseButton");
    EXPECT_EQ(flash.N("soloPausePanel").Find("flashModeGameCount")->Text(), "Round 3/5");
    EXPECT_FALSE(flash.N("soloPausePanel").Find("targetPoint")->active());
}

TEST(PanelText, ShortNamesTitlesAndChanges) {
    struct NameCase {
        const char* display;
        const char* shortName;
    };
    // The first word is kept, skipping leading spaces. Six letters stay whole, while the longer
    // names here are cut to four letters and dots. Letters are counted, not bytes: the two-byte
    // first letter of the seventh name counts as one.
    for (const NameCase c : {NameCase{"Alexander Smith", "Alex..."},
                             {"Lucy Grey", "Lucy"},
                             {"Bartholomew", "Bart..."},
                             {"Jasper", "Jasper"},
                             {"  Otto  Brandt", "Otto"},
                             {"Zo\xc3\xab", "Zo\xc3\xab"},
                             {"\xc3\x89milienne", "\xc3\x89mil..."},
                             {"", ""}})
        EXPECT_EQ(ShortName(c.display), c.shortName) << c.display;

    // The new score comes first, then the old one: 73 after 10 is +63, and no change still gets a
    // plus sign.
    EXPECT_EQ(ChangeText(50, 50), "+0");
    EXPECT_EQ(ChangeText(73, 10), "+63");
    EXPECT_EQ(ChangeText(-40, 10), "-50");
    // The second line is the same for every target tested here; only the first number follows the
    // argument.
    EXPECT_EQ(TargetLine(250), "250\n<color=red>-200");

    TableWorld w;
    struct TitleCase {
        int level;
        bool secret, weekly, daily, event;
        const char* title;
        bool restart;
    };
    // When several kinds are set, the event title wins over the rest, and the daily course wins
    // over the weekly challenge. Level 0 with no kind set is a quick match. Restart is offered
    // only for the two rows without a special kind.
    for (const TitleCase c : {TitleCase{7, false, false, false, false, "LEVEL 7", true},
                              {0, false, false, false, false, "QUICK MATCH", true},
                              {7, true, false, false, false, "SECRET", false},
                              {7, false, true, false, false, "WEEKLY CHALLENGE", false},
                              {0, false, true, true, false, "COURSE 2", false},
                              {7, true, true, true, true, "SPECIAL EVENT", false}}) {
        // One world serves all rows, so every field is written each time; otherwise a flag from
        // one row would leak into the next.
        w.profile.level = c.level;
        w.profile.isSecret = c.secret;
        w.game.kind.isWeeklyChallenge = c.weekly;
        w.game.kind.isPlayDailyCourse = c.daily;
        w.game.kind.isEvent = c.event;
        w.game.kind.courseLevel = 2;
        EXPECT_EQ(MatchTitle(w.game), c.title);
        EXPECT_EQ(RestartOffered(w.game), c.restart) << c.title;
    }
}

}  // namespace
}  // namespace spades
