// Currencies, prizes and owned items of the profile owner, and what it announces of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "ProfileWorld.h"

namespace spades {
namespace {

using namespace test;
using ::testing::ElementsAre;

// Drives the balance, reward, purchase, cosmetic and counter methods of DataManager against a
// returning player's profile. The tests follow one pattern: copy the live profile, call a method,
// then compare the whole profile or the touched fields, the save file and the list of announced
// events. Event names gather in the world in order of arrival, so a test that checks them in steps
// has to clear the list between steps.
class Currency : public ::testing::Test {
  protected:
    // The profile must be stored before Make, because the owner loads it at creation. Events are
    // cleared last so that each test sees just its own.
    void SetUp() override {
        world.StoreReturningPlayer(SampleProfile());
        dm = world.Make();
        world.events.clear();
    }
    // The live profile and the save file agree: the change was saved.
    void ExpectSaved() { EXPECT_EQ(world.Saved(), dm->data); }

    // Declared before dm and therefore destroyed after it, so the world outlives the owner it
    // made.
    ProfileWorld world;
    std::unique_ptr<DataManager> dm;
};

TEST_F(Currency, EachAddChangesItsBalanceAndSaves) {
    struct Case {
        const char* name;
        // Pointers to members let one loop body check each method against the field it should
        // change.
        void (DataManager::*add)(std::int32_t);
        std::int32_t PlayerData::*field;
    };
    const Case cases[] = {
        {"AddGold", &DataManager::AddGold, &PlayerData::coin},
        {"AddCrystal", &DataManager::AddCrystal, &PlayerData::crystal},
        {"AddTicket", &DataManager::AddTicket, &PlayerData::ticket},
        {"AddStar", &DataManager::AddStar, &PlayerData::star},
        {"AddRedChip", &DataManager::AddRedChip, &PlayerData::redChip},
        {"AddBlueChip", &DataManager::AddBlueChip, &PlayerData::blueChip},
        {"AddGreenChip", &DataManager::AddGreenChip, &PlayerData::greenChip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken from the live profile, so the changes of earlier cases carry over and a method
        // that touches a second field fails the comparison.
        PlayerData expected = dm->data;
        expected.*c.field += 250;
        (dm.get()->*c.add)(250);
        EXPECT_EQ(dm->data, expected);  // that field and no other
        ExpectSaved();
        expected.*c.field -= 1000;  // negative amounts go through, below zero too
        (dm.get()->*c.add)(-1000);
        EXPECT_EQ(dm->data, expected);
        ExpectSaved();
        EXPECT_THAT(world.events, ElementsAre("CurrenciesChanged", "CurrenciesChanged"));
        world.events.clear();
    }
}

TEST_F(Currency, BalancesStopAtTheEndsOfTheirRange) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    dm->AddGold(max);
    dm->AddGold(max);
    EXPECT_EQ(dm->data.coin, max);
    // One call is not enough to reach the lower end: max + min is -1. The second call would go
    // below the range and is held at min.
    dm->AddGold(min);
    dm->AddGold(min);
    EXPECT_EQ(dm->data.coin, min);
    LevelProfile rich;
    rich.crystalReward = max;
    // Three times max already exceeds 32 bits before the old balance is added, so the
    // multiplication needs the limit as much as the sum does.
    dm->AddMultipleReward(rich, 3, false);
    EXPECT_EQ(dm->data.crystal, max);
    ExpectSaved();
}

TEST_F(Currency, RewardIsMultipliedButTheStarIsNot) {
    LevelProfile profile;
    profile.goldReward = 100;
    profile.crystalReward = 5;
    profile.chestReward = 1;
    const PlayerData before = dm->data;
    // The factor 2 turns 100 gold, 5 crystals and 1 chest into 200, 10 and 2, while the star stays
    // at one per call.
    dm->AddMultipleReward(profile, 2, false);
    EXPECT_EQ(dm->data.coin, before.coin + 200);
    EXPECT_EQ(dm->data.crystal, before.crystal + 10);
    EXPECT_EQ(dm->data.chest, before.chest + 2);
    EXPECT_EQ(dm->data.star, before.star + 1);
    ExpectSaved();

    // Pays the same as a factor of 1: gold reaches 200 + 100 = 300 and the stars reach 2. Each
    // call announces once, however many balances it changed.
    dm->AddReward(profile, false);
    EXPECT_EQ(dm->data.coin, before.coin + 300);
    EXPECT_EQ(dm->data.star, before.star + 2);
    EXPECT_THAT(world.events, ElementsAre("CurrenciesChanged", "CurrenciesChanged"));
}

TEST_F(Currency, DailyCourseOrWeeklyMatchPaysNoStar) {
    LevelProfile profile;
    profile.goldReward = 40;
    profile.crystalReward = 2;
    profile.chestReward = 3;
    const PlayerData before = dm->data;
    // The flag withholds the star alone. Both calls together pay three times the reward: 40 + 80 =
    // 120 gold, 2 + 4 = 6 crystals and 3 + 6 = 9 chests.
    dm->AddReward(profile, true);
    dm->AddMultipleReward(profile, 2, true);
    EXPECT_EQ(dm->data.coin, before.coin + 120);
    EXPECT_EQ(dm->data.crystal, before.crystal + 6);
    EXPECT_EQ(dm->data.chest, before.chest + 9);
    EXPECT_EQ(dm->data.star, before.star);
    ExpectSaved();
}

TEST_F(Currency, BuyItemPaysInItsCurrencyAppendsAndSaves) {
    const PlayerData before = dm->data;
    const ItemBase byCoin = Item(ItemType::Avatar, 2, "Otto Brandt", 300, BuyCurrency::Coin);
    // A Cash price is taken from the crystals, not from the coins.
    const ItemBase byCash = Item(ItemType::Board, 21, "Oak Parlor", 40, BuyCurrency::Cash);
    const ItemBase free = Item(ItemType::Card, 11, "Crimson Lace", 0, BuyCurrency::Coin);
    dm->BuyItem(byCoin);
    dm->BuyItem(byCash);
    dm->BuyItem(free);
    dm->BuyItem(free);  // owning it already is not checked
    EXPECT_EQ(dm->data.coin, before.coin - 300);
    EXPECT_EQ(dm->data.crystal, before.crystal - 40);
    std::vector<ItemBase> items = before.itemList;
    // Purchases are appended in buying order behind the items already owned, and the second copy
    // of the free item stays in the list.
    items.insert(items.end(), {byCoin, byCash, free, free});
    EXPECT_EQ(dm->data.itemList, items);
    ExpectSaved();
    std::vector<std::string> events;
    // Each purchase announces both events, even the free ones that leave the balances as they
    // were.
    for (int i = 0; i < 4; ++i)
        events.insert(events.end(), {"CurrenciesChanged", "ItemsChanged"});
    EXPECT_EQ(world.events, events);
}

TEST_F(Currency, ChoosingCosmeticsSetsTheItemAndItsPictures) {
    dm->SetAvatar(Item(ItemType::Avatar, 2, "Otto Brandt"));
    EXPECT_EQ(dm->data.currentAvatar.id, 2);
    EXPECT_EQ(dm->avatar, "avatar/2");
    dm->SetBoard(Item(ItemType::Board, 20, "Green Felt"));
    EXPECT_EQ(dm->data.currentBoard.id, 20);
    EXPECT_EQ(dm->boardSkin, "board/20");
    // The card design takes its name from the catalogue.
    dm->SetCard(Item(ItemType::Card, 10, "an old name"));
    EXPECT_EQ(dm->data.currentCard.name, "Classic Blue");
    EXPECT_EQ(dm->cardSkin, "face/10");
    EXPECT_EQ(dm->cardBack, "back/10");
    ExpectSaved();
    EXPECT_EQ(world.events, std::vector<std::string>(3, "ItemsChanged"));
}

TEST_F(Currency, ModeCountUsesTheCounterOfItsModeAndDoesNotSave) {
    using P = PlayerData;
    // A null counter marks a mode without one; the call must then leave the whole profile
    // unchanged.
    const std::pair<GameMode, std::int32_t P::*> counters[] = {
        {GameMode::ClassicSolo, &P::classicSoloCount},
        {GameMode::ClassicTeam, &P::classicTeamCount},
        {GameMode::NoFaceSolo, &P::noFaceSoloCount},
        {GameMode::NoFaceTeam, &P::noFaceTeamCount},
        {GameMode::BlindBidSolo, &P::blindBidSoloCount},
        {GameMode::BlindBidTeam, &P::blindBidTeamCount},
        {GameMode::SuicideSolo, &P::suicideSoloCount},
        {GameMode::SuicideTeam, &P::suicideTeamCount},
        {GameMode::MirrorSolo, &P::mirrorSoloCount},
        {GameMode::MirrorTeam, &P::mirrorTeamCount},
        {GameMode::WhizSolo, &P::whizSoloCount},
        {GameMode::WhizTeam, &P::whizTeamCount},
        {GameMode::solo, nullptr},
        {GameMode::flashMode, nullptr}};
    for (const auto& [mode, counter] : counters) {
        SCOPED_TRACE(ModeName(mode));
        PlayerData expected = dm->data;
        if (counter) ++(expected.*counter);
        LevelProfile profile;
        profile.mode = mode;
        dm->AddModeCount(profile);
        EXPECT_EQ(dm->data, expected);
    }
    // The file still holds the profile from before the loop, so the counts reach disk only with a
    // later save.
    EXPECT_EQ(world.Saved(), SampleProfile());
    EXPECT_TRUE(world.events.empty());
}

TEST_F(Currency, ModeCountStopsAtTheTopOfItsRange) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    // Set directly, because counting up to the limit is not practical. One more increment must
    // neither wrap to a negative count nor overflow, which is undefined for signed integers.
    dm->data.whizTeamCount = max;
    LevelProfile profile;
    profile.mode = GameMode::WhizTeam;
    dm->AddModeCount(profile);
    EXPECT_EQ(dm->data.whizTeamCount, max);
}

TEST_F(Currency, WeeklyPrizePaysCoinsCrystalsAndTheCatalogueItem) {
    const PlayerData before = dm->data;
    // The first two numbers are coins and crystals, the third is the item id. With id 0 no item is
    // added.
    dm->AddWeeklyReward({500, 20, 0, 1});
    EXPECT_EQ(dm->data.coin, before.coin + 500);
    EXPECT_EQ(dm->data.crystal, before.crystal + 20);
    EXPECT_EQ(dm->data.itemList, before.itemList);
    ExpectSaved();

    dm->AddWeeklyReward({0, 0, 11, 1});  // a card design
    dm->AddWeeklyReward({0, 0, 11, 1});  // owned again
    dm->AddWeeklyReward({0, 0, 77, 1});  // in no catalogue
    // The expected list gains card 11 twice, since owning it already does not block the prize, and
    // nothing for id 77.
    std::vector<ItemBase> items = before.itemList;
    items.insert(items.end(), 2, TestCatalogues().CardItem[1]);
    EXPECT_EQ(dm->data.itemList, items);
    ExpectSaved();
    // Items are announced only when one was added.
    EXPECT_THAT(world.events,
                ElementsAre("CurrenciesChanged", "CurrenciesChanged", "ItemsChanged",
                            "CurrenciesChanged", "ItemsChanged", "CurrenciesChanged"));
}

TEST_F(Currency, SharedIdAddsOneItemFromEachCatalogue) {
    // Content must not do this; the rule still reads every catalogue.
    ItemCatalogues catalogues = TestCatalogues();
    // Avatar 2 and this board now answer to the same id.
    catalogues.BoardItemData[1].id = 2;
    // A separate world has no stored save, so the item list starts empty and its size counts just
    // the prize. The avatar comes before the board because the catalogues are searched in that
    // order.
    ProfileWorld other;
    auto shared = other.Make(catalogues);
    shared->AddWeeklyReward({0, 0, 2, 1});
    ASSERT_EQ(shared->data.itemList.size(), 2u);
    EXPECT_EQ(shared->data.itemList[0].type, ItemType::Avatar);
    EXPECT_EQ(shared->data.itemList[1].type, ItemType::Board);
}

}  // namespace
}  // namespace spades
