#pragma once
// The daily gift wheel's spin: a fast start that slows by a fixed share every displayed frame,
// then creeps at about 2 degrees a frame until the wheel comes within 3 degrees of the prize's
// segment (eight segments of 45 degrees) and snaps onto it. The gift popup starts it with
// BeginRotate and opens its prize panel from onStopped. Counted in frames, not game time, so
// the spin looks the same at any time scale.
#include <functional>

#include "platform/FrameLoop.h"
#include "platform/Scene.h"

namespace spades {

class Spinner final : public Behaviour {
  public:
    static constexpr float kSegmentDegrees = 45;
    static constexpr float kStartSpeed = 5000;
    static constexpr float kSlowdown = 0.975f;
    static constexpr float kCreepSpeed = 2;
    static constexpr float kSnapDegrees = 3;

    Spinner(FrameLoop& loop, Node& wheel);
    ~Spinner() override;
    Spinner(const Spinner&) = delete;
    Spinner& operator=(const Spinner&) = delete;

    float rotationSpeed = 0;  // degrees per frame
    float targetAngle = 0;
    bool spin = false;
    std::function<void()> onStopped;

    // Spins to segment `target` (0..7).
    void BeginRotate(int target);
    void Update() override;

  private:
    FrameLoop& loop_;
    Node& wheel_;
};

}  // namespace spades
