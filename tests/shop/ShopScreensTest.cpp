// The shop popup and its cells, driven through the scene tree as a player would.
#include <gtest/gtest.h>

#include "profile/StateKeys.h"
#include "shop/ShopWorld.h"

namespace spades {
namespace {

using test::CellState;
using test::ShopWorld;

// Reads the text drawn on each cell rather than the name in its item, so a cell never filled in
// would show up as a mismatch.
template <class Item>
std::vector<std::string> Names(const std::vector<std::unique_ptr<ItemCell<Item>>>& cells) {
    std::vector<std::string> out;
    for (const auto& c : cells)
        out.push_back(c->nameText->Text());
    return out;
}

// The popup is opened, switched through its tabs, closed with the back key and opened again. The
// reference taken at the first opening is used to the end, so closing must hide the popup and keep
// its controller.
TEST(ShopPopup, OpensOnTheAvatarsInCatalogueOrderLogsOpenShopAndClosesWithTheBackKey) {
    ShopWorld w;
    w.data->data.coin = 1234567;
    w.data->data.crystal = 75;
    ShopPopupController& shop = w.OpenShop();
    EXPECT_EQ(w.Logged("OpenShop"), 1);
    EXPECT_TRUE(shop.avatarTab.root->ActiveInHierarchy());
    EXPECT_FALSE(shop.cardTab.root->ActiveInHierarchy());
    ASSERT_EQ(shop.avatarTab.cells.size(), w.data->AvatarItemData.size());
    // Each cell is compared with the catalogue entry at the same index; the other tests rely on
    // this when they pick a cell by its position.
    for (std::size_t i = 0; i < shop.avatarTab.cells.size(); ++i)
        EXPECT_EQ(shop.avatarTab.cells[i]->item, w.data->AvatarItemData[i]);
    EXPECT_TRUE(shop.cardTab.cells.empty());  // made when their tab first shows
    EXPECT_EQ(shop.coinText->Text(), "1,234,567");
    EXPECT_EQ(shop.crystalText->Text(), "75");

    w.Tap("CardTabButton");
    EXPECT_TRUE(shop.cardTab.root->ActiveInHierarchy());
    EXPECT_FALSE(shop.avatarTab.root->ActiveInHierarchy());
    EXPECT_EQ(
        Names(shop.cardTab.cells),
        (std::vector<std::string>{"Classic Blue", "Crimson Lace", "Midnight Gold", "Garden Path"}));
    w.Tap("BoardTabButton");
    EXPECT_EQ(shop.boardTab.cells.size(), 4u);

    // The first press is used up by the popup and must not reach the menu; the second finds the
    // popup closed and does.
    w.Back();
    EXPECT_FALSE(w.host->IsOpen(kShopPopup));
    EXPECT_EQ(w.menuBacks, 0);
    w.Back();
    EXPECT_EQ(w.menuBacks, 1);
    // Opened again: logged again, on the tab left open, its cells not made twice.
    w.OpenShop();
    EXPECT_EQ(w.Logged("OpenShop"), 2);
    EXPECT_TRUE(shop.boardTab.root->ActiveInHierarchy());
    EXPECT_EQ(shop.boardTab.cells.size(), 4u);
}

TEST(ShopPopup, ALockedStarItemAt29Of30StarsShowsItsMessageAndBuyingDoesNothing) {
    ShopWorld w;
    w.data->data.star = 29;
    w.data->data.coin = 5000;
    // The cell is held by reference across the closing and reopening below, which works because
    // cells are kept and refreshed rather than made anew.
    AvatarItemCell& maya = *w.OpenShop().avatarTab.cells[1];
    EXPECT_EQ(CellState(maya), "locked");
    EXPECT_EQ(maya.unlockText->Text(), "Need 30 stars to unlock");
    EXPECT_EQ(maya.priceText->Text(), "1,500");
    const PlayerData before = w.data->data;
    // Cleared after the setup, so anything in the list later comes from the tap.
    w.profiles.events.clear();
    w.Tap(*maya.buyButton);
    EXPECT_EQ(w.data->data, before);
    EXPECT_TRUE(w.profiles.events.empty());
    EXPECT_FALSE(IsSet(w.profiles.store, StateKeys::NewItem));
    EXPECT_EQ(w.Logged("BuyItem"), 0);
    EXPECT_EQ(w.menuRefreshes, 0);
    EXPECT_EQ(CellState(maya), "locked");

    // A star later the shop, opened again, shows it open.
    w.data->AddStar(1);
    // Stars go from 29 to 30, exactly what the item needs. The check is made after reopening, when
    // the cells work out their state again.
    w.host->Close();
    w.OpenShop();
    EXPECT_EQ(CellState(maya), "buyable");
    EXPECT_FALSE(maya.unlockText->active());
}

TEST(ShopPopup, BuyingWithTooFewCoinsChangesNothing) {
    ShopWorld w;
    w.data->data.coin = 1499;
    // Plenty of crystals, so that paying a coin price from the wrong balance would be noticed.
    w.data->data.crystal = 9999;
    w.OpenShop();
    w.Tap("BoardTabButton");
    BoardItemCell& oak = *w.Shop().boardTab.cells[1];
    // Buyable speaks of the lock and not of the balance: the cell shows it although 1499 coins
    // don't cover 1,500.
    EXPECT_EQ(CellState(oak), "buyable");
    EXPECT_EQ(oak.priceText->Text(), "1,500");
    EXPECT_TRUE(w.Context().looks.coinIcon.On(*oak.currencyIcon));
    const PlayerData before = w.data->data;
    w.Tap(*oak.buyButton);
    EXPECT_EQ(w.data->data, before);
    EXPECT_EQ(CellState(oak), "buyable");
    EXPECT_FALSE(IsSet(w.profiles.store, StateKeys::NewItem));
    EXPECT_EQ(w.Logged("BuyItem"), 0);
}

TEST(ShopPopup, APurchaseShowsTheUseButtonAtOnceAndLightsTheProfileBadgeOnce) {
    ShopWorld w;
    w.data->data.coin = 1500;
    w.OpenShop();
    w.Tap("BoardTabButton");
    BoardItemCell& oak = *w.Shop().boardTab.cells[1];
    // The list compared at the end of this purchase must hold its events alone, in order: the
    // currencies first, then the items.
    w.profiles.events.clear();
    w.Tap(*oak.buyButton);
    EXPECT_EQ(w.data->data.coin, 0);
    EXPECT_EQ(w.data->data.itemList.back().id, 21);
    EXPECT_EQ(w.data->data.currentBoard.id, 20);  // bought, not in use
    EXPECT_EQ(CellState(oak), "owned");
    EXPECT_TRUE(IsSet(w.profiles.store, StateKeys::NewItem));
    EXPECT_EQ(w.Logged("BuyItem"), 1);
    EXPECT_EQ(w.menuRefreshes, 1);  // the menu lights its badge from the flag
    EXPECT_EQ(w.Shop().coinText->Text(), "0");
    EXPECT_EQ(w.profiles.events, (std::vector<std::string>{"CurrenciesChanged", "ItemsChanged"}));

    // The menu shows the badge and clears the flag; nothing lights it again but a purchase.
    SetFlag(w.profiles.store, StateKeys::NewItem, false);
    // With coins enough for another purchase, the refusal below can come only from the item being
    // owned already.
    w.data->data.coin = 99999;
    // Called directly, past the hidden button, so the method itself must refuse; flag, log, menu
    // and coins all stay as they were.
    oak.BuyItem();  // the button is hidden now; even so
    EXPECT_FALSE(IsSet(w.profiles.store, StateKeys::NewItem));
    EXPECT_EQ(w.Logged("BuyItem"), 1);
    EXPECT_EQ(w.menuRefreshes, 1);
    EXPECT_EQ(w.data->data.coin, 99999);
}

// One item of each kind is owned besides those in use, so every tab shows all four states. A
// hundred of each currency is enough, since a cell's state does not depend on whether its price
// can be paid.
TEST(ShopCells, EveryKindShowsLockedBuyableOwnedAndInUse) {
    ShopWorld w;
    w.data->data.coin = w.data->data.crystal = 100;
    for (const std::int32_t id : {6, 11, 21})
        w.Own(id);
    ShopPopupController& shop = w.OpenShop();
    // Expected states for the first eight avatars by position; the catalogue is longer, and the
    // loop stops where this list does.
    const std::vector<std::string> avatars{"in use", "locked", "locked", "locked",
                                           "locked", "locked", "owned",  "buyable"};
    for (std::size_t i = 0; i < avatars.size(); ++i)
        EXPECT_EQ(CellState(*shop.avatarTab.cells[i]), avatars[i]) << "avatar " << i;
    w.Tap("CardTabButton");
    const std::vector<std::string> cards{"in use", "owned", "locked", "buyable"};
    for (std::size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(CellState(*shop.cardTab.cells[i]), cards[i]) << "card " << i;
    w.Tap("BoardTabButton");
    const std::vector<std::string> boards{"in use", "owned", "locked", "buyable"};
    for (std::size_t i = 0; i < boards.size(); ++i)
        EXPECT_EQ(CellState(*shop.boardTab.cells[i]), boards[i]) << "board " << i;

    // What each lock says, and which icon stands by which price.
    const ShopLooks looks;
    // Avatars 2 to 5 each wait for a different condition, so the checks below cover every lock
    // message but the one for stars.
    const auto& a = shop.avatarTab.cells;
    EXPECT_EQ(a[2]->unlockText->Text(), "Reach level 4 to unlock");  // no level 4 in the list
    EXPECT_EQ(a[3]->unlockText->Text(), "Win secret level 5 to unlock");
    EXPECT_EQ(a[4]->unlockText->Text(), "Wait for event Winter Festival to unlock");
    EXPECT_EQ(a[5]->unlockText->Text(), "Only unlock in special mode");
    EXPECT_TRUE(looks.crystalIcon.On(*a[2]->currencyIcon));
    EXPECT_TRUE(looks.coinIcon.On(*a[4]->currencyIcon));
    EXPECT_TRUE(looks.crystalIcon.On(*shop.boardTab.cells[3]->currencyIcon));
    // An item in use keeps its button and changes the label, so the button can be looked up in
    // both states.
    EXPECT_EQ(a[0]->useButton->Find("label")->Text(), "IN USE");
    EXPECT_EQ(a[6]->useButton->Find("label")->Text(), "USE");
    // The pictures: portraits, card icons, board icons.
    EXPECT_EQ(a[7]->avatar->picture, "avatar/7");
    EXPECT_EQ(shop.cardTab.cells[1]->avatar->picture, "icon/11");
    EXPECT_EQ(shop.boardTab.cells[1]->avatar->picture, "boardicon/21");
}

TEST(ShopCells, SelectingMovesTheInvisibleUseButtonToTheItemNowInUse) {
    ShopWorld w;
    w.Own(6);
    w.Own(11);
    ShopPopupController& shop = w.OpenShop();
    w.profiles.events.clear();
    // Two cells have to change on one tap: the chosen one becomes in use and the one before it
    // falls back to owned. The choice is also saved at once.
    w.Tap(*shop.avatarTab.cells[6]->useButton);
    EXPECT_EQ(w.data->data.currentAvatar.id, 6);
    EXPECT_EQ(w.data->avatar, "avatar/6");
    EXPECT_EQ(w.profiles.Saved()->currentAvatar.id, 6);
    EXPECT_EQ(CellState(*shop.avatarTab.cells[6]), "in use");
    EXPECT_EQ(CellState(*shop.avatarTab.cells[0]), "owned");
    EXPECT_EQ(w.menuRefreshes, 1);  // the menu's portrait

    w.Tap("CardTabButton");
    w.Tap(*shop.cardTab.cells[1]->useButton);
    EXPECT_EQ(w.data->data.currentCard.id, 11);
    EXPECT_EQ(w.data->data.currentCard.name, "Crimson Lace");
    // The card back used in play has its own picture, apart from the icon/11 that the same card
    // shows on its shop cell.
    EXPECT_EQ(w.data->cardBack, "back/11");
    EXPECT_EQ(CellState(*shop.cardTab.cells[1]), "in use");
    EXPECT_EQ(CellState(*shop.cardTab.cells[0]), "owned");
}

TEST(ShopCells, AnEventItemOpensWithItsEventAndLocksAgainAfterUnlessBought) {
    ShopWorld w;
    w.data->data.coin = 500;
    ShopPopupController& shop = w.OpenShop();
    AvatarItemCell& felix = *shop.avatarTab.cells[4];
    // Sets the event and opens the shop afresh, since a cell works out its lock when the shop
    // opens; returns the state of the one cell followed here.
    const auto reopen = [&](std::string event) {
        w.remote.currentEvent = std::move(event);
        w.host->Close();
        w.OpenShop();
        return CellState(felix);
    };
    // The event's name must match letter for letter, so the lower-case form leaves the item
    // locked.
    EXPECT_EQ(reopen("winter festival"), "locked");
    EXPECT_EQ(reopen("Winter Festival"), "buyable");
    EXPECT_EQ(reopen("Harvest Fair"), "locked");
    EXPECT_EQ(reopen("Winter Festival"), "buyable");
    w.Tap(*felix.buyButton);
    // With no event running the condition fails again, but an owned item no longer depends on it.
    EXPECT_EQ(reopen(""), "owned");
}

TEST(ShopCells, ASpecialModeItemIsSelectableOnceWonAsAPrize) {
    ShopWorld w;
    ShopPopupController& shop = w.OpenShop();
    AvatarItemCell& iris = *shop.avatarTab.cells[5];
    EXPECT_EQ(CellState(iris), "locked");
    // The 5 is the avatar's id, as the last check confirms; the prize adds it without a purchase,
    // which its condition would refuse.
    w.data->AddWeeklyReward({0, 0, 5});
    w.host->Close();
    w.OpenShop();
    EXPECT_EQ(CellState(iris), "owned");
    w.Tap(*iris.useButton);
    EXPECT_EQ(w.data->data.currentAvatar.id, 5);
}

TEST(ShopGrid, RowsBelowTheViewShowWhenTheListIsDraggedUp) {
    ShopWorld w;
    // Enough coins for the last item, so the drag that starts on its button could have bought it
    // if it counted as a tap.
    w.data->data.coin = 9999;
    ItemTabController<AvatarItem>& tab = w.OpenShop().avatarTab;
    // Three rows of three fit; the fourth row waits below.
    for (std::size_t i = 0; i < tab.cells.size(); ++i)
        EXPECT_EQ(tab.cells[i]->root->ActiveInHierarchy(), i < 9) << i;
    // Index 11 with three cells to a row is the third cell of the fourth row, the first row out of
    // view.
    AvatarItemCell& last = *tab.cells[11];
    // A positive distance moves the list up. The 400 asked for is cut to the largest offset, and
    // the check that this offset is above 0 keeps the comparison from passing on a list that can't
    // move.
    w.Drag(tab.cells[4]->avatar->WorldPosition(), 400);
    EXPECT_FLOAT_EQ(tab.grid.Offset(), tab.grid.MaxOffset());  // as far as the list goes
    EXPECT_GT(tab.grid.MaxOffset(), 0);
    EXPECT_FALSE(tab.cells[0]->root->ActiveInHierarchy());
    EXPECT_TRUE(last.root->ActiveInHierarchy());
    // A drag that starts on a buy button buys nothing.
    const PlayerData before = w.data->data;
    w.Drag(last.buyButton->WorldPosition(), -30);
    EXPECT_EQ(w.data->data, before);
    // Far more than the way back, to show that the offset stops at 0 at the top as well.
    w.Drag(tab.cells[6]->avatar->WorldPosition(), -1000);
    EXPECT_EQ(tab.grid.Offset(), 0);
    EXPECT_TRUE(tab.cells[0]->root->ActiveInHierarchy());
    // A tap on a cell that shows buys it.
    w.Drag(tab.cells[4]->avatar->WorldPosition(), 400);
    w.Tap(*last.buyButton);
    EXPECT_EQ(CellState(last), "owned");
}

}  // namespace
}  // namespace spades
