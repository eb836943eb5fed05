#pragma once
// The selection panels: the items of one kind with the one in use first, then the others the
// player owns in the order they were obtained, then the rest in catalogue order. They show
// over the player information popup of the menu and over the match table's pause panel; the
// owner hears of every selection made in them and refreshes what shows the item in use (the
// table's cards, board and portrait, the popup's texts). The cells are made at the first
// opening and are given other items when a selection changes the order.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shop/ItemCell.h"
#include "shop/ItemGrid.h"
#include "ui/BackKeyStack.h"

namespace spades {

// The panel's order in three runs: the entry of the item in use; the entries of the owned
// items of the catalogue in itemList order, skipping the one in use; the entries not owned, in
// catalogue order. An item owned twice (prizes are added unchecked) is listed once, and the
// item in use is listed once even when it is not owned, so the list always holds every
// catalogue entry once.
template <class Item>
std::vector<Item> SelectionOrder(const std::vector<Item>& catalogue, const PlayerData& profile,
                                 std::int32_t inUse);

template <class Item>
class SelectSkinTabController final : public ItemContainer {
  public:
    // The panel under `parent`, hidden, named "SelectItemPanelAvatar", "SelectItemPanelCard"
    // or "SelectItemPanelBoard". `backKeys` may be null (nothing then answers the key);
    // `onUsed` runs after each selection made in it.
    SelectSkinTabController(Node& parent, const ShopContext& context, BackKeyStack* backKeys,
                            std::function<void()> onUsed);

    // Shows the panel (the cells made if they are not yet), in the order of now; while it
    // shows, the back key closes it.
    void Open();
    void Close();
    bool Shown() const { return root->active(); }
    // Orders the list again and gives cell i the entry list[i].
    void UpdateItemStatus();

    // A purchase here shows on its cell only; the order changes at the next selection.
    void Bought(const ItemBase&) override {}
    void Used(std::int32_t previousId) override;

    Node* root = nullptr;
    Node* itemTemplate = nullptr;
    ItemGrid grid;
    std::vector<Item> list;
    std::vector<std::unique_ptr<ItemCell<Item>>> cells;

  private:
    const ShopContext& context_;
    BackKeyStack* backKeys_;
    std::function<void()> onUsed_;
    BackKeyHandle back_;
};

// The three panels of a screen, on one context.
class SelectionPanels {
  public:
    SelectionPanels(Node& parent, ShopContext context, BackKeyStack* backKeys,
                    std::function<void()> onUsed);
    SelectionPanels(const SelectionPanels&) = delete;
    SelectionPanels& operator=(const SelectionPanels&) = delete;

    // Opens the panel of an avatar, a card design or a board; other kinds open nothing.
    void Open(ItemType kind);
    // Hides whichever shows.
    void Close();

    const ShopContext context;  // first: the panels' cells refer to it
    SelectSkinTabController<AvatarItem> avatar;
    SelectSkinTabController<CardItem> card;
    SelectSkinTabController<BoardItem> board;
};

extern template class SelectSkinTabController<AvatarItem>;
extern template class SelectSkinTabController<CardItem>;
extern template class SelectSkinTabController<BoardItem>;

}  // namespace spades
