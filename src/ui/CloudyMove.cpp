#include "ui/CloudyMove.h"

namespace spades {

CloudyMove::CloudyMove(FrameLoop& loop, Node& cloud, Random& random)
    : startPos(cloud.position),
      loop_(loop),
      cloud_(cloud),
      random_(random),
      lastTime_(loop.Time()) {
    NewCrossingTime();
    loop_.Add(this);
}

CloudyMove::~CloudyMove() {
    loop_.Remove(this);
}

void CloudyMove::NewCrossingTime() {
    lerpSpeed = static_cast<float>(random_.Int(5, 9));
}

void CloudyMove::Update() {
    const Micros now = loop_.Time();
    clamped += static_cast<float>(MicrosToSeconds(now - lastTime_));
    lastTime_ = now;
    // Unclamped: a long frame may carry the cloud past its aim; the wrap below catches it.
    // Multiplied before dividing, so whole seconds land on whole positions.
    const Vec2 aim{kAimX, cloud_.position.y};
    cloud_.position = {startPos.x + (aim.x - startPos.x) * clamped / lerpSpeed,
                       startPos.y + (aim.y - startPos.y) * clamped / lerpSpeed};
    if (cloud_.position.x < kLeaveX) {
        cloud_.position = {kEnterX, cloud_.position.y};
        startPos = cloud_.position;
        NewCrossingTime();
        clamped = 0;
    }
}

}  // namespace spades
