#pragma once
// A menu cloud drifting right to left: it crosses from its start towards x = -1250 in
// `lerpSpeed` seconds of game time and, once past x = -750 (off the screen), comes back in at
// x = 750 with a new random crossing time of 5 to 8 s. The main menu attaches one per cloud.
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "platform/Scene.h"

namespace spades {

class CloudyMove final : public Behaviour {
  public:
    static constexpr float kAimX = -1250;
    static constexpr float kLeaveX = -750;
    static constexpr float kEnterX = 750;

    // Draws the first crossing time and starts from the cloud's position now.
    CloudyMove(FrameLoop& loop, Node& cloud, Random& random);
    ~CloudyMove() override;
    CloudyMove(const CloudyMove&) = delete;
    CloudyMove& operator=(const CloudyMove&) = delete;

    float lerpSpeed = 0;  // seconds per crossing
    float clamped = 0;    // seconds into this crossing
    Vec2 startPos;

    void Update() override;

  private:
    void NewCrossingTime();

    FrameLoop& loop_;
    Node& cloud_;
    Random& random_;
    Micros lastTime_;
};

}  // namespace spades
