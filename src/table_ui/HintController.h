#pragma once
// The table's HINT button. A press asks the coach what it would do in seat 0's place: during
// bidding the bid, framed on the bid panel; during play the card, lifted out of the hand. It
// never bids or plays. The coach thinks on a worker thread from a copy of what seat 0 may see
// (its MatchView), with a seed of the hint's own generator, and answers through the reply
// queue: the frame never waits, and the match's generator is never drawn from, so asking
// changes nothing in the match. While it thinks a small spinner turns in the button. An answer
// that comes after its decision (the card already played, the table left) is dropped. The
// tutorial has no button, nor has a player who switched hints off (StateKeys::HintsOff).
#include <cstdint>
#include <functional>
#include <optional>

#include "ai/coach/CoachSearch.h"
#include "match/Cards.h"
#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/ReplyQueue.h"
#include "platform/Worker.h"

namespace spades {

class BidPanel;
class GameController;
class KeyValueStore;
class Node;
class Random;

struct HintNodes {
    Node* button = nullptr;    // "HintButton"; its label is child 0
    Node* spinner = nullptr;   // inside the button, in the label's place while the coach thinks
    Node* mark = nullptr;      // the frame on the hinted bid, a child of the bid panel
    Node* bidPanel = nullptr;  // its child i is the button of bid i
};

class HintController final : public Behaviour {
  public:
    // `onShown` hears how long each shown answer took from its press, in real microseconds.
    HintController(GameController& game, FrameLoop& loop, const KeyValueStore& store,
                   ReplyQueue& replies, Random& random, const BidPanel& bids, HintNodes nodes,
                   std::function<void(Micros)> onShown, int budget = kDefaultCoachBudget);
    ~HintController() override;
    HintController(const HintController&) = delete;
    HintController& operator=(const HintController&) = delete;

    void Press();
    void Update() override;

    // The button is on this table: no tutorial, hints not switched off.
    bool Offered() const;
    // Asked for the decision at hand, and no answer yet.
    bool Thinking() const { return pending_; }
    // The answer shown: the bid framed on the panel, or the card lifted (0: none).
    std::optional<int> ShownBid() const;
    CardId ShownCard() const;

  private:
    // One decision of seat 0: the hand it is taken on and the cards played so far this round.
    struct Decision {
        std::uint64_t hand = 0;
        std::size_t plays = 0;
        bool bid = false;
        bool operator==(const Decision&) const = default;
    };
    std::optional<Decision> Current() const;
    void Ask(const Decision& decision);
    void OnAnswer(int request, int answer);
    void Forget();
    void Show();

    GameController& game_;
    FrameLoop& loop_;
    const KeyValueStore& store_;
    ReplyQueue& replies_;
    Random& random_;
    const BidPanel& bids_;
    HintNodes nodes_;
    std::function<void(Micros)> onShown_;
    int budget_;
    std::optional<Decision> asked_;
    int request_ = 0;  // the latest question; answers to older ones are dropped
    bool pending_ = false;
    int answer_ = -1;  // the bid shown, or the card
    RealClock timer_;
    Micros askedAt_ = 0;
    ReplyTarget target_;
    Worker worker_;  // last: joined first, while everything its jobs use is still there
};

}  // namespace spades
