#pragma once
// Card identifiers and suits. A card is 1..52: hearts 1-13, diamonds 14-26, clubs 27-39,
// spades 40-52; inside a suit the ranks run 2..10, J, Q, K, A, so a larger identifier is the
// stronger card and every spade outranks every other card. Suits are selected by exclusive
// identifier bounds, which is how the range helpers of ExtensionForNumber are called.
#include <cstdint>
#include <string_view>

namespace spades {

using CardId = std::int32_t;

// The suit a seat must follow or the suit of a card; Any when no suit is forced.
enum class CurrentCard : std::int32_t { Heart = 0, Diamond = 1, Club = 2, Spade = 3, Any = 4 };

constexpr CardId kAceOfSpades = 52;
constexpr CardId kFirstSpade = 40;

// Exclusive bounds of a suit's identifiers: suit s holds the ids in (Low(s), High(s)).
constexpr CardId SuitLow(CurrentCard suit) {
    return 13 * static_cast<CardId>(suit);
}
constexpr CardId SuitHigh(CurrentCard suit) {
    return 13 * static_cast<CardId>(suit) + 14;
}

constexpr CurrentCard SuitOf(CardId card) {
    return card <= 13   ? CurrentCard::Heart
           : card <= 26 ? CurrentCard::Diamond
           : card <= 39 ? CurrentCard::Club
                        : CurrentCard::Spade;
}
constexpr bool IsSpade(CardId card) {
    return card >= kFirstSpade;
}
// Position inside the suit: 1..13 for the ranks 2..A.
constexpr int RankPosition(CardId card) {
    return card - 13 * static_cast<int>(SuitOf(card));
}

constexpr std::string_view SuitName(CurrentCard suit) {
    switch (suit) {
        case CurrentCard::Heart:
            return "Heart";
        case CurrentCard::Diamond:
            return "Diamond";
        case CurrentCard::Club:
            return "Club";
        case CurrentCard::Spade:
            return "Spade";
        default:
            return "Any";
    }
}

}  // namespace spades
