// The level profiles made at run time (daily course, seasonal event), the avatar draw of a
// computer player by strength, and the mode and rule lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "campaign/GeneratedProfiles.h"
#include "campaign/ModeText.h"
#include "platform/Assets.h"
#include "profile/Catalogue.h"

namespace spades {
namespace {

// Reads the catalogue that ships with the game, so the avatar ids and names expected below depend
// on that content as well as on the code.
std::vector<AvatarItem> ShippedAvatars() {
    return LoadCatalogues(std::filesystem::path(AssetDir()) / "catalog").AvatarItemData;
}

TEST(GeneratedProfiles, EachStrengthDrawsFromItsOwnPoolAndAvatar39TwiceAsOftenAtLv3) {
    // Each pool is written as a set, so it says which ids may come up but not how often. Avatar 39
    // stands once here although it holds two places at Lv3: 14 ids over 15 places.
    const std::map<AILevel, std::set<std::int32_t>> pools{
        {AILevel::Lv1, {1, 2, 57, 58, 59, 60}},
        {AILevel::Lv2, {3, 4, 5, 6, 7, 8, 48, 49, 50, 56, 46}},
        {AILevel::Lv3, {9, 10, 11, 12, 13, 14, 15, 16, 44, 51, 52, 55, 39, 40}},
        {AILevel::Lv4, {17, 18, 19, 20, 21, 22, 23, 41, 43, 45}},
        {AILevel::Lv5, {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 42, 47, 53, 54}},
    };
    // The fixed seed repeats the same draws on every run, so the ratio check below cannot pass one
    // time and fail the next.
    Random random(7);
    constexpr int kDraws = 30000;
    for (const auto& [level, pool] : pools) {
        SCOPED_TRACE(LevelName(level));
        std::map<std::int32_t, int> seen;
        for (int i = 0; i < kDraws; ++i)
            ++seen[GenerateBotAvatar(level, random)];
        std::set<std::int32_t> drawn;
        for (const auto& [id, n] : seen)
            drawn.insert(id);
        // Equality works both ways: a stray id fails, and so does a pool id that never came up.
        EXPECT_EQ(drawn, pool);
        if (level == AILevel::Lv3) {
            // 2 of 15 places against 1: about 4000 and 2000 draws.
            const double ratio = static_cast<double>(seen[39]) / seen[40];
            // Chance alone moves the ratio by roughly 0.05 around 2 at this number of draws, so
            // the band is wide enough for that and still far from 1, the ratio of equal weights.
            EXPECT_GT(ratio, 1.8);
            EXPECT_LT(ratio, 2.2);
        }
    }
    // A strength of no pool: any id below 60.
    std::set<std::int32_t> any;
    for (int i = 0; i < kDraws; ++i)
        any.insert(GenerateBotAvatar(static_cast<AILevel>(9), random));
    // Sixty distinct whole numbers with 0 as the smallest and 59 as the largest leave no gap, so
    // the three checks together prove the full range. At about 500 draws for each id, a missing
    // one is not bad luck.
    EXPECT_EQ(any.size(), 60u);
    EXPECT_EQ(*any.begin(), 0);
    EXPECT_EQ(*any.rbegin(), 59);
}

TEST(GeneratedProfiles, ADailyCourseStageTakesItsDrawsAndAPartnerOutsideTheSixSoloModes) {
    const auto avatars = ShippedAvatars();
    // Three different strengths, so that players swapped on the way into the profile would show.
    const BotLevel bots{2, AILevel::Lv1, AILevel::Lv3, AILevel::Lv5, 40};
    const TargetPoint target{300, 25, 2};
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(ModeName(mode));
        // Two generators with one seed: the first is used up by the call, the second replays its
        // draws for the comparison below. This holds only while the call draws the three avatars
        // first and in player order; an extra draw before them would shift the rest.
        Random random(static_cast<std::uint64_t>(m) + 1), again(static_cast<std::uint64_t>(m) + 1);
        const LevelProfile p = MakeLevelProfile(bots, target, {mode, 10, 1}, avatars, random);
        // For example, 4 is even and within 10, so no partner; 5 is odd, so a partner; 12 is even
        // but above 10, so a partner too.
        const bool solo = m <= 10 && m % 2 == 0;  // 12 and 13 stand with the partnered ones
        EXPECT_EQ(p.teammate, solo ? 0 : 1);
        EXPECT_EQ(p.mode, mode);
        EXPECT_EQ(p.targetPoint, 300);
        EXPECT_EQ(p.bot1, AILevel::Lv1);
        EXPECT_EQ(p.bot2, AILevel::Lv3);
        EXPECT_EQ(p.bot3, AILevel::Lv5);
        // Drawn for players 1, 2 and 3 in turn, each by its own strength.
        EXPECT_EQ(p.bot1Avatar, GenerateBotAvatar(AILevel::Lv1, again));
        EXPECT_EQ(p.bot2Avatar, GenerateBotAvatar(AILevel::Lv3, again));
        EXPECT_EQ(p.bot3Avatar, GenerateBotAvatar(AILevel::Lv5, again));
        // The name is looked up by the drawn avatar, so every id a pool can give must exist in the
        // shipped catalogue.
        EXPECT_EQ(p.bot1ID, FindById(avatars, p.bot1Avatar)->name);
        EXPECT_EQ(p.bot2ID, FindById(avatars, p.bot2Avatar)->name);
        EXPECT_EQ(p.bot3ID, FindById(avatars, p.bot3Avatar)->name);
        // Nothing else: no level, no prize, not played, not secret.
        LevelProfile rest = p;
        // The fields checked above go back to their defaults, and the whole profile is then
        // compared with a fresh one. Any other field the call sets makes that fail, without being
        // listed here.
        rest.teammate = 0;
        rest.mode = GameMode::ClassicSolo;
        rest.targetPoint = 0;
        rest.bot1 = rest.bot2 = rest.bot3 = AILevel::Lv1;
        rest.bot1Avatar = rest.bot2Avatar = rest.bot3Avatar = 0;
        rest.bot1ID = rest.bot2ID = rest.bot3ID = "";
        EXPECT_EQ(rest, LevelProfile{});
    }
}

TEST(GeneratedProfiles, ASeasonalMatchCopiesItsPlayersAndModeAndNothingElse) {
    const auto avatars = ShippedAvatars();
    NoelLevelProfile event;
    event.cost = 5;
    event.limitRound = 4;
    // Target and partner are set to values other than zero, so the zeros expected below prove that
    // they are not copied.
    event.targetPoint = 500;
    event.teammate = 1;
    event.bot1 = AILevel::Lv2;
    // Avatar 43 belongs to the Lv4 pool while this player is Lv2: the event's own choice must be
    // kept, not drawn again by strength.
    event.bot1Avatar = 43;
    event.bot1ID = "stale";
    event.bot2 = AILevel::Lv4;
    event.bot2Avatar = 44;
    event.bot3 = AILevel::Lv5;
    event.bot3Avatar = 51;
    event.mode = GameMode::flashMode;
    const LevelProfile p = MakeLevelProfile(event, avatars);
    EXPECT_EQ(p.targetPoint, 0);
    EXPECT_EQ(p.teammate, 0);
    EXPECT_EQ(p.mode, GameMode::flashMode);
    EXPECT_EQ((std::array{p.bot1, p.bot2, p.bot3}),
              (std::array{AILevel::Lv2, AILevel::Lv4, AILevel::Lv5}));
    EXPECT_EQ((std::array{p.bot1Avatar, p.bot2Avatar, p.bot3Avatar}), (std::array{43, 44, 51}));
    // The name comes from the catalogue entry of avatar 43 and replaces the stale one in the
    // event.
    EXPECT_EQ(p.bot1ID, "Edith Shore");
    EXPECT_EQ(p.bot2ID, "Quincy Dale");
    EXPECT_EQ(p.bot3ID, "Noelle Winter");
    // An avatar the catalogue lacks leaves its player without a name.
    event.bot2Avatar = 999;
    EXPECT_EQ(MakeLevelProfile(event, avatars).bot2ID, "");
}

TEST(ModeText, TheTwelveRuleVariantsHaveTheirLinesAndTheOtherTwoNone) {
    const std::pair<GameMode, std::pair<const char*, const char*>> cases[] = {
        {GameMode::ClassicSolo, {"MODE: CLASSIC - SOLO (", "Playing with classic rule of Spades."}},
        {GameMode::ClassicTeam, {"MODE: CLASSIC - TEAM (", "Playing with classic rule of Spades."}},
        {GameMode::NoFaceSolo,
         {"MODE: NOFACE - SOLO (", "Play without Jack, Queen and King. Ace is the highest card."}},
        {GameMode::NoFaceTeam,
         {"MODE: NOFACE - TEAM (", "Play without Jack, Queen and King. Ace is the highest card."}},
        {GameMode::BlindBidSolo, {"MODE: BLINDBID - SOLO (", "Bid before seeing your cards."}},
        {GameMode::BlindBidTeam, {"MODE: BLINDBID - TEAM (", "Bid before seeing your cards."}},
        {GameMode::SuicideSolo, {"MODE: SUICIDE - SOLO (", "Only bid 4 or higher."}},
        {GameMode::SuicideTeam, {"MODE: SUICIDE - TEAM (", "Only bid 4 or higher."}},
        {GameMode::MirrorSolo,
         {"MODE: MIRROR - SOLO (",
          "The system bid automatic with the numbers of spades card in your hand."}},
        {GameMode::MirrorTeam,
         {"MODE: MIRROR - TEAM (",
          "The system bid automatic with the numbers of spades card in your hand."}},
        {GameMode::WhizSolo,
         {"MODE: WHIZ - SOLO (", "Bid with Nil or the numbers of spades card in your hand."}},
        {GameMode::WhizTeam,
         {"MODE: WHIZ - TEAM (", "Bid with Nil or the numbers of spades card in your hand."}},
    };
    for (const auto& [mode, lines] : cases) {
        const auto text = ModeText(mode, 250);
        // Stops the test before the missing text would be read; the direct read of ClassicTeam
        // after the loop relies on this too.
        ASSERT_TRUE(text) << ModeName(mode);
        // The table's first line ends at the open bracket, and the target passed in, 250,
        // completes it.
        EXPECT_EQ(text->modeText, std::string(lines.first) + "250)");
        EXPECT_EQ(text->ruleText, lines.second);
    }
    EXPECT_EQ(ModeText(GameMode::ClassicTeam, 250)->modeText, "MODE: CLASSIC - TEAM (250)");
    // The target is the same as above, so the missing text is due to the mode alone.
    EXPECT_FALSE(ModeText(GameMode::solo, 250));
    EXPECT_FALSE(ModeText(GameMode::flashMode, 250));
}

}  // namespace
}  // namespace spades
