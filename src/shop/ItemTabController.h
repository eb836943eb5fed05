#pragma once
// A tab of the shop popup: every item of one catalogue, in catalogue order, one cell each
// (cell i always shows catalogue entry i). The root is named for its kind ("AvatarTab",
// "CardTab", "BoardTab"); the cells are made at the tab's first opening and live as long as
// the menu scene.
#include <cstdint>
#include <memory>
#include <vector>

#include "shop/ItemCell.h"
#include "shop/ItemGrid.h"

namespace spades {

template <class Item>
class ItemTabController final : public ItemContainer {
  public:
    // The tab under `parent`, hidden; its list fills `viewSize` at `at`.
    ItemTabController(Node& parent, const ShopContext& context, Vec2 at, Vec2 viewSize);

    // Opening: the cells, unless they exist. Then every cell shows its entry afresh, so a
    // choice made in another container or an event that began meanwhile shows too.
    void InitItem();
    // The cells of the item with that id and of the item in use.
    void UpdateItemStatus(std::int32_t ID);
    // Every cell.
    void UpdateItemStatus();

    void Bought(const ItemBase& item) override;
    void Used(std::int32_t previousId) override;

    Node* root = nullptr;
    Node* itemTemplate = nullptr;
    ItemGrid grid;
    std::vector<std::unique_ptr<ItemCell<Item>>> cells;

  private:
    const std::vector<Item>& Catalogue() const { return ItemKind<Item>::Catalogue(context_.data); }

    const ShopContext& context_;
};

extern template class ItemTabController<AvatarItem>;
extern template class ItemTabController<CardItem>;
extern template class ItemTabController<BoardItem>;

}  // namespace spades
