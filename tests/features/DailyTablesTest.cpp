// The daily course's and the gift wheel's tables: the shipped ones load; a bad one is refused
// with one log line naming the file and the list; the weighted pick and the course's draws,
// their fall-backs and error texts, and the share of team stages.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

#include "features/DailyCourseTables.h"
#include "features/DailyGiftTables.h"
#include "features/MenuPopupWorld.h"
#include "features/WeightedPick.h"
#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "profile/Catalogue.h"
#include "shop/ItemRules.h"

namespace spades {
namespace {

const std::string kAssets = SPADES_ASSET_DIR;

// Lines logged that hold `text`.
int Mentions(test::LogCapture& log, std::string_view text) {
    int n = 0;
    // Each comparison adds 0 or 1, so a line counts once however often it holds the text.
    for (const std::string& line : log.Lines())
        n += line.find(text) != std::string::npos;
    return n;
}

// The file is read and parsed anew on each call, so a test can spoil its copy without touching
// another's.
Json Shipped(const std::string& name) {
    return ParseJson(ReadTextFile(kAssets + "/" + name).text);
}

TEST(DailyTables, TheShippedTablesLoadWithoutAWord) {
    // The capture starts before the loaders run, so a warning from either one would fail the test
    // even if the table still loaded.
    test::LogCapture log;
    const auto course = LoadDailyCourseTables(kAssets + "/daily-course.json");
    const auto gift = LoadDailyGiftTables(kAssets + "/gift-wheel.json");
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(course && gift);
    EXPECT_GT(course->dailyCourseLockTime, 0);
    EXPECT_EQ(gift->rewardList.size(), 8u);
    EXPECT_EQ(gift->rewardCount, 10);
}

// A first-time player (no stars, no coins) who spins the wheel once and wins its smallest
// coin prize, or its smallest crystal prize, can buy an item with it (the menu tour relies on
// this).
TEST(DailyTables, EitherCurrencysSmallestWheelPrizeBuysAFirstItem) {
    const auto gift = LoadDailyGiftTables(kAssets + "/gift-wheel.json");
    ASSERT_TRUE(gift);
    const ItemCatalogues items = LoadCatalogues(kAssets + "/catalog");
    // The first element names std::pair so that the type of the list can be deduced; the second
    // may then be plain braces.
    for (const auto& [prize, currency] :
         {std::pair{RewardType::Coin, BuyCurrency::Coin}, {RewardType::Cash, BuyCurrency::Cash}}) {
        // Starting from the largest value lets the ASSERT below catch a wheel with no prize in
        // this currency, which would otherwise seem able to buy everything.
        std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
        for (const DailyGiftReward& r : gift->rewardList)
            if (r.type == prize) smallest = std::min(smallest, r.amount);
        ASSERT_LT(smallest, std::numeric_limits<std::int32_t>::max());
        bool buys = false;
        // The lambda is generic so that one body serves the three catalogues. An item counts when
        // it has this currency, a price above 0 but within the prize, and a condition that a
        // default player meets.
        const auto look = [&](const auto& catalogue) {
            for (const ItemBase& item : catalogue)
                buys = buys || (item.currency == currency && item.price > 0 &&
                                item.price <= smallest && CheckCondition(item, PlayerData{}, ""));
        };
        look(items.AvatarItemData);
        look(items.CardItem);
        look(items.BoardItemData);
        EXPECT_TRUE(buys) << "a prize of " << smallest << " in currency "
                          << static_cast<int>(currency);
    }
}

// One way to break a shipped table: the file to copy, the edit made to its JSON, and the words the
// log line must carry.
struct BadTable {
    const char* file;
    std::function<void(Json&)> spoil;
    const char* said;  // what the one line says, after the file's name
};

TEST(DailyTables, ABadTableIsRefusedWithOneLineNamingTheFileAndTheList) {
    // Edits count entries from 0 and messages from 1, so a change to index 1 is reported as entry
    // 2. Each row makes a single kind of mistake, because just one line is expected. In the first
    // row an entry drops from 40 to 30, and its stage's sum from 100 to 90.
    const BadTable cases[] = {
        {"daily-course.json", [](Json& j) { j["botLevels"][3]["percent"] = 30; },
         "'botLevels' weights for stage 2 add up to 90, not 100"},
        {"daily-course.json",
         [](Json& j) {
             Json& list = j["botLevels"];
             // Walking from the back keeps the indexes still to be visited valid after an erase.
             // The test i-- > 0 ends the loop at 0 before the unsigned index can wrap.
             for (std::size_t i = list.size(); i-- > 0;)
                 if (list[i]["difficult"] == 3) list.erase(i);
         },
         "'botLevels' has no entry for stage 3"},
        {"daily-course.json", [](Json& j) { j["targetPointList"][0]["difficult"] = 4; },
         "'targetPointList' has an entry for stage 4; stages are 1 to 3"},
        {"daily-course.json", [](Json& j) { j["gameModeSolo"][0]["mode"] = 1; },
         "'gameModeSolo' holds ClassicTeam, not a solo-scored rule variant"},
        {"daily-course.json", [](Json& j) { j["gameModeTeam"][0]["mode"] = 13; },
         "'gameModeTeam' holds flashMode, not a partnership rule variant"},
        {"daily-course.json", [](Json& j) { j["rewards"][0]["percent"] = 34; },
         "'rewards' weights add up to 99, not 100"},
        {"daily-course.json", [](Json& j) { j["rewards"][1]["precent"] = 25; },
         "'rewards' entry 2 has an unknown key 'precent'"},
        {"daily-course.json", [](Json& j) { j["botLevels"][0]["bot2Level"] = 5; },
         "'botLevels' entry 1 has a 'bot2Level' of the wrong form"},
        {"daily-course.json", [](Json& j) { j.erase("rewards"); }, "'rewards' is missing"},
        {"daily-course.json", [](Json& j) { j["gameModeTeam"] = Json::array(); },
         "'gameModeTeam' must be a list of at least one entry"},
        {"daily-course.json", [](Json& j) { j["dailyCourseLockTime"] = 30; },
         "'dailyCourseLockTime' must be a number from 0.01 to 23.99"},
        {"daily-course.json", [](Json& j) { j = Json::array(); }, "is not a JSON object"},
        {"gift-wheel.json", [](Json& j) { j["rewardList"].erase(7); },
         "'rewardList' holds 7 sectors; the wheel has 8"},
        {"gift-wheel.json", [](Json& j) { j["rewardList"][0]["percent"] = 19.5; },
         "'rewardList' weights add up to 99.5, not 100"},
        {"gift-wheel.json", [](Json& j) { j["secondMilestone"][0]["amount"] = 0; },
         "'secondMilestone' has an amount of 0 or less"},
        {"gift-wheel.json", [](Json& j) { j["firstMilestone"][2]["type"] = 3; },
         "'firstMilestone' entry 3 has a 'type' of the wrong form"},
        {"gift-wheel.json", [](Json& j) { j["rewardCount"] = 10.5; },
         "'rewardCount' must be a whole number of spins"},
        {"gift-wheel.json", [](Json& j) { j["webmailDomain"] = ""; },
         "'webmailDomain' must be a text that is not empty"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.said);
        test::TempDir dir;
        Json j = Shipped(c.file);
        c.spoil(j);
        const auto path = dir.path / c.file;
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before a loader opens the file.
        std::ofstream(path) << j.dump(2);
        // Created after the table is written and just before the load, so the lines it holds come
        // from the loader.
        test::LogCapture log;
        const bool course = std::string_view(c.file) == "daily-course.json";
        const bool loaded = course ? LoadDailyCourseTables(path).has_value()
                                   : LoadDailyGiftTables(path).has_value();
        EXPECT_FALSE(loaded);
        const auto lines = log.Lines();
        // An ASSERT, since the next check reads lines[0], which an empty log does not have.
        ASSERT_EQ(lines.size(), 1u);
        // The expected text is joined from the file's name, the row's words and the feature that
        // stays closed. It is searched for rather than compared, so the line may have more in
        // front.
        EXPECT_NE(lines[0].find(std::string(c.file) + ": " + c.said + "; the " +
                                (course ? "daily course" : "gift wheel") + " stays closed"),
                  std::string::npos)
            << lines[0];
    }
}

TEST(DailyTables, AMissingFileIsRefusedWithOneLine) {
    // The folder is new and nothing is written to it, so the path names a file that does not
    // exist.
    test::TempDir dir;
    test::LogCapture log;
    EXPECT_FALSE(LoadDailyGiftTables(dir.path / "gift-wheel.json"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("gift-wheel.json: is not readable"), std::string::npos);
}

TEST(WeightedPick, TheFirstCandidateWhoseRunningSumPassesR) {
    struct Case {
        std::vector<double> weights;
        double r;
        std::optional<std::size_t> picked;
    };
    // The sum must be greater than r, not equal to it. With weights 40 and 60, r = 39 picks index
    // 0, r = 40 picks index 1 and r = 100 picks nothing. A weight of 0 is passed over even at r =
    // 0.
    const Case cases[] = {{{40, 60}, 0, 0},   {{40, 60}, 39, 0},      {{40, 60}, 40, 1},
                          {{40, 60}, 99, 1},  {{40, 60}, 100, {}},    {{30, 30}, 59, 1},
                          {{30, 30}, 60, {}}, {{0, 50, 50}, 0, 1},    {{12.5, 87.5}, 12.49, 0},
                          {{}, 0, {}},        {{12.5, 87.5}, 12.5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PickByWeight(c.weights, c.r, [](double w) { return w; }), c.picked)
            << "r = " << c.r;
}

// The course's draws on the small tables, from a generator whose first draw is r.
struct Draws {
    explicit Draws(int r, DailyCourseTables t = test::SmallCourseTables())
        : tables(std::move(t)), random(test::SeedDrawingFirst(r)) {}
    // The generator comes last because it is built from the three members above it. It reads this
    // very table object, so a test can change the tables after construction and still affect the
    // next draw.
    DailyCourseTables tables;
    std::vector<AvatarItem> avatars = test::ManyAvatars().AvatarItemData;
    Random random;
    DailyCourseGenerator draws{tables, avatars, random};
};

TEST(DailyCourseGenerator, StrengthsOfStageOneByWeight4060) {
    // Each line builds its own Draws, because r is fixed for the first draw only.
    EXPECT_EQ(Draws(39).draws.RandomBot(1).bot1Level, AILevel::Lv1);
    EXPECT_EQ(Draws(40).draws.RandomBot(1).bot1Level, AILevel::Lv5);
    EXPECT_EQ(Draws(99).draws.RandomBot(1).bot1Level, AILevel::Lv5);
    // With r = 0 the first candidate wins, so Lv3 shows that the entries of stage 1, which come
    // earlier, were left out.
    EXPECT_EQ(Draws(0).draws.RandomBot(2).bot3Level, AILevel::Lv3) << "only its stage's entries";
}

TEST(DailyCourseGenerator, WeightsShortOf100FallBackToTheFirstWithTheDrawsErrorText) {
    DailyCourseTables t = test::SmallCourseTables();
    // Stage 3 has weights adding up to 60 only. The 999 entry weighs 100 and would cover every r,
    // but it belongs to stage 2 and must not be picked.
    t.targetPointList = {{250, 30, 3}, {300, 30, 3}, {999, 100, 2}};
    t.rewards = {{1, 0, 0, 0, 30}, {2, 0, 0, 0, 30}};
    struct Case {
        int r;
        std::int32_t point;
        bool error;
    };
    // r = 30 passes the first 30 and falls to 300, as does 59. From 60 on no sum is greater, so
    // the first entry, 250, is used and one error line is logged.
    for (const Case c :
         {Case{30, 300, false}, Case{59, 300, false}, Case{60, 250, true}, Case{99, 250, true}}) {
        SCOPED_TRACE(c.r);
        test::LogCapture log;
        EXPECT_EQ(Draws(c.r, t).draws.RandomPoint(3).point, c.point);
        EXPECT_EQ(log.Lines().size(), c.error ? 1u : 0u);
        EXPECT_EQ(Mentions(log, "Generate Point Level Error!!"), c.error ? 1 : 0);
    }
    test::LogCapture log;
    // The reward weights stop at 60 too, so 75 falls back to the first reward. The error text is
    // the same as for points.
    EXPECT_EQ(Draws(75, t).draws.RandomReward().coinReward, 1);
    EXPECT_EQ(Mentions(log, "Generate Point Level Error!!"), 1);

    Draws bots(0);
    // A copy, taken before the weights change, to compare the fallback with.
    const BotLevel first = bots.tables.botLevels[0];
    // With both weights at 0 the running sum never passes even r = 0, so the first entry of the
    // stage is used.
    bots.tables.botLevels[0].percent = bots.tables.botLevels[1].percent = 0;
    EXPECT_EQ(bots.draws.RandomBot(1).bot2Level, first.bot2Level);
    EXPECT_EQ(Mentions(log, "Generate Bot Level Error!!"), 1);
}

TEST(DailyCourseGenerator, AModeFromTheListItsTeamDrawChose) {
    DailyCourseTables t = test::SmallCourseTables();
    // Each list has a single mode, so a fallback returns the same mode as a hit and only the log
    // tells them apart. The mode also shows which list was used.
    t.gameModeSolo = {{GameMode::MirrorSolo, 10, 0}};
    t.gameModeTeam = {{GameMode::WhizTeam, 10, 0}};
    // Stage 1 is a team match from r = 50; the mode's own draw comes next.
    for (const auto& [r, mode] : {std::pair{49, GameMode::MirrorSolo}, {50, GameMode::WhizTeam}}) {
        Draws d(r, t);
        // A copy of the generator foretells the second draw: the first number, spent on the team
        // choice, is thrown away. A next number of 7 lies under the weight of 10 and logs nothing;
        // 42 logs one error.
        Random next = d.random;
        next.Int(0, 100);
        const bool covered = next.Int(0, 100) < 10;
        test::LogCapture log;
        EXPECT_EQ(d.draws.RandomMode(1).mode, mode);
        EXPECT_EQ(Mentions(log, "Generate Mode Level Error!!"), covered ? 0 : 1);
    }
}

TEST(DailyCourseGenerator, StagesAreTeamMatchesHalfThenSevenThenThreeTimesInTen) {
    Draws d(0);
    const int draws = 20000;
    for (const auto& [stage, share] : {std::pair{1, 0.5}, {2, 0.7}, {3, 0.3}, {4, 1.0}}) {
        int team = 0;
        // A team match is true and adds 1, so the sum is the number of team stages.
        for (int i = 0; i < draws; ++i)
            team += d.draws.RandomGameMode(stage);
        // With 20000 draws the standard deviation of the share is at most about 0.0035, so a
        // margin of 0.015 leaves more than four of them.
        EXPECT_NEAR(static_cast<double>(team) / draws, share, 0.015) << "stage " << stage;
    }
}

TEST(DailyCourseGenerator, ACourseIsThreeStagesDrawnFromTheirOwnEntries) {
    Draws d(0);
    const auto stages = d.draws.GenerateDailyCourseData();
    // An ASSERT, because the lines below index the three stages.
    ASSERT_EQ(stages.size(), 3u);
    const std::array<std::int32_t, 3> targets{150, 200, 250};
    // The first element is the stage's own value, so stage 1, where the draw may vary, passes as
    // it is. Only stages 2 and 3 are held to a fixed level.
    const std::array<AILevel, 3> thirdPlayer{stages[0].bot3, AILevel::Lv3, AILevel::Lv4};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stages[i].targetPoint, targets[i]);
        EXPECT_EQ(stages[i].bot3, thirdPlayer[i]);
        EXPECT_TRUE(stages[i].mode == GameMode::MirrorSolo || stages[i].mode == GameMode::WhizTeam);
        // The teammate is 1 in the partnership mode and 0 in the solo one, so it has to follow the
        // mode that was drawn.
        EXPECT_EQ(stages[i].teammate, stages[i].mode == GameMode::WhizTeam ? 1 : 0);
        // The bot's ID must come from the same avatar as its picture: avatar 7 goes with "Player
        // 7".
        EXPECT_EQ(stages[i].bot1ID, "Player " + std::to_string(stages[i].bot1Avatar));
        EXPECT_FALSE(stages[i].isPlayed);
    }
}

}  // namespace
}  // namespace spades
