#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "ai/Hands.h"
#include "platform/Random.h"
#include "support/MatchWorld.h"

namespace spades {
namespace {

using namespace test;
using L = AILevel;
using Strategy = int (AIBid::*)(const MatchView&) const;

constexpr std::array<L, 5> kLevels{L::Lv1, L::Lv2, L::Lv3, L::Lv4, L::Lv5};
constexpr int kDrawn = -1;  // a weak hand without an ace: 1, 2 or 3 at random

// Expected bid by strength, Lv1 first.
struct BidCase {
    const char* what;
    std::vector<CardId> hand;
    std::array<int, 5> byLevel;
};

// How often each bid comes out of `calls` asks of seat 1 holding `hand`.
std::map<int, int> Bids(Strategy strategy, GameMode mode, L level, const std::vector<CardId>& hand,
                        int calls) {
    MatchWorld w(7);
    w.game.gameMode = mode;
    w.game.Player(1).playerDeck = hand;
    w.game.Player(1).aiLevel = level;
    std::map<int, int> counts;
    for (int i = 0; i < calls; ++i)
        ++counts[(w.computers[1]._bid.*strategy)(w.View(1))];
    return counts;
}

std::vector<int> Keys(const std::map<int, int>& counts) {
    std::vector<int> keys;
    for (const auto& [bid, n] : counts)
        keys.push_back(bid);
    return keys;
}

void ExpectBids(Strategy strategy, GameMode mode, std::size_t handSize,
                const std::vector<BidCase>& cases) {
    constexpr int kCalls = 300;
    for (const BidCase& c : cases) {
        for (std::size_t l = 0; l < kLevels.size(); ++l) {
            SCOPED_TRACE(std::string(c.what) + " at " + LevelName(kLevels[l]));
            const auto counts = Bids(strategy, mode, kLevels[l], Padded(c.hand, handSize), kCalls);
            if (c.byLevel[l] == kDrawn) {
                ASSERT_EQ(Keys(counts), (std::vector<int>{1, 2, 3}));
                for (const auto& [bid, n] : counts)
                    EXPECT_GT(n, kCalls / 5) << "bid " << bid;  // about a third each
            } else {
                EXPECT_EQ(Keys(counts), std::vector<int>{c.byLevel[l]});
            }
        }
    }
}

TEST(AIBid, BidSoloCountsSureTricksByStrength) {
    ExpectBids(
        &AIBid::BidSolo, GameMode::ClassicSolo, 13,
        {
            {"no Q, K or A; four spades",
             {H(J), D(J), S(8), S(9), S(10), S(J)},
             {kDrawn, kDrawn, 1, 1, 0}},
            {"no J, Q, K or A; four spades",
             {H(10), D(10), S(7), S(8), S(9), S(10)},
             {kDrawn, kDrawn, 1, 0, 0}},
            {"nothing above 9; four spades",
             {H(9), D(9), S(6), S(7), S(8), S(9)},
             {kDrawn, kDrawn, 0, 0, 0}},
            {"no spades at all", {H(K), H(A), D(K), D(A), C(K), C(A)}, {0, 0, 0, 0, 0}},
            // T2(side) 1, T2(spades) 2, s 4: strong from Lv3 on.
            {"four spades with K and A, ace of hearts",
             {H(A), S(3), S(5), S(K), S(A)},
             {3, 3, 4, 4, 4}},
            // T2(side) 2 (HK, DA), T1(side) 1; spades A, Q, J among five.
            {"five spades A Q J, king of hearts, ace of diamonds",
             {H(K), D(A), S(3), S(4), S(J), S(Q), S(A)},
             {3, 4, 5, 6, 7}},
            // Weak everywhere: T2(side) 3 (HK, DA, CK), spades K and J.
            {"three spades K J, side kings and an ace",
             {H(Q), H(K), D(A), C(K), S(2), S(J), S(K)},
             {2, 4, 4, 4, 5}},
            {"six spades up to the queen, ace of hearts",
             {H(A), S(2), S(3), S(4), S(5), S(6), S(Q)},
             {3, 3, 4, 5, 5}},
            // Not capped at 13.
            {"all thirteen spades",
             {S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9), S(10), S(J), S(Q), S(K), S(A)},
             {11, 11, 12, 13, 14}},
            // The count would be 5 at Lv5, but no ace: drawn.
            {"kings everywhere, no ace",
             {H(K), D(K), C(K), S(Q), S(K)},
             {kDrawn, kDrawn, kDrawn, kDrawn, kDrawn}},
            // Strong hands are never drawn, ace or not.
            {"five spades from 9 to K, no ace", {S(9), S(10), S(J), S(Q), S(K)}, {2, 2, 3, 4, 5}},
            {"the ace of spades is the only ace", {H(K), S(3), S(A)}, {1, 2, 2, 2, 2}},
        });
}

// The No Face deck has no J, Q or K: top 1 = A, top 2 = 10 A, top 3 = 9 10 A,
// top 4 = 8 9 10 A, top 5 = 7 8 9 10 A.
TEST(AIBid, BidNofaceCountsTheWindowsOfTheNoFaceDeck) {
    ExpectBids(
        &AIBid::BidNoface, GameMode::NoFaceSolo, 10,
        {
            // ClassicSolo would bid nil at Lv5 here: the nines are top 3 in this deck.
            {"nines, four spades", {H(9), S(2), S(3), S(7), S(9)}, {kDrawn, kDrawn, 1, 2, 2}},
            {"no 9, 10 or A; four spades",
             {H(8), D(8), S(2), S(3), S(7), S(8)},
             {kDrawn, kDrawn, 1, 1, 0}},
            {"nothing above 7; four spades",
             {H(7), D(7), S(2), S(3), S(6), S(7)},
             {kDrawn, kDrawn, 1, 0, 0}},
            {"nothing above 6; four spades",
             {H(6), S(2), S(3), S(5), S(6)},
             {kDrawn, kDrawn, 0, 0, 0}},
            {"no spades at all", {H(10), H(A), D(A), C(A)}, {0, 0, 0, 0, 0}},
            // T2(side) 2 (H10, DA), T1(side) 1; spades A 10 9 8 among five.
            {"five spades A 10 9 8, ten of hearts, ace of diamonds",
             {H(10), D(A), C(9), S(2), S(8), S(9), S(10), S(A)},
             {4, 5, 6, 7, 8}},
            {"tens and nines, no ace",
             {H(10), C(9), S(3), S(10)},
             {kDrawn, kDrawn, kDrawn, kDrawn, kDrawn}},
            {"the ace of spades is the only ace", {H(10), S(2), S(A)}, {1, 2, 2, 2, 2}},
        });
}

TEST(AIBid, BidNofaceAndBidSoloDifferOnlyByTheWindows) {
    // In the 52-card windows this hand has no Q, K or A, so Lv5 bids nil there.
    const auto hand = Padded({H(9), S(2), S(3), S(7), S(9)}, 10);
    EXPECT_EQ(Keys(Bids(&AIBid::BidSolo, GameMode::ClassicSolo, L::Lv5, hand, 20)),
              std::vector<int>{0});
    EXPECT_EQ(Keys(Bids(&AIBid::BidNoface, GameMode::NoFaceSolo, L::Lv5, hand, 20)),
              std::vector<int>{2});
}

// X = side + spade count + s - 3; no ace of spades and X < 2 is nil, else at least 4.
TEST(AIBid, BidSuicideIsNilOrAtLeastFour) {
    ExpectBids(
        &AIBid::BidSuicide, GameMode::SuicideSolo, 13,
        {
            {"two low spades and a side king", {H(K), S(3), S(5)}, {0, 0, 0, 0, 0}},
            {"X = 1 is nil", {H(A), D(A), S(3), S(4)}, {0, 0, 0, 0, 0}},
            {"X = 2 is raised to 4", {H(A), D(A), C(A), S(3), S(4)}, {4, 4, 4, 4, 4}},
            {"side kings count only at Lv5", {H(K), D(K), C(K), S(3), S(5)}, {0, 0, 0, 0, 4}},
            {"the spade queen counts from Lv3", {H(A), S(3), S(J), S(Q)}, {0, 0, 4, 4, 4}},
            {"a lone ace of spades is never nil", {S(A)}, {4, 4, 4, 4, 4}},
            {"six spades from 9 up, side aces and kings",
             {H(K), H(A), D(K), D(A), S(9), S(10), S(J), S(Q), S(K), S(A)},
             {7, 7, 8, 8, 11}},
        });
}

TEST(AIBid, BidSuicideNeverBidsOneToThreeAndNeverNilWithTheAceOfSpades) {
    MatchWorld w(3);
    Random deal(99);
    int nils = 0, raised = 0;
    for (int n = 0; n < 400; ++n) {
        std::vector<CardId> deck;
        for (CardId id = 1; id <= 52; ++id)
            deck.push_back(id);
        std::vector<CardId> hand;
        for (int i = 0; i < 13; ++i) {
            const int pick = deal.Int(0, static_cast<int>(deck.size()));
            hand.push_back(deck[static_cast<std::size_t>(pick)]);
            deck.erase(deck.begin() + pick);
        }
        std::sort(hand.begin(), hand.end());
        w.game.Player(1).playerDeck = hand;
        w.game.Player(1).aiLevel = kLevels[static_cast<std::size_t>(n % 5)];
        const int bid = w.computers[1]._bid.BidSuicide(w.View(1));
        SCOPED_TRACE("hand " + std::to_string(n));
        EXPECT_TRUE(bid == 0 || bid >= 4) << bid;
        if (hand.back() == kAceOfSpades) {
            EXPECT_NE(bid, 0);
        }
        nils += bid == 0;
        raised += bid == 4;
    }
    EXPECT_GT(nils, 0);  // both outcomes occur in real deals
    EXPECT_GT(raised, 0);
}

// Nil when the side count is below s and side + spade count is below 3; else s. The ace of
// spades always bids s.
TEST(AIBid, BidWhizIsNilOrTheSpadeCount) {
    ExpectBids(
        &AIBid::BidWhiz, GameMode::WhizSolo, 13,
        {
            {"ace of spades bids the spades", {H(3), S(2), S(A)}, {2, 2, 2, 2, 2}},
            {"no spades at all", {H(Q), H(K), H(A), D(A)}, {0, 0, 0, 0, 0}},
            {"three low spades, a side king", {H(K), S(3), S(5), S(9)}, {0, 0, 0, 0, 0}},
            {"side count reaches the spade count", {H(K), H(A), D(A), S(3), S(5)}, {2, 2, 2, 2, 2}},
            {"side count equal to the spades", {H(K), D(K), S(3), S(5)}, {2, 2, 2, 2, 2}},
            {"side queens count at Lv5", {H(Q), D(Q), S(3), S(5), S(J)}, {0, 0, 0, 0, 3}},
            {"the spade jack counts from Lv4", {H(K), D(K), S(3), S(5), S(J)}, {0, 0, 0, 3, 3}},
            {"the spade queen counts from Lv2", {H(K), D(K), S(3), S(5), S(Q)}, {0, 3, 3, 3, 3}},
        });
}

// The blind tables, as r ranges: each row is (highest r of the row, bid).
struct Row {
    int upTo;
    int bid;
};
using Table = std::vector<Row>;

const Table kFirst5{{10, 1}, {30, 2}, {50, 3}, {65, 4}, {80, 5}, {90, 6}, {96, 7}, {100, 0}};
const Table kFirst4{{10, 1}, {40, 2}, {70, 3}, {90, 4}, {100, 5}};
const Table kFirst23{{10, 1}, {50, 2}, {80, 3}, {100, 4}};
const Table kFirst1{{20, 1}, {70, 2}, {100, 3}};

const Table& FirstRoundTable(L level) {
    switch (level) {
        case L::Lv5:
            return kFirst5;
        case L::Lv4:
            return kFirst4;
        case L::Lv3:
        case L::Lv2:
            return kFirst23;
        default:
            return kFirst1;
    }
}

const Table kA5{{10, 2}, {30, 3}, {50, 4}, {80, 5}, {100, 6}};
const Table kA34{{20, 2}, {50, 3}, {80, 4}, {100, 5}};
const Table kA12{{20, 1}, {50, 2}, {80, 3}, {90, 4}, {100, 5}};
const Table kB45{{20, 2}, {50, 3}, {90, 4}, {100, 5}};
const Table kB3{{10, 1}, {60, 2}, {95, 3}, {100, 4}};
const Table kB12{{40, 1}, {80, 2}, {100, 3}};
const Table kC5{{5, 0}, {15, 1}, {30, 2}, {50, 3}, {75, 4}, {95, 5}, {100, 6}};
const Table kC4{{10, 2}, {35, 3}, {65, 4}, {90, 5}, {100, 6}};
const Table kC23{{15, 2}, {40, 3}, {75, 4}, {100, 5}};
const Table kC1{{25, 1}, {55, 2}, {85, 3}, {100, 4}};
const Table kD5{{1, 0}, {15, 1}, {35, 2}, {60, 3}, {85, 4}, {100, 5}};
const Table kD4{{5, 1}, {25, 2}, {50, 3}, {75, 4}, {100, 5}};
const Table kD23{{30, 2}, {60, 3}, {90, 4}, {100, 5}};
const Table kD1{{30, 1}, {75, 2}, {100, 4}};
const Table kE{{20, 1}, {40, 2}, {60, 3}, {80, 4}, {100, 5}};

const Table& OthersRoundTable(char table, L level) {
    const int lv = static_cast<int>(level) + 1;
    switch (table) {
        case 'A':
            return lv == 5 ? kA5 : lv >= 3 ? kA34 : kA12;
        case 'B':
            return lv >= 4 ? kB45 : lv == 3 ? kB3 : kB12;
        case 'C':
            return lv == 5 ? kC5 : lv == 4 ? kC4 : lv >= 2 ? kC23 : kC1;
        case 'D':
            return lv == 5 ? kD5 : lv == 4 ? kD4 : lv >= 2 ? kD23 : kD1;
        default:
            return kE;
    }
}

// The bid of every r from 1 to 100 (index r - 1).
std::vector<int> Spread(const Table& table) {
    std::vector<int> bids;
    for (int r = 1; r <= 100; ++r)
        for (const Row& row : table)
            if (r <= row.upTo) {
                bids.push_back(row.bid);
                break;
            }
    return bids;
}

// Calls `bid` until every r from 1 to 100 has come up and returns the bid seen for each r.
// r is read ahead from a copy of the match's generator: a blind bid makes exactly one draw,
// a whole number from 1 to 100. An r that gave two different bids shows as -1.
template <class Bid, class Between>
std::vector<int> ObservedSpread(MatchWorld& w, Bid&& bid, Between&& between) {
    std::vector<int> seen(100, -2);
    int missing = 100;
    for (int call = 0; call < 20000 && missing > 0; ++call) {
        between(call);
        Random ahead = w.random;
        const int r = ahead.Int(1, 101);
        const int b = bid();
        int& slot = seen[static_cast<std::size_t>(r - 1)];
        if (slot == -2) {
            slot = b;
            --missing;
        } else if (slot != b) {
            slot = -1;
        }
    }
    return seen;
}

TEST(AIBid, BlindBidFirstRoundFollowsItsTableAndIgnoresTheHand) {
    const std::vector<std::vector<CardId>> hands = {
        {},
        Padded({S(9), S(10), S(J), S(Q), S(K), S(A)}, 13),
        Padded({}, 13),
    };
    for (const L level : kLevels) {
        SCOPED_TRACE(LevelName(level));
        MatchWorld w(11);
        w.game.gameMode = GameMode::BlindBidSolo;
        w.game.isFirstRound = true;
        w.game.Player(2).aiLevel = level;
        // The hand changes between calls: a bid that read it would disagree for some r.
        const auto seen = ObservedSpread(
            w, [&] { return w.computers[2]._bid.BlindBid(w.View(2)); },
            [&](int call) { w.game.Player(2).playerDeck = hands[call % hands.size()]; });
        EXPECT_EQ(seen, Spread(FirstRoundTable(level)));
    }
}

TEST(AIBid, BlindBidFirstRoundLv5ReachesEveryBidAndNilAboutFourTimesInAHundred) {
    // The whole value set over many seeds, without reading r.
    std::map<int, int> counts;
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        MatchWorld w(seed);
        w.game.isFirstRound = true;
        w.game.Player(1).aiLevel = L::Lv5;
        ++counts[w.computers[1]._bid.BlindBid(w.View(1))];
    }
    EXPECT_EQ(Keys(counts), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GT(counts[0], 40);  // 4 in 100
    EXPECT_LT(counts[0], 130);
}

// Which table an other-round blind bid uses, from the scores. P is the seat's own point,
// S the second highest team point, G = target - P, M = highest - P.
struct Standing {
    const char* what;
    GameMode mode;
    int seat;
    int point;
    std::array<std::int32_t, 4> teamPoint;
    int target;
    char table;
};

TEST(AIBid, BlindBidOthersRoundPicksItsTableFromTheScores) {
    constexpr std::int32_t U = kUnusedSideScore;
    const Standing standings[] = {
        {"90 to go while leading", GameMode::BlindBidSolo, 1, 160, {0, 160, 0, 0}, 250, 'E'},
        {"90 to go while behind", GameMode::BlindBidSolo, 1, 160, {0, 160, 200, 0}, 250, 'E'},
        {"100 to go, leading by 10", GameMode::BlindBidSolo, 1, 150, {0, 150, 140, 0}, 250, 'A'},
        {"leading by 19", GameMode::BlindBidSolo, 1, 50, {0, 50, 31, 10}, 250, 'A'},
        {"leading by 20", GameMode::BlindBidSolo, 1, 50, {0, 50, 30, 10}, 250, 'B'},
        {"sharing the lead with an earlier seat",
         GameMode::BlindBidSolo,
         1,
         50,
         {50, 50, 0, 0},
         250,
         'D'},
        {"sharing the lead with a later seat",
         GameMode::BlindBidSolo,
         1,
         50,
         {0, 50, 50, 0},
         250,
         'A'},
        {"100 behind", GameMode::BlindBidSolo, 3, 0, {0, 0, 100, 0}, 250, 'C'},
        {"99 behind", GameMode::BlindBidSolo, 3, 0, {0, 0, 99, 0}, 250, 'D'},
        {"below zero, 110 behind", GameMode::BlindBidSolo, 2, -50, {60, 10, -50, 0}, 250, 'C'},
        // Partnerships: the seat's point stays 0, so G is the target and M the top side score.
        {"side 1 ahead 120 to 30", GameMode::BlindBidTeam, 1, 0, {30, 120, U, U}, 250, 'A'},
        {"side 1 behind 30 to 120", GameMode::BlindBidTeam, 3, 0, {120, 30, U, U}, 250, 'C'},
        {"side 0 ahead 120 to 30", GameMode::BlindBidTeam, 2, 0, {120, 30, U, U}, 250, 'A'},
        {"side 1 behind 30 to 90", GameMode::BlindBidTeam, 1, 0, {90, 30, U, U}, 250, 'D'},
        {"side 1 behind, target 99", GameMode::BlindBidTeam, 1, 0, {90, 30, U, U}, 99, 'E'},
        {"side 1 behind, target 100", GameMode::BlindBidTeam, 1, 0, {90, 30, U, U}, 100, 'D'},
    };
    for (const Standing& s : standings) {
        for (const L level : kLevels) {
            SCOPED_TRACE(std::string(s.what) + " at " + LevelName(level));
            MatchWorld w(5);
            w.game.gameMode = s.mode;
            w.game.SetPlayerTeam();
            w.game.isFirstRound = false;
            w.game.teamPoint = s.teamPoint;
            w.game.targetPoint = s.target;
            w.game.Player(s.seat).point = s.point;
            w.game.Player(s.seat).aiLevel = level;
            const auto seen = ObservedSpread(
                w, [&] { return w.computers[s.seat]._bid.BlindBid(w.View(s.seat)); }, [](int) {});
            EXPECT_EQ(seen, Spread(OthersRoundTable(s.table, level))) << "table " << s.table;
        }
    }
}

TEST(AIBid, NeededPointLessThan100IsTableE) {
    MatchWorld w;
    const AIBid& bid = w.computers[1]._bid;
    const std::pair<int, int> cases[] = {{1, 1},  {20, 1}, {21, 2}, {40, 2}, {41, 3},
                                         {60, 3}, {61, 4}, {80, 4}, {81, 5}, {100, 5}};
    for (const auto& [r, expected] : cases)
        EXPECT_EQ(bid.NeededPointLessThan100(r), expected) << "r " << r;
}

TEST(AIBid, FindSecondPlacePointIsTheSecondHighestEntry) {
    constexpr std::int32_t U = kUnusedSideScore;
    const std::pair<std::array<std::int32_t, 4>, int> cases[] = {
        {{10, 40, 30, 20}, 30},     {{50, 50, 10, 0}, 50}, {{30, 120, U, U}, 30},
        {{-50, -20, -100, 0}, -20}, {{0, 0, 0, 0}, 0},
    };
    for (const auto& [points, expected] : cases) {
        MatchWorld w;
        w.game.teamPoint = points;
        const auto before = w.game.teamPoint;
        EXPECT_EQ(w.computers[1]._bid.FindSecondPlacePoint(w.View(1)), expected);
        EXPECT_EQ(w.game.teamPoint, before);  // works on a copy
    }
}

}  // namespace
}  // namespace spades
