/*
 * Fills the generator's four state words from one seed, by successive splitmix64 steps.
 */
#include "platform/Random.h"

namespace spades {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    return Mix64(x += 0x9e3779b97f4a7c15ULL);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    for (auto& word : s_)
        word = SplitMix(seed);
}

}  // namespace spades
