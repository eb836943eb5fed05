// The key-value state through its typed keys.
#include "profile/StateKeys.h"

#include <gtest/gtest.h>

#include <set>

#include "profile/WeekleChallengeReward.h"

namespace spades {
namespace {

using namespace std::chrono_literals;

// Checks how typed keys turn the plain texts and integers of a key-value store into flags, times,
// records and numbers, and what a reader gets when an entry is absent or damaged. Each test builds
// its own store, writes through the typed functions and looks at the raw entry by name, or sets a
// raw text and reads it through the key. The raw form matters because it is what a stored state
// contains.
TEST(StateKeys, ClearedFlagStillExistsAndReadsAsNotSet) {
    MemoryKeyValueStore store;
    EXPECT_FALSE(IsSet(store, StateKeys::Tutorial));
    SetFlag(store, StateKeys::Tutorial, true);
    EXPECT_EQ(store.GetText("Tutorial"), "true");
    EXPECT_TRUE(IsSet(store, StateKeys::Tutorial));
    SetFlag(store, StateKeys::Tutorial, false);
    // Clearing keeps the entry, so Has cannot stand in for IsSet: it would report a cleared flag
    // as set.
    EXPECT_TRUE(store.Has("Tutorial"));
    EXPECT_FALSE(IsSet(store, StateKeys::Tutorial));
    store.SetText("Tutorial", "anything");  // any text counts as set
    EXPECT_TRUE(IsSet(store, StateKeys::Tutorial));
}

TEST(StateKeys, DateTimeStartsAtTheFirstReadOnlyWhereThatIsItsDefault) {
    MemoryKeyValueStore store;
    FixedWallClock clock(MakeDateTime(2024, 3, 17, 23, 59, 30, 750));
    // For these three keys the first read stores the clock's time and returns it. The clock's 750
    // milliseconds are lost, as the stored text ends at the seconds.
    for (DateTimeKey key :
         {StateKeys::DailyGiftTimeLock, StateKeys::DailyCourseLockTime, StateKeys::Today}) {
        EXPECT_EQ(Read(store, key, clock), MakeDateTime(2024, 3, 17, 23, 59, 30)) << key.name;
        EXPECT_EQ(store.GetText(key.name), "2024-03-17 23:59:30");
    }
    // Moves the clock past midnight to 01:59:30 on the 18th; the time stored by the first read
    // still wins.
    clock.Advance(2h);
    EXPECT_EQ(Read(store, StateKeys::Today, clock), MakeDateTime(2024, 3, 17, 23, 59, 30));

    // These keys have no default: reading one that is absent gives nullopt and must not create the
    // entry.
    for (DateTimeKey key : {StateKeys::WeeklyLockTime, StateKeys::DailyCourseResetTime}) {
        EXPECT_EQ(Read(store, key, clock), std::nullopt) << key.name;
        EXPECT_FALSE(store.Has(key.name));
    }
    Write(store, StateKeys::WeeklyLockTime, MakeDateTime(2024, 3, 24));
    EXPECT_EQ(Read(store, StateKeys::WeeklyLockTime, clock), MakeDateTime(2024, 3, 24));
    // Text that is no date reads like an absent entry, even though a valid time stood there
    // before.
    store.SetText("WeeklyLockTime", "soon");
    EXPECT_EQ(Read(store, StateKeys::WeeklyLockTime, clock), std::nullopt);
}

TEST(StateKeys, RecordsAndIntegersReadBackOrDefault) {
    MemoryKeyValueStore store;
    EXPECT_EQ(Read<WeekleChallengeReward>(store, StateKeys::WeeklyReward), std::nullopt);
    Write(store, StateKeys::WeeklyReward, WeekleChallengeReward{500, 20, 7, 1});
    // The outer parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(Read<WeekleChallengeReward>(store, StateKeys::WeeklyReward),
              (WeekleChallengeReward{500, 20, 7, 1}));
    // Empty text, a list, a record cut short and null all read as no reward, not as a reward of
    // zeros.
    for (const char* damaged : {"", "[1]", "{\"coinReward\": ", "null"}) {
        store.SetText("WeeklyReward", damaged);
        EXPECT_EQ(Read<WeekleChallengeReward>(store, StateKeys::WeeklyReward), std::nullopt)
            << damaged;
    }
    EXPECT_EQ(Read(store, StateKeys::PlayerIndex), 0);
    Write(store, StateKeys::PlayerIndex, 99);
    EXPECT_EQ(Read(store, StateKeys::PlayerIndex), 99);
}

TEST(StateKeys, StageFlagsAreTheThreeLevelKeys) {
    std::set<std::string_view> names;
    for (const BoolTextKey key : StateKeys::Level)
        names.insert(key.name);
    EXPECT_EQ(names, (std::set<std::string_view>{"Level0", "Level1", "Level2"}));
    MemoryKeyValueStore store;
    Write(store, StateKeys::Level[2], true);
    // These keys write 'True' with a capital, unlike the 'true' of SetFlag, so the two kinds of
    // key are not interchangeable.
    EXPECT_EQ(store.GetText("Level2"), "True");
    EXPECT_TRUE(Read(store, StateKeys::Level[2]));
    EXPECT_FALSE(Read(store, StateKeys::Level[0]));
}

}  // namespace
}  // namespace spades
