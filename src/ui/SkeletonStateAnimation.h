#pragma once
// Starts a character's looping animation when its animation state is entered (the menu
// mascots' idle and cheer states). It has no per-frame work, so it is not a frame-loop
// behaviour: the owner of the state change calls OnStateEnter.
#include <string>

#include "platform/Scene.h"

namespace spades {

class SkeletonStateAnimation {
  public:
    explicit SkeletonStateAnimation(Node& skeleton) : skeleton_(skeleton) {}

    std::string animationName;

    void OnStateEnter();

  private:
    Node& skeleton_;
};

}  // namespace spades
