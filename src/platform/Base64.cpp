/*
 * Converts bytes to Base64 and back through two tables built at compile time: one turns 12 bits
 * into two characters, the other turns a character into its value or -1. Both directions size the
 * output first and then write through a raw pointer, so the length worked out at the top must
 * match what the loops write. Whole groups go through the main loop, and a short last group is
 * handled after it.
 */
#include "platform/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace spades {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table)
        v = kInvalid;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

// The two digits of every 12 bits: a save is encoded on each change, and one lookup per two
// digits halves the cost of one per digit.
constexpr std::array<std::array<char, 2>, 4096> MakePairTable() {
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t n = 0; n < table.size(); ++n)
        table[n] = {kAlphabet[n >> 6], kAlphabet[n & 63]};
    return table;
}

constexpr auto kPairs = MakePairTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8. Filling
    // with '=' puts the padding in place, so the tail writes only its digits.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
    };
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        std::memcpy(o, kPairs[n >> 12].data(), 2);
        std::memcpy(o + 2, kPairs[n & 0xFFF].data(), 2);
        o += 4;
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left, 0x41, makes n = 0x410000 and the digits 16 and 16, so the text ends
        // "QQ==".
        const std::uint32_t n = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        *o++ = kAlphabet[n >> 18 & 63];
        *o++ = kAlphabet[n >> 12 & 63];
        if (rest == 2) *o = kAlphabet[n >> 6 & 63];
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A text that is not empty has at least four characters here, so size - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out(text.size() / 4 * 3 - padding, '\0');
    char* o = out.data();
    const auto digit = [&](std::size_t i) { return kDecode[static_cast<unsigned char>(text[i])]; };
    const std::size_t full = padding ? text.size() - 4 : text.size();
    for (std::size_t i = 0; i < full; i += 4) {
        const int a = digit(i), b = digit(i + 1), c = digit(i + 2), d = digit(i + 3);
        // kInvalid is negative and OR keeps the sign bit, so one test catches a bad digit in any
        // place, a stray '=' included.
        if ((a | b | c | d) < 0) return std::nullopt;
        const auto n = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
        *o++ = static_cast<char>(n >> 16);
        *o++ = static_cast<char>(n >> 8 & 0xFF);
        *o++ = static_cast<char>(n & 0xFF);
    }
    if (padding) {
        const std::size_t i = full;
        const int a = digit(i), b = digit(i + 1), c = padding == 1 ? digit(i + 2) : 0;
        if ((a | b | c) < 0) return std::nullopt;
        // "QQ==" gives 0x410000 and passes; "QR==" gives 0x411000, whose low 16 bits are not zero,
        // and is refused.
        const auto n = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6);
        // Bits the encoder leaves zero before the padding must be zero.
        if ((n & (padding == 2 ? 0xFFFF : 0xFF)) != 0) return std::nullopt;
        *o++ = static_cast<char>(n >> 16);
        if (padding == 1) *o = static_cast<char>(n >> 8 & 0xFF);
    }
    return out;
}

}  // namespace spades
