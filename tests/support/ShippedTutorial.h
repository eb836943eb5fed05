#pragma once
// The tutorial round the game ships, for the tests that play or tamper with it.
#include <gtest/gtest.h>

#include "platform/Assets.h"
#include "table_ui/TutorialContent.h"

namespace spades::test {

inline TutorialContent ShippedTutorial() {
    const auto content = LoadTutorialContent(AssetDir() + "/tutorial.json");
    if (!content) ADD_FAILURE() << "the shipped tutorial does not load";
    return content.value_or(TutorialContent{});
}

}  // namespace spades::test
