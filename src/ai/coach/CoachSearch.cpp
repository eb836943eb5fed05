/*
 * Chooses a card or a bid by playing each candidate out over many random deals of the hidden
 * cards. Both searches narrow the candidates, return at once when a single one is left, build a
 * base RoundState and pass two lambdas to Compare. The first samples a deal into the shared
 * `deal`; the second copies it, applies the candidate, plays the round out and scores it. Every
 * candidate meets the same deals, so luck in the sampling weighs on all of them alike.
 */
#include "ai/coach/CoachSearch.h"

#include <algorithm>
#include <vector>

#include "ai/coach/BidModel.h"
#include "ai/coach/DealSampler.h"
#include "ai/coach/HiddenHands.h"
#include "ai/coach/Playout.h"
#include "ai/coach/RoundValue.h"
#include "match/BidRules.h"
#include "match/TrickRules.h"
#include "platform/Random.h"

namespace spades {

namespace {

// A floor that may exceed the budget: 40 playouts over 10 candidates would be 4 deals, and 8 are
// played instead.
constexpr int kMinDeals = 8;

Standing StandingOf(const CoachView& v) {
    return {v.mode, v.Side(), v.teamPoint, v.teamBag, v.targetPoint, v.nilBonus};
}

CardMask PlayedCards(const CoachView& v) {
    CardMask played;
    // A card listed both among the plays and on the table counts once, as the result is a mask.
    for (const SeatCard& p : v.plays)
        played.Add(p.card);
    for (const CardId c : v.trick)
        if (c) played.Add(c);
    return played;
}

int CardsOnTable(const CoachView& v) {
    return static_cast<int>(
        std::count_if(v.trick.begin(), v.trick.end(), [](CardId c) { return c != 0; }));
}

// Samples one deal; falls back to dropping the voids if the table's story cannot be met.
bool SampleOrRelax(const DealConstraints& strict, const DealConstraints& loose, Random& random,
                   std::array<CardMask, 4>& hands) {
    return SampleDeal(strict, random, hands) || SampleDeal(loose, random, hands);
}

// Compares `n` candidates by their summed value over shared deals, `playouts` in all.
// `deal()` samples the next deal (false: none can be made); `value(k)` plays candidate k out
// on it. Ties go to the earlier candidate.
template <class NextDeal, class Value>
std::size_t Compare(std::size_t n, long long playouts, NextDeal&& deal, Value&& value) {
    std::vector<double> total(n, 0.0);
    // Divides by n, so the candidate list must not be empty.
    const long long deals = std::max<long long>(kMinDeals, playouts / static_cast<long long>(n));
    // A failed deal ends the loop early and the totals so far decide. If the very first one fails,
    // all totals are 0 and the first candidate is chosen.
    for (long long d = 0; d < deals && deal(); ++d)
        for (std::size_t k = 0; k < n; ++k)
            total[k] += value(k);
    return static_cast<std::size_t>(std::max_element(total.begin(), total.end()) - total.begin());
}

}  // namespace

// Keeps the lowest card of each run, where a run may bridge cards that are in the hand or already
// played. Holding 5, 6 and 8 of a suit leaves just 5 if the 7 has been played, but 5 and 8 if it
// has not. The mask has to iterate in ascending order for this to work.
CardMask DistinctCandidates(CardMask legal, CardMask hand, CardMask played) {
    CardMask out;
    CardId previous = 0;
    for (const CardId c : legal) {
        const bool sameRun = previous && SuitOf(previous) == SuitOf(c) &&
                             (CardMask::Between(previous, c) - hand - played).empty();
        if (!sameRun) out.Add(c);
        // Moves on even when c was dropped, so each card is compared with its nearest lower
        // neighbour and a long run collapses into one card.
        previous = c;
    }
    return out;
}

CardId SearchCard(const CoachView& v, std::uint64_t seed, int budget) {
    const CurrentCard led =
        v.leader == v.seat ? CurrentCard::Any : SuitOf(v.trick[static_cast<std::size_t>(v.leader)]);
    const CardMask legal = TrickRules::LegalCards(v.hand, led, v.spadesBroken);
    if (legal.size() <= 1) return legal.Lowest();
    const CardMask played = PlayedCards(v);
    const std::vector<CardId> candidates = DistinctCandidates(legal, v.hand, played).ToVector();
    if (candidates.size() == 1) return candidates.front();

    Random random(seed);
    const HiddenHands hidden = ReadHiddenHands(v);
    // The two sets differ only in the last flag, whether the voids seen in play bind the deal; the
    // loose one is tried when the strict one fails.
    const DealConstraints strict = DealConstraints::From(hidden, v.seat, false, true);
    const DealConstraints loose = DealConstraints::From(hidden, v.seat, false, false);
    const Standing standing = StandingOf(v);

    RoundState base;
    base.deck = DeckCards(v.mode);
    base.played = played;
    base.trick = v.trick;
    base.bids = v.bids;
    base.tricks = v.tricks;
    base.leader = v.leader;
    base.count = CardsOnTable(v);
    base.broken = v.spadesBroken;
    base.partnership = IsPartnership(v.mode);
    base.self = v.seat;
    base.FindBest();

    // The budget is counted in whole rounds: fewer cards left, more playouts.
    const int deck = static_cast<int>(base.deck.size());
    // At least 1, because it is the divisor below. With 13 of 52 cards played and a budget of
    // 1000, the search gets 1000 * 52 / 39 = 1333 playouts.
    const int left = std::max(1, deck - static_cast<int>(played.size()));
    const long long playouts = static_cast<long long>(budget) * deck / left;
    RoundState deal = base;
    const std::size_t best = Compare(
        candidates.size(), playouts,
        [&] {
            deal = base;
            if (!SampleOrRelax(strict, loose, random, deal.hands)) return false;
            // The seat's own hand is known, so it comes from the view and not from the sampler.
            deal.hands[static_cast<std::size_t>(v.seat)] = v.hand;
            return true;
        },
        [&](std::size_t k) {
            // Works on a copy because the playout changes the state, and the next candidate needs
            // the same deal untouched.
            RoundState st = deal;
            st.Play(candidates[k]);
            PlayOut(st);
            return RoundValue(standing, st.bids, st.tricks);
        });
    return candidates[best];
}

int SearchBid(const CoachView& v, std::uint64_t seed, int budget) {
    const int spades = v.hand.CountIn(CurrentCard::Spade);
    if (IsMirror(v.mode)) return spades;
    const bool blind = IsBlindBid(v.mode);
    const AllowedBids allowed = AllowedHumanBids(v.mode, v.hand, false);

    // The bids worth playing out: around the hand's count (blind: the low bids), and nil
    // unless the hand is plainly too strong for it.
    std::vector<int> candidates;
    const double estimate = blind ? 0.0 : TrickEstimate(v.hand, v.mode);
    // The cast cuts the fraction off: an estimate of 4.6 tries the bids 2 to 7 and leaves nil out,
    // while 1.5 tries 1 to 4 and nil as well.
    const int lo = blind ? 1 : std::max(1, static_cast<int>(estimate) - 2);
    const int hi = blind ? 6 : static_cast<int>(estimate) + 3;
    for (int b = 0; b < kBidButtons; ++b) {
        if (!allowed.test(static_cast<std::size_t>(b))) continue;
        const bool near = b >= lo && b <= hi;
        const bool nil = b == 0 && (blind || estimate < 4.0);
        if (near || nil) candidates.push_back(b);
    }
    // A Whiz spade count far from a strong hand's count: try every bid the mode allows.
    if (candidates.empty())
        for (int b = 0; b < kBidButtons; ++b)
            if (allowed.test(static_cast<std::size_t>(b))) candidates.push_back(b);
    if (candidates.size() == 1) return candidates.front();

    Random random(seed);
    const HiddenHands hidden = ReadHiddenHandsBeforeBids(v, blind);
    // No card has been played yet, so there are no voids to respect and one set of constraints is
    // enough.
    const DealConstraints all = DealConstraints::From(hidden, v.seat, blind, false);
    const Standing standing = StandingOf(v);

    RoundState base;
    base.deck = DeckCards(v.mode);
    base.leader = v.leader;
    base.partnership = IsPartnership(v.mode);
    base.self = v.seat;

    const auto me = static_cast<std::size_t>(v.seat);
    RoundState deal = base;
    const std::size_t best = Compare(
        candidates.size(), budget,
        [&] {
            deal = base;
            if (!SampleDeal(all, random, deal.hands)) return false;
            // A blind bidder's own hand stays as sampled, so its bid is judged over many possible
            // hands.
            if (!blind) deal.hands[me] = v.hand;
            // Fills the seat's own bid too; the playout below replaces it with the candidate.
            for (std::size_t i = 0; i < 4; ++i)
                // Blind bidders cannot see their cards either: a middling bid.
                deal.bids[i] = blind ? 3 : ModelBid(deal.hands[i], v.mode);
            return true;
        },
        [&](std::size_t k) {
            RoundState st = deal;
            st.bids[me] = candidates[k];
            PlayOut(st);
            return RoundValue(standing, st.bids, st.tricks);
        });
    return candidates[best];
}

}  // namespace spades
