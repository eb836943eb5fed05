/*
 * Turns the text held in a key-value store into booleans, date-times and JSON objects, reading
 * unusable text as false or missing with a warning.
 */
#include "profile/StateKeys.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

namespace spades {

bool Read(const KeyValueStore& store, BoolTextKey key) {
    std::string text = store.GetText(key.name);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The text is lower-cased by now, so "True" and "TRUE" match; empty text reads as false
    // without a warning.
    if (text == "true") return true;
    if (text != "false" && !text.empty())
        spdlog::warn("key '{}' holds '{}', not True or False; read as False", key.name, text);
    return false;
}

std::optional<DateTime> Read(KeyValueStore& store, DateTimeKey key, const WallClock& clock) {
    const std::string text = store.GetText(key.name);
    auto value = ParseDateTime(text);
    if (!value && !text.empty())
        spdlog::warn("key '{}' holds '{}', not a date-time; read as missing", key.name, text);
    // Unreadable text is overwritten as well. A clock at 10:00:00.750 stores and returns 10:00:00.
    if (!value && key.stampNowWhenMissing) {
        // What is stored is to the second; hand back exactly what a later read will see.
        value = std::chrono::floor<std::chrono::seconds>(clock.Now());
        Write(store, key, *value);
    }
    return value;
}

std::optional<Json> ReadJson(const KeyValueStore& store, JsonKey key) {
    const std::string text = store.GetText(key.name);
    if (text.empty()) return std::nullopt;
    Json j = ParseJson(text);
    // Valid JSON that is an array or a bare number is refused too.
    if (!j.is_object()) {
        spdlog::warn("key '{}' does not hold a JSON object; read as missing", key.name);
        return std::nullopt;
    }
    return j;
}

}  // namespace spades
