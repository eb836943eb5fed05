/*
 * Covers the date and time type in its stored text form, its calendar arithmetic, and the clocks
 * that supply it. A DateTime carries no time zone: the system clock fills it with local time and
 * reports its distance from universal time separately. Formatting and strict parsing undo each
 * other for whole seconds, and anything finer is lost in the text.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace spades {
namespace {

using namespace std::chrono_literals;

TEST(DateTime, StoredFormIsLocalTimeToTheSecond) {
    EXPECT_EQ(FormatDateTime(MakeDateTime(2024, 3, 17, 10, 5, 42, 123)), "2024-03-17 10:05:42");
    // The year is padded to four digits, which also keeps the texts in the order of their moments.
    EXPECT_EQ(FormatDateTime(MakeDateTime(7, 1, 2, 3, 4, 5)), "0007-01-02 03:04:05");
}

TEST(DateTime, TextRoundTripsExactly) {
    // A leap day and both ends of the accepted range, the years 1 and 9999.
    const char* texts[] = {"2024-02-29 23:59:59", "0001-01-01 00:00:00", "9999-12-31 23:59:59",
                           "2023-12-31 00:00:01", "1970-01-01 12:00:00"};
    for (const char* text : texts) {
        const auto t = ParseDateTime(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(FormatDateTime(*t), text);
    }
    // A moment on a whole second comes back unchanged; sub-seconds are dropped.
    const DateTime t = MakeDateTime(2025, 6, 30, 18, 45, 9);
    EXPECT_EQ(ParseDateTime(FormatDateTime(t)), t);
    EXPECT_EQ(ParseDateTime(FormatDateTime(t + 999ms)), t);
}

TEST(DateTime, ParseRejectsAnythingButTheStoredFormOfARealMoment) {
    // Besides wrong shapes, these are dates the calendar lacks (29 February 2023), hours and
    // seconds just past their range, the year 0, and "+024", which a lenient number reader would
    // take for 24.
    const char* cases[] = {"",
                           "2024-02-30 10:00:00",
                           "2023-02-29 00:00:00",
                           "2024-13-01 00:00:00",
                           "2024-00-10 00:00:00",
                           "2024-01-00 00:00:00",
                           "2024-01-01 24:00:00",
                           "2024-01-01 23:60:00",
                           "2024-01-01 23:59:60",
                           "0000-01-01 00:00:00",
                           "2024-1-01 00:00:00",
                           "2024-01-01T00:00:00",
                           " 2024-01-01 00:00:00",
                           "2024-01-01 00:00:00 ",
                           "2024-01-01 00:00:0x",
                           "+024-01-01 00:00:00",
                           "2024-01-01 00:00",
                           "12/23/2024 10:16:05 AM"};
    for (const char* text : cases)
        EXPECT_EQ(ParseDateTime(text), std::nullopt) << text;
}

TEST(DateTime, CalendarFieldsAndArithmeticFollowTheCalendar) {
    // One millisecond carries through every field, from the last moment of 2023 to the first of
    // 2024.
    const CivilTime c = ToCivil(MakeDateTime(2023, 12, 31, 23, 59, 59, 999) + 1ms);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 1);
    // None of the parts can be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(c.hour + c.minute + c.second + c.millisecond, 0);
    // Fields out of range roll over instead of failing: month 13 is January of the next year, and
    // day 0 of March is the last day of February, the 29th in 2024. Parsing, by contrast, refuses
    // such values.
    EXPECT_EQ(MakeDateTime(2024, 13, 1), MakeDateTime(2025, 1, 1));
    EXPECT_EQ(MakeDateTime(2024, 3, 0), MakeDateTime(2024, 2, 29));
    EXPECT_EQ(MakeDateTime(2024, 3, 1, 10) + 26h, MakeDateTime(2024, 3, 2, 12));
    // The text sorts like the moments it stands for.
    EXPECT_LT(FormatDateTime(MakeDateTime(2024, 9, 30, 23)),
              FormatDateTime(MakeDateTime(2024, 10, 1)));
}

TEST(WallClock, SystemClockReadsLocalTime) {
    // Read before the clock under test and cut to the second, so the clock cannot be behind it;
    // two seconds leave room for the calls in between.
    const std::time_t before = std::time(nullptr);
    const DateTime now = SystemWallClock().Now();
    std::tm local{};
    localtime_r(&before, &local);
    // The C structure counts years from 1900 and months from 0.
    const DateTime expected = MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_GE(now, expected);
    EXPECT_LT(now, expected + 2s);
}

// A zone three hours east of Greenwich (a POSIX zone text, so no zone database is needed):
// the clock's UTC reading is three hours behind its local one, and matches the system's.
TEST(WallClock, SystemClockKnowsItsDistanceFromUtc) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    // POSIX zone texts count hours west of Greenwich as positive, so -3 means three hours ahead of
    // universal time.
    setenv("TZ", "TST-3", 1);
    tzset();
    const SystemWallClock clock;
    EXPECT_EQ(clock.UtcOffset(), 3h);
    const std::time_t before = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&before, &utc);
    const DateTime expected = MakeDateTime(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                           utc.tm_hour, utc.tm_min, utc.tm_sec);
    EXPECT_GE(clock.UtcNow(), expected);
    EXPECT_LT(clock.UtcNow(), expected + 2s);
    // The zone is shared by the whole process, so later tests need it back. A variable that was
    // not set is removed rather than set to an empty text, and tzset makes the C library read it
    // again.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(WallClock, FixedClockMovesOnlyWhenTold) {
    FixedWallClock clock(MakeDateTime(2024, 5, 1, 8));
    EXPECT_EQ(clock.Now(), MakeDateTime(2024, 5, 1, 8));
    clock.Advance(90min);
    EXPECT_EQ(clock.Now(), MakeDateTime(2024, 5, 1, 9, 30));
}

}  // namespace
}  // namespace spades
