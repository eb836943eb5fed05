// The coach inside real matches: it plays only legal cards, bids only what the mode allows,
// decides the same whatever the hands it cannot see hold, and repeats itself from a seed.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/Hands.h"
#include "ai/coach/Coach.h"
#include "ai/coach/CoachSearch.h"
#include "ai/coach/CoachView.h"
#include "ai/coach/CoachWorld.h"
#include "ai/coach/DealSampler.h"
#include "ai/coach/HiddenHands.h"
#include "match/BidRules.h"
#include "match/TrickRules.h"

namespace spades {
namespace {

using test::CoachWorld;

constexpr int kSmallBudget = 48;

// Drives one seat with a coach and checks every decision: legal, allowed, and the same when
// the other seats' hands are dealt differently. A twin coach, seeded alike, decides on a
// table where the other seats have swapped cards of one suit between them (which keeps every
// void and spade count the table has shown); in the Blind Bid modes the seat's own hand is
// swapped too while it bids, since it bids before seeing it.
class Probe final : public ComputerPlayer {
  public:
    explicit Probe(std::uint64_t seed)
        : seedA_(seed), seedB_(seed), coach_(seedA_, kSmallBudget), twin_(seedB_, kSmallBudget) {}

    GameController* game = nullptr;
    int seat = 0;
    int decisions = 0, swaps = 0;

    int ChooseBid(const MatchView& view) override {
        const int bid = coach_.ChooseBid(view);
        const bool blind = IsBlindBid(view.Mode());
        const auto before = Hands();
        SwapHidden(blind);
        EXPECT_EQ(twin_.ChooseBid(MatchView(*game, seat)), bid) << Where(view);
        Restore(before);
        if (IsMirror(view.Mode())) {
            EXPECT_EQ(bid, view.Hand().CountIn(CurrentCard::Spade)) << Where(view);
        } else {
            const bool inRange = bid >= 0 && bid < kBidButtons;
            EXPECT_TRUE(inRange && AllowedHumanBids(view.Mode(), view.Hand(), false)
                                       .test(static_cast<std::size_t>(inRange ? bid : 0)))
                << Where(view) << " bid " << bid;
        }
        ++decisions;
        return bid;
    }

    CardId ChooseCard(const MatchView& view) override {
        CheckHiddenHands(view);
        CheckSampledDeals(view);
        const CardId card = coach_.ChooseCard(view);
        const CoachView seen = CoachView::Of(view);
        const auto before = Hands();
        SwapHidden(false);
        EXPECT_EQ(CoachView::Of(MatchView(*game, seat)), seen) << Where(view);
        EXPECT_EQ(twin_.ChooseCard(MatchView(*game, seat)), card) << Where(view);
        Restore(before);
        EXPECT_TRUE(TrickRules::IsLegal(view.Hand(), view.LedSuit(), view.SpadesBroken(), card))
            << Where(view) << " card " << card;
        ++decisions;
        return card;
    }

    void OnBiddingEnded(const MatchView& view) override {
        coach_.OnBiddingEnded(view);
        twin_.OnBiddingEnded(view);
    }
    void OnMatchStarted() override {
        coach_.OnMatchStarted();
        twin_.OnMatchStarted();
    }

