#include "ai/coach/Playout.h"

#include <cstdint>

#include "match/TrickRules.h"

namespace spades {

namespace {

constexpr CardMask kSpades = CardMask::Suit(CurrentCard::Spade);

// One card at most (the build may lack a popcount instruction; this is the hot test).
constexpr bool AtMostOne(CardMask m) {
    return (m.Bits() & (m.Bits() - 1)) == 0;
}

// `a` beats `b` lying on a trick (b is the winning card so far).
constexpr bool Beats(CardId a, CardId b) {
    return IsSpade(a) ? !IsSpade(b) || a > b : SuitOf(a) == SuitOf(b) && a > b;
}

// The cards of its suit above each card, looked up: the policy asks this on every card.
constexpr std::array<std::uint64_t, 53> kAbove = [] {
    std::array<std::uint64_t, 53> above{};
    for (CardId c = 1; c <= 52; ++c)
        above[static_cast<std::size_t>(c)] = CardMask::Between(c, SuitHigh(SuitOf(c))).Bits();
    return above;
}();
constexpr CardMask Above(CardId card) {
    return CardMask::FromBits(kAbove[static_cast<std::size_t>(card)]);
}

// A bit count without a call into the runtime where the build lacks a popcount instruction.
constexpr int Count(CardMask m) {
    std::uint64_t x = m.Bits();
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}
constexpr int CountIn(CardMask m, CurrentCard suit) {
    return Count(m & CardMask::Suit(suit));
}

// The legal cards that would take the lead from `best`.
CardMask Beaters(CardMask legal, CardId best) {
    if (IsSpade(best)) return legal & Above(best);
    return (legal & Above(best)) | (legal & kSpades);
}

// The card that loses least by being thrown away: the lowest side card, else the lowest spade.
CardId LowestDiscard(CardMask cards) {
    const CardMask side = cards - kSpades;
    if (side.empty()) return cards.Lowest();
    CardId low = 0;
    for (const CurrentCard suit : {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club}) {
        const CardId c = side.LowestIn(suit);
        if (c && (!low || RankPosition(c) < RankPosition(low))) low = c;
    }
    return low;
}

// The card most likely to take a trick later: the highest rank, spades first on a tie.
CardId MostDangerous(CardMask cards) {
    CardId top = 0;
    for (const CurrentCard suit :
         {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club, CurrentCard::Spade}) {
        const CardId c = cards.HighestIn(suit);
        if (c && (!top || RankPosition(c) >= RankPosition(top))) top = c;
    }
    return top;
}

enum class Aim { Take, Duck, Nil, Cover };

struct Seat {
    int partner;  // -1 in the solo-scored modes
    Aim aim;
    int victim;  // an opponent on an intact nil, or -1
};

bool IntactNil(const RoundState& st, int seat) {
    const auto i = static_cast<std::size_t>(seat);
    return st.bids[i] == 0 && st.tricks[i] == 0;
}

Seat SeatOf(const RoundState& st, int me) {
    Seat s{st.partnership ? (me + 2) & 3 : -1, Aim::Take, -1};
    const auto i = static_cast<std::size_t>(me);
    for (int v = 0; v < 4; ++v)
        if (v != me && v != s.partner && IntactNil(st, v)) s.victim = v;
    if (st.bids[i] == 0) {
        s.aim = st.tricks[i] == 0 ? Aim::Nil : Aim::Duck;
        return s;
    }
    int need = st.bids[i] - st.tricks[i];
    if (s.partner >= 0) {
        const auto p = static_cast<std::size_t>(s.partner);
        // Only the deciding seat is trusted to cover its partner's nil: the others keep to
        // their own bid, as a plain partner does.
        if (IntactNil(st, s.partner)) {
            s.aim = me == st.self ? Aim::Cover : need > 0 ? Aim::Take : Aim::Duck;
            return s;
        }
        if (st.bids[p] != 0) need += st.bids[p] - st.tricks[p];
    }
    s.aim = need > 0 ? Aim::Take : Aim::Duck;
    return s;
}

// A lead meant to lose: the low card with the most of the other seats' cards above it.
CardId LosingLead(CardMask legal, CardMask others) {
    CardId pick = 0;
    int bestCover = -1;
    for (const CurrentCard suit :
         {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club, CurrentCard::Spade}) {
        const CardId c = legal.LowestIn(suit);
        if (!c) continue;
        const int cover = Count(others & Above(c));
        if (cover > bestCover || (cover == bestCover && RankPosition(c) < RankPosition(pick))) {
            bestCover = cover;
            pick = c;
        }
    }
    return pick;
}

// A lead meant to win: a side-suit master the others still follow, then a spade master, then
// low from the longest side suit.
CardId TakingLead(CardMask legal, CardMask others) {
    CardId pick = 0;
    int followers = 0;
    for (const CurrentCard suit : {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club}) {
        const CardId top = legal.HighestIn(suit);
        if (!top || !(others & Above(top)).empty()) continue;
        const int n = CountIn(others, suit);
        if (n > followers) {
            followers = n;
            pick = top;
        }
    }
    if (pick) return pick;
    const CardId topSpade = legal.HighestIn(CurrentCard::Spade);
    if (topSpade && (others & Above(topSpade)).empty() && others.HasSpade()) return topSpade;
    int longest = 0;
    for (const CurrentCard suit : {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club}) {
        const int n = CountIn(legal, suit);
        if (n > longest) {
            longest = n;
            pick = legal.LowestIn(suit);
        }
    }
    return pick ? pick : legal.Lowest();
}

CardId Lead(const Seat& s, CardMask legal, CardMask others) {
    switch (s.aim) {
        case Aim::Nil:
        case Aim::Duck:
            return LosingLead(legal, others);
        default:
            return TakingLead(legal, others);
    }
}

// Staying under the trick: the highest card that loses, else (every card wins) the lowest
// winner, or the highest when nobody plays after.
CardId Under(CardMask legal, CardMask beaters, bool last, bool following) {
    const CardMask losers = legal - beaters;
    if (!losers.empty()) return following ? losers.Highest() : MostDangerous(losers);
    return last ? MostDangerous(beaters) : beaters.Lowest();
}

CardId Follow(const RoundState& st, const Seat& s, CardMask legal, CardMask others) {
    const CardId bestCard = st.trick[static_cast<std::size_t>(st.best)];
    const CardMask beaters = Beaters(legal, bestCard);
    const bool last = st.count == 3;
    const bool following = legal.HasSuit(st.Led());
    switch (s.aim) {
        case Aim::Nil:
        case Aim::Duck:
            return Under(legal, beaters, last, following);
        case Aim::Cover: {
            const bool partnerToPlay = st.trick[static_cast<std::size_t>(s.partner)] == 0;
            if ((st.best == s.partner || partnerToPlay) && !beaters.empty())
                return last ? beaters.Lowest() : MostDangerous(beaters);
            return following ? legal.Lowest() : LowestDiscard(legal);
        }
        case Aim::Take:
            break;
    }
    // An opponent's nil about to take the trick is left to take it.
    if (st.best == s.victim) return Under(legal, beaters, last, following);
    if (st.best == s.partner || beaters.empty())
        return following ? legal.Lowest() : LowestDiscard(legal);
    if (last || !following) return beaters.Lowest();
    // A winner nobody left can beat in its suit.
    for (const CardId c : beaters)
        if ((others & Above(c)).empty()) return c;
    if (st.count == 2) return beaters.Highest();
    const CardMask losers = legal - beaters;
    return losers.empty() ? beaters.Lowest() : losers.Lowest();
}

}  // namespace

void RoundState::Play(CardId card) {
    const int seat = Turn();
    const auto i = static_cast<std::size_t>(seat);
    hands[i].Remove(card);
    played.Add(card);
    trick[i] = card;
    broken |= IsSpade(card);
    if (count == 0 || Beats(card, trick[static_cast<std::size_t>(best)])) best = seat;
    if (++count < 4) return;
    const int winner = TrickRules::TrickWinner(trick, leader);
    tricks[static_cast<std::size_t>(winner)] += 1;
    leader = winner;
    count = 0;
    trick = {};
}

void RoundState::FindBest() {
    best = leader;
    for (int k = 1; k < count; ++k) {
        const int seat = (leader + k) & 3;
        if (Beats(trick[static_cast<std::size_t>(seat)], trick[static_cast<std::size_t>(best)]))
            best = seat;
    }
}

CardId PolicyCard(const RoundState& st) {
    const int me = st.Turn();
    const CardMask hand = st.hands[static_cast<std::size_t>(me)];
    const CardMask legal = TrickRules::LegalCards(hand, st.Led(), st.broken);
    if (AtMostOne(legal)) return legal.Lowest();
    const CardMask others = st.deck - st.played - hand;
    const Seat s = SeatOf(st, me);
    return st.count == 0 ? Lead(s, legal, others) : Follow(st, s, legal, others);
}

void PlayOut(RoundState& st) {
    while (!st.Over())
        st.Play(PolicyCard(st));
}

}  // namespace spades
