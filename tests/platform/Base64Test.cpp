/*
 * Holds the encoder and the decoder to known pairs of bytes and text, then to each other over all
 * byte values and many lengths, and last gives the decoder texts it must refuse. Decoding is
 * strict: each byte sequence has exactly one accepted text, and a refusal is an empty optional,
 * which differs from the empty string that "" decodes to.
 */
#include "platform/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Random.h"

namespace spades {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // The lengths 1 to 6 pass twice through each kind of padding (two signs, one, none), and the
    // last two pairs bring in the characters / and +.
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xff\xfe", "//4="},
                                                         {"\xfb\xef", "++8="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64Encode(bytes), text);
        EXPECT_EQ(Base64Decode(text), bytes) << text;
    }
}

TEST(Base64, RoundTripsEveryByteAndLengthWithoutLineBreaks) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);

    // A fixed seed, so that a failing length fails again on the next run.
    Random random(7);
    for (int length = 0; length < 400; ++length) {
        std::string bytes;
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(random.Int(0, 256));
        const std::string text = Base64Encode(bytes);
        // Every started group of three bytes gives four characters: 4 bytes make (4 + 2) / 3 * 4 =
        // 8, and 0 bytes make 0.
        ASSERT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        ASSERT_EQ(text.find_first_of("\r\n"), std::string::npos);
        ASSERT_EQ(Base64Decode(text), bytes) << length;
    }
}

TEST(Base64, RejectsAnythingTheEncoderCouldNotHaveWritten) {
    using namespace std::literals;
    // The sv suffix keeps the whole length; as a plain C string the last case would end at its NUL
    // and pass as the valid "Zm9v". In "Zh==" the h carries a set bit that belongs to no byte:
    // dropping it would give "f", the same as "Zg==".
    const std::string_view cases[] = {
        "Zg"sv,        // no padding
        "Zg="sv,       // short padding
        "Z==="sv,      // too much padding
        "===="sv,      // padding only
        "Zh=="sv,      // unused bits set
        "Zm9="sv,      // unused bits set
        "Zg==Zg=="sv,  // padding in the middle
        "Zm=v"sv,      // padding inside a group
        "Zm9v\n"sv,    // line break
        "Zm 9v"sv,     // space
        "Zm9-"sv,      // URL-safe alphabet
        "Zm9_"sv,
        "Zm9\xc3"sv,    // byte outside ASCII
        "Zm9v\0AAA"sv,  // NUL inside
    };
    for (const std::string_view text : cases)
        EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
}

}  // namespace
}  // namespace spades
