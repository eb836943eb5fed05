#pragma once
// The human's hand as a two-row fan. The table lays the hand out after the deal and after
// every card the human plays; cards slide to their new places and turn at once.
#include <vector>

#include "match/Card.h"

namespace spades {

// The fan's measures are given in table units; one table unit is kHandScale design units, so
// a lower row of seven cards keeps every corner on the 540-unit-wide screen.
inline constexpr float kHandScale = 0.8f;
inline constexpr float kHandCardGap = 80 * kHandScale;
inline constexpr float kHandArch = 25 * kHandScale;
inline constexpr float kHandArchBend = 3.5f * kHandScale;
inline constexpr float kHandLean = 20;  // degrees at the outer cards
inline constexpr float kUpperRowRise = 230 * kHandScale;
inline constexpr float kLowerRowRise = 100 * kHandScale;

// Lays out the shown cards of `hand` relative to the seat's y: with more than 6 cards the
// upper row holds the cards marked isUpperLine, otherwise every card joins the upper row.
void ArrangePlayerHand(std::vector<Card>& hand, float seatY);

}  // namespace spades
