/*
 * Converts between the naive local time line and calendar fields or text, and places the system
 * time on that line. MakeDateTime lets fields roll over, while ParseDateTime checks shape and
 * ranges itself and so refuses what would roll. SystemWallClock::Now takes its fields from
 * localtime_r and builds its result through MakeDateTime.
 */
#include "platform/DateTime.h"

#include <cstdio>
#include <ctime>

namespace spades {

using namespace std::chrono;

CivilTime ToCivil(DateTime t) {
    // floor rounds towards the past, so the time of day is not negative before 1970: -1 ms falls
    // on 31 December 1969 at 23:59:59.999.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss time{t - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

DateTime MakeDateTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    // Normalise the month first so day 0 or 32 roll over through local_days.
    const int months = y * 12 + (mo - 1);
    // Integer division truncates towards zero, so negative counts need the -11 to round down:
    // months = -1 gives year -1 and month 12.
    const int yy = months >= 0 ? months / 12 : (months - 11) / 12;
    const int mm = months - yy * 12 + 1;
    const local_days first{year{yy} / month{static_cast<unsigned>(mm)} / 1};
    // The day is an offset from the first of the month, so day 0 is the last day of the month
    // before.
    return first + days{d - 1} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

std::string FormatDateTime(DateTime t) {
    const CivilTime c = ToCivil(t);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Every 'd' needs a digit and the other characters must match exactly, so number() below
        // sees digits only.
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t width) {
        int n = 0;
        for (std::size_t i = at; i < at + width; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
    const int h = number(11, 2), mi = number(14, 2), s = number(17, 2);
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years, so 30 February fails here. Digits cannot give a
    // negative number, so the time needs upper limits only.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

DateTime SystemWallClock::Now() const {
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // localtime_r works in whole seconds, so the milliseconds come from the original reading.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return MakeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, static_cast<int>(ms < 0 ? ms + 1000 : ms));
}

std::chrono::seconds SystemWallClock::UtcOffset() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff includes daylight saving when it is in force at this moment.
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace spades
