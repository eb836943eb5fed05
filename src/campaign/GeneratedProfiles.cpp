/*
 * Fills a LevelProfile from either of two sources. The course overload takes strengths from its
 * draw, lets GenerateBotAvatar pick an avatar from the pool of each strength, then works out the
 * partner from the mode; the event overload copies avatars from its record and draws nothing. Both
 * finish the opponents through NameBots, which reads the avatar ids and so must run after they are
 * set.
 */
#include "campaign/GeneratedProfiles.h"

#include <array>
#include <span>

#include <spdlog/spdlog.h>

#include "profile/Catalogue.h"

namespace spades {

namespace {

constexpr std::array<std::int32_t, 6> kLv1Pool{1, 2, 57, 58, 59, 60};
constexpr std::array<std::int32_t, 11> kLv2Pool{3, 4, 5, 6, 7, 8, 48, 49, 50, 56, 46};
// A repeated id weighs the draw: 39 comes up 2 times in 15, the others once in 15.
constexpr std::array<std::int32_t, 15> kLv3Pool{9,  10, 11, 12, 13, 14, 15, 16,
                                                44, 51, 52, 55, 39, 39, 40};
constexpr std::array<std::int32_t, 10> kLv4Pool{17, 18, 19, 20, 21, 22, 23, 41, 43, 45};
constexpr std::array<std::int32_t, 18> kLv5Pool{24, 25, 26, 27, 28, 29, 30, 31, 32,
                                                33, 34, 35, 36, 37, 42, 47, 53, 54};
constexpr int kAnyAvatar = 60;  // ids 0..59 for a strength of no pool

// The spans view constants that live as long as the program, so returning them is sound. An empty
// span tells the caller that the strength has no pool.
std::span<const std::int32_t> PoolOf(AILevel level) {
    switch (level) {
        case AILevel::Lv1:
            return kLv1Pool;
        case AILevel::Lv2:
            return kLv2Pool;
        case AILevel::Lv3:
            return kLv3Pool;
        case AILevel::Lv4:
            return kLv4Pool;
        case AILevel::Lv5:
            return kLv5Pool;
    }
    return {};
}

// The catalogue name of an avatar; empty, with one log line, for an id the catalogue lacks.
std::string AvatarName(const std::vector<AvatarItem>& avatars, std::int32_t id) {
    if (const AvatarItem* a = FindById(avatars, id)) return a->name;
    spdlog::warn("no avatar with id {} in the catalogue; the computer player has no name", id);
    return {};
}

// The botID fields receive the catalogue name, not a number; an unknown avatar leaves the name
// empty and the profile is still made.
void NameBots(LevelProfile& p, const std::vector<AvatarItem>& avatars) {
    p.bot1ID = AvatarName(avatars, p.bot1Avatar);
    p.bot2ID = AvatarName(avatars, p.bot2Avatar);
    p.bot3ID = AvatarName(avatars, p.bot3Avatar);
}

}  // namespace

std::int32_t GenerateBotAvatar(AILevel level, Random& random) {
    const auto pool = PoolOf(level);
    if (pool.empty()) return random.Int(0, kAnyAvatar);
    // Int leaves out its upper bound, so the pool size can be passed as it is and the index stays
    // inside the pool.
    return pool[static_cast<std::size_t>(random.Int(0, static_cast<int>(pool.size())))];
}

LevelProfile MakeLevelProfile(const BotLevel& bots, const TargetPoint& target,
                              const DailyCourseGameMode& mode,
                              const std::vector<AvatarItem>& avatars, Random& random) {
    LevelProfile p;
    p.bot1 = bots.bot1Level;
    p.bot2 = bots.bot2Level;
    p.bot3 = bots.bot3Level;
    // The three draws share one generator, so their order decides which player gets which avatar
    // for a given random sequence.
    p.bot1Avatar = GenerateBotAvatar(p.bot1, random);
    p.bot2Avatar = GenerateBotAvatar(p.bot2, random);
    p.bot3Avatar = GenerateBotAvatar(p.bot3, random);
    NameBots(p, avatars);
    p.targetPoint = target.point;
    p.mode = mode.mode;
    // The six solo rule variants are 0, 2, ... 10; solo (12) and flashMode (13) count as
    // partnered here, as the course shows them.
    const int m = static_cast<int>(p.mode);
    // Zero means no partner: mode 4 gives 0, mode 5 gives 1, and 12, though even, falls outside
    // the range and gives 1.
    p.teammate = m >= 0 && m <= 10 && m % 2 == 0 ? 0 : 1;
    return p;
}

LevelProfile MakeLevelProfile(const NoelLevelProfile& event,
                              const std::vector<AvatarItem>& avatars) {
    LevelProfile p;
    p.bot1 = event.bot1;
    p.bot2 = event.bot2;
    p.bot3 = event.bot3;
    p.bot1Avatar = event.bot1Avatar;
    p.bot2Avatar = event.bot2Avatar;
    p.bot3Avatar = event.bot3Avatar;
    NameBots(p, avatars);
    p.mode = event.mode;
    return p;
}

}  // namespace spades
