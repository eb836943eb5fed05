#include "profile/SaveFile.h"

#include <spdlog/spdlog.h>

#include "platform/Base64.h"
#include "platform/JsonRecordText.h"

namespace spades {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Base64 as a mail program or an editor wraps it (76 columns, CR LF or LF): the lines joined.
std::string Unwrapped(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (const char c : text)
        if (c != '\n' && c != '\r') joined += c;
    return joined;
}

}  // namespace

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
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return {std::nullopt, false, "the file is empty"};
    if (auto plain = ParseProfileJson(text)) return {std::move(plain), false, {}};
    std::optional<std::string> bytes = Base64Decode(text);
    if (!bytes && text.find_first_of("\r\n") != std::string_view::npos)
        bytes = Base64Decode(Unwrapped(text));
    const bool wasBase64 = bytes.has_value();
    // A stray byte that is not UTF-8 (an editor, another encoding) costs one character, not
    // the whole profile.
    std::string json = wasBase64 ? std::move(*bytes) : std::string(text);
    const std::size_t replaced = ReplaceInvalidUtf8(json);
    if (wasBase64 || replaced > 0) {
        if (auto profile = ParseProfileJson(json)) {
            if (replaced > 0)
                spdlog::warn("profile: {} byte sequences that are not UTF-8 replaced by U+FFFD",
                             replaced);
            return {std::move(profile), wasBase64, {}};
        }
    }
    if (!wasBase64) return {std::nullopt, false, "neither profile JSON nor Base64"};
    return {std::nullopt, true, "Base64 that does not hold profile JSON"};
}

}  // namespace spades
