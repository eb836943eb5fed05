/*
 * Decides whether a JSON value has the form its place demands, and turns it into typed data.
 * CheckOperatorValue picks the reader by path and keeps just its verdict; the readers can also be
 * called directly for the parsed result. A reader that refuses returns nullopt and leaves a
 * predicate such as "is not a JSON object" in problem, for the caller to prefix with the place. On
 * success problem is left untouched, so its text means something only after a refusal.
 */
#include "online/RemoteValues.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

#include "online/ChallengeClock.h"
#include "online/LeaderboardPaths.h"
#include "platform/services/CloudDatabase.h"

namespace spades {

namespace {

// Every member is a field of the record, of the field's form.
template <Record T>
bool StrictRecord(const Json& value, T& out, std::string& problem) {
    if (!value.is_object()) {
        problem = "is not a JSON object";
        return false;
    }
    // Driven by the members present, so a field missing from the JSON keeps the value out came
    // with, and a caller that needs it must test for it. out may be partly filled when this
    // returns false.
    for (const auto& [key, member] : value.items()) {
        bool known = false, ok = false;
        // The fold compares the key with each field name and converts the member on a match;
        // without a match known stays false.
        std::apply(
            [&](const auto&... f) {
                ((key == f.name ? (known = true, ok = FromJsonValue(member, out.*f.member))
                                : false),
                 ...);
            },
            T::Fields());
        if (!known) {
            problem = "has no field '" + key + "'";
            return false;
        }
        if (!ok) {
            problem = "field '" + key + "' is not of its form";
            return false;
        }
    }
    return true;
}

// The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative, and so as
// control characters, where char is signed.
bool Printable(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

std::optional<LevelProfile> ReadWeeklyChallenge(const Json& value, std::string& problem) {
    LevelProfile p;
    if (!StrictRecord(value, p, problem)) return std::nullopt;
    // StrictRecord lets mode be absent, so its presence is tested here; otherwise a default could
    // pass as the operators' choice.
    if (!value.contains("mode") || p.mode == GameMode::flashMode) {
        problem = "needs a mode with a target score (flashMode belongs to the seasonal event)";
        return std::nullopt;
    }
    if (p.targetPoint < 1 || p.targetPoint > 100000) {
        problem = "needs a targetPoint from 1 to 100000";
        return std::nullopt;
    }
    return p;
}

std::optional<std::vector<WeekleChallengeReward>> ReadPrizeTable(const Json& value,
                                                                 std::string& problem) {
    constexpr std::array<const char*, 6> kRows = {"Top1", "Top2", "Top3", "Top4", "Top5", "Top5+"};
    if (!value.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    // Strange members are refused here and the loop below demands all six rows, so together they
    // allow exactly the set in kRows.
    for (const auto& [key, row] : value.items())
        if (std::find(kRows.begin(), kRows.end(), key) == kRows.end()) {
            problem = "has a member '" + key + "' that is no rank (Top1 to Top5, Top5+)";
            return std::nullopt;
        }
    std::vector<WeekleChallengeReward> rows;
    // Walking kRows, not the JSON, fixes the order of the result: index 0 is Top1 and index 5 is
    // Top5+.
    for (const char* rank : kRows) {
        const auto row = value.find(rank);
        if (row == value.end() || !row->is_object()) {
            problem = std::string("has no prize object '") + rank + "'";
            return std::nullopt;
        }
        WeekleChallengeReward reward;
        for (const auto& [key, amount] : row->items()) {
            std::int16_t v = 0;
            std::int32_t* field = key == "Coin"      ? &reward.coinReward
                                  : key == "Crystal" ? &reward.cashReward
                                  : key == "Item"    ? &reward.item
                                                     : nullptr;
            if (!field) {
                problem = std::string("prize '") + rank + "' has a member '" + key +
                          "' (only Coin, Crystal and Item)";
                return std::nullopt;
            }
            if (!FromJsonValue(amount, v) || (field == &reward.item && v < 0)) {
                problem = std::string("prize '") + rank + "' has a " + key +
                          " that is no whole number from -32768 to 32767 (an item id from 0)";
                return std::nullopt;
            }
            *field = v;
        }
        // {"Coin": 500, "Item": 3} gives 2 and an empty object 0; a member whose amount is zero
        // still counts.
        reward.rewardCount = static_cast<std::int32_t>(row->size());
        rows.push_back(reward);
    }
    return rows;
}

std::optional<DateTime> ReadEventEndDate(const Json& value, std::string& problem) {
    if (value.is_string())
        if (auto t = ParseDateTime(value.get_ref<const std::string&>())) return t;
    problem = "is not a date-time text of the form YYYY-MM-DD hh:mm:ss";
    return std::nullopt;
}

std::optional<std::string> ReadRemoteText(const Json& value, std::string& problem) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The limit counts bytes, so a text in multi-byte characters may hold fewer than 64 of
        // them.
        if (!text.empty() && text.size() <= kMaxRemoteTextBytes && Printable(text)) return text;
    }
    problem =
        "is not a text of 1 to " + std::to_string(kMaxRemoteTextBytes) + " printable characters";
    return std::nullopt;
}

std::optional<bool> ReadForceUpdate(const Json& value, std::string& problem) {
    if (value.is_string()) {
        // Lowercased in a copy, so "TRUE" passes; a JSON boolean true is no string and is refused.
        std::string text = value.get<std::string>();
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true") return true;
        if (text == "false") return false;
    }
    problem = "is not the text \"true\" or \"false\"";
    return std::nullopt;
}

bool CheckOperatorValue(std::string_view path, const Json& value, std::string& problem) {
    constexpr std::string_view kPrizes = "WeeklyChallengeReward ";
    bool ok = false;
    if (path == RemotePaths::WeeklyChallenge) {
        ok = ReadWeeklyChallenge(value, problem).has_value();
    } else if (path.substr(0, kPrizes.size()) == kPrizes) {
        const std::string_view week = path.substr(kPrizes.size());
        const auto end = ParseWeekDateKey(week);
        // end is empty for Default, so that word is tested before the date. 13-01-2019 is a Sunday
        // and passes; 14-01-2019 is refused.
        if (week != "Default" && (!end || WeekDay(*end) != 0)) {
            problem =
                "names no week: after 'WeeklyChallengeReward ' comes Default or the "
                "dd-MM-yyyy of the Sunday the week ends on";
            return false;
        }
        ok = ReadPrizeTable(value, problem).has_value();
    } else if (path == RemotePaths::EventEndDate) {
        ok = ReadEventEndDate(value, problem).has_value();
    } else if (path == RemotePaths::CurrentEvent || path == RemotePaths::CurrentVersion) {
        ok = ReadRemoteText(value, problem).has_value();
    } else if (path == RemotePaths::ForceUpdate) {
        ok = ReadForceUpdate(value, problem).has_value();
    } else {
        problem = "holds no operators' value";
        return false;
    }
    return ok;
}

bool IsPlayerName(std::string_view name) {
    // Comparing the single key with the name itself also refuses a name that parsing would change.
    const auto keys = ParseCloudPath(name);
    return name.size() <= kMaxRemoteTextBytes && keys && keys->size() == 1 && keys->front() == name;
}

}  // namespace spades
