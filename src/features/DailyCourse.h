#pragma once
// The daily course's stage flags and lock in the key-value state: "Level0" to "Level2" (a
// stage won, "True"/"False") and "DailyCourseLockTime". The course's screens read and write
// them here; the match controller locks the course when a stage is lost or abandoned.
#include "features/DailyCourseState.h"
#include "platform/DateTime.h"
#include "platform/KeyValueStore.h"

namespace spades {

class DailyCourse {
  public:
    DailyCourse(KeyValueStore& store, const WallClock& clock) : store_(store), clock_(clock) {}

    DailyCourseState state;

    // Reads the stage flags into the stages (writing them first when none are stored) and
    // the lock's end (now, stored, when none is).
    void GetDailyCourseCampaignData();
    // Writes the stage flags, and the lock's end once it has been set.
    void SaveDailyCourseCampaignData();
    // A stage lost or left: the course is locked for its lock time from now.
    void LockAfterLoss();

  private:
    KeyValueStore& store_;
    const WallClock& clock_;
};

}  // namespace spades
