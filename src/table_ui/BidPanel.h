#pragma once
// The human's bid panel: buttons "Bid0".."Bid13" (child i bids i), its title, the hint's frame
// ("HintMark", hidden), then the bid effect as its last child. Opening it enables and fades the
// buttons for the mode; a button records the human's bid, closes the panel and ends the bidding.
// The table opens it when the engine asks.
#include "platform/Scene.h"

namespace spades {

class GameController;

inline constexpr Color kBidFaded{1, 1, 1, 0.5f};
inline constexpr Color kBidOpaque{1, 1, 1, 1};
inline constexpr Color kHintColor{1, 0.82f, 0.25f, 1};

// The panel node centred on `at` with its 14 buttons and the bid effect, hidden.
Node& BuildBidPanel(Node& parent, Vec2 at);

class BidPanel {
  public:
    // `overlay` is the table's overlay shown while a round is dealt and bid.
    BidPanel(GameController& game, Node& panel, Node& overlay);

    void Open();
    void Close();
    bool Shown() const { return panel_.active(); }
    void init();
    void OnBid(int bid);

  private:
    GameController& game_;
    Node& panel_;
    Node& overlay_;
};

}  // namespace spades
