#pragma once
// A coin or crystal icon flying from where a reward was won to the purse counter: each time
// the node is shown it jumps to the origin and glides to the target in 1 to 3 s of game time,
// and it hides itself once within 0.2 units of the target. Reward screens attach one per icon
// and show it to start the flight.
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace spades {

class CurrencyMoving final : public Behaviour {
  public:
    static constexpr float kArrivedDistance = 0.2f;

    CurrencyMoving(FrameLoop& loop, SceneManager& scenes, Random& random, Node& icon);
    ~CurrencyMoving() override;
    CurrencyMoving(const CurrencyMoving&) = delete;
    CurrencyMoving& operator=(const CurrencyMoving&) = delete;

    NodeRef target;
    NodeRef originTransform;

    void Update() override;

  private:
    void OnShown();

    FrameLoop& loop_;
    SceneManager& scenes_;
    Random& random_;
    Node& icon_;
    bool shown_ = false;  // shown in the previous frame
};

}  // namespace spades
