/*
 * Drives a whole table scene by taps and a stepped clock, then compares what the nodes show with
 * what the engine holds. A test opens a mode and, where it needs cards in hand, runs the deal and
 * taps a bid. Most waits then alternate TakeTurn, which acts for the human when it can, with a
 * small Advance when it cannot, up to a step limit. Seats count from 0 in the engine but from 1 in
 * node names, so seat 0, the human, is player1Avatar.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "match/Scoring.h"
#include "support/TableWorld.h"

namespace spades {
namespace {

using test::TableWorld;

TEST(TableMatch, EveryModePlaysToItsEndThroughTapsAlone) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(std::string(ModeName(mode)));
        // The seed moves with the mode, 200 for the first and 201 for the next, so a mode that
        // fails can be replayed alone with the same deals.
        TableWorld w(200 + static_cast<std::uint64_t>(m));
        w.profile.targetPoint = 120;
        w.game.kind.eventProfile.currencyReward_1 = 1;  // a flashMode match ends after its rounds
        w.game.kind.eventProfile.limitRound = 2;
        w.Open(mode);
        ASSERT_TRUE(w.PlayToEnd());
        EXPECT_TRUE(w.game.gameOver);
        EXPECT_TRUE(w.result.endMatch);
        // The panel the result sequence named, and only that one.
        Node* panel = w.ResultPanelShown();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->name, ResultPanelName(w.result.Panel()));
        const auto& points = w.game.teamPoint;
        // max_element returns the first of equal maxima, so a tie at the top that includes entry 0
        // counts as won: 120, 120, 90, 60 is a win and 100, 120, 90, 60 a loss. In flashMode a
        // shared top is a draw instead, which is why the heading tests drawn before won.
        const bool won = std::max_element(points.begin(), points.end()) == points.begin();
        const bool drawn = mode == GameMode::flashMode && SharedTopScore(points);
        EXPECT_EQ(panel->Find("heading")->Text(), drawn ? "DRAW" : won ? "YOU WIN" : "YOU LOSE");
        w.Tap(*panel->Find("homeButton"));
        EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
    }
}

// What the engine holds that a touch could change.
struct EngineState {
    std::array<std::vector<CardId>, 4> hands;
    std::array<int, 4> bids{}, tricks{};
    std::array<CardId, 4> stack{};
    int current = 0, roundCount = 0, first = 0;
    GameState state = GameState::Other;
    // The defaulted comparison takes in each member by itself, but a new member must also be
    // filled in Of. Otherwise both snapshots hold its default and the comparison can never notice
    // a change.
    bool operator==(const EngineState&) const = default;

    // Everything is copied by value, so a snapshot taken before the touches stays as it was while
    // the engine goes on.
    static EngineState Of(GameController& g) {
        EngineState s;
        for (int i = 0; i < 4; ++i) {
            const auto k = static_cast<std::size_t>(i);
            s.hands[k] = g.Player(i).playerDeck.ToVector();
            s.bids[k] = g.Player(i).bid;
            s.tricks[k] = g.Player(i).trick;
        }
        s.stack = g.currentStack;
        s.current = g.currentPlayer;
        s.roundCount = g.roundCount;
        s.first = g.firstPlayer;
        s.state = g.state;
        return s;
    }
};

// Presses everywhere a card of the human or of a computer lies or will lie (never on a
// button), one press a frame.
void Burst(TableWorld& w) {
    // All positions are gathered before the first press, because a press may move or remove the
    // very nodes being walked.
    std::vector<Vec2> points;
    for (Node* seat : {&w.N("seat1"), &w.N("seat2"), &w.N("seat3"), &w.N("seat4")})
        points.push_back(seat->WorldPosition());
    for (const auto& child : w.N("cards").Children())
        points.push_back(child->WorldPosition());
    // A grid over the hand's area, 13 columns by 7 rows: y runs from -420 to -180, since the next
    // step, -140, is past the limit.
    for (float x = -240; x <= 240; x += 40)
        for (float y = -420; y <= -160; y += 40)
            points.push_back({x, y});
    for (const Vec2 p : points) {
        // Looked up again for each point, as an earlier press may have changed what lies there.
        // Buttons are left out because a press on one, such as a bid, is meant to have an effect.
        const Node* control = w.scenes.ControlAt(p);
        if (control && control->button) continue;
        w.scenes.Tap(p);
        // No time passes between presses, so the engine does not move on by itself and a
        // difference in its state can only come from a touch.
        w.Advance(0);
    }
}

TEST(TableMatch, ABurstOfTouchesChangesNothingOutsideTheHumansTurn) {
    enum class Moment { Dealing, Bidding, TrickPause, ComputerTurn };
    for (const Moment moment :
         {Moment::Dealing, Moment::Bidding, Moment::TrickPause, Moment::ComputerTurn}) {
        SCOPED_TRACE(static_cast<int>(moment));
        TableWorld w(77);
        w.Open(GameMode::ClassicSolo);
        if (moment == Moment::Dealing) {
            // Stops partway through the deal. Deal() would run it to the end, with the bid panel
            // already up.
            w.Advance(3.0);
        } else {
            w.Deal();
            if (moment != Moment::Bidding) {
                w.BidByTap(w.game.ComputerBid(0));
                for (int step = 0; step < 100000; ++step) {
                    // Tested before TakeTurn, so the loop stops at the first such moment instead
                    // of playing past it.
                    const bool there =
                        moment == Moment::TrickPause
                            ? w.game.state == GameState::Other
                            : w.game.state == GameState::Play && w.game.currentPlayer != 0;
                    if (there) break;
                    if (!w.TakeTurn()) w.Advance(0.01);
                }
            }
        }
        const EngineState before = EngineState::Of(w.game);
        for (int i = 0; i < 5; ++i)
            Burst(w);
        EXPECT_EQ(EngineState::Of(w.game), before);
    }
}

TEST(TableMatch, OnTheHumansTurnOneTouchPlaysOneLegalCard) {
    TableWorld w(77);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    w.BidByTap(3);
    // TakeTurn is not used in this wait, since it would play the human's card before the test can
    // tap one.
    for (int step = 0; step < 100000; ++step) {
        if (w.game.currentPlayer == 0 && w.game.state == GameState::Play) break;
        w.Advance(0.01);
    }
    // A copy, not a reference: it must still hold the full hand after the taps, for the second
    // choice and for the size check.
    const auto hand = w.game.Player(0).playerDeck;
    // The engine's own pick for seat 0 serves as a card that is legal now.
    const CardId choice = w.game.ComputerCard(0);
    w.Tap(w.CardNode(choice));
    // The second tap needs a different card that was in the hand. If the choice was the lowest,
    // the highest is tapped, otherwise the lowest; in a hand of 5, 9 and 40, choosing 5 taps 40
    // and choosing 9 taps 5.
    w.Tap(w.CardNode(hand.Lowest() == choice ? hand.Highest()
                                             : hand.Lowest()));  // no longer its turn
    ASSERT_EQ(w.game.Player(0).playerDeck.size(), hand.size() - 1);
    EXPECT_EQ(
        std::count(w.game.Player(0).playerDeck.begin(), w.game.Player(0).playerDeck.end(), choice),
        0);
    EXPECT_FALSE(w.CardNode(choice).raycastTarget);  // in the trick now
}

TEST(TableMatch, CardsShowWhereTheyAreAndComputersOnlyWhenPlayed) {
    TableWorld w(19);
    // Needed before opening: the picture check below reads the card skin from this profile's data.
    w.UseProfile();
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    for (int seat = 1; seat < 4; ++seat)
        for (const CardId id : w.game.Player(seat).playerDeck)
            EXPECT_FALSE(w.CardNode(id).ActiveInHierarchy());
    w.BidByTap(2);
    // Dimmed cards are the ones the human may not play now.
    for (int step = 0; step < 100000; ++step) {
        // A human turn with roundCount at zero is not enough: TakeTurn plays it and the wait goes
        // on, because the checks below want cards already in the trick.
        if (w.game.currentPlayer == 0 && w.game.state == GameState::Play && w.game.roundCount > 0)
            break;
        if (!w.TakeTurn()) w.Advance(0.01);
    }
    ASSERT_GT(w.game.roundCount, 0);
    for (const Card& c : w.game.Player(0).deckList) {
        const Node& n = w.CardNode(c.cardId);
        EXPECT_EQ(n.color, (c.dimmed ? Color{0.5f, 0.5f, 0.5f, 1} : kWhite)) << c.cardId;
        EXPECT_EQ(n.picture, w.data->cardSkin + "/" + std::to_string(c.cardId));
        // Dimmed cards must still take presses, so the dimming is only a colour and not what keeps
        // an illegal card from being played.
        EXPECT_TRUE(n.raycastTarget);
    }
    // The played cards lie on their seats' trick spots, drawn in play order.
    const auto& trick = w.game.stackCard;
    for (std::size_t k = 0; k < trick.size(); ++k) {
        const Node& n = w.CardNode(trick[k].cardId);
        EXPECT_TRUE(n.ActiveInHierarchy());
        EXPECT_FALSE(n.raycastTarget);
        if (k > 0) {
            // Strictly smaller: two cards at the same depth would have no certain drawing order.
            EXPECT_LT(n.z, w.CardNode(trick[k - 1].cardId).z);
        }
    }
    // Only the leader's spot is checked. The remainder keeps the seat within 0 to 3, and front()
    // below relies on the trick holding at least one card.
    const int seat = (w.game.firstPlayer) % 4;
    const Vec3 spot = w.game.Player(seat).cardPos;
    EXPECT_EQ(w.CardNode(trick.front().cardId).position, (Vec2{spot.x, spot.y}));
}

TEST(TableMatch, SoundsFollowTheDealThePlaysAndTheSweeps) {
    TableWorld w(23);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    // Counts over the whole list recorded so far, which is never cleared here, so later calls give
    // totals since the table opened.
    const auto count = [&](SoundEffect e) {
        return std::count(w.player.effects.begin(), w.player.effects.end(), e);
    };
    EXPECT_EQ(count(SoundEffect::Shuffle), 1);
    EXPECT_EQ(count(SoundEffect::Dealing), GameController::kDealFlights);
    EXPECT_TRUE(w.N("shuffleAnim").effect.plays == 1);
    EXPECT_EQ(w.N("shuffleAnim").effect.name, "Shuffle");
    w.BidByTap(w.game.ComputerBid(0));
    for (int step = 0; step < 100000 && w.game.Player(0).playerDeck.size() > 0; ++step)
        if (!w.TakeTurn()) w.Advance(0.05);
    // The human's hand can be empty while others still owe a card to the last trick. The extra
    // time lets them play and the trick be swept, giving 4 times 13 plays and 13 sweeps.
    w.Advance(5);
    EXPECT_EQ(count(SoundEffect::PlayCard), 52);
    EXPECT_EQ(count(SoundEffect::ClearStack), 13);
    // Whether breakOn happens depends on the deal, so the sound is held to the engine's flag: once
    // if it is set, not at all otherwise.
    EXPECT_EQ(count(SoundEffect::BreakOn), w.game.breakOn ? 1 : 0);
    EXPECT_EQ(w.N("breakOnAnimation").effect.plays, w.game.breakOn ? 1 : 0);
    // The swept cards are gone from the table.
    EXPECT_EQ(w.N("cards").ChildCount(), 0u);
}

TEST(TableMatch, DealingFlightsGoFromTheDeckToEachSeatAndVanish) {
    TableWorld w(23);
    w.Open(GameMode::ClassicSolo);
    // Exactly the shuffle's length, so the first flight exists but has not yet left the deck.
    w.Advance(GameController::kShuffleTime);
    Node& flights = w.N("flights");
    ASSERT_EQ(flights.ChildCount(), 1u);  // the first flight, drawn where it starts
    EXPECT_EQ(flights.Child(0)->position, w.N("cardDeck").position);
    EXPECT_EQ(flights.Child(0)->picture, "cards/classic_blue_back");
    // Frames of a sixtieth of a second: the card closes in on its seat, turning and fading.
    const Vec3 seat = w.game.Player(0).position;
    // Both start above any real value, alpha being at most 1, so the first frame passes whatever
    // it shows.
    float lastDistance = 1e9f, lastAlpha = 2;
    for (int frame = 0; frame < 5; ++frame) {
        w.Advance(1.0 / 60);
        const Node& f = *flights.Child(0);
        const float d = std::hypot(f.position.x - seat.x, f.position.y - seat.y);
        // The distance must shrink on every frame, while the alpha below may hold still but never
        // rise.
        EXPECT_LT(d, lastDistance);
        EXPECT_LE(f.color.a, lastAlpha);
        lastDistance = d;
        lastAlpha = f.color.a;
    }
    w.Advance(test::kDealTime);
    EXPECT_EQ(flights.ChildCount(), 0u);
}

// At every moment of the bidding and the play one seat glows: the one bidding, the one to
// play, and while a full trick lies on the table its winner, who leads next.
TEST(TableMatch, TheSeatWhoseTurnItIsGlows) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::MirrorTeam}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        TableWorld w(12);
        w.Open(mode);
        const auto glowing = [&] {
            std::vector<int> seats;
            for (int i = 0; i < 4; ++i)
                if (w.N("player" + std::to_string(i + 1) + "Avatar").Child(0)->active())
                    seats.push_back(i);
            return seats;
        };
        // The seat that glowed over the last full trick, or -1 when none is waiting to be
        // compared.
        int pauseGlow = -1, checked = 0;
        bool dealt = false;
        for (int step = 0; step < 100000; ++step) {
            const auto seats = glowing();
            if (w.game.dealing) {
                EXPECT_TRUE(seats.empty());
            } else if (w.Shown("BidPanel")) {
                EXPECT_EQ(seats, std::vector<int>{0});
            } else if (w.game.state == GameState::Play) {
                EXPECT_EQ(seats, std::vector<int>{w.game.currentPlayer});
                // If seat 2 glows over the full trick, pauseGlow becomes 2 and the next Play state
                // must have seat 2 to move. It then returns to -1, so the seats that follow in
                // that trick are not held to it.
                if (pauseGlow >= 0) {
                    EXPECT_EQ(w.game.currentPlayer, pauseGlow);  // it leads
                }
                pauseGlow = -1;
            } else if (w.game.stackCard.size() == 4) {
                // An assertion that ends the test, because the next line reads the first element.
                ASSERT_EQ(seats.size(), 1u);
                pauseGlow = seats[0];
            }
            ++checked;
            if (!w.TakeTurn()) w.Advance(0.02);
            // The hand is also empty before the deal. Without this latch the end test below would
            // stop the loop on its first step.
            dealt |= !w.game.Player(0).playerDeck.empty();
            if (dealt && w.game.Player(0).playerDeck.empty() && w.game.stackCard.empty()) break;
        }
        // Guards against a loop that ended early and so compared next to nothing.
        EXPECT_GT(checked, 200);
        w.Advance(GameController::kTrickPause);
        EXPECT_TRUE(glowing().empty());  // the round is over
    }
}

TEST(TableMatch, SeatsShowTheirPicturesByTheSeatingRule) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::ClassicTeam}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        const bool team = IsPartnership(mode);
        TableWorld w;
        w.UseProfile();
        // Three different pictures, so a swap of two seats shows. Alone, seats 2, 3 and 4 take
        // bots 1, 2 and 3; with partners the first two change places, which puts bot 1 in
        // player3's seat as the ally.
        w.profile.bot1Avatar = 1;
        w.profile.bot2Avatar = 2;
        w.profile.bot3Avatar = 0;
        w.Open(mode);
        EXPECT_EQ(w.N("board").picture, w.data->boardSkin);
        EXPECT_EQ(w.N("player1Avatar").picture, w.data->avatar);
        EXPECT_EQ(w.N("player2Avatar").picture, team ? "avatar/2" : "avatar/1");
        EXPECT_EQ(w.N("player3Avatar").picture, team ? "avatar/1" : "avatar/2");
        EXPECT_EQ(w.N("player4Avatar").picture, "avatar/0");
        EXPECT_EQ(w.N("player3Name").Text(), team ? "Alex..." : "Lucy");
        EXPECT_EQ(w.N("player3Avatar").Child(1)->color, team ? kAllyBackground : kEnemyBackground);
        EXPECT_EQ(w.Shown("teamUI"), team);
        EXPECT_EQ(w.Shown("soloUI"), !team);
        const Node& anchors = w.N(team ? "avatarTeamPos" : "avatarSoloPos");
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 at = w.N("player" + std::to_string(i + 1) + "Avatar").WorldPosition();
            // A world position is compared with the anchor's local one, so this holds only while
            // the anchors' parents add no offset, turn or scale.
            EXPECT_EQ(at, anchors.Child(i)->position) << i;
        }
    }
    TableWorld bare;  // no profile owner: the starter pictures
    bare.Open(GameMode::ClassicSolo);
    EXPECT_EQ(bare.N("board").picture, "boards/green_felt");
    // rfind from position 0 tests for a prefix: the picture must be an avatar, whichever one it
    // is.
    EXPECT_EQ(bare.N("player2Avatar").picture.rfind("avatar/", 0), 0u);
    EXPECT_EQ(bare.N("cardDeck").Child(1)->picture, "cards/classic_blue_back");
}

// Every text box of the table, shown or not, fits inside the portrait screen.
void ExpectTextsOnScreen(const Node& n) {
    if (n.text) {
        const Transform2D t = n.WorldTransform();
        // Half the size each way gives the four corners, taken through the world transform so that
        // a turned or scaled parent counts too. The hundredth allowed below absorbs float
        // rounding.
        for (const float sx : {-0.5f, 0.5f})
            for (const float sy : {-0.5f, 0.5f}) {
                const Vec2 corner = t.Apply({sx * n.size.x, sy * n.size.y});
                EXPECT_LE(std::abs(corner.x), kDesignWidth / 2 + 0.01f) << n.name;
                EXPECT_LE(std::abs(corner.y), kDesignHeight / 2 + 0.01f) << n.name;
            }
    }
    for (const auto& c : n.Children())
        ExpectTextsOnScreen(*c);
}

TEST(TableMatch, TextsStayOnScreen) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::ClassicTeam}) {
        TableWorld w;
        w.Open(mode);
        ExpectTextsOnScreen(w.scenes.Active()->Root());
    }
}

TEST(TableMatch, AClosedTableIsDetachedFromTheEngine) {
    TableWorld w;
    w.Open(GameMode::ClassicSolo);
    UIHandler* table = UIHandler::_instance;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(w.game.table, table);
    // Leaves while the opening is still under way, so there is unfinished work for closing the
    // table to stop.
    w.Advance(1);
    w.Table().LoadScene("MainMenu");
    w.Advance(0);
    EXPECT_EQ(UIHandler::_instance, nullptr);
    // The old pointer is only compared, never followed, since the table it named is gone.
    EXPECT_NE(w.game.table, table);
    // The engine's hooks now reach its own stand-in.
    w.game.table->SetPointText();
    w.game.table->EnableBidPanel();
    w.Advance(10);
    // A routine left over from the closed table would still be counted here after ten seconds.
    EXPECT_EQ(w.loop.Routines().Running(), 0u);
}

}  // namespace
}  // namespace spades
