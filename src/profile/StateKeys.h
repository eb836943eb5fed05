#pragma once
// Every key of the local key-value state, in one place: its name, the form of its value and
// what a missing key means. Readers and writers go through the typed helpers below, so a key
// is always written and read in its own form.
//
// The state is device-local: it is neither part of the profile nor uploaded. Keys are never
// deleted; a cleared flag is written as the empty text.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/JsonRecord.h"
#include "platform/KeyValueStore.h"

namespace spades {

// A free text; missing reads as empty.
struct TextKey {
    std::string_view name;
};
// Set when its text is not empty ("true" is written); missing or empty: not set.
struct FlagKey {
    std::string_view name;
};
// "True"/"False", read without regard to case; anything else reads as false.
struct BoolTextKey {
    std::string_view name;
};
struct IntKey {
    std::string_view name;
    std::int32_t whenMissing = 0;
};
// A date-time in the one stored form (platform/DateTime.h). Some keys start at the moment
// they are first read; the others read as absent until written.
struct DateTimeKey {
    std::string_view name;
    bool stampNowWhenMissing = false;
};
// A record as a JSON object keyed by field names; missing reads as absent.
struct JsonKey {
    std::string_view name;
};

// The file in the data folder that holds the state (platform/FileKeyValueStore.h).
inline constexpr std::string_view kStateFileName = "LocalState.json";

namespace StateKeys {

// Profile owner and sign-in.
inline constexpr TextKey IsFirstTimeOpen{"IsFirstTimeOpen"};  // empty or "true": first run
inline constexpr TextKey Email{"Email"};                      // the account key of the cloud copies
// Tutorial and menus.
inline constexpr FlagKey Tutorial{"Tutorial"};  // not set: the next match is the tutorial
inline constexpr FlagKey AgreedTermOfService{"AgreedTermOfService"};
inline constexpr FlagKey RateMe{"RateMe"};
inline constexpr FlagKey NewItem{"NewItem"};              // profile badge, once
inline constexpr FlagKey UnlockNewItem{"UnlockNewItem"};  // shop badge, once
inline constexpr FlagKey NewTicket{"NewTicket"};          // weekly challenge badge
// Sound: 0 on, 1 off.
inline constexpr IntKey SfxOn{"SfxOn"};
inline constexpr IntKey MusicOn{"MusicOn"};
inline constexpr FlagKey HintsOff{"HintsOff"};  // set: the table shows no HINT button
// Daily gift wheel.
inline constexpr DateTimeKey DailyGiftTimeLock{"DailyGiftTimeLock", true};
inline constexpr IntKey DailyGiftRollCount{"DailyGiftRollCount"};
inline constexpr JsonKey FirstMilestone{"FirstMilestone"};
inline constexpr JsonKey SecondMilestone{"SecondMilestone"};
inline constexpr FlagKey FirstMilestonClaimed{"FirstMilestonClaimed"};  // stored misspelt
inline constexpr FlagKey SecondMilestoneClaimed{"SecondMilestoneClaimed"};
// Daily course.
inline constexpr DateTimeKey DailyCourseResetTime{"DailyCourseResetTime"};
inline constexpr JsonKey DailyCourseData{"DailyCourseData"};  // {"t": [three LevelProfile]}
inline constexpr JsonKey DailyCourseReward{"DailyCourseReward"};
inline constexpr FlagKey claimed{"claimed"};
inline constexpr std::array<BoolTextKey, 3> Level{{{"Level0"}, {"Level1"}, {"Level2"}}};
inline constexpr DateTimeKey DailyCourseLockTime{"DailyCourseLockTime", true};
// Weekly challenge.
inline constexpr DateTimeKey WeeklyLockTime{"WeeklyLockTime"};
inline constexpr FlagKey WeeklyClaimed{"WeeklyClaimed"};  // set: no prize waits
inline constexpr JsonKey WeeklyReward{"WeeklyReward"};    // a WeekleChallengeReward
inline constexpr IntKey PlayerIndex{"PlayerIndex"};       // recorded rank; 99 not listed
// Seasonal event.
inline constexpr IntKey NoelHighScore{"NoelHighScore"};
inline constexpr FlagKey ClaimNoelEventFix{"ClaimNoelEventFix"};
inline constexpr DateTimeKey Today{"Today", true};  // the snowman counter's day
inline constexpr IntKey TodayCount{"TodayCount"};

}  // namespace StateKeys

inline std::string Read(const KeyValueStore& store, TextKey key) {
    return store.GetText(key.name);
}
inline void Write(KeyValueStore& store, TextKey key, std::string_view text) {
    store.SetText(key.name, text);
}

inline bool IsSet(const KeyValueStore& store, FlagKey key) {
    return !store.GetText(key.name).empty();
}
inline void SetFlag(KeyValueStore& store, FlagKey key, bool set) {
    store.SetText(key.name, set ? "true" : "");
}

bool Read(const KeyValueStore& store, BoolTextKey key);
inline void Write(KeyValueStore& store, BoolTextKey key, bool value) {
    store.SetText(key.name, value ? "True" : "False");
}

inline std::int32_t Read(const KeyValueStore& store, IntKey key) {
    return store.GetInt(key.name, key.whenMissing);
}
inline void Write(KeyValueStore& store, IntKey key, std::int32_t value) {
    store.SetInt(key.name, value);
}

// nullopt when missing or not a stored date-time (that one with a log line). For a key that
// starts when first read, a missing or unreadable value is replaced by now, which is returned.
std::optional<DateTime> Read(KeyValueStore& store, DateTimeKey key, const WallClock& clock);
inline void Write(KeyValueStore& store, DateTimeKey key, DateTime value) {
    store.SetText(key.name, FormatDateTime(value));
}

// nullopt when missing, empty or not a JSON object (that one with a log line).
std::optional<Json> ReadJson(const KeyValueStore& store, JsonKey key);
template <Record T>
std::optional<T> Read(const KeyValueStore& store, JsonKey key) {
    if (auto j = ReadJson(store, key)) return FromJson<T>(*j);
    return std::nullopt;
}
template <Record T>
void Write(KeyValueStore& store, JsonKey key, const T& value) {
    store.SetText(key.name, ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace spades
