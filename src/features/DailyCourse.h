#pragma once
// The daily course in the key-value state: today's three stages ("DailyCourseData"), its prize
// ("DailyCourseReward"), the time of the next regeneration ("DailyCourseResetTime"), the stage
// flags ("Level0" to "Level2", a stage won, "True"/"False"), the prize taken ("claimed") and
// the lock ("DailyCourseLockTime"). The course popup opens and claims it here; the end of a
// match marks a stage won, or locks the course when a stage is lost or abandoned.
//
// A course lasts until the next local midnight: the first opening after it makes a new one
// (a lock that still runs stays). Claiming the prize locks the course until that midnight.
// The wall clock may be set back: a regeneration time or a lock end further ahead than it
// could have been set from now (the next midnight; the lock's length) is brought back to that,
// so a clock set back by days never holds a course or a lock for days.
#include <chrono>
#include <vector>

#include "features/DailyCourseState.h"
#include "features/DailyCourseTables.h"
#include "platform/DateTime.h"
#include "platform/KeyValueStore.h"
#include "profile/DataManager.h"

namespace spades {

// The first local midnight after t.
DateTime NextLocalMidnight(DateTime t);

class DailyCourse {
  public:
    DailyCourse(KeyValueStore& store, const WallClock& clock) : store_(store), clock_(clock) {}

    DailyCourseState state;

    const WallClock& Clock() const { return clock_; }

    // Today's course: the stored one while its regeneration time has not passed, else a new
    // one drawn (the stage flags cleared, the prize not taken). A stored course that cannot be
    // read back as three stages is drawn anew too.
    void InitData(DailyCourseGenerator& draws);
    void SaveDailyCourseData(const std::vector<LevelProfile>& stages);
    // Empty when nothing readable is stored.
    std::vector<LevelProfile> GetDailyCourseData() const;

    // Reads the stage flags into the stages (writing them first when none are stored) and
    // the lock's end (now, stored, when none is).
    void GetDailyCourseCampaignData();
    // Writes the stage flags, and the lock's end once it has been set.
    void SaveDailyCourseCampaignData();
    // A stage lost or left: the course is locked for its lock time from now.
    void LockAfterLoss();
    // Back on the menu after a lost or left stage: no stage counts as won.
    void ResetDailyCourseData();

    // Time left of the lock; zero once it has ended (the lock's end itself is open).
    std::chrono::milliseconds LockLeft();
    bool Locked() { return LockLeft().count() > 0; }
    bool Claimed() const;
    bool StageWon(std::size_t index) const;

    // Grants today's prize when a stage has been won, the prize is not taken and the course is
    // not locked: the currencies, one more course counted, the lock until the next midnight,
    // the prize taken. False, changing nothing, otherwise.
    bool ClaimReward(DataManager& data);

  private:
    KeyValueStore& store_;
    const WallClock& clock_;
};

}  // namespace spades
