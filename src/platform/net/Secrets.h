#pragma once
// Tokens and secrets of the cloud's accounts, from libsodium: random bytes from the system's
// generator (never the game's, whose draws a seed replays), a token kept only as its hash, a
// secret kept only as a salted Argon2id hash, and comparisons that take the same time whatever
// the bytes.
#include <optional>
#include <string>
#include <string_view>

namespace spades {

// 32 random bytes, as base64url without padding (43 characters).
std::string RandomToken();
// The token as the server keeps it: BLAKE2b-256 in hex.
std::string TokenHash(std::string_view token);
// A salted Argon2id hash (libsodium's text form), nullopt when the memory for it is lacking.
std::optional<std::string> HashSecret(std::string_view secret);
bool VerifySecret(const std::string& hash, std::string_view secret);
// Equal texts, compared through their hashes in a time that does not depend on their bytes.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace spades
