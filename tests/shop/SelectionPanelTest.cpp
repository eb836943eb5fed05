// The selection panels: their order in three runs, a selection moving its item first, cells
// given other items, and the back key.
#include <gtest/gtest.h>

#include "shop/ShopWorld.h"

namespace spades {
namespace {

using test::CellState;
using test::ShopWorld;

std::vector<std::int32_t> Ids(const std::vector<AvatarItem>& items) {
    std::vector<std::int32_t> ids;
    for (const AvatarItem& a : items)
        ids.push_back(a.id);
    return ids;
}

TEST(SelectionOrder, InUseThenOwnedInOrderOfAcquisitionThenTheRestInCatalogueOrder) {
    std::vector<AvatarItem> catalogue;
    for (std::int32_t id = 1; id <= 5; ++id)
        catalogue.push_back({test::Item(ItemType::Avatar, id, "a"), "avatar"});
    struct Case {
        const char* what;
        std::vector<std::int32_t> owned;  // itemList, in order of acquisition
        std::int32_t inUse;
        std::vector<std::int32_t> order;
    };
    const Case cases[] = {
        {"the three runs", {5, 1, 3}, 3, {3, 5, 1, 2, 4}},
        {"only the starter", {1}, 1, {1, 2, 3, 4, 5}},
        {"an item owned twice is listed once", {2, 4, 2}, 4, {4, 2, 1, 3, 5}},
        {"the item in use though not owned", {1}, 3, {3, 1, 2, 4, 5}},
        {"items of other kinds are not listed", {100, 4, 200}, 4, {4, 1, 2, 3, 5}},
        {"an item in use the catalogue lacks", {2, 1}, 99, {2, 1, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData profile;
        for (const std::int32_t id : c.owned)
            profile.itemList.push_back(test::Item(ItemType::Avatar, id, "a"));
        EXPECT_EQ(Ids(SelectionOrder(catalogue, profile, c.inUse)), c.order);
    }
}

std::vector<std::int32_t> Shown(const SelectSkinTabController<AvatarItem>& panel) {
    std::vector<std::int32_t> ids;
    for (const auto& cell : panel.cells)
        ids.push_back(cell->item.id);
    return ids;
}

TEST(SelectionPanel, ASelectionMovesItsItemFirstAndThePreviousOneIntoTheOwnedRun) {
    ShopWorld w;
    w.Own(9);
    w.Own(6);
    SelectSkinTabController<AvatarItem>& panel = w.panels->avatar;
    w.panels->Open(ItemType::Avatar);
    EXPECT_TRUE(panel.root->ActiveInHierarchy());
    EXPECT_EQ(panel.root->name, "SelectItemPanelAvatar");
    EXPECT_EQ(Shown(panel), (std::vector<std::int32_t>{0, 9, 6, 1, 2, 3, 4, 5, 7, 8, 40, 41}));
    EXPECT_EQ(CellState(*panel.cells[0]), "in use");

    w.Tap(*panel.cells[2]->useButton);  // avatar 6
    EXPECT_EQ(w.data->data.currentAvatar.id, 6);
    EXPECT_EQ(Shown(panel), (std::vector<std::int32_t>{6, 0, 9, 1, 2, 3, 4, 5, 7, 8, 40, 41}));
    EXPECT_EQ(CellState(*panel.cells[0]), "in use");
    EXPECT_EQ(CellState(*panel.cells[1]), "owned");
    EXPECT_EQ(w.panelUses, 1);      // the owner refreshes what shows the avatar
    EXPECT_EQ(w.menuRefreshes, 1);  // and, on the menu, its portrait
    EXPECT_EQ(panel.list.size(), panel.cells.size());

    // The back key closes the panel; the menu's own handling comes after.
    w.Back();
    EXPECT_FALSE(panel.root->active());
    EXPECT_EQ(w.menuBacks, 0);
}

TEST(SelectionPanel, APurchaseShowsOnItsCellAndAReusedCellTakesItsNewItemsColours) {
    ShopWorld w;
    w.data->data.crystal = 40;
    SelectSkinTabController<CardItem>& panel = w.panels->card;
    w.panels->Open(ItemType::Card);
    // In use, then the rest: 11 buyable, 12 locked (30 stars), 13 buyable for 40 crystals.
    ASSERT_EQ(panel.cells.size(), 4u);
    EXPECT_EQ(CellState(*panel.cells[2]), "locked");
    w.Tap(*panel.cells[3]->buyButton);
    EXPECT_EQ(w.data->data.crystal, 0);
    EXPECT_EQ(CellState(*panel.cells[3]), "owned");
    EXPECT_EQ(panel.cells[3]->item.id, 13);  // the order waits for a selection
    EXPECT_EQ(w.Logged("BuyItem"), 1);

    w.Tap(*panel.cells[3]->useButton);
    std::vector<std::int32_t> ids;
    for (const auto& cell : panel.cells)
        ids.push_back(cell->item.id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{13, 10, 11, 12}));
    // The cell that showed the locked design gray shows an open one now.
    EXPECT_EQ(CellState(*panel.cells[2]), "buyable");
    EXPECT_EQ(CellState(*panel.cells[3]), "locked");
    EXPECT_EQ(w.data->cardBack, "back/13");
}

TEST(SelectionPanel, OpeningAnotherKindClosesTheOneShownAndEachOpeningStartsAtTheTop) {
    ShopWorld w;
    w.panels->Open(ItemType::Avatar);
    w.Drag(w.panels->avatar.cells[4]->avatar->WorldPosition(), 300);
    EXPECT_GT(w.panels->avatar.grid.Offset(), 0);
    w.panels->Open(ItemType::Board);
    EXPECT_FALSE(w.panels->avatar.Shown());
    EXPECT_TRUE(w.panels->board.Shown());
    w.Tap("SelectItemPanelBoardClose");
    EXPECT_FALSE(w.panels->board.Shown());
    w.panels->Open(ItemType::Avatar);
    EXPECT_EQ(w.panels->avatar.grid.Offset(), 0);
    // One handler per panel shown: one press closes it and reaches nothing else.
    w.Back();
    EXPECT_FALSE(w.panels->avatar.Shown());
    w.Back();
    EXPECT_EQ(w.menuBacks, 1);
}

}  // namespace
}  // namespace spades
