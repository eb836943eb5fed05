#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, '=' padding, no line breaks). The save file is the Base64
// of the profile JSON, so the decoder is strict: anything that the encoder could not have
// written, unused bits included, is rejected rather than guessed at.
#include <optional>
#include <string>
#include <string_view>

namespace spades {

std::string Base64Encode(std::string_view bytes);

// nullopt when the text is not exactly what Base64Encode writes for some bytes.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace spades
