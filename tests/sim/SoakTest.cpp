// Thousands of whole matches in every mode with random strengths, each replayed from its
// record by an independent referee: every card dealt once, every play legal, every trick
// won by the right card, every score the sum of its rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "match/Scoring.h"
#include "platform/Random.h"
#include "sim/MatchRunner.h"

namespace spades {
namespace {

// The cards a mode must deal, in rising id order so that the sorted hands can be compared with it
// directly. No-face modes leave out rank positions 10 to 12, which makes 40 cards, ten a seat,
// instead of 52.
std::vector<CardId> DeckOf(GameMode mode) {
    std::vector<CardId> deck;
    for (CardId id = 1; id <= 52; ++id)
        if (!IsNoFace(mode) || RankPosition(id) < 10 || RankPosition(id) == 13) deck.push_back(id);
    return deck;
}

// Works out the winning seat from the cards alone, without looking at the recorded winner. Cards
// are indexed by seat and the leader's card starts as the best, so the best card is at every step
// either of the led suit or a spade, and a discard cannot take over. Example: seat 2 leads a
// heart, seat 0 has a higher heart, seat 1 a low spade and seat 3 a club; best goes from 2 to 0 to
// 1 and stays there.
int TrickWinner(const TrickRecord& t) {
    const CurrentCard led = SuitOf(t.cards[static_cast<std::size_t>(t.leader)]);
    int best = t.leader;
    for (int i = 0; i < 4; ++i) {
        const CardId c = t.cards[static_cast<std::size_t>(i)];
        const CardId b = t.cards[static_cast<std::size_t>(best)];
        const bool cTrumps = IsSpade(c), bTrumps = IsSpade(b);
        // A spade beats any other suit whatever its id; ids are compared only between two cards of
        // one suit.
        if (cTrumps && !bTrumps)
            best = i;
        else if (cTrumps == bTrumps && SuitOf(c) == SuitOf(b) && c > b)
            best = i;
        else if (!cTrumps && !bTrumps && SuitOf(c) == led && SuitOf(b) != led)
            best = i;
    }
    return best;
}

// Checks one recorded match; returns the first broken rule, or an empty text.
std::string Referee(const MatchRecord& m) {
    // A match that ended in error has no result to check, so its own message is passed on.
    if (m.outcome == MatchEnd::Error) return "match error: " + m.error;
    // Has to come before the first round's leader is read below.
    if (m.rounds.empty()) return "no rounds";
    const bool partnership = IsPartnership(m.mode);
    const std::vector<CardId> deck = DeckOf(m.mode);
    std::array<std::int32_t, 4> point{}, bag{};
    // In partnership modes only slots 0 and 1 hold scores. The other two get the filler value up
    // front, because whole arrays are compared with the record after each round.
    if (partnership) point[2] = point[3] = kUnusedSideScore;
    // The first leader is taken from the record as given; every later round must be led by the
    // winner of the trick before it.
    int expectedLeader = m.rounds.front().leader;

    for (std::size_t r = 0; r < m.rounds.size(); ++r) {
        const RoundRecord& round = m.rounds[r];
        const std::string where = "round " + std::to_string(r) + ": ";
        if (round.leader != expectedLeader) return where + "led by the wrong seat";
        std::vector<CardId> all;
        for (const auto& hand : round.hands) {
            if (!std::is_sorted(hand.begin(), hand.end())) return where + "hand not sorted";
            if (hand.size() != (IsNoFace(m.mode) ? 10u : 13u)) return where + "wrong hand size";
            all.insert(all.end(), hand.begin(), hand.end());
        }
        std::sort(all.begin(), all.end());
        // Comparing the sorted cards with the full deck catches a missing card, a duplicate and a
        // card foreign to the mode in one step.
        if (all != deck) return where + "deck not dealt exactly once";
        for (int i = 0; i < 4; ++i) {
            const auto& hand = round.hands[static_cast<std::size_t>(i)];
            const int spades = static_cast<int>(std::count_if(hand.begin(), hand.end(), IsSpade));
            const int b = round.bids[static_cast<std::size_t>(i)];
            // With four spades in hand, Mirror accepts only 4 and Whiz accepts 0 or 4. Suicide
            // accepts 0 or anything from 4 up, judged seat by seat.
            if (IsMirror(m.mode) && b != spades) return where + "Mirror bid is not the spade count";
            if (IsSuicide(m.mode) && b >= 1 && b <= 3) return where + "Suicide bid of 1 to 3";
            if (IsWhiz(m.mode) && b != 0 && b != spades)
                return where + "Whiz bid neither nil nor spades";
        }

        // A copy to play down card by card. It is made anew each round, as is the broken flag, so
        // spades must be broken again after every deal.
        auto hands = round.hands;
        bool broken = false;
        std::array<int, 4> taken{};
        int leader = round.leader;
        // Every hand has the same size by now, so this count, with one card removed per seat and
        // trick, means that all hands end up empty.
        if (round.tricks.size() != hands[0].size()) return where + "wrong number of tricks";
        for (std::size_t t = 0; t < round.tricks.size(); ++t) {
            const TrickRecord& trick = round.tricks[t];
            if (trick.leader != leader) return where + "trick led by the wrong seat";
            const CurrentCard led = SuitOf(trick.cards[static_cast<std::size_t>(leader)]);
            for (int k = 0; k < 4; ++k) {
                // Goes round the table from the leader: with leader 2 the seats are 2, 3, 0, 1,
                // and k == 0 is the lead.
                const int seat = (leader + k) % 4;
                auto& hand = hands[static_cast<std::size_t>(seat)];
                const CardId c = trick.cards[static_cast<std::size_t>(seat)];
                const auto it = std::find(hand.begin(), hand.end(), c);
                if (it == hand.end()) return where + "card not in hand";
                const bool holdsLed = std::any_of(hand.begin(), hand.end(),
                                                  [&](CardId x) { return SuitOf(x) == led; });
                const bool allSpades = std::all_of(hand.begin(), hand.end(), IsSpade);
                // A spade may be led once one has fallen in an earlier trick of the round, or when
                // the hand holds nothing else.
                if (k == 0 && IsSpade(c) && !broken && !allSpades)
                    return where + "spade led unbroken";
                if (k > 0 && holdsLed && SuitOf(c) != led) return where + "did not follow suit";
                // A spade thrown on another suit breaks spades just as a led one does. The flag is
                // read only at a lead, so it takes effect from the next trick.
                if (IsSpade(c)) broken = true;
                // Once removed, the card fails the search above if the record plays it a second
                // time.
                hand.erase(it);
            }
            const int winner = TrickWinner(trick);
            if (winner != trick.winner) return where + "trick given to the wrong seat";
            ++taken[static_cast<std::size_t>(winner)];
            leader = winner;
        }
        if (taken != round.taken) return where + "trick counts differ";
        // Carried over the round boundary: the winner of the last trick has to lead the next
        // round.
        expectedLeader = leader;

        const auto& b = round.bids;
        if (partnership) {
            for (int side = 0; side < 2; ++side) {
                const auto s = static_cast<std::size_t>(side);
                // Seats s and s + 2 form side s, so side 0 is seats 0 and 2. The formulas come
                // from match/Scoring.h; what is worked out here is their input, the bids, the
                // recounted tricks and the points and bags carried from round to round.
                const Score next = ScoreSide({point[s], bag[s]}, b[s], taken[s], b[s + 2],
                                             taken[s + 2], m.nilBonus);
                point[s] = next.point;
                bag[s] = next.bag;
            }
        } else {
            for (std::size_t i = 0; i < 4; ++i) {
                const Score next = ScoreSeat({point[i], bag[i]}, b[i], taken[i]);
                point[i] = next.point;
                bag[i] = next.bag;
            }
        }
        // The recorded scores are running totals after this round, not the round's own gain, so a
        // wrong total is reported at the round where it first appears.
        if (point != round.teamPoint || bag != round.teamBag)
            return where + "scores differ from the sum of rounds";

        const int sides = partnership ? 2 : 4;
        bool ends = false;
        // One side meeting the end condition is enough. flashMode uses its own fixed target in
        // place of the match's, and also ends by round count: with limitRound 3 that is at r == 2.
        for (int s = 0; s < sides; ++s)
            ends |= EndsMatch(point[static_cast<std::size_t>(s)],
                              m.mode == GameMode::flashMode ? kFlashTarget : m.target);
        if (m.mode == GameMode::flashMode) ends |= static_cast<int>(r) + 1 >= m.limitRound;
        const bool last = r + 1 == m.rounds.size();
        // The end condition must hold after the last round and after no other, which catches both
        // a match cut short and one played too long.
        if (ends != last)
            return where + (last ? "match ended without cause" : "match went on past its end");
    }
    const Outcome o = MatchOutcome(point, m.mode);
    const MatchEnd expected = o == Outcome::Win    ? MatchEnd::Win
                              : o == Outcome::Lose ? MatchEnd::Lose
                                                   : MatchEnd::Draw;
    if (m.outcome != expected) return "wrong outcome";
    return {};
}

TEST(Soak, EveryModeAndStrengthKeepsTheRules) {
    // A fixed seed draws the same options on every run, so a failure comes back. Adding or moving
    // a draw changes the options of all the matches after it.
    Random pick(2024);
    int checked = 0;
    for (int m = 0; m < kGameModeCount; ++m) {
        for (int i = 0; i < 250; ++i) {
            SimOptions o;
            o.mode = static_cast<GameMode>(m);
            for (auto& level : o.bots)
                level = static_cast<AILevel>(pick.Int(0, 5));
            o.human = static_cast<AILevel>(pick.Int(0, 5));
            o.target = pick.Int(0, 4) == 0 ? pick.Int(50, 400) : 250;
            o.limitRound = pick.Int(1, 8);
            // The seeds of two modes cannot meet, as i stays below 1000: mode 2 uses 2000 to 2249.
            o.seed = static_cast<std::uint64_t>(m * 1000 + i);
            const MatchRecord record = RunMatch(o, i, true);
            const std::string broken = Referee(record);
            ASSERT_TRUE(broken.empty())
                << ModeName(o.mode) << " seed " << record.seed << ": " << broken;
            ++checked;
        }
    }
    // The 14 is written out, so a change in the number of modes fails here until this line is
    // updated.
    EXPECT_EQ(checked, 14 * 250);
}

TEST(Soak, CoachSeatsKeepTheRules) {
    for (int m = 0; m < kGameModeCount; ++m) {
        for (int i = 0; i < 3; ++i) {
            SimOptions o;
            o.mode = static_cast<GameMode>(m);
            o.human = SeatPlayer::Expert();
            // The human seat is a coach in all three matches: alone when i is 0, joined by bots[0]
            // when i is 1 and by bots[2] when i is 2.
            o.bots = {i == 1 ? SeatPlayer::Expert() : SeatPlayer(AILevel::Lv3), AILevel::Lv2,
                      i == 2 ? SeatPlayer::Expert() : SeatPlayer(AILevel::Lv5)};
            o.coachBudget = 40;
            o.seed = static_cast<std::uint64_t>(m * 10 + i);
            const MatchRecord record = RunMatch(o, i, true);
            const std::string broken = Referee(record);
            ASSERT_TRUE(broken.empty())
                << ModeName(o.mode) << " seed " << record.seed << ": " << broken;
            EXPECT_EQ(record.levels[0], "Expert");
            // The seat of bots[0] depends on the mode, so it is asked for, while bots[2] is
            // expected at seat 3 in every mode.
            EXPECT_EQ(record.levels[static_cast<std::size_t>(BotSeat(o.mode, 0))] == "Expert",
                      i == 1);
            EXPECT_EQ(record.levels[3] == "Expert", i == 2);
        }
    }
}

// Tests the referee itself: an untouched record must pass first, so that each complaint after it
// can only come from the one change made to a fresh copy.
TEST(Soak, RefereeCatchesTamperedRecords) {
    SimOptions o;
    o.mode = GameMode::ClassicTeam;
    const MatchRecord good = RunMatch(o, 1, true);
    ASSERT_EQ(Referee(good), "");
    auto tampered = [&](auto change) {
        MatchRecord m = good;
        change(m);
        return Referee(m);
    };
    // Flipping the lowest bit names a neighbouring seat, 0 for 1 or 2 for 3, so the winner is
    // still a valid seat but the wrong one.
    EXPECT_NE(tampered([](MatchRecord& m) { m.rounds[0].tricks[0].winner ^= 1; }), "");
    EXPECT_NE(tampered([](MatchRecord& m) { m.rounds[0].teamPoint[0] += 1; }), "");
    // The deck as a whole stays complete after this swap, so it has to be caught by the order of a
    // hand or by a seat playing a card it was not dealt.
    EXPECT_NE(tampered([](MatchRecord& m) {
                  std::swap(m.rounds[0].hands[0][0], m.rounds[0].hands[1][0]);
              }),
              "");
    // The round that is now last does not meet the end condition; if the match had a single round,
    // the empty list is reported instead.
    EXPECT_NE(tampered([](MatchRecord& m) { m.rounds.pop_back(); }), "");
    // Both cards were really played in this trick, but each now lies before a seat that does not
    // hold it.
    EXPECT_NE(tampered([](MatchRecord& m) {
                  auto& t = m.rounds[0].tricks[0];
                  std::swap(t.cards[0], t.cards[1]);
              }),
              "");
}

// Checks the ranks on the dealt hands directly, without the referee or its deck.
TEST(Soak, NoFaceHandsHoldTenCardsWithoutFaces) {
    SimOptions o;
    o.mode = GameMode::NoFaceSolo;
    const MatchRecord record = RunMatch(o, 0, true);
    for (const RoundRecord& round : record.rounds)
        for (const auto& hand : round.hands) {
            EXPECT_EQ(hand.size(), 10u);
            for (CardId c : hand)
                EXPECT_TRUE(RankPosition(c) < 10 || RankPosition(c) == 13) << c;
        }
}

}  // namespace
}  // namespace spades
