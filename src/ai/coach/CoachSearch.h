#pragma once
// The coach's decisions, as pure functions of a seat's CoachView, a seed and a budget, so one
// can run on any thread and a seed repeats it exactly.
//
// A card: the legal cards (one of each run of cards that are equal in play) are compared on
// the same sampled deals of the unseen cards, each played out to the end of the round by the
// playout policy and valued for the seat's side. A bid: each bid worth trying (nil too, where
// allowed) is played out on deals of the other hands, their bids taken from the bid model; in
// the Blind Bid modes the seat's own hand is dealt too, since it bids before seeing it. The
// best mean value wins.
//
// The budget is counted in playouts of a whole round (one candidate on one deal): a decision
// later in the round, with fewer cards left to play, gets proportionally more of them.
#include <cstdint>

#include "ai/coach/CoachView.h"

namespace spades {

constexpr int kDefaultCoachBudget = 600;

CardId SearchCard(const CoachView& view, std::uint64_t seed, int budget);
int SearchBid(const CoachView& view, std::uint64_t seed, int budget);

// The legal cards worth comparing: of cards of one suit with nothing between them but cards
// of the same hand or cards already played, only the lowest.
CardMask DistinctCandidates(CardMask legal, CardMask hand, CardMask played);

}  // namespace spades
