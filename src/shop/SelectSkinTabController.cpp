/*
 * Builds the modal panels where a player picks the avatar, card design or board to use.
 * SelectionOrder computes the list; a SelectSkinTabController makes cells from it at the first
 * opening and afterwards only hands those cells other entries. A selection comes back through
 * Used, which sorts again before it tells the owner through the callback. SelectionPanels keeps
 * the three controllers on one context and closes them all before it opens one.
 */
#include "shop/SelectSkinTabController.h"

#include <algorithm>

#include "profile/Catalogue.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {
constexpr Vec2 kPanelWindow{536, 936};
constexpr Vec2 kPanelViewAt{0, 17};
constexpr Vec2 kPanelViewSize{520, 766};

std::string Title(ItemType kind) {
    switch (kind) {
        case ItemType::Avatar:
            return "CHOOSE AVATAR";
        case ItemType::Card:
            return "CHOOSE CARDS";
        default:
            return "CHOOSE TABLE";
    }
}

Node& PanelRoot(Node& parent, std::string_view name, ItemType kind) {
    Node& root = AddModalPanel(parent, std::string(name), 0.7f, {0, 0}, kPanelWindow);
    AddText(root, "title", Title(kind), {0, 432}, {440, 44}, 30).text->bold = true;
    return root;
}
}  // namespace

// Each run appends only ids not listed yet, so an entry keeps its earliest place. With catalogue
// ids 1 to 5, itemList 4, 2, 4 and id 2 in use, the result is 2, 4, 1, 3, 5. An id that the
// catalogue lacks adds nothing, whether it is in use or owned.
template <class Item>
std::vector<Item> SelectionOrder(const std::vector<Item>& catalogue, const PlayerData& profile,
                                 std::int32_t inUse) {
    std::vector<Item> order;
    const auto listed = [&order](std::int32_t id) {
        return std::any_of(order.begin(), order.end(),
                           [id](const Item& item) { return item.id == id; });
    };
    if (const Item* current = FindById(catalogue, inUse)) order.push_back(*current);
    for (const ItemBase& owned : profile.itemList)
        if (const Item* entry = FindById(catalogue, owned.id); entry && !listed(entry->id))
            order.push_back(*entry);
    for (const Item& entry : catalogue)
        if (!listed(entry.id)) order.push_back(entry);
    return order;
}

// `root` has to be set before `grid`, whose initialiser dereferences it. The close button captures
// `this`, so the controller must stay at one address while the button can be pressed.
template <class Item>
SelectSkinTabController<Item>::SelectSkinTabController(Node& parent, const ShopContext& context,
                                                       BackKeyStack* backKeys,
                                                       std::function<void()> onUsed)
    : root(&PanelRoot(parent, ItemKind<Item>::panel, ItemKind<Item>::type)),
      grid(*root, "itemView", kPanelViewAt, kPanelViewSize, kItemCellSize),
      context_(context),
      backKeys_(backKeys),
      onUsed_(std::move(onUsed)) {
    itemTemplate = &BuildItemTemplate(*root, ItemKind<Item>::type);
    AddButton(*root, std::string(ItemKind<Item>::panel) + "Close", "CLOSE", {0, -418}, {200, 52},
              [this] { Close(); });
}

template <class Item>
void SelectSkinTabController<Item>::Open() {
    if (cells.empty()) {
        const auto& data = context_.data;
        for (const Item& entry : SelectionOrder(ItemKind<Item>::Catalogue(data), data.data,
                                                ItemKind<Item>::InUse(data.data).id)) {
            cells.push_back(
                std::make_unique<ItemCell<Item>>(grid.Add(*itemTemplate), context_, *this));
            cells.back()->SetItem(entry);
        }
    }
    // Needed at the first opening too, as this is what fills `list`; later it picks up purchases
    // and selections made since the cells were last set.
    UpdateItemStatus();
    grid.ScrollTo(0);  // the item in use comes first
    root->SetActive(true);
    if (backKeys_) back_ = backKeys_->Push([this] { Close(); });
}

// Also called on panels that are not open, by SelectionPanels, so it has to work when no back key
// entry is held.
template <class Item>
void SelectSkinTabController<Item>::Close() {
    root->SetActive(false);
    back_.Release();
}

template <class Item>
void SelectSkinTabController<Item>::UpdateItemStatus() {
    const auto& data = context_.data;
    list = SelectionOrder(ItemKind<Item>::Catalogue(data), data.data,
                          ItemKind<Item>::InUse(data.data).id);
    // The sizes agree while the catalogue keeps the ids it had when the cells were made; the
    // double bound keeps `i` inside both if they ever differ.
    for (std::size_t i = 0; i < cells.size() && i < list.size(); ++i)
        cells[i]->SetItem(list[i]);
}

// The pressed cell may hold another entry once this returns, because the new item in use moves to
// cell 0.
template <class Item>
void SelectSkinTabController<Item>::Used(std::int32_t /*previousId*/) {
    UpdateItemStatus();
    if (onUsed_) onUsed_();
}

// The parameter has a name of its own so that `context` below means the member; the panels keep a
// reference to it, which must not point at a parameter.
SelectionPanels::SelectionPanels(Node& parent, ShopContext shopContext, BackKeyStack* backKeys,
                                 std::function<void()> onUsed)
    : context(std::move(shopContext)),
      avatar(parent, context, backKeys, onUsed),
      card(parent, context, backKeys, onUsed),
      board(parent, context, backKeys, onUsed) {}

void SelectionPanels::Open(ItemType kind) {
    Close();
    if (kind == ItemType::Avatar) avatar.Open();
    if (kind == ItemType::Card) card.Open();
    if (kind == ItemType::Board) board.Open();
}

void SelectionPanels::Close() {
    avatar.Close();
    card.Close();
    board.Close();
}

// The template bodies are visible in this source only, so another item type needs its own lines
// here before other sources can link against it.
template std::vector<AvatarItem> SelectionOrder(const std::vector<AvatarItem>&, const PlayerData&,
                                                std::int32_t);
template std::vector<CardItem> SelectionOrder(const std::vector<CardItem>&, const PlayerData&,
                                              std::int32_t);
template std::vector<BoardItem> SelectionOrder(const std::vector<BoardItem>&, const PlayerData&,
                                               std::int32_t);
template class SelectSkinTabController<AvatarItem>;
template class SelectSkinTabController<CardItem>;
template class SelectSkinTabController<BoardItem>;

}  // namespace spades
