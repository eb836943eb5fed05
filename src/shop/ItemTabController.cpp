/*
 * Fills a shop tab with one cell per catalogue entry and keeps the cells in step with the profile.
 * The constructor makes only the hidden tab, its grid and the template; the first InitItem makes
 * the cells and later calls redraw them. Cells report back through Bought and Used, which pick a
 * partial or a full redraw. Cell i is paired with catalogue entry i, so the catalogue must keep
 * its order.
 */
#include "shop/ItemTabController.h"

#include <type_traits>

namespace spades {

namespace {
Node& TabRoot(Node& parent, std::string_view name) {
    Node& root = parent.AddChild(std::string(name));
    root.layer = Layer::Control;
    root.SetActive(false);
    return root;
}
}  // namespace

template <class Item>
ItemTabController<Item>::ItemTabController(Node& parent, const ShopContext& context, Vec2 at,
                                           Vec2 viewSize)
    : root(&TabRoot(parent, ItemKind<Item>::tab)),
      grid(*root, "itemView", at, viewSize, kItemCellSize),
      context_(context) {
    // Placed under the tab root, not in the grid's holder, where each child counts as a cell and
    // takes a place.
    itemTemplate = &BuildItemTemplate(*root, ItemKind<Item>::type);
}

template <class Item>
void ItemTabController<Item>::InitItem() {
    if (cells.empty()) {
        for (const Item& entry : Catalogue()) {
            // Each cell is allocated on its own, so its address, held by its button handlers,
            // stays the same as the vector grows.
            cells.push_back(
                std::make_unique<ItemCell<Item>>(grid.Add(*itemTemplate), context_, *this));
            cells.back()->SetItem(entry);
        }
        return;
    }
    UpdateItemStatus();
}

template <class Item>
void ItemTabController<Item>::UpdateItemStatus(std::int32_t ID) {
    // Read from the profile, so the selection must already be stored there. When avatar 7 replaces
    // 3, ID is 3 and this is 7, and both cells are redrawn.
    const std::int32_t inUse = ItemKind<Item>::InUse(context_.data.data).id;
    const auto& catalogue = Catalogue();
    for (std::size_t i = 0; i < cells.size() && i < catalogue.size(); ++i) {
        const std::int32_t shown = cells[i]->item.id;
        if (shown == ID || shown == inUse) cells[i]->SetItem(catalogue[i]);
    }
}

template <class Item>
void ItemTabController<Item>::UpdateItemStatus() {
    const auto& catalogue = Catalogue();
    for (std::size_t i = 0; i < cells.size() && i < catalogue.size(); ++i)
        cells[i]->SetItem(catalogue[i]);
}

// The item may be the cell's own, which a redraw overwrites; the id is passed on by value and
// stays valid.
template <class Item>
void ItemTabController<Item>::Bought(const ItemBase& item) {
    if constexpr (std::is_same_v<Item, AvatarItem>)
        UpdateItemStatus(item.id);
    else
        UpdateItemStatus();
}

template <class Item>
void ItemTabController<Item>::Used(std::int32_t previousId) {
    if constexpr (std::is_same_v<Item, AvatarItem>)
        UpdateItemStatus(previousId);
    else
        UpdateItemStatus();
}

template class ItemTabController<AvatarItem>;
template class ItemTabController<CardItem>;
template class ItemTabController<BoardItem>;

}  // namespace spades
