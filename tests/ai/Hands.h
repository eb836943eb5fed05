#pragma once
// Readable cards for hand-built situations: H(Q) is the queen of hearts, S(A) the ace of
// spades, D(10) the ten of diamonds. Ranks run 2..10, then J, Q, K, A.
#include <algorithm>
#include <vector>

#include "match/Cards.h"

namespace spades::test {

constexpr int J = 11, Q = 12, K = 13, A = 14;

constexpr CardId H(int rank) {
    return rank - 1;
}
constexpr CardId D(int rank) {
    return 13 + rank - 1;
}
constexpr CardId C(int rank) {
    return 26 + rank - 1;
}
constexpr CardId S(int rank) {
    return 39 + rank - 1;
}

// The hand sorted as dealt, filled up to `size` with side cards from 2 to 6, which lie
// outside every counting window of both decks and are no spades.
inline std::vector<CardId> Padded(std::vector<CardId> hand, std::size_t size) {
    for (int rank = 2; rank <= 6 && hand.size() < size; ++rank)
        for (const CardId c : {H(rank), D(rank), C(rank)})
            if (hand.size() < size && std::find(hand.begin(), hand.end(), c) == hand.end())
                hand.push_back(c);
    std::sort(hand.begin(), hand.end());
    return hand;
}

}  // namespace spades::test
