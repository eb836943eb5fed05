/*
 * Moves a card one frame towards its target by a fixed share of the remaining distance, so it
 * starts fast and slows down.
 */
#include "match/Card.h"

#include <cmath>

namespace spades {

namespace {
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
float Distance(Vec3 a, Vec3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}
}  // namespace

void Card::Step() {
    if (cleared) {
        current = Lerp(current, position, 0.45f);
        const float left = Distance(current, position);
        // Full opacity holds until the last unit of distance, then alpha equals what is left.
        alpha = left < 1.0f ? left : 1.0f;
        if (left < 0.1f) hidden = true;
    } else if (move || moveToCenter) {
        current = Lerp(current, position, 0.4f);
    }
}

}  // namespace spades
