/*
 * Builds the hidden template of a shop cell and fills copies of it from one catalogue entry.
 * SetItem works out the whole look from the entry and the profile, so it has to run again whenever
 * either changes. The button handlers change the profile first and then tell the container, which
 * may call SetItem on this cell and its neighbours before the handler ends. The handlers hold the
 * cell's address, so the cell must live as long as its buttons can be clicked.
 */
#include "shop/ItemCell.h"

#include <cassert>
#include <type_traits>

#include "profile/StateKeys.h"
#include "shop/ItemRules.h"
#include "ui/NodeKit.h"
#include "ui/NumberText.h"

namespace spades {

namespace {
constexpr Color kLockText{1, 0.74f, 0.45f, 1};

// Nodes are found by name, so the names asked for in the constructor must match those given in
// BuildItemTemplate. The price and icon sit under the buy button but are looked up from the root.
Node& Child(Node& root, std::string_view name) {
    Node* n = root.Find(name);
    assert(n && "a cell is made on a copy of its kind's template");
    return *n;
}
}  // namespace

Node& BuildItemTemplate(Node& parent, ItemType kind) {
    Node& root = AddPicture(parent, "ItemCell", "ui/panel", {0, 0}, kItemCellSize);
    AddText(root, "nameText", "", {0, 104}, {156, 26}, 15).text->bold = true;
    if (kind == ItemType::Avatar) AddPicture(root, "avatarBG", "ui/circle", {0, 32}, {106, 106});
    AddPicture(root, "avatar", "", {0, 32}, {96, 96});
    AddText(root, "unlockText", "", {0, -46}, {160, 54}, 13).color = kLockText;
    Node& buy = AddButton(root, "buyButton", "", {0, -100}, {150, 42}, nullptr);
    AddPicture(buy, "currencyIcon", "", {-50, 0}, {28, 28});
    Node& price = AddText(buy, "priceText", "", {14, 0}, {100, 34}, 20);
    price.text->bold = true;
    // Takes the same place as the buy button, as SetItem shows just one of the two.
    AddButton(root, "useButton", "USE", {0, -100}, {150, 42}, nullptr);
    root.SetActive(false);
    return root;
}

template <class Item>
ItemCell<Item>::ItemCell(Node& cellRoot, const ShopContext& context, ItemContainer& container)
    : root(&cellRoot),
      nameText(&Child(cellRoot, "nameText")),
      avatar(&Child(cellRoot, "avatar")),
      avatarBG(cellRoot.Find("avatarBG")),
      unlockText(&Child(cellRoot, "unlockText")),
      priceText(&Child(cellRoot, "priceText")),
      currencyIcon(&Child(cellRoot, "currencyIcon")),
      buyButton(&Child(cellRoot, "buyButton")),
      useButton(&Child(cellRoot, "useButton")),
      rootTab(container),
      context_(context) {
    buyButton->button->onClick = [this] { BuyItem(); };
    useButton->button->onClick = [this] { UseItem(); };
}

template <class Item>
bool ItemCell<Item>::CheckCondition() const {
    // The qualification is needed: the member of the same name hides the free function.
    return spades::CheckCondition(item, context_.data.data, context_.CurrentEvent());
}

template <class Item>
void ItemCell<Item>::SetItem(const Item& entry) {
    item = entry;
    const ShopLooks& looks = context_.looks;
    const PlayerData& profile = context_.data.data;
    avatar->picture = ItemKind<Item>::Picture(item);
    nameText->SetText(item.name);
    // Kept for BuyItem, which tests this stored result first; it is as old as the last SetItem.
    unlocked = CheckCondition();

    const Color tint = unlocked ? looks.normal : looks.gray;
    avatar->color = tint;
    if (avatarBG) avatarBG->color = tint;
    (unlocked ? looks.enablePanel : looks.disablePanel).ApplyTo(*root);
    (unlocked ? looks.enableButton : looks.disableButton).ApplyTo(*buyButton);
    (item.currency == BuyCurrency::Coin ? looks.coinIcon : looks.crystalIcon)
        .ApplyTo(*currencyIcon);
    priceText->SetText(GroupedNumber(item.price));
    unlockText->SetActive(!unlocked);
    unlockText->SetText(unlocked ? std::string() : LockMessage(item));

    // An owned id passes CheckCondition, so an owned item is never shown as locked, even when its
    // event is over.
    const bool owned = unlocked && IsOwned(profile, item.id);
    buyButton->SetActive(!owned);
    useButton->SetActive(owned);
    // The item in use keeps its button, invisible but for the caption saying so.
    const bool inUse = ItemKind<Item>::InUse(profile).id == item.id;
    useButton->color = {1, 1, 1, inUse ? 0.0f : 1.0f};
    Node& label = *useButton->Find("label");
    label.SetText(inUse ? "IN USE" : "USE");
    label.color = inUse ? kGold : kButtonText;
}

template <class Item>
void ItemCell<Item>::BuyItem() {
    // The click itself sounds for every button (the scene manager's click listener).
    if (!unlocked) return;
    // The condition is tested again here, so a cell drawn as unlocked during an event is refused
    // once that event has ended.
    if (!PurchaseItem(context_.data, item, context_.CurrentEvent())) return;
    SetFlag(context_.store, StateKeys::NewItem, true);
    context_.analytics.LogAnalyticsEvent(context_.analytics.buyItem);
    rootTab.Bought(item);
    if (context_.menuChanged) context_.menuChanged();
    // The argument is the cell's own item, so SetItem assigns it to itself before redrawing.
    SetItem(item);
}

template <class Item>
void ItemCell<Item>::UseItem() {
    // The id is copied before Use, because InUse returns a reference into the profile that Use is
    // about to change. Choosing item 7 while 3 is in use passes 3 to the container.
    const std::int32_t previous = ItemKind<Item>::InUse(context_.data.data).id;
    ItemKind<Item>::Use(context_.data, item);
    // Cards and boards are not redrawn here; they rely on the container's Used.
    if constexpr (std::is_same_v<Item, AvatarItem>) SetItem(item);
    // The container may give this cell another item now.
    rootTab.Used(previous);
    if (context_.menuChanged) context_.menuChanged();
}

// The member bodies are visible in this file only, so another item kind needs its own line here
// besides the extern one in the header.
template class ItemCell<AvatarItem>;
template class ItemCell<CardItem>;
template class ItemCell<BoardItem>;

}  // namespace spades
