#include "ai/coach/DealSampler.h"

#include <algorithm>

#include "platform/Random.h"

namespace spades {

namespace {

constexpr std::array<CurrentCard, 4> kSuits{CurrentCard::Heart, CurrentCard::Diamond,
                                            CurrentCard::Club, CurrentCard::Spade};

// Moves `n` cards drawn at random from `from` into `to`.
void TakeRandom(CardMask& from, CardMask& to, int n, Random& random) {
    for (int k = 0; k < n; ++k) {
        const CardId c = from.Nth(random.Int(0, static_cast<int>(from.size())));
        from.Remove(c);
        to.Add(c);
    }
}

// Hall's condition for placing the remaining cards: for every set of seats S, the cards that
// only seats of S may take must fit in S's room. Only the sets that are unions of the suits'
// seat sets can bind, and only those short of every seat; they are found once per deal.
struct Placement {
    std::array<int, 4> count{};         // cards left by suit
    std::array<int, 4> room{};          // room left by seat
    std::array<std::uint8_t, 4> who{};  // seats that may take each suit
    std::array<std::uint8_t, 15> setSeats{}, setSuits{};
    int sets = 0;

    void FindBindingSets() {
        const std::uint8_t everyone = who[0] | who[1] | who[2] | who[3];
        for (unsigned suits = 1; suits < 16; ++suits) {
            std::uint8_t seats = 0;
            for (unsigned x = 0; x < 4; ++x)
                if (suits & (1u << x)) seats |= who[x];
            if (seats == everyone) continue;
            // Every suit whose seats lie inside `seats` is forced into it.
            std::uint8_t inside = 0;
            for (unsigned x = 0; x < 4; ++x)
                if ((who[x] & ~seats) == 0) inside |= static_cast<std::uint8_t>(1u << x);
            bool seen = false;
            for (int i = 0; i < sets; ++i)
                seen |= setSeats[static_cast<std::size_t>(i)] == seats;
            if (seen) continue;
            setSeats[static_cast<std::size_t>(sets)] = seats;
            setSuits[static_cast<std::size_t>(sets)] = inside;
            ++sets;
        }
    }

    bool Feasible() const {
        for (unsigned x = 0; x < 4; ++x)
            if (count[x] > 0 && who[x] == 0) return false;
        for (int i = 0; i < sets; ++i) {
            int demand = 0, space = 0;
            for (unsigned x = 0; x < 4; ++x) {
                if (setSuits[static_cast<std::size_t>(i)] & (1u << x)) demand += count[x];
                if (setSeats[static_cast<std::size_t>(i)] & (1u << x)) space += room[x];
            }
            if (demand > space) return false;
        }
        return true;
    }
};

}  // namespace

DealConstraints DealConstraints::From(const HiddenHands& hidden, int viewer, bool blind,
                                      bool withVoids) {
    DealConstraints c;
    c.cards = hidden.unseen;
    c.room = hidden.held;
    if (!blind) c.room[static_cast<std::size_t>(viewer)] = 0;
    if (withVoids) {
        c.suits = hidden.suits;
        c.spades = hidden.spades;
    }
    return c;
}

bool SampleDeal(const DealConstraints& c, Random& random, std::array<CardMask, 4>& hands) {
    int total = 0;
    for (int s = 0; s < 4; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (c.room[i] > 0) hands[i] = {};
        total += std::max(0, c.room[i]);
    }
    if (total != static_cast<int>(c.cards.size())) return false;

    Placement place;
    CardMask rest = c.cards;
    // Known spade counts first: those seats then take no further spade.
    CardMask spades = rest.InSuit(CurrentCard::Spade);
    rest = rest - spades;
    std::array<std::uint8_t, 4> suits = c.suits;
    for (int s = 0; s < 4; ++s) {
        const auto i = static_cast<std::size_t>(s);
        place.room[i] = std::max(0, c.room[i]);
        if (c.spades[i] < 0 || place.room[i] == 0) continue;
        const int n = c.spades[i];
        if (n > place.room[i] || n > static_cast<int>(spades.size())) return false;
        if (n > 0 && !(suits[i] & SuitBit(CurrentCard::Spade))) return false;
        TakeRandom(spades, hands[i], n, random);
        place.room[i] -= n;
        suits[i] &= static_cast<std::uint8_t>(~SuitBit(CurrentCard::Spade));
    }
    rest = rest | spades;

    for (unsigned x = 0; x < 4; ++x) {
        place.count[x] = rest.CountIn(kSuits[x]);
        for (unsigned s = 0; s < 4; ++s)
            if (place.room[s] > 0 && (suits[s] & (1u << x)))
                place.who[x] |= static_cast<std::uint8_t>(1u << s);
    }
    place.FindBindingSets();
    if (!place.Feasible()) return false;

    // In card order: each seat's chance is its share of the room, which makes every deal
    // equally likely whatever the order.
    for (const CardId card : rest) {
        const auto x = static_cast<std::size_t>(SuitOf(card));
        place.count[x] -= 1;
        std::uint8_t open = place.who[x];
        for (;;) {
            int space = 0;
            for (unsigned s = 0; s < 4; ++s)
                if (open & (1u << s)) space += place.room[s];
            if (space == 0) return false;  // cannot happen while the placement is feasible
            int r = random.Int(0, space);
            unsigned seat = 0;
            for (; seat < 4; ++seat) {
                if (!(open & (1u << seat))) continue;
                if (r < place.room[seat]) break;
                r -= place.room[seat];
            }
            place.room[seat] -= 1;
            if (place.sets == 0 || place.Feasible()) {
                hands[seat].Add(card);
                break;
            }
            place.room[seat] += 1;
            open &= static_cast<std::uint8_t>(~(1u << seat));
        }
    }
    return true;
}

}  // namespace spades
