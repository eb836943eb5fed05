// The shipped item catalogues and the checks that guard them.
#include "profile/Catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "ProfileWorld.h"

namespace spades {
namespace {

using namespace test;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Holds the item lists to their rules from three sides. The shipped asset folder must load without
// a log line or a reported problem, a sound test set with a single defect must yield exactly one
// matching message, and a folder with a good, a malformed and an absent file must still give what
// can be read. LoadCatalogues reports through the log, while CatalogueProblems returns its
// findings, so the tests watch both.
TEST(Catalogue, ShippedCataloguesAreSound) {
    LogCapture log;
    const ItemCatalogues c = LoadCatalogues(SPADES_ASSET_DIR "/catalog");
    EXPECT_THAT(CatalogueProblems(c), IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());

    std::vector<std::int32_t> ids;
    std::set<UnlockCondition> conditions;
    std::set<BuyCurrency> currencies;
    for (const AvatarItem& a : c.AvatarItemData) {
        ids.push_back(a.id);
        conditions.insert(a.conditionType);
        if (a.price > 0) currencies.insert(a.currency);
    }
    // Ids are compared in file order, so a gap, a duplicate or two swapped entries fails here. A
    // new avatar must take id 61 at the end, and this count must grow with it.
    std::vector<std::int32_t> expected(61);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(conditions.size(), 5u) << "every kind of unlock condition";
    EXPECT_EQ(currencies.size(), 2u);
    EXPECT_GE(c.CardItem.size(), 3u);
    EXPECT_GE(c.BoardItemData.size(), 3u);
}

TEST(Catalogue, ProblemsAreFoundAndNamed) {
    struct Case {
        const char* what;
        // Changes one thing in a fresh copy, so cases cannot affect each other.
        std::function<void(ItemCatalogues&)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"id shared across catalogues", [](auto& c) { c.BoardItemData[1].id = 1; },
         "id already used in avatars"},
        {"id twice in one", [](auto& c) { c.CardItem[1].id = 10; }, "id already used in cards"},
        {"starter not free", [](auto& c) { c.AvatarItemData[0].price = 10; }, "starter"},
        {"starter locked", [](auto& c) { c.BoardItemData[0].amountOfUnlockRequire = 3; },
         "starter"},
        {"wrong kind", [](auto& c) { c.CardItem[1].type = ItemType::Board; }, "another kind"},
        {"no portrait", [](auto& c) { c.AvatarItemData[2].Avatar.clear(); }, "no Avatar picture"},
        {"no card back", [](auto& c) { c.CardItem[0].CardBack.clear(); }, "no CardBack picture"},
        {"no card icon", [](auto& c) { c.CardItem[1].CardIcon.clear(); }, "no CardIcon picture"},
        {"no board icon", [](auto& c) { c.BoardItemData[1].BoardIcon.clear(); },
         "no BoardIcon picture"},
        {"no name", [](auto& c) { c.AvatarItemData[1].name = " Maya"; }, "first word"},
        {"event without a name",
         [](auto& c) { c.AvatarItemData[1].conditionType = UnlockCondition::Event; }, "event name"},
        {"level without a number",
         [](auto& c) { c.CardItem[1].conditionType = UnlockCondition::LevelSecret; },
         "level number"},
        {"negative price", [](auto& c) { c.CardItem[1].price = -5; }, "negative price"},
        {"empty catalogue", [](auto& c) { c.BoardItemData.clear(); }, "boards is empty"},
    };
    // The undamaged set must be clean first; otherwise a problem found below could not be put down
    // to the damage.
    EXPECT_THAT(CatalogueProblems(TestCatalogues()), IsEmpty());
    for (const Case& c : cases) {
        ItemCatalogues catalogues = TestCatalogues();
        c.damage(catalogues);
        const auto problems = CatalogueProblems(catalogues);
        // Exactly one problem also means that a defect does not set off a second message. The
        // assertion stops the test before problems[0] is read from an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_THAT(problems[0], HasSubstr(c.problem)) << c.what;
    }
}

TEST(Catalogue, UnreadableFileLeavesItsCatalogueEmptyAndSaysSo) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // loading starts. No boards.json is written.
    std::ofstream(dir.path / "avatars.json")
        << "[{\"id\": 0, \"type\": 2, \"name\": \"Sam\", \"Avatar\": \"a\"}]";
    std::ofstream(dir.path / "cards.json") << "{\"not\": \"a list\"}";
    LogCapture log;
    const ItemCatalogues c = LoadCatalogues(dir.path);
    EXPECT_EQ(c.AvatarItemData.size(), 1u);
    EXPECT_EQ(c.AvatarItemData[0].Avatar, "a");
    EXPECT_TRUE(c.CardItem.empty());
    EXPECT_TRUE(c.BoardItemData.empty());
    const auto lines = log.Lines();
    // The unreadable files are reported first, in loading order.
    ASSERT_EQ(lines.size(), 4u);  // two unreadable files, two empty catalogues
    EXPECT_THAT(lines[0], HasSubstr("cards.json"));
    EXPECT_THAT(lines[1], HasSubstr("boards.json"));
}

}  // namespace
}  // namespace spades