  private:
    std::array<CardMask, 4> Hands() const {
        std::array<CardMask, 4> h;
        for (int i = 0; i < 4; ++i)
            h[static_cast<std::size_t>(i)] = game->Player(i).playerDeck;
        return h;
    }
    void Restore(const std::array<CardMask, 4>& h) {
        for (int i = 0; i < 4; ++i)
            game->Player(i).playerDeck = h[static_cast<std::size_t>(i)];
    }
    // For each pair of seats and each suit both hold, their lowest cards of it change hands.
    void SwapHidden(bool includingOwn) {
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                if (!includingOwn && (a == seat || b == seat)) continue;
                CardMask& x = game->Player(a).playerDeck;
                CardMask& y = game->Player(b).playerDeck;
                for (const CurrentCard suit : {CurrentCard::Heart, CurrentCard::Diamond,
                                               CurrentCard::Club, CurrentCard::Spade}) {
                    const CardId cx = x.LowestIn(suit), cy = y.LowestIn(suit);
                    if (!cx || !cy) continue;
                    x.Remove(cx);
                    y.Remove(cy);
                    x.Add(cy);
                    y.Add(cx);
                    ++swaps;
                }
            }
    }
    // What the coach reads off the table is true of the hands it cannot see.
    void CheckHiddenHands(const MatchView& view) const {
        const HiddenHands h = ReadHiddenHands(CoachView::Of(view));
        CardMask others;
        for (int s = 0; s < 4; ++s) {
            if (s == seat) continue;
            const auto i = static_cast<std::size_t>(s);
            const CardMask hand = game->Player(s).playerDeck;
            others = others | hand;
            EXPECT_EQ(h.held[i], static_cast<int>(hand.size())) << Where(view) << " seat " << s;
            for (unsigned x = 0; x < 4; ++x) {
                if (h.suits[i] & (1u << x)) continue;
                EXPECT_FALSE(hand.HasSuit(static_cast<CurrentCard>(x)))
                    << Where(view) << " seat " << s << " void in " << x;
            }
            if (h.spades[i] >= 0) {
                EXPECT_EQ(h.spades[i], hand.CountIn(CurrentCard::Spade)) << Where(view);
            }
        }
        EXPECT_EQ(h.unseen, others) << Where(view);
    }
    // Deals sampled for the seat hold only cards nobody has seen, as many as each seat holds,
    // and no card of a suit a seat has failed to follow (worked out here from the plays).
    void CheckSampledDeals(const MatchView& view) {
        std::array<std::uint8_t, 4> shownVoid{};
        CardMask seen = view.Hand();
        const auto plays = view.Plays();
        for (std::size_t i = 0; i < plays.size(); ++i) {
            seen.Add(plays[i].card);
            const CurrentCard led = SuitOf(plays[i - i % 4].card);
            if (SuitOf(plays[i].card) != led)
                shownVoid[static_cast<std::size_t>(plays[i].seat)] |= SuitBit(led);
        }
        const DealConstraints c =
            DealConstraints::From(ReadHiddenHands(CoachView::Of(view)), seat, false, true);
        for (int n = 0; n < 5; ++n) {
            std::array<CardMask, 4> hands{};
            ASSERT_TRUE(SampleDeal(c, sampler_, hands)) << Where(view);
            for (int s = 0; s < 4; ++s) {
                if (s == seat) continue;
                const auto i = static_cast<std::size_t>(s);
                EXPECT_TRUE((hands[i] & seen).empty()) << Where(view) << " seat " << s;
                EXPECT_EQ(hands[i].size(), game->Player(s).playerDeck.size()) << Where(view);
                for (unsigned x = 0; x < 4; ++x) {
                    if (!(shownVoid[i] & (1u << x))) continue;
                    EXPECT_FALSE(hands[i].HasSuit(static_cast<CurrentCard>(x)))
                        << Where(view) << " seat " << s << " shown void in " << x;
                }
            }
        }
    }
    std::string Where(const MatchView& view) const {
        return std::string(ModeName(view.Mode())) + " seat " + std::to_string(seat) + " after " +
               std::to_string(view.Plays().size()) + " cards";
    }

    Random seedA_, seedB_, sampler_{77};
    Coach coach_, twin_;
};

TEST(Coach, PlaysLegallyBidsAllowedAndNeverReadsAnotherSeatsHand) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        for (const int seat : {0, 1}) {
            Probe probe(static_cast<std::uint64_t>(100 + m));
            std::array<ComputerPlayer*, 4> seats{};
            seats[static_cast<std::size_t>(seat)] = &probe;
            CoachWorld world(mode, static_cast<std::uint64_t>(m * 10 + seat), seats);
            world.game.kind.eventProfile.currencyReward_1 = 1;  // flashMode ends after its rounds
            world.game.kind.eventProfile.limitRound = 2;
            probe.game = &world.game;
            probe.seat = seat;
            ASSERT_TRUE(world.RunToEnd()) << ModeName(mode) << ": " << world.record.error;
            EXPECT_GE(probe.decisions, 10) << ModeName(mode);
            EXPECT_GT(probe.swaps, probe.decisions / 2) << ModeName(mode);
        }
    }
}

TEST(Coach, ASeedRepeatsEveryDecisionAndAnotherSeedChangesSome) {
    CoachWorld world(GameMode::ClassicSolo, 3);
    ASSERT_TRUE(world.RunToPlays(9));
    const int seat = world.game.currentPlayer;
    const CoachView view = CoachView::Of(world.View(seat));
    CoachView bidding = view;
    bidding.hand = world.record.rounds.back().hands[static_cast<std::size_t>(seat)];
    bidding.plays.clear();
    bidding.trick = {};
    bidding.tricks = {};
    int cardsDiffer = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const CardId card = SearchCard(view, seed, 30);
        EXPECT_EQ(SearchCard(view, seed, 30), card);
        EXPECT_EQ(SearchBid(bidding, seed, 30), SearchBid(bidding, seed, 30));
        cardsDiffer += SearchCard(view, seed + 1000, 30) != card;
    }
    // Thirty playouts are few enough for the seed to show.
    EXPECT_GT(cardsDiffer, 0);
}

