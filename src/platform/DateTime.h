#pragma once
// Local wall-clock date-times. Locks, countdowns and player identifiers read the local date
// and time, so they come from an injectable WallClock: the game reads the system clock,
// tests set a fixed moment. Arithmetic is on the naive local time line (an hour added is an
// hour on the wall clock), which is how every lock in the game is meant.
//
// Every stored date-time uses one text form, "YYYY-MM-DD hh:mm:ss" in local time: to the
// second, sortable, and read back unchanged by ParseDateTime.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace spades {

using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

// The calendar fields of a date-time.
struct CivilTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

CivilTime ToCivil(DateTime t);
// Fields out of their ranges roll over as the calendar does (month 13 is January next year).
DateTime MakeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int millisecond = 0);

// `hours` (a fraction too) after t, to the millisecond: the end of a lock of that length.
inline DateTime HoursAfter(DateTime t, double hours) {
    return t + std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::duration<double, std::ratio<3600>>(hours));
}

// The stored form; milliseconds are dropped. Years 1 to 9999.
std::string FormatDateTime(DateTime t);
// nullopt unless the text is exactly the stored form of a real calendar moment.
std::optional<DateTime> ParseDateTime(std::string_view text);

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual DateTime Now() const = 0;
    // How far local time is ahead of UTC at this moment (negative west of Greenwich).
    virtual std::chrono::seconds UtcOffset() const = 0;
    // The same moment written in UTC, on the same naive time line.
    DateTime UtcNow() const { return Now() - UtcOffset(); }
};

class SystemWallClock final : public WallClock {
  public:
    DateTime Now() const override;
    std::chrono::seconds UtcOffset() const override;
};

// A set moment; local time is `utcOffset` ahead of universal time (none unless told). Set on
// one thread and read on others (a server's request threads) without a lock.
class FixedWallClock final : public WallClock {
  public:
    explicit FixedWallClock(DateTime t = MakeDateTime(2024, 1, 1),
                            std::chrono::seconds utcOffset = {})
        : now_(t), utcOffset_(utcOffset) {}
    DateTime Now() const override { return now_.load(); }
    std::chrono::seconds UtcOffset() const override { return utcOffset_.load(); }
    void Set(DateTime t) { now_ = t; }
    void SetUtcOffset(std::chrono::seconds offset) { utcOffset_ = offset; }
    void Advance(std::chrono::milliseconds dt) { now_ = now_.load() + dt; }

  private:
    std::atomic<DateTime> now_;
    std::atomic<std::chrono::seconds> utcOffset_;
};

}  // namespace spades
