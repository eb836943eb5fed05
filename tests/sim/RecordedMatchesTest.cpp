// Two matches of every mode, recorded before the engine's timing and card play were rewritten
// for speed, must come out byte for byte the same: every deal, bid, card and score, and so
// every random draw in the same order with the same bounds.
//
// Recorded with the spades-sim of that time (the layered build before the rewrite):
//     spades-sim --mode N --human Lv3 --bots Lv1,Lv4,Lv5 --seed 7 --matches 2 --limit-round 3
//                --log mN.log          (N = 0..13; nilBonus 200 from assets/settings.json)
// and kept here as the 64-bit FNV-1a digest and the length of each log line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "sim/MatchRunner.h"

namespace spades {
namespace {

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

struct Recorded {
    std::uint64_t digest;
    std::size_t length;
};

constexpr std::array<std::array<Recorded, 2>, kGameModeCount> kRecorded{{
    {{{0x1b96764a0963ba4eULL, 11365}, {0x6b3a06370b49944fULL, 7066}}},
    {{{0x6eed5dd4cac94096ULL, 5396}, {0xb443f490c4c438caULL, 4527}}},
    {{{0x00481350d9038c95ULL, 2923}, {0xe3e4f1512e2ad33fULL, 6349}}},
    {{{0x844c84d8e75bcac5ULL, 10614}, {0xca5af28e38bbe965ULL, 6442}}},
    {{{0xb80ca196add329d4ULL, 7062}, {0x0b12100eb2d5c188ULL, 5343}}},
    {{{0x0aae90c7ce48a9b8ULL, 7146}, {0x03dcfc3413b7238fULL, 6272}}},
    {{{0x58959a9b15c1b8f4ULL, 4493}, {0x7e724ffc996862acULL, 3628}}},
    {{{0xa3d92cff088340d6ULL, 3662}, {0xf58a23e092737a43ULL, 2791}}},
    {{{0xf27999cd319102edULL, 6204}, {0x4df41f50436dec42ULL, 12241}}},
    {{{0x91852a64868a21b9ULL, 5393}, {0xc7fc7de77069876aULL, 5402}}},
    {{{0x3257efdba9b6c830ULL, 4490}, {0xbb353b16a52db5ccULL, 3627}}},
    {{{0x2c7dc5524aa9e31cULL, 1046}, {0x04b8deebd7db47d4ULL, 3659}}},
    {{{0x01bef37d390abf76ULL, 5390}, {0x1bacf18bdacde0aaULL, 4521}}},
    {{{0x9b84d46c5b0cbe9aULL, 2754}, {0x66599a9818cd7731ULL, 2753}}},
}};

TEST(RecordedMatches, EveryModePlaysTheRecordedMatchesByteForByte) {
    for (int m = 0; m < kGameModeCount; ++m) {
        SimOptions o;
        o.mode = static_cast<GameMode>(m);
        o.human = AILevel::Lv3;
        o.bots = {AILevel::Lv1, AILevel::Lv4, AILevel::Lv5};
        o.seed = 7;
        o.limitRound = 3;
        o.nilBonus = 200;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::string(ModeName(o.mode)) + " match " + std::to_string(i));
            const std::string line = ToLogJson(RunMatch(o, i, true)).dump();
            const Recorded& r = kRecorded[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)];
            EXPECT_EQ(line.size(), r.length);
            EXPECT_EQ(Fnv1a(line), r.digest);
        }
    }
}

}  // namespace
}  // namespace spades
