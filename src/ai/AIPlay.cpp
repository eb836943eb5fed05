/*
 * Picks the card a computer seat plays. Decide stores the suit to follow in `_currentCard`, sends
 * a nil bid to BidNil and a bid already met to TrickEnough, and otherwise plays for tricks by
 * position and level. The helpers read `_currentCard`, so it must be set for the present turn
 * before they run. `_notSpade` outlives the turn: it stays as the last branch left it, and
 * RandomPick reads it to decide whether spades join the draw.
 */
#include "ai/AIPlay.h"

#include <algorithm>

#include "ai/AI.h"
#include "match/MatchView.h"
#include "platform/Random.h"

namespace spades {

namespace {
using L = AILevel;
using S = CurrentCard;
}  // namespace

void AIPlay::Reset() {
    _currentCard = CurrentCard::Any;
    cardList.clear();
    bidList.clear();
    _notSpade = false;
}

void AIPlay::GetBid(const MatchView& view) {
    bidList.clear();
    for (int i = 0; i < 4; ++i)
        if (i != view.Seat()) bidList.push_back(view.Bid(i));
}

bool AIPlay::Void(const MatchView& view) const {
    // `Any` also describes a seat that leads the trick, so the position has to tell the two apart.
    return _currentCard == CurrentCard::Any && view.Position() != 0;
}

CardId AIPlay::PlayMinOfSuit(const MatchView& view, CurrentCard suit) {
    if (suit == CurrentCard::Any) return PlayMinRandom(view);
    return view.Hand().LowestIn(suit);
}

CardId AIPlay::PlayMaxOfSuit(const MatchView& view, CurrentCard suit) {
    if (suit == CurrentCard::Any) return PlayMaxRandom(view);
    return view.Hand().HighestIn(suit);
}

// Draws a suit first and then takes its lowest or highest card, so the odds go by suit and not by
// card: with six hearts and one club, each suit has one chance in two.
CardId AIPlay::RandomPick(const MatchView& view, bool lowest, bool allowVoidSpade) {
    const CardMask hand = view.Hand();
    if (hand.empty()) return 0;
    cardList.clear();
    const bool nonSpade = hand.HasNonSpade();
    const bool spade = hand.HasSpade();
    if (!nonSpade) {
        // A hand of spades alone finds no side suit below, so this entry keeps the list from being
        // empty when the draw indexes it.
        cardList.push_back(static_cast<std::int32_t>(S::Spade));
        _notSpade = false;
    }
    for (const CurrentCard suit : {S::Heart, S::Diamond, S::Club})
        if (hand.HasSuit(suit)) cardList.push_back(static_cast<std::int32_t>(suit));
    const bool any = _currentCard == CurrentCard::Any;
    const bool broken = view.SpadesBroken();
    // While side cards remain, only the third case can add spades: no suit to follow, `_notSpade`
    // off and spades broken. The first two need a hand of spades alone, where another entry of the
    // same suit leaves the result as it is.
    if ((spade && view.Position() == 0 && !nonSpade) ||
        (allowVoidSpade && !nonSpade && any && !_notSpade) ||
        (spade && any && !_notSpade && broken))
        cardList.push_back(static_cast<std::int32_t>(S::Spade));
    const int pick = random_->Int(0, static_cast<int>(cardList.size()));
    const auto suit = static_cast<CurrentCard>(cardList[static_cast<std::size_t>(pick)]);
    return lowest ? hand.LowestIn(suit) : hand.HighestIn(suit);
}

CardId AIPlay::PlayMinRandom(const MatchView& view) {
    return RandomPick(view, true, true);
}

CardId AIPlay::PlayMaxRandom(const MatchView& view) {
    return RandomPick(view, false, false);
}

// Callers check Following first, so the hand has a card of the suit. Only cards of the led suit
// are compared: holding 5 and 9, the seat plays 9 against a 7 and 5 against a 10.
CardId AIPlay::BeatOrDuck(const MatchView& view) const {
    const CardMask hand = view.Hand();
    const CardId mine = hand.HighestIn(_currentCard);
    CardId onTable = 0;
    for (const CardId c : view.Trick())
        if (c != 0 && SuitOf(c) == _currentCard) onTable = std::max(onTable, c);
    return mine > onTable ? mine : hand.LowestIn(_currentCard);
}

CardId AIPlay::BidNil(const MatchView& view) {
    const L level = view.Level();
    const CardMask hand = view.Hand();
    if (AtLeast(level, L::Lv3) && !hand.HasNonSpade()) return hand.LowestIn(S::Spade);
    // Keeps spades out of the draw on a void, since a spade could win the trick and break the nil.
    if (AtLeast(level, L::Lv3) && Void(view)) _notSpade = true;
    if (Following()) return hand.LowestIn(_currentCard);
    return PlayMinRandom(view);
}

CardId AIPlay::OpponentBidNil(const MatchView& view) {
    if (view.Position() == 0 || !Following()) return PlayMinRandom(view);
    return view.Hand().LowestIn(_currentCard);
}

CardId AIPlay::TrickEnough(const MatchView& view) {
    const L level = view.Level();
    const CardMask hand = view.Hand();
    if (AI::IsOpponentBidNil(view)) {
        if (Following()) return hand.LowestIn(_currentCard);
        return PlayMinRandom(view);
    }
    // A rival bid of 7 or more keeps a level 5 seat playing high although its own bid is met.
    if (level == L::Lv5 && !bidList.empty() &&
        *std::max_element(bidList.begin(), bidList.end()) >= 7) {
        if (hand.HasSpade() && view.SpadesBroken() && _currentCard == CurrentCard::Any)
            return hand.HighestIn(S::Spade);
        if (Following()) return hand.HighestIn(_currentCard);
        return PlayMaxRandom(view);
    }
    if (AtLeast(level, L::Lv3) && !hand.HasNonSpade()) return hand.LowestIn(S::Spade);
    if (view.Position() == 0) return PlayMinRandom(view);
    if (Following()) return hand.LowestIn(_currentCard);
    return PlayMinRandom(view);
}

CardId AIPlay::_PlayCard(const MatchView& view) {
    return Decide(view, false);
}

CardId AIPlay::_PlayCardTeamMode(const MatchView& view) {
    return Decide(view, true);
}

CardId AIPlay::Decide(const MatchView& view, bool partnership) {
    const L level = view.Level();
    const int me = view.Seat();
    const CardMask hand = view.Hand();
    _currentCard = view.SuitToFollow();

    const int bid = view.Bid(me);
    // Must precede the test for a met bid: zero tricks already satisfy a bid of 0, and a nil would
    // end up in TrickEnough.
    if (bid == 0) return BidNil(view);

    bool made = view.Tricks(me) >= bid;
    const int partner = (me + 2) % 4;
    // Partners pool bids and tricks: bids of 3 and 4 are met by 5 and 2 tricks.
    if (partnership) made = view.Tricks(me) + view.Tricks(partner) >= bid + view.Bid(partner);
    if (made) return TrickEnough(view);

    const bool opponentNil =
        partnership ? AI::IsOpponentBidNilTeam(view, partner) : AI::IsOpponentBidNil(view);
    const bool nonSpade = hand.HasNonSpade();
    const bool hasSpade = hand.HasSpade();
    const bool isVoid = Void(view);
    const int p = view.Position();
    const CardId lowestSpade = hand.LowestIn(S::Spade);

    if (p == 0) {
        if (opponentNil) return OpponentBidNil(view);
        if (!nonSpade) return lowestSpade;
        // Leads from a side suit; the flag keeps broken spades out of the draw.
        _notSpade = true;
        return PlayMaxRandom(view);
    }
    if (p == 1 || p == 2) {
        if (level == L::Lv5 && opponentNil) return OpponentBidNil(view);
        const bool noFace = IsNoFace(view.Mode());
        const int needed = noFace ? (partnership ? 3 : 2) : (partnership ? 5 : 4);
        if (level == L::Lv5 && isVoid && bid >= needed)
            return hasSpade ? lowestSpade : PlayMinRandom(view);
        // Level 5 comes here on a void only with a bid below `needed`. Both levels then throw a
        // low side card and keep their spades.
        if (AtLeast(level, L::Lv4) && isVoid && nonSpade) {
            _notSpade = true;
            return PlayMinRandom(view);
        }
        // Level 3 plays its lowest spade on a void; levels 4 and 5 get this far only when spades
        // are all they hold.
        if (AtLeast(level, L::Lv3) && isVoid) return hasSpade ? lowestSpade : PlayMinRandom(view);
        if (AtLeast(level, L::Lv2) && Following()) return BeatOrDuck(view);
        if (Following()) return hand.HighestIn(_currentCard);
        // Only levels 1 and 2 with a void are left, and clearing the flag lets broken spades into
        // the draw.
        _notSpade = false;
        return PlayMinRandom(view);
    }
    if (opponentNil) return OpponentBidNil(view);
    if (level == L::Lv5 && isVoid) return hasSpade ? lowestSpade : PlayMinRandom(view);
    if ((level == L::Lv4 || level == L::Lv3) && isVoid) {
        _notSpade = false;
        return PlayMinRandom(view);
    }
    if (AtLeast(level, L::Lv2) && Following()) return BeatOrDuck(view);
    if (level == L::Lv2) {
        _notSpade = false;
        return PlayMinRandom(view);
    }
    // Only level 1 remains here, since each higher level has returned above.
    if (isVoid) return PlayMaxRandom(view);
    return hand.HighestIn(_currentCard);
}

}  // namespace spades
