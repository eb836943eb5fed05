// The HINT button: the coach's bid framed on the bid panel and its card lifted, exactly what
// the coach decides from seat 0's view with the hint's own seed; never a bid or card played
// for the player; no button in the tutorial or when switched off; and answers that come late,
// never, or after the table has gone change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "ai/coach/Coach.h"
#include "match/BidRules.h"
#include "match/MatchView.h"
#include "support/TableWorld.h"
#include "table_ui/HintController.h"

namespace spades {
namespace {

using test::TableWorld;

const HintController& Hints(TableWorld& w) {
    return *w.Table().Hint();
}

bool MyTurn(const GameController& g) {
    return g.currentPlayer == 0 && g.state == GameState::Play && !g.Player(0).playerDeck.empty();
}

// On to seat 0's next card, bidding what its computer player would.
void ToMyTurn(TableWorld& w) {
    for (int step = 0; step < 20000; ++step) {
        if (MyTurn(w.game)) return;
        if (w.Shown("BidPanel")) w.BidByTap(w.game.ComputerBid(0));
        for (const char* next : {"ContinuePlayButton", "TeamContinuePlayButton"})
            if (w.Shown(next)) w.Tap(next);
        w.Advance(0.05);
    }
    FAIL() << "seat 0 never came to play";
}

// The bid the panel would frame: the coach's, from seat 0's view, with the hint generator's
// next seed, moved to the nearest bid the panel offers.
int CoachBid(TableWorld& w) {
    Random next = w.hintRandom;
    const int bid = SearchBid(BidView(MatchView(w.game, 0)), next.NextBits(), kDefaultCoachBudget);
    return ClosestAllowedBid(AllowedHumanBids(w.game.gameMode, w.game.Player(0).playerDeck, false),
                             bid);
}

CardId CoachCard(TableWorld& w) {
    Random next = w.hintRandom;
    return SearchCard(CoachView::Of(MatchView(w.game, 0)), next.NextBits(), kDefaultCoachBudget);
}

std::uint64_t NextHintSeed(TableWorld& w) {
    Random next = w.hintRandom;
    return next.NextBits();
}

const Card& HandCard(TableWorld& w, CardId id) {
    for (const Card& c : w.game.Player(0).deckList)
        if (c.cardId == id) return c;
    ADD_FAILURE() << "card " << id << " not in the hand";
    return w.game.Player(0).deckList.front();
}

TEST(TableHint, ShowsTheCoachsBidAndCardAndNeverPlaysThem) {
    TableWorld w(7);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    ASSERT_TRUE(w.Shown("BidPanel"));
    ASSERT_TRUE(w.Shown("HintButton"));
    const HintController& hint = Hints(w);
    const int bid = CoachBid(w);
    EXPECT_FALSE(w.Shown("HintMark"));
    w.Tap("HintButton");
    ASSERT_EQ(hint.ShownBid(), bid);
    ASSERT_TRUE(w.Shown("HintMark"));
    EXPECT_EQ(w.N("HintMark").position, w.N("Bid" + std::to_string(bid)).position);
    EXPECT_EQ(w.hintTimes.size(), 1u);
    // A second press shows the same hint: nothing is asked again.
    const std::uint64_t seed = NextHintSeed(w);
    w.Tap("HintButton");
    EXPECT_EQ(NextHintSeed(w), seed);
    EXPECT_EQ(w.hintTimes.size(), 1u);
    // The bid is still the player's to make.
    w.Advance(5);
    ASSERT_TRUE(w.Shown("BidPanel"));
    const int mine = bid == 0 ? 1 : bid - 1;
    w.BidByTap(mine);
    EXPECT_EQ(w.game.Player(0).bid, mine);
    EXPECT_FALSE(w.Shown("HintMark"));
    EXPECT_FALSE(hint.ShownBid());

    ToMyTurn(w);
    const CardId card = CoachCard(w);
    EXPECT_FALSE(w.Shown("hintEdge"));
    w.Tap("HintButton");
    ASSERT_EQ(hint.ShownCard(), card);
    // Lifted out of the hand, with the gold edge on it.
    Node& node = w.CardNode(card);
    EXPECT_FLOAT_EQ(node.position.y, HandCard(w, card).current.y + kHintLift);
    ASSERT_TRUE(w.Shown("hintEdge"));
    EXPECT_EQ(w.N("hintEdge").position, node.position);
    EXPECT_EQ(w.N("hintEdge").rotation, node.rotation);
    EXPECT_LT(w.N("hintEdge").z, node.z);
    // Waited on, the card stays in the hand.
    const std::size_t held = w.game.Player(0).playerDeck.size();
    w.Advance(5);
    EXPECT_EQ(w.game.Player(0).playerDeck.size(), held);
    EXPECT_TRUE(w.game.Player(0).playerDeck.Has(card));
    // Another card played: the hint is gone with its turn.
    const CardMask legal = TrickRules::LegalCards(w.game.Player(0).playerDeck,
                                                  w.game.Player(0).LedSuit(), w.game.breakOn);
    CardId other = card;
    for (const CardId c : legal)
        if (c != card) other = c;
    w.Tap(w.CardNode(other));
    EXPECT_FALSE(w.game.Player(0).playerDeck.Has(other));
    EXPECT_EQ(hint.ShownCard(), 0);
    EXPECT_FALSE(w.Shown("hintEdge"));
    EXPECT_EQ(w.hintTimes.size(), 2u);
}

// Every card of a match, and every round's bids, as they happen.
struct MatchTrace final : Behaviour {
    explicit MatchTrace(TableWorld& w) : w(w) { w.loop.Add(this); }
    ~MatchTrace() override { w.loop.Remove(this); }
    void Update() override {
        const auto& plays = w.game.roundPlays;
        if (plays.size() < seen) seen = 0;
        for (; seen < plays.size(); ++seen) {
            if (seen == 0)
                for (int i = 0; i < 4; ++i)
                    bids.push_back(w.game.Player(i).bid);
            cards.push_back(plays[seen]);
        }
    }
    TableWorld& w;
    std::size_t seen = 0;
    std::vector<SeatCard> cards;
    std::vector<int> bids;
};

// A match played to its end twice with the same choices, the second time with every hint asked
// for and shown first: the same deals, cards, bids and points.
TEST(TableHint, HintsAskedAndShownChangeNothingInTheMatch) {
    std::vector<SeatCard> cards[2];
    std::vector<int> bids[2];
    std::array<std::int32_t, 4> points[2];
    for (const bool hints : {false, true}) {
        TableWorld w(33);
        w.profile.targetPoint = 250;
        MatchTrace trace(w);
        w.Open(GameMode::SuicideTeam);
        int shown = 0;
        for (int step = 0; step < 400000 && !w.ResultPanelShown(); ++step) {
            if (hints && (w.Shown("BidPanel") || MyTurn(w.game))) {
                w.Tap("HintButton");
                ASSERT_TRUE(Hints(w).ShownBid() || Hints(w).ShownCard());
                ++shown;
            }
            if (!w.TakeTurn()) w.Advance(0.05);
        }
        ASSERT_NE(w.ResultPanelShown(), nullptr);
        EXPECT_EQ(shown > 20, hints);
        cards[hints] = trace.cards;
        bids[hints] = trace.bids;
        points[hints] = w.game.teamPoint;
    }
    EXPECT_EQ(cards[0], cards[1]);
    EXPECT_EQ(bids[0], bids[1]);
    EXPECT_EQ(points[0], points[1]);
}

// The same table twice, the second time with two other seats' hands swapped just before the
// press: the coach cannot see them, so the hint is the same.
TEST(TableHint, TheCoachSeesOnlyWhatSeatZeroSees) {
    for (const bool bidding : {true, false}) {
        SCOPED_TRACE(bidding ? "bid" : "card");
        std::array<int, 2> shown{};
        for (const bool swapped : {false, true}) {
            TableWorld w(12);
            w.Open(GameMode::ClassicTeam);
            w.Deal();
            if (!bidding) ToMyTurn(w);
            if (swapped) {
                std::array<PlayerController*, 3> others{&w.game.Player(1), &w.game.Player(2),
                                                        &w.game.Player(3)};
                // Of three seats two hold as many cards.
                const auto same = [&](int a, int b) {
                    return others[static_cast<std::size_t>(a)]->playerDeck.size() ==
                           others[static_cast<std::size_t>(b)]->playerDeck.size();
                };
                const auto [a, b] = same(0, 1)   ? std::pair{0, 1}
                                    : same(1, 2) ? std::pair{1, 2}
                                                 : std::pair{0, 2};
                std::swap(others[static_cast<std::size_t>(a)]->playerDeck,
                          others[static_cast<std::size_t>(b)]->playerDeck);
            }
            w.Tap("HintButton");
            const HintController& hint = Hints(w);
            shown[swapped] = bidding ? hint.ShownBid().value_or(-1) : hint.ShownCard();
            EXPECT_GE(shown[swapped], bidding ? 0 : 1);
        }
        EXPECT_EQ(shown[0], shown[1]);
    }
}

TEST(TableHint, TheTutorialHasNoHintButton) {
    TableWorld w(3, /*tutorialDone=*/false);
    w.Open(GameMode::ClassicSolo);
    ASSERT_TRUE(w.game.TutorialMatch());
    w.Tap("TutorialContinue");
    w.Deal();
    ASSERT_TRUE(w.Shown("BidPanel"));
    EXPECT_FALSE(w.Shown("HintButton"));
    EXPECT_FALSE(Hints(w).Offered());
    // Its place takes no press.
    w.Tap("HintButton");
    EXPECT_FALSE(Hints(w).Thinking());
    EXPECT_FALSE(Hints(w).ShownBid());
    w.BidByTap(1);
    ToMyTurn(w);
    EXPECT_FALSE(w.Shown("HintButton"));
}

// The switch on the pause panel, kept in the store with the other settings.
TEST(TableHint, SwitchedOffOnThePausePanelTheButtonIsGone) {
    {
        TableWorld w(4);
        w.Open(GameMode::ClassicSolo);
        w.Deal();
        w.BidByTap(w.game.ComputerBid(0));
        ToMyTurn(w);
        w.Tap("HintButton");
        ASSERT_NE(Hints(w).ShownCard(), 0);
        w.Tap("PauseButton");
        Node& toggle = w.N("HintsButton");
        EXPECT_EQ(toggle.Child(0)->Text(), "HINTS ON");
        w.Tap(toggle);
        EXPECT_EQ(toggle.Child(0)->Text(), "HINTS OFF");
        EXPECT_TRUE(IsSet(w.store, StateKeys::HintsOff));
        w.Tap("ResumeButton");
        EXPECT_FALSE(w.Shown("HintButton"));
        EXPECT_EQ(Hints(w).ShownCard(), 0);  // the hint shown goes too
        EXPECT_FALSE(w.Shown("hintEdge"));
        w.Tap("PauseButton");
        w.Tap("HintsButton");
        EXPECT_FALSE(IsSet(w.store, StateKeys::HintsOff));
        w.Tap("ResumeButton");
        EXPECT_TRUE(w.Shown("HintButton"));
    }
    // A table opened with hints off has none.
    TableWorld off(4);
    SetFlag(off.store, StateKeys::HintsOff, true);
    off.Open(GameMode::ClassicTeam);
    off.Deal();
    EXPECT_FALSE(off.Shown("HintButton"));
    off.Tap("HintButton");
    EXPECT_FALSE(Hints(off).Thinking());
}

template <class Pred>
bool WaitFor(Pred ready) {
    for (int i = 0; i < 5000 && !ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

TEST(TableHint, AnAnswerThatComesAfterItsTurnIsDropped) {
    TableWorld w(9);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    ToMyTurn(w);
    const HintController& hint = Hints(w);
    w.replies.SetDisorder(ReplyDisorder{3, 1.0, 0.0});  // every answer held back
    w.scenes.Tap(w.N("HintButton").WorldPosition());
    w.loop.Frame();
    ASSERT_TRUE(hint.Thinking());
    EXPECT_TRUE(w.Shown("HintSpinner"));
    EXPECT_FALSE(w.N("HintButton").Child(0)->active());  // the spinner in the label's place
    ASSERT_TRUE(WaitFor([&] { return w.replies.Pending() == 1; }));
    // The player does not wait for the coach.
    const CardId card = w.game.ComputerCard(0);
    w.scenes.Tap(w.CardNode(card).WorldPosition());
    w.loop.Frame();
    w.loop.Frame();
    ASSERT_FALSE(w.game.Player(0).playerDeck.Has(card));
    EXPECT_FALSE(hint.Thinking());
    EXPECT_FALSE(w.Shown("HintSpinner"));
    w.replies.SetDisorder(std::nullopt);
    w.Advance(0);
    EXPECT_EQ(w.replies.Pending(), 0u);  // delivered, and dropped
    EXPECT_EQ(hint.ShownCard(), 0);
    EXPECT_FALSE(w.Shown("hintEdge"));
    EXPECT_TRUE(w.hintTimes.empty());

    // A lost answer leaves the spinner turning; another press asks again.
    ToMyTurn(w);
    w.replies.SetDisorder(ReplyDisorder{3, 0.0, 1.0});
    w.Tap("HintButton");
    EXPECT_EQ(w.replies.Dropped(), 1u);
    EXPECT_TRUE(hint.Thinking());
    EXPECT_TRUE(w.Shown("HintSpinner"));
    w.replies.SetDisorder(std::nullopt);
    const CardId next = CoachCard(w);
    w.Tap("HintButton");
    EXPECT_FALSE(hint.Thinking());
    EXPECT_EQ(hint.ShownCard(), next);
    EXPECT_EQ(w.hintTimes.size(), 1u);
}

// Frames at 60 a second on the clock alone (a virtual run would wait on the held answers).
template <class Pred>
bool StepUntil(TableWorld& w, Pred done) {
    for (int frame = 0; frame < 60 * 60 && !done(); ++frame) {
        w.clock.Advance(SecondsToMicros(1.0 / 60));
        w.loop.Frame();
    }
    return done();
}

// The bid's answer is held until seat 0 is asked about its first card: when both arrive, the
// bid's is dropped and the card's shown.
TEST(TableHint, AnOldAnswerNeverShowsForTheNextDecision) {
    TableWorld w(21);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    w.replies.SetDisorder(ReplyDisorder{5, 1.0, 0.0});
    w.scenes.Tap(w.N("HintButton").WorldPosition());
    w.loop.Frame();
    ASSERT_TRUE(WaitFor([&] { return w.replies.Pending() == 1; }));
    w.scenes.Tap(w.N("Bid" + std::to_string(w.game.ComputerBid(0))).WorldPosition());
    ASSERT_TRUE(StepUntil(w, [&] { return MyTurn(w.game); }));
    const CardId card = CoachCard(w);
    w.scenes.Tap(w.N("HintButton").WorldPosition());
    w.loop.Frame();
    ASSERT_TRUE(WaitFor([&] { return w.replies.Pending() == 2; }));
    w.replies.SetDisorder(std::nullopt);
    w.Advance(0);  // in the order posted: the bid's answer first
    EXPECT_EQ(Hints(w).ShownCard(), card);
    EXPECT_FALSE(Hints(w).ShownBid());
    EXPECT_EQ(w.hintTimes.size(), 1u);
}

// The answer is held until the table is left, however fast the coach is.
TEST(TableHint, LeavingTheTableWhileTheCoachThinksDropsTheAnswer) {
    TableWorld w(5);
    w.Open(GameMode::WhizSolo);
    w.Deal();
    ASSERT_TRUE(w.Shown("BidPanel"));
    w.replies.SetDisorder(ReplyDisorder{5, 1.0, 0.0});
    w.scenes.Tap(w.N("HintButton").WorldPosition());
    w.loop.Frame();
    ASSERT_TRUE(Hints(w).Thinking());
    ASSERT_TRUE(WaitFor([&] { return w.replies.Pending() == 1; }));
    w.scenes.LoadScene(SceneNames::MainMenu);
    w.replies.SetDisorder(std::nullopt);
    w.Advance(0);
    EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
    EXPECT_EQ(w.replies.Pending(), 0u);
    EXPECT_TRUE(w.hintTimes.empty());
}

}  // namespace
}  // namespace spades
