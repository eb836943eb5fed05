#include "profile/SaveFile.h"

#include "platform/Base64.h"

namespace spades {

std::string ProfileJson(const PlayerData& data) {
    return ToJson(data).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PlayerData> ParseProfileJson(std::string_view text) {
    const Json j = ParseJson(text);
    if (!j.is_object()) return std::nullopt;
    const auto name = j.find("playerName");
    if (name == j.end() || !name->is_string()) return std::nullopt;
    return FromJson<PlayerData>(j);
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
