#include "profile/SaveFile.h"

#include <spdlog/spdlog.h>

#include "platform/Base64.h"
#include "platform/JsonRecordText.h"

namespace spades {

// The direct text path: a save is written after every change and must stay well under a
// millisecond; the value tree alone would cost more than that.
std::string ProfileJson(const PlayerData& data) {
    std::string json;
    json.reserve(96 * 1024);
    AppendJson(json, data);
    return json;
}

std::optional<PlayerData> ParseProfileJson(std::string_view text) {
    JsonReadNotes notes;
    auto data = ReadJsonRecord<PlayerData>(text, &notes);
    constexpr std::size_t kPlayerName = 0;  // the first field
    if (!data || !notes.good[kPlayerName]) return std::nullopt;
    if (notes.wrongForm > 0)
        spdlog::warn("profile: {} values of the wrong form dropped or left at their defaults{}{}",
                     notes.wrongForm, notes.wrongField ? ", among them " : "",
                     notes.wrongField ? notes.wrongField : "");
    return data;
}

DecodedSave DecodeSave(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return {std::nullopt, false, "the file is empty"};
    if (auto plain = ParseProfileJson(text)) return {std::move(plain), false, {}};
    const auto bytes = Base64Decode(text);
    if (!bytes) return {std::nullopt, false, "neither profile JSON nor Base64"};
    if (auto decoded = ParseProfileJson(*bytes)) return {std::move(decoded), true, {}};
    return {std::nullopt, true, "Base64 that does not hold profile JSON"};
}

}  // namespace spades
