// The event's content: the shipped table loads against the shipped catalogue with the
// catalogue's own item records, and a table with one fault is refused with one log line that
// names the file and the list.
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>

#include "event/EventTables.h"
#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

// Both tests start from this path. The fault cases parse the file once and write their changed
// copies into temporary directories, so the shipped table itself is not touched.
const std::string kShipped = std::string(SPADES_ASSET_DIR) + "/event.json";

ItemCatalogues Shipped() {
    return LoadCatalogues(std::string(SPADES_ASSET_DIR) + "/catalog");
}

TEST(EventTables, TheShippedEventLoadsWithTheCataloguesItems) {
    const ItemCatalogues catalogues = Shipped();
    const auto t = LoadEventTables(kShipped, catalogues);
    // Stops the test when the table was refused, since the lines below read through t.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->eventName, "Winter Festival");
    EXPECT_EQ(t->profile.mode, GameMode::flashMode);
    EXPECT_GE(t->profile.limitRound, 1);
    EXPECT_EQ(t->profile.currencyReward_1, 0) << "a record before any win holds no chips";
    // The computer players' names come from the catalogue.
    EXPECT_EQ(t->profile.bot1ID, FindById(catalogues.AvatarItemData, t->profile.bot1Avatar)->name);
    ASSERT_EQ(t->listReward.size(), kEventPrizes);
    const ItemBase& firstItem = t->listReward[0].item1;
    // Type and id together find the catalogue's entry; the pointer has to be checked before the
    // comparison below reads through it.
    const ItemBase* entry = FindItem(catalogues, firstItem.type, firstItem.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(firstItem, *entry) << "the prize is the catalogue's record";
    // The weights must cover every draw from 0 to 99. If they came to 90, a draw of 95 would fall
    // past the last prize and leave the earlier choice standing.
    int percents = 0;
    for (const SnowManReward& p : t->rewardList)
        percents += p.percent;
    EXPECT_EQ(percents, 100);
    for (const ItemExchange& offer : t->listItem) {
        if (offer.item.type != ItemType::Ticket) {
            EXPECT_FALSE(offer.item.name.empty()) << offer.item.id;
        }
    }
}

TEST(EventTables, ATableWithAFaultIsRefusedWithOneLineNamingTheFileAndTheList) {
    // One edit to a good copy of the table and the list the refusal must name. An edit should
    // break a single rule, or the log line could name another list.
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* list;
    };
    const std::vector<Case> cases = {
        {"not flashMode", [](Json& j) { j["profile"]["mode"] = 0; }, "profile"},
        {"no round limit", [](Json& j) { j["profile"]["limitRound"] = 0; }, "profile"},
        {"chips in the record", [](Json& j) { j["profile"]["currencyReward_1"] = 2; }, "profile"},
        {"an unknown player", [](Json& j) { j["profile"]["bot2Avatar"] = 999; }, "profile"},
        {"an unknown key", [](Json& j) { j["profile"]["costs"] = 5; }, "profile"},
        {"five prizes", [](Json& j) { j["listReward"].erase(5); }, "listReward"},
        {"a negative prize", [](Json& j) { j["listReward"][2]["coinReward"] = -1; }, "listReward"},
        {"a prize item not in the catalogue",
         [](Json& j) {
             j["listReward"][0]["item2"] = Json{{"type", 3}, {"id", 4242}};
         },
         "listReward"},
        {"weights of 90",
         [](Json& j) {
             // Taken off the present weight instead of set outright: the shipped weights add up to
             // 100, so the total becomes 90 however they are shared out.
             j["rewardList"][0]["percent"] = j["rewardList"][0]["percent"].get<int>() - 10;
         },
         "rewardList"},
        {"two snowman prizes",
         [](Json& j) {
             // The two weights still add up to 100, so the number of prizes is what gets the table
             // refused, not the sum.
             Json two = Json::array();
             two.push_back({{"percent", 60}, {"amountOfReward", 1}, {"type", 0}});
             two.push_back({{"percent", 40}, {"amountOfReward", 1}, {"type", 1}});
             j["rewardList"] = two;
         },
         "rewardList"},
        {"a snowman prize of nothing", [](Json& j) { j["rewardList"][1]["amountOfReward"] = 0; },
         "rewardList"},
        {"an offer for nothing",
         [](Json& j) {
             // The second price is left alone, so this case needs a shipped first offer that asks
             // nothing in currency2Price. If that offer changes, clear that price here too.
             j["listItem"][0]["currency1Price"] = 0;
             j["listItem"][0]["currency3Price"] = 0;
         },
         "listItem"},
        {"an offer of coins", [](Json& j) { j["listItem"][0]["item"]["type"] = 1; }, "listItem"},
        {"an offer of a cosmetic not in the catalogue",
         [](Json& j) { j["listItem"][1]["item"]["id"] = 4242; }, "listItem"},
        {"no offers", [](Json& j) { j["listItem"] = Json::array(); }, "listItem"},
        {"no name", [](Json& j) { j["eventName"] = ""; }, "eventName"},
    };
    const Json shipped = ParseJson(ReadTextFile(kShipped).text);
    const ItemCatalogues catalogues = Shipped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        Json j = shipped;
        c.change(j);
        const auto file = dir.path / "event.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(file) << j.dump(2);
        // Made after the set-up, just before the load, so the count of lines below covers the load
        // alone.
        test::LogCapture log;
        EXPECT_FALSE(LoadEventTables(file, catalogues));
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("event.json"), std::string::npos) << lines[0];
        // The quotes are part of the search, so a list's name that merely turns up inside other
        // text does not pass.
        EXPECT_NE(lines[0].find(std::string("'") + c.list + "'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("stays closed"), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace spades
