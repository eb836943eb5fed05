#pragma once
// The form of the save file: the profile as compact JSON, then Base64 of its UTF-8 bytes.
// Reading also takes a file that holds the profile JSON itself. These are pure functions, so
// the profile owner, the support tool and the fuzz target share one reader.
#include <optional>
#include <string>
#include <string_view>

#include "profile/PlayerData.h"

namespace spades {

inline constexpr std::string_view kSaveFileName = "PlayerData.txt";

// Compact JSON in field order; bytes that are not UTF-8 are replaced, never thrown on.
std::string ProfileJson(const PlayerData& data);

// The profile in `text` when it is a JSON object with a text `playerName` (every profile the
// game writes has one); fields of the wrong form keep their defaults.
std::optional<PlayerData> ParseProfileJson(std::string_view text);

struct DecodedSave {
    std::optional<PlayerData> profile;
    bool wasBase64 = false;
    std::string problem;  // why there is no profile
};

// Plain profile JSON first, else Base64 of profile JSON. Taken as well: white space around
// either, a leading byte-order mark, Base64 wrapped into lines, and bytes that are not UTF-8
// (each ill-formed sequence becomes U+FFFD).
DecodedSave DecodeSave(std::string_view text);

}  // namespace spades