// A hand built from the ranks 2 to 14 per suit (hearts, diamonds, clubs, spades).
CardMask HandOf(std::vector<CardId> cards) {
    return CardMask(cards);
}

CoachView Bidding(GameMode mode, CardMask hand) {
    CoachView v;
    v.mode = mode;
    v.seat = 0;
    v.hand = hand;
    v.cardsPerHand = IsNoFace(mode) ? 10 : 13;
    v.leader = 1;
    if (IsPartnership(mode)) v.teamPoint[2] = v.teamPoint[3] = kUnusedSideScore;
    return v;
}

TEST(Coach, BidsFollowTheHand) {
    using namespace test;
    // Seven spades from the top and three side Aces take about ten tricks.
    const CardMask strong =
        HandOf({S(A), S(K), S(Q), S(J), S(10), S(9), S(8), H(A), D(A), C(A), H(2), D(2), C(2)});
    // Nothing above a nine and no spade: a nil hand.
    const CardMask weak =
        HandOf({H(2), H(3), H(5), H(7), H(9), D(2), D(4), D(6), D(8), C(3), C(5), C(7), C(9)});
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::ClassicTeam}) {
        EXPECT_GE(SearchBid(Bidding(mode, strong), 1, 600), 8) << ModeName(mode);
        EXPECT_EQ(SearchBid(Bidding(mode, weak), 1, 600), 0) << ModeName(mode);
    }
    // Suicide allows no 1 to 3; Whiz only nil or the spade count.
    const CardMask middling =
        HandOf({S(A), S(5), H(K), H(4), H(3), D(Q), D(7), D(2), C(A), C(8), C(6), C(4), C(3)});
    const int suicide = SearchBid(Bidding(GameMode::SuicideSolo, middling), 2, 300);
    EXPECT_TRUE(suicide == 0 || suicide >= 4) << suicide;
    const int whiz = SearchBid(Bidding(GameMode::WhizTeam, middling), 2, 300);
    EXPECT_TRUE(whiz == 0 || whiz == 2) << whiz;
}

TEST(Coach, BlindBidsDoNotDependOnTheHand) {
    using namespace test;
    const CardMask a =
        HandOf({S(A), S(K), S(Q), S(J), S(10), S(9), S(8), H(A), D(A), C(A), H(2), D(2), C(2)});
    const CardMask b =
        HandOf({H(2), H(3), H(5), H(7), H(9), D(2), D(4), D(6), D(8), C(3), C(5), C(7), C(9)});
    Random match(5), twin(5);
    Coach first(match, 200), second(twin, 200);
    first.OnMatchStarted();
    second.OnMatchStarted();
    // Through the coach's own entry, which hides the hand from the blind bid.
    CoachWorld world(GameMode::BlindBidSolo, 8);
    ASSERT_TRUE(world.RunToPlays(0));
    const CardMask dealt = world.game.Player(0).playerDeck;
    const int withDealt = first.ChooseBid(world.View(0));
    world.game.Player(0).playerDeck = dealt == a ? b : a;
    EXPECT_EQ(second.ChooseBid(world.View(0)), withDealt);
}

TEST(Coach, DistinctCandidatesKeepOneCardOfEachRunThatPlaysAlike) {
    using namespace test;
    struct Case {
        std::vector<CardId> legal, hand, played, expected;
    };
    const std::vector<Case> cases = {
        // 9 and 10 touch; Q is cut off from 10 by the Jack still out.
        {{H(9), H(10), H(Q)}, {H(9), H(10), H(Q)}, {}, {H(9), H(Q)}},
        // With the Jack played, 9, 10 and Q play alike.
        {{H(9), H(10), H(Q)}, {H(9), H(10), H(Q)}, {H(J)}, {H(9)}},
        // The same ranks in different suits never merge.
        {{H(A), D(2)}, {H(A), D(2)}, {}, {H(A), D(2)}},
        // Only legal cards are offered: the hand's 4 between 3 and 5 joins them.
        {{C(3), C(5)}, {C(3), C(4), C(5)}, {}, {C(3)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistinctCandidates(CardMask(c.legal), CardMask(c.hand), CardMask(c.played)),
                  CardMask(c.expected));
}

}  // namespace
}  // namespace spades
