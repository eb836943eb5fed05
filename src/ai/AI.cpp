/*
 * Routes a seat's two decisions by game mode: the bid to one strategy of `_bid`, the card to the
 * solo or team entry point of `_play`. The nil tests read only bids and trick counts, and the play
 * code calls them.
 */
#include "ai/AI.h"

#include "match/MatchView.h"

namespace spades {

int AI::ChooseBid(const MatchView& view) {
    switch (view.Mode()) {
        case GameMode::SuicideSolo:
        case GameMode::SuicideTeam:
            return _bid.BidSuicide(view);
        case GameMode::NoFaceSolo:
        case GameMode::NoFaceTeam:
            return _bid.BidNoface(view);
        case GameMode::WhizSolo:
        case GameMode::WhizTeam:
            return _bid.BidWhiz(view);
        case GameMode::BlindBidSolo:
        case GameMode::BlindBidTeam:
            return _bid.BlindBid(view);
        default:
            return _bid.BidSolo(view);
    }
}

CardId AI::ChooseCard(const MatchView& view) {
    return IsSoloScored(view.Mode()) ? _play._PlayCard(view) : _play._PlayCardTeamMode(view);
}

bool AI::IsOpponentBidNil(const MatchView& view) {
    // No seat has index -1, so all four are checked, the caller's own included.
    return IsOpponentBidNilTeam(view, -1);
}

bool AI::IsOpponentBidNilTeam(const MatchView& view, int teamate) {
    for (int i = 0; i < 4; ++i) {
        if (i == teamate) continue;
        if (view.Bid(i) == 0 && view.Tricks(i) == 0) return true;
    }
    return false;
}

}  // namespace spades
