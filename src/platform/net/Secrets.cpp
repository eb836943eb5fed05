#include "platform/net/Secrets.h"

#include <sodium.h>

#include <array>
#include <cstdlib>

namespace spades {

namespace {

// Argon2id with 2 passes over 19 MiB: the least that is advised for passwords, so a server
// hashes the sign-ins of many players at once.
constexpr unsigned long long kHashPasses = 2;
constexpr std::size_t kHashMemory = std::size_t{19} << 20;

void Ready() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) std::abort();  // no source of random bytes: no token may be made
}

}  // namespace

std::string RandomToken() {
    Ready();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string text(
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    sodium_memzero(bytes.data(), bytes.size());
    return text;
}

std::string TokenHash(std::string_view token) {
    Ready();
    std::array<unsigned char, 32> hash{};
    crypto_generichash(hash.data(), hash.size(),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                       0);
    std::string hex(hash.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    hex.pop_back();
    return hex;
}

std::optional<std::string> HashSecret(std::string_view secret) {
    Ready();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), secret.data(), secret.size(), kHashPasses, kHashMemory) != 0)
        return std::nullopt;
    return std::string(out.data());
}

bool VerifySecret(const std::string& hash, std::string_view secret) {
    Ready();
    return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

bool SameSecret(std::string_view a, std::string_view b) {
    Ready();
    // Hashed first, so the comparison runs over 32 bytes whatever the lengths.
    std::array<unsigned char, 32> ha{}, hb{};
    crypto_generichash(ha.data(), ha.size(), reinterpret_cast<const unsigned char*>(a.data()),
                       a.size(), nullptr, 0);
    crypto_generichash(hb.data(), hb.size(), reinterpret_cast<const unsigned char*>(b.data()),
                       b.size(), nullptr, 0);
    return sodium_memcmp(ha.data(), hb.data(), ha.size()) == 0;
}

}  // namespace spades
