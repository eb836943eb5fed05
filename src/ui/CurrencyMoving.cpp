/*
 * Comparing the icon's visibility with the previous frame's finds the moment it appears, which
 * starts a tween in the scene manager; the distance to the target, measured anew each frame, ends
 * it.
 */
#include "ui/CurrencyMoving.h"

#include <cmath>

namespace spades {

CurrencyMoving::CurrencyMoving(FrameLoop& loop, SceneManager& scenes, Random& random, Node& icon)
    : loop_(loop), scenes_(scenes), random_(random), icon_(icon) {
    loop_.Add(this);
}

CurrencyMoving::~CurrencyMoving() {
    loop_.Remove(this);
}

void CurrencyMoving::OnShown() {
    if (originTransform) icon_.SetWorldPosition(originTransform->WorldPosition());
    if (target) scenes_.MoveTo(icon_, target->WorldPosition(), random_.Fraction(1, 3));
}

void CurrencyMoving::Update() {
    const bool shown = icon_.ActiveInHierarchy();
    const bool appeared = shown && !shown_;
    shown_ = shown;
    // The appearance has been recorded by now, so a target set while the icon is already showing
    // starts no flight; set it before showing the icon.
    if (!shown || !target) return;
    if (appeared) OnShown();
    const Vec2 at = icon_.WorldPosition(), to = target->WorldPosition();
    if (std::hypot(to.x - at.x, to.y - at.y) < kArrivedDistance) {
        scenes_.CancelTweens(icon_);
        icon_.SetActive(false);
        // Cleared at once, so showing the icon again before the next Update still counts as a new
        // appearance.
        shown_ = false;
    }
}

}  // namespace spades
