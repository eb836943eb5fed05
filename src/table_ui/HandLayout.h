#pragma once
// The human's hand as a two-row fan. The table lays the hand out after the deal and after
// every card the human plays; cards slide to their new places and turn at once.
#include <vector>

#include "match/Card.h"

namespace spades {

// Spacing of the fan in design units and its lean at the outer cards, in degrees.
inline constexpr float kHandCardGap = 80;
inline constexpr float kHandArch = 25;
inline constexpr float kHandLean = 20;
inline constexpr float kUpperRowRise = 230;
inline constexpr float kLowerRowRise = 100;

// Lays out the shown cards of `hand` relative to the seat's y: with more than 6 cards the
// upper row holds the cards marked isUpperLine, otherwise every card joins the upper row.
void ArrangePlayerHand(std::vector<Card>& hand, float seatY);

}  // namespace spades
