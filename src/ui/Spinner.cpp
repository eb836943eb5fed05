/*
 * Joins the frame loop for its whole lifetime, but turns the wheel only between BeginRotate and
 * the snap onto the target.
 */
#include "ui/Spinner.h"

#include <cmath>

namespace spades {

Spinner::Spinner(FrameLoop& loop, Node& wheel) : loop_(loop), wheel_(wheel) {
    loop_.Add(this);
}

Spinner::~Spinner() {
    loop_.Remove(this);
}

void Spinner::BeginRotate(int target) {
    targetAngle = static_cast<float>(target) * kSegmentDegrees;
    spin = true;
    rotationSpeed = kStartSpeed;
}

void Spinner::Update() {
    if (!spin) return;
    rotationSpeed *= kSlowdown;
    // Kept in [0, 360): the angle would otherwise grow past float precision during a spin.
    float angle = std::fmod(wheel_.rotation + rotationSpeed, 360.0f);
    if (angle < 0) angle += 360;
    wheel_.rotation = angle;
    // The slowdown runs first, so a creep step is 2 * 0.975 = 1.95 degrees. That cannot jump the
    // window, even for segment 0, where only 0 to 3 matches.
    if (rotationSpeed <= kCreepSpeed && angle >= targetAngle - kSnapDegrees &&
        angle <= targetAngle + kSnapDegrees) {
        wheel_.rotation = targetAngle;
        rotationSpeed = 0;
        spin = false;
        if (onStopped) onStopped();
        return;
    }
    if (rotationSpeed <= kCreepSpeed) rotationSpeed = kCreepSpeed;
}

}  // namespace spades
