#pragma once
// One avatar, card design or board in a shop tab or a selection panel: its picture and name,
// its lock message while locked, its price with the coin or crystal icon, and exactly one of
// its buy and use buttons. The three cell kinds behave alike and differ in their item and
// picture only (ItemKind below). A cell is made on a copy of its kind's template and keeps
// the container that made it (`rootTab`), which it refreshes after a purchase or a selection.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"
#include "shop/ShopContext.h"

namespace spades {

inline constexpr Vec2 kItemCellSize{168, 250};

// What differs between the kinds: the catalogue, the item in use, the picture, the selection,
// and the names of the shop tab and the selection panel.
template <class Item>
struct ItemKind;

template <>
struct ItemKind<AvatarItem> {
    static constexpr ItemType type = ItemType::Avatar;
    static constexpr std::string_view tab = "AvatarTab", panel = "SelectItemPanelAvatar";
    static const std::vector<AvatarItem>& Catalogue(const DataManager& d) {
        return d.AvatarItemData;
    }
    static const ItemBase& InUse(const PlayerData& p) { return p.currentAvatar; }
    static const std::string& Picture(const AvatarItem& a) { return a.Avatar; }
    static void Use(DataManager& d, const ItemBase& item) { d.SetAvatar(item); }
};

template <>
struct ItemKind<CardItem> {
    static constexpr ItemType type = ItemType::Card;
    static constexpr std::string_view tab = "CardTab", panel = "SelectItemPanelCard";
    static const std::vector<CardItem>& Catalogue(const DataManager& d) { return d.CardItem; }
    static const ItemBase& InUse(const PlayerData& p) { return p.currentCard; }
    static const std::string& Picture(const CardItem& c) { return c.CardIcon; }
    static void Use(DataManager& d, const ItemBase& item) { d.SetCard(item); }
};

template <>
struct ItemKind<BoardItem> {
    static constexpr ItemType type = ItemType::Board;
    static constexpr std::string_view tab = "BoardTab", panel = "SelectItemPanelBoard";
    static const std::vector<BoardItem>& Catalogue(const DataManager& d) { return d.BoardItemData; }
    static const ItemBase& InUse(const PlayerData& p) { return p.currentBoard; }
    static const std::string& Picture(const BoardItem& b) { return b.BoardIcon; }
    static void Use(DataManager& d, const ItemBase& item) { d.SetBoard(item); }
};

// The shop tab or selection panel a cell belongs to.
class ItemContainer {
  public:
    virtual ~ItemContainer() = default;
    // After the cell bought `item`.
    virtual void Bought(const ItemBase& item) = 0;
    // After the cell made its item the one in use; `previousId` was in use before.
    virtual void Used(std::int32_t previousId) = 0;
};

// The hidden cell template of a kind, under `parent`. Its nodes: the background (the root),
// "nameText", "avatarBG" (avatars only), "avatar", "unlockText", "buyButton" holding
// "currencyIcon" and "priceText", and "useButton".
Node& BuildItemTemplate(Node& parent, ItemType kind);

template <class Item>
class ItemCell {
  public:
    // `root` is a shown copy of the kind's template; the cell wires its buttons.
    ItemCell(Node& root, const ShopContext& context, ItemContainer& rootTab);
    ItemCell(const ItemCell&) = delete;
    ItemCell& operator=(const ItemCell&) = delete;

    // Shows the item in its state: locked, buyable, owned, or owned and in use.
    void SetItem(const Item& entry);
    // The unlock test for the cell's item, now.
    bool CheckCondition() const;
    // The buy button: a locked item, one already owned or one the balance cannot pay stays as
    // it is, without a word.
    void BuyItem();
    // The use button.
    void UseItem();

    Item item;
    Node* root;
    Node* nameText;
    Node* avatar;
    Node* avatarBG;  // null but for avatars
    Node* unlockText;
    Node* priceText;
    Node* currencyIcon;
    Node* buyButton;
    Node* useButton;
    ItemContainer& rootTab;
    bool unlocked = false;

  private:
    const ShopContext& context_;
};

using AvatarItemCell = ItemCell<AvatarItem>;
using CardItemCell = ItemCell<CardItem>;
using BoardItemCell = ItemCell<BoardItem>;

extern template class ItemCell<AvatarItem>;
extern template class ItemCell<CardItem>;
extern template class ItemCell<BoardItem>;

}  // namespace spades
