/*
 * Checks the JSON form of a level profile in both directions: the order of the keys written, the
 * numbers that enums become, and what a reader makes of missing or unusable values. One filled
 * profile feeds the writing test, which also sends the text back through the parser, while the
 * reading test starts from a hand-written text.
 */
#include <gtest/gtest.h>

#include "records/LevelProfile.h"

namespace spades {
namespace {

// The three rewards differ (150, 3 and 1), as do the bots' avatars, so a field read from its
// neighbour's key breaks the round trip's comparison.
LevelProfile Sample() {
    LevelProfile p;
    p.level = 12;
    p.difficultLevel = DifficultLevel::Hard;
    p.goldReward = 150;
    p.crystalReward = 3;
    p.chestReward = 1;
    p.targetPoint = 300;
    p.teammate = 1;
    p.isPlayed = true;
    p.isSecret = true;
    p.type = RequireType::Star;
    p.amountOfRequire = 20;
    p.bot1 = AILevel::Lv2;
    p.bot1Avatar = 4;
    p.bot1ID = "Mara";
    p.bot2 = AILevel::Lv3;
    p.bot2Avatar = 9;
    p.bot2ID = "Otto";
    p.bot3 = AILevel::Lv5;
    p.bot3ID = "Ines";
    p.bot3Avatar = 17;
    p.mode = GameMode::WhizTeam;
    p.timeLock = "2026-12-23 18:04:05";
    p.lastGameWon = true;
    return p;
}

TEST(LevelProfile, JsonKeepsTheFieldOrderAndRoundTrips) {
    const Json j = ToJson(Sample());
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    // The third bot's ID comes before its avatar, the reverse of the first two, so tidying this
    // list would break the test.
    EXPECT_EQ(keys, (std::vector<std::string>{"level",         "difficultLevel",  "goldReward",
                                              "crystalReward", "chestReward",     "targetPoint",
                                              "teammate",      "isPlayed",        "isSecret",
                                              "type",          "amountOfRequire", "bot1",
                                              "bot1Avatar",    "bot1ID",          "bot2",
                                              "bot2Avatar",    "bot2ID",          "bot3",
                                              "bot3ID",        "bot3Avatar",      "mode",
                                              "timeLock",      "lastGameWon"}));
    EXPECT_EQ(j["mode"], 11);
    // Levels are written as numbers counted from zero, so Lv5 becomes 4.
    EXPECT_EQ(j["bot3"], 4);
    EXPECT_EQ(FromJson<LevelProfile>(ParseJson(j.dump())), Sample());
}

TEST(LevelProfile, MissingKeysReadAsDefaultsAndBadOnesAreSkipped) {
    const LevelProfile p = FromJson<LevelProfile>(
        ParseJson(R"({"level":3,"mode":14,"bot1":"Lv2","targetPoint":250,"isSecret":"yes"})"));
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.targetPoint, 250);
    EXPECT_EQ(p.timeLock, "");
    EXPECT_EQ(p.type, RequireType::Stage);
    EXPECT_EQ(p.mode, GameMode::ClassicSolo);  // 14 is no mode
    EXPECT_EQ(p.bot1, AILevel::Lv1);           // a text is no strength
    EXPECT_FALSE(p.isSecret);
}

}  // namespace
}  // namespace spades
