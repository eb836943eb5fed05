// The unlock test, the lock messages and the purchase rule, on a profile owner with the shop's
// test catalogue.
#include <gtest/gtest.h>

#include "shop/ItemRules.h"
#include "shop/ShopWorld.h"

namespace spades {
namespace {

using test::Conditioned;
using C = UnlockCondition;

// One campaign entry, with the level and its won flag set and the other fields left at their
// defaults.
LevelProfile Entry(std::int32_t level, bool played) {
    LevelProfile p;
    p.level = level;
    p.isPlayed = played;
    return p;
}

// Each row gets a fresh profile and is checked twice: first without the item, where the condition
// decides, then with it owned, where the condition no longer counts.
TEST(UnlockTest, EachConditionAgainstTheProfile) {
    struct Case {
        const char* what;
        ItemBase item;
        std::int32_t stars;
        std::vector<LevelProfile> campaign;
        std::string currentEvent;
        bool unlocked;
    };
    // Every row uses the same board, id 7, so rows differ in the condition, its number and its
    // event name, and a wrong result points at the condition.
    const auto item = [](C condition, std::int32_t require, std::string eventName = {}) {
        return Conditioned(ItemType::Board, 7, "Item", 10, BuyCurrency::Coin, condition, require,
                           std::move(eventName));
    };
    // Level 4 is listed twice, won first and not won after. The row using it passes and the row
    // with the two swapped fails, which pins down that the first entry for a level decides, not
    // any later one.
    const std::vector<LevelProfile> level4Won{Entry(3, true), Entry(4, true), Entry(4, false)};
    const Case cases[] = {
        {"29 of 30 stars", item(C::Star, 30), 29, {}, "", false},
        {"exactly 30 stars", item(C::Star, 30), 30, {}, "", true},
        {"level 4's first entry won", item(C::Level, 4), 0, level4Won, "", true},
        {"level 4's first entry not won, a later one won",
         item(C::Level, 4),
         0,
         {Entry(4, false), Entry(4, true)},
         "",
         false},
        {"no level 9 in the campaign", item(C::Level, 9), 99, level4Won, "", false},
        {"secret level 4 won", item(C::LevelSecret, 4), 0, level4Won, "", true},
        {"secret level not won", item(C::LevelSecret, 3), 0, {Entry(3, false)}, "", false},
        {"the event running", item(C::Event, 0, "Winter Festival"), 0, {}, "Winter Festival", true},
        {"another event", item(C::Event, 0, "Winter Festival"), 0, {}, "Harvest Fair", false},
        {"the name in other letter case",
         item(C::Event, 0, "Winter Festival"),
         0,
         {},
         "winter festival",
         false},
        {"no event named yet", item(C::Event, 0, "Winter Festival"), 0, {}, "", false},
        {"no event named, an item without a name", item(C::Event, 0, ""), 0, {}, "", false},
        {"special mode", item(C::SpecialMode, 0), 999, level4Won, "Winter Festival", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData profile;
        profile.star = c.stars;
        profile.profileList = c.campaign;
        EXPECT_EQ(CheckCondition(c.item, profile, c.currentEvent), c.unlocked);
        // Owned, every item is available whatever its condition.
        profile.itemList.push_back(
            Conditioned(ItemType::Avatar, c.item.id, "x", 0, BuyCurrency::Coin));
        // The owned entry is an avatar while the item asked about is a board; they share id 7
        // alone. Ownership therefore goes by id whatever the kind, and ids must not be reused
        // between kinds.
        EXPECT_TRUE(CheckCondition(c.item, profile, c.currentEvent));
    }
}

// The text is made from the item alone, without the player's progress. Numbers appear without a
// thousands separator, as in 1200, and the 5 given to the special mode item does not show.
TEST(UnlockTest, LockMessagesNameWhatTheItemWaitsFor) {
    const std::pair<ItemBase, std::string> cases[] = {
        {Conditioned(ItemType::Avatar, 1, "a", 0, BuyCurrency::Coin, C::Star, 1200),
         "Need 1200 stars to unlock"},
        {Conditioned(ItemType::Avatar, 1, "a", 0, BuyCurrency::Coin, C::Level, 18),
         "Reach level 18 to unlock"},
        {Conditioned(ItemType::Avatar, 1, "a", 0, BuyCurrency::Coin, C::LevelSecret, 63),
         "Win secret level 63 to unlock"},
        {Conditioned(ItemType::Avatar, 1, "a", 0, BuyCurrency::Coin, C::Event, 0, "Harvest Fair"),
         "Wait for event Harvest Fair to unlock"},
        {Conditioned(ItemType::Avatar, 1, "a", 0, BuyCurrency::Coin, C::SpecialMode, 5),
         "Only unlock in special mode"},
    };
    for (const auto& [item, text] : cases)
        EXPECT_EQ(LockMessage(item), text);
}

// Each row starts from a new shop world with its balances and stars overwritten, tries one
// purchase, and compares both balances afterwards, so paying from the wrong one would show.
TEST(PurchaseRule, PaysFromTheItemsBalanceOnlyWhenTheItemIsOpenNewAndAffordable) {
    struct Case {
        const char* what;
        std::int32_t id;  // in the shop's test catalogue
        std::int32_t coin, crystal, stars;
        bool bought;
        std::int32_t coinAfter, crystalAfter;
    };
    const Case cases[] = {
        {"coins exactly the price", 21, 1500, 7, 0, true, 0, 7},
        {"one coin short", 21, 1499, 9999, 0, false, 1499, 9999},
        {"crystals pay a crystal price", 23, 9999, 80, 0, true, 9999, 0},
        {"coins do not pay a crystal price", 23, 9999, 79, 0, false, 9999, 79},
        {"locked, whatever the balance", 12, 9999, 9999, 29, false, 9999, 9999},
        {"unlocked by the stars", 12, 0, 60, 30, true, 0, 0},
        {"already owned", 20, 9999, 9999, 0, false, 9999, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ShopWorld w;
        // This refers to the live profile that the purchase changes, while the next copy keeps its
        // state from before.
        PlayerData& p = w.data->data;
        p.coin = c.coin;
        p.crystal = c.crystal;
        p.star = c.stars;
        const PlayerData before = p;
        // Events from setting up the world are dropped, so an empty list after a refusal means the
        // refusal itself announced nothing.
        w.profiles.events.clear();
        const ItemBase item = w.Catalogued(c.id);
        EXPECT_EQ(PurchaseItem(*w.data, item, ""), c.bought);
        EXPECT_EQ(p.coin, c.coinAfter);
        EXPECT_EQ(p.crystal, c.crystalAfter);
        // A refusal must leave the whole profile as it was, not just the balances; the checks
        // further down are for purchases that went through.
        if (!c.bought) {
            EXPECT_EQ(p, before);
            EXPECT_TRUE(w.profiles.events.empty());
            continue;
        }
        // The new item goes to the end, which keeps itemList in order of acquisition.
        EXPECT_EQ(p.itemList.size(), before.itemList.size() + 1);
        EXPECT_EQ(p.itemList.back(), item);
        // Bought, not put into use; and saved.
        EXPECT_EQ(p.currentBoard, before.currentBoard);
        EXPECT_EQ(p.currentCard, before.currentCard);
        EXPECT_EQ(w.profiles.Saved()->itemList, p.itemList);
        // A second purchase of the same item does nothing.
        const PlayerData owned = p;
        // Both balances are refilled so that the refusal can't come from lack of money: the first
        // row, for one, has just spent its 1500 coins down to 0.
        p.coin = p.crystal = 9999;
        EXPECT_FALSE(PurchaseItem(*w.data, item, ""));
        EXPECT_EQ(p.itemList, owned.itemList);
        EXPECT_EQ(p.coin, 9999);
    }
}

TEST(PurchaseRule, AFreeItemIsBoughtForNothingOnceItOpensAndANegativePriceNever) {
    test::ShopWorld w;
    ItemBase free = test::Conditioned(ItemType::Board, 30, "Free", 0, BuyCurrency::Coin,
                                      UnlockCondition::Event, 0, "Harvest Fair");
    EXPECT_FALSE(PurchaseItem(*w.data, free, ""));
    // The event name passed in opens the item, and a price of 0 is payable from an empty balance.
    // Asking again is refused because the item is now owned, not because of its price.
    EXPECT_TRUE(PurchaseItem(*w.data, free, "Harvest Fair"));
    EXPECT_EQ(w.data->data.coin, 0);
    EXPECT_FALSE(PurchaseItem(*w.data, free, "Harvest Fair"));
    // Three items the world starts with and the one free item; neither refused call added another.
    EXPECT_EQ(w.data->data.itemList.size(), 4u);

    w.data->data.coin = 10;
    const ItemBase paying = test::Conditioned(ItemType::Board, 31, "Bad", -500, BuyCurrency::Coin);
    // A balance test alone would let this through, since 10 is not less than -500, and subtracting
    // the price would raise the coins to 510. A negative price has to be refused in its own right.
    EXPECT_FALSE(PurchaseItem(*w.data, paying, ""));
    EXPECT_EQ(w.data->data.coin, 10);
}

}  // namespace
}  // namespace spades
