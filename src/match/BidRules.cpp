#include "match/BidRules.h"

namespace spades {

AllowedBids AllowedHumanBids(GameMode mode, CardMask hand, bool tutorial) {
    AllowedBids allowed;
    if (tutorial) return allowed.set(1);
    if (IsMirror(mode)) return allowed;
    allowed.set();
    if (IsNoFace(mode)) allowed.reset(11).reset(12).reset(13);
    if (IsSuicide(mode)) allowed.reset(1).reset(2).reset(3);
    if (IsWhiz(mode)) {
        const int spades = hand.CountIn(CurrentCard::Spade);
        allowed.reset().set(0).set(static_cast<std::size_t>(spades));
    }
    return allowed;
}

}  // namespace spades
