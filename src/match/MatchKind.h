#pragma once
// What kind of match the table plays and what it left for the menus: one plain record, set
// by whoever opens the match (menus, the application's free match, the simulator) and read
// by the table and, after the match, by the result sequence and the main menu.
//
// The level profile of a campaign level is the profile's own campaign entry, so progress
// written after the match reaches the save file. It is held by its position in the campaign
// list and looked up when read (GameController::CurrentProfile), because a cloud merge
// replaces the whole profile, list and all, while a match may be running.
#include <cstdint>

#include "records/LevelProfile.h"
#include "records/NoelLevelProfile.h"

namespace spades {

struct MatchKind {
    // The profile of a match that is not a campaign level (free match, course stage, weekly
    // challenge, event, simulator).
    LevelProfile levelProfile;
    // A campaign level: the entry's index in the profile's campaign list; -1 for none.
    std::int32_t campaignIndex = -1;

    // Set by whoever opens the match.
    bool isPlayDailyCourse = false;
    bool isWeeklyChallenge = false;
    bool isEvent = false;
    NoelLevelProfile eventProfile;  // the event record of an event match
    std::int32_t courseLevel = 0;   // daily-course stage 1..3, for display
    bool hasItemToUnlock = false;
    // The next opening of the match screen plays the tutorial even when it was completed.
    bool forceTutorial = false;

    // Left for the main menu.
    bool moveStar = false;            // play the star animation on return
    bool hasLoseDailyCourse = false;  // reset the daily course on return
    bool isCompleteTutorial = false;  // play the tutorial-completed animation on return
};

}  // namespace spades
