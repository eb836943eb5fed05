/*
 * Loops whichever effect animationName holds when the state is entered.
 */
#include "ui/SkeletonStateAnimation.h"

namespace spades {

void SkeletonStateAnimation::OnStateEnter() {
    skeleton_.PlayEffect(animationName, /*loop=*/true);
}

}  // namespace spades
