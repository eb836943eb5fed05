#pragma once
// The --autoplay driver: seat 0 is played by the computer routine, but every bid, card and
// panel button is pressed through the pointer at the place it is drawn, so hit-testing and
// layout are exercised exactly as a player's taps would (in the window, as mouse clicks). It acts
// at most every quarter second of game time, which leaves the table time to answer each press.
#include <string>

#include "platform/FrameLoop.h"
#include "platform/Scheduler.h"

namespace spades {

class Application;
class Node;

class AutoPlayer final : public Behaviour {
  public:
    explicit AutoPlayer(Application& app);
    ~AutoPlayer() override;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void Update() override;
    int Presses() const { return presses_; }

  private:
    void Press(const Node& node);
    int ChooseBid() const;
    Routine Cooldown();

    Application& app_;
    RoutineId cooldown_ = 0;
    int presses_ = 0;
};

}  // namespace spades
