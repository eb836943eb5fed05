#pragma once
// The --autoplay driver: seat 0 is played by the computer routine, but every bid, card and
// panel button is pressed through the pointer at the place it is drawn, so hit-testing and
// layout are exercised exactly as a player's taps would (in the window, as mouse clicks). On
// the menu it follows a menu tour (app/MenuTour.h): a quick match, a campaign level from the
// map (--campaign), a weekly challenge match (--weekly), or with --menu-tour the walk through
// every popup that ends in the quit panel. On a won match's result panel it doubles the prize
// through the sponsored video when one is ready (watching it to its end), then claims. It waits
// on each panel about as long as a person reads it (bid panel, round status, result, tutorial
// hints) unless told to be fast, and acts at most every quarter second of game time, which
// leaves the screen time to answer each press.
//
// Each bid and card is chosen once, when the decision comes up, by seat 0's computer player,
// which draws from a generator of its own, and a card is pressed where the frame draws it and
// only when no other card lies over that point: how many frames pass before a press lands,
// and how far a frame moves the fan, change nothing in the match. With hints it presses HINT
// instead, waits (in game time, frame by frame) for the answer on the table and plays the bid
// or card the hint shows.
#include <cstdint>
#include <memory>
#include <string>

#include "match/Cards.h"

#include "platform/FrameLoop.h"
#include "platform/Scheduler.h"

namespace spades {

class Application;
class MenuTour;
class Node;

// Shown, and a button that takes presses now.
bool Pressable(const Node* n);

class AutoPlayer final : public Behaviour {
  public:
    // `fast`: no reading pauses, only the quarter-second gap between presses. `hints`: seat 0
    // plays what the HINT button shows.
    AutoPlayer(Application& app, bool fast, bool hints = false);
    ~AutoPlayer() override;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void Update() override;
    int Presses() const { return presses_; }
    // Why the run cannot go on (a campaign level that may not be played now); empty otherwise.
    const std::string& Problem() const;

  private:
    // Presses `node` once it has been on screen for `readSeconds` of game time; true when it
    // pressed now.
    bool PressAfterReading(const Node& node, double readSeconds);
    void Press(const Node& node);
    void UpdateMenu();
    void UpdateTable();
    // The result panel up, its double prize and its claim; false when none is up.
    bool UpdateResult();
    int PlannedBid();
    int PlannedCard();
    // The hinted bid or card, or -1 / 0 while the hint is asked for and thought about.
    int HintedBid();
    CardId HintedCard();
    bool AskHint();
    Routine Wait(double seconds);
    void NewMenuTour();

    Application& app_;
    const bool fast_;
    const bool hints_;
    RoutineId cooldown_ = 0;
    int presses_ = 0;
    // The panel button being read (the wait in `cooldown_` is its reading time).
    const Node* reading_ = nullptr;
    // The decision taken for the hand it was taken on (bits of the hand, bid or play).
    std::uint64_t plannedFor_ = 0;
    int planned_ = -1;
    std::unique_ptr<MenuTour> tour_;
};

}  // namespace spades
