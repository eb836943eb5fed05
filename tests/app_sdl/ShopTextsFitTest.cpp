// Every text of the shop and the selection panels, painted with the game's fonts at 1 and 2
// pixels a design unit, fits its box: the shipped catalogue's names, lock messages and
// prices, the largest balances, and the captions of every state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app_sdl/TextsFit.h"
#include "platform/Assets.h"
#include "shop/ShopWorld.h"

namespace spades {
namespace {

class ShopTextsFit : public testing::TextsFitTest {
  protected:
    // Every text under `root`, shown or not: a hidden one shows in another state.
    void ExpectFits(const Node& root, int& checked) {
        if (root.text && !root.text->value.empty()) {
            ++checked;
            for (const float k : {1.0f, 2.0f}) {
                TextStyle style;
                style.pixelSize = static_cast<int>(std::lround(root.text->fontSize * k));
                style.bold = root.text->bold;
                style.align = root.text->align;
                const int boxW = static_cast<int>(std::lround(root.size.x * k));
                const int boxH = static_cast<int>(std::lround(root.size.y * k));
                style.maxWidth = boxW;
                const auto [w, h] = painter.Measure(root.text->value, style);
                EXPECT_LE(w, boxW) << root.name << " '" << root.text->value << "' at " << k;
                EXPECT_LE(h, boxH + 1) << root.name << " '" << root.text->value << "' at " << k;
            }
        }
        for (const auto& child : root.Children())
            ExpectFits(*child, checked);
    }

    // The shop's three tabs and the three selection panels, opened in turn.
    void ExpectEverythingFits(test::ShopWorld& w) {
        ShopPopupController& shop = w.OpenShop();
        for (const char* tab : {"AvatarTabButton", "CardTabButton", "BoardTabButton"})
            w.Tap(tab);
        for (const ItemType kind : {ItemType::Avatar, ItemType::Card, ItemType::Board})
            w.panels->Open(kind);
        int checked = 0;
        ExpectFits(*w.host->Root(kShopPopup), checked);
        for (const Node* panel : {w.panels->avatar.root, w.panels->card.root, w.panels->board.root})
            ExpectFits(*panel, checked);
        const std::size_t cells =
            shop.avatarTab.cells.size() + shop.cardTab.cells.size() + shop.boardTab.cells.size();
        EXPECT_GE(checked, static_cast<int>(2 * 3 * cells));  // name, price, caption, twice
    }
};

ItemCatalogues Shipped() {
    return LoadCatalogues(std::filesystem::path(AssetDir()) / "catalog");
}

TEST_F(ShopTextsFit, ANewPlayersShopWithTheLargestBalances) {
    test::ShopWorld w(Shipped());
    ASSERT_GT(w.data->AvatarItemData.size(), 9u);
    w.data->data.coin = w.data->data.crystal = std::numeric_limits<std::int32_t>::max();
    ExpectEverythingFits(w);
}

TEST_F(ShopTextsFit, AShopWithEveryItemOwned) {
    test::ShopWorld w(Shipped());
    for (const AvatarItem& a : w.data->AvatarItemData)
        w.Own(a.id);
    for (const CardItem& c : w.data->CardItem)
        w.Own(c.id);
    for (const BoardItem& b : w.data->BoardItemData)
        w.Own(b.id);
    ExpectEverythingFits(w);
}

}  // namespace
}  // namespace spades
