#pragma once
// The shop on a menu scene: a profile owner with a small catalogue of every unlock condition,
// the shop popup on the scene's popup host, and the selection panels beside it, driven as a
// player would: taps on drawn buttons, drags of the lists, the back key.
//
// Avatars: 0 the starter; 1 Star 30 for 1500 coins; 2 Level 4 for 20 crystals; 3 LevelSecret
// 5 for 30 crystals; 4 Event "Winter Festival" for 100 coins; 5 SpecialMode for 200 crystals;
// 6 to 9, 40 and 41 free of conditions for 100 coins each (ids are unique over the three
// catalogues). Cards: 10 the starter; 11 for 1200 coins;
// 12 Star 30 for 60 crystals; 13 for 40 crystals. Boards: 20 the starter; 21 for 1500 coins;
// 22 Level 4 for 3000 coins; 23 for 80 crystals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "profile/ProfileWorld.h"
#include "shop/SelectSkinTabController.h"
#include "shop/ShopPopupController.h"
#include "support/FakeServices.h"

namespace spades::test {

inline ItemBase Conditioned(ItemType type, std::int32_t id, std::string name, std::int32_t price,
                            BuyCurrency currency, UnlockCondition condition = UnlockCondition::Star,
                            std::int32_t require = 0, std::string eventName = {}) {
    ItemBase item = Item(type, id, std::move(name), price, currency);
    item.conditionType = condition;
    item.amountOfUnlockRequire = require;
    item.eventName = std::move(eventName);
    return item;
}

inline ItemCatalogues ShopCatalogues() {
    using C = UnlockCondition;
    constexpr auto coin = BuyCurrency::Coin, crystal = BuyCurrency::Cash;
    ItemCatalogues c;
    const auto avatar = [&c](ItemBase item) {
        c.AvatarItemData.push_back({item, "avatar/" + std::to_string(item.id)});
    };
    avatar(Conditioned(ItemType::Avatar, 0, "Sam Porter", 0, coin));
    avatar(Conditioned(ItemType::Avatar, 1, "Maya", 1500, coin, C::Star, 30));
    avatar(Conditioned(ItemType::Avatar, 2, "Otto", 20, crystal, C::Level, 4));
    avatar(Conditioned(ItemType::Avatar, 3, "Lena", 30, crystal, C::LevelSecret, 5));
    avatar(Conditioned(ItemType::Avatar, 4, "Felix", 100, coin, C::Event, 0, "Winter Festival"));
    avatar(Conditioned(ItemType::Avatar, 5, "Iris", 200, crystal, C::SpecialMode));
    for (const std::int32_t id : {6, 7, 8, 9, 40, 41})
        avatar(Conditioned(ItemType::Avatar, id, "Extra " + std::to_string(id), 100, coin));
    const auto card = [&c](ItemBase item) {
        const std::string s = std::to_string(item.id);
        c.CardItem.push_back({item, "face/" + s, "back/" + s, "icon/" + s});
    };
    card(Conditioned(ItemType::Card, 10, "Classic Blue", 0, coin));
    card(Conditioned(ItemType::Card, 11, "Crimson Lace", 1200, coin));
    card(Conditioned(ItemType::Card, 12, "Midnight Gold", 60, crystal, C::Star, 30));
    card(Conditioned(ItemType::Card, 13, "Garden Path", 40, crystal));
    const auto board = [&c](ItemBase item) {
        const std::string s = std::to_string(item.id);
        c.BoardItemData.push_back({item, "board/" + s, "boardicon/" + s});
    };
    board(Conditioned(ItemType::Board, 20, "Green Felt", 0, coin));
    board(Conditioned(ItemType::Board, 21, "Oak Parlor", 1500, coin));
    board(Conditioned(ItemType::Board, 22, "Riverboat", 3000, coin, C::Level, 4));
    board(Conditioned(ItemType::Board, 23, "Velvet Lounge", 80, crystal));
    return c;
}

struct ShopWorld {
    explicit ShopWorld(ItemCatalogues catalogues = ShopCatalogues()) {
        data = profiles.Make(std::move(catalogues));
        data->NewProfile();  // owns and uses the three starters
        data->InitialProfile();
        scenes.Register("MainMenu", [this](Scene& s) {
            Node& ui = s.Root().AddChild("Canvas");
            ui.layer = Layer::Control;
            s.Own<BackKeyHandle>(backKeys.SetDefault([this] { ++menuBacks; }));
            host = &s.Own<PopupHost>(ui, backKeys);
            RegisterShopPopups(*host, Context());
            panels = &s.Own<SelectionPanels>(ui, Context(), &backKeys, [this] { ++panelUses; });
        });
        scenes.LoadScene("MainMenu");
        Frame();
    }
    ~ShopWorld() { scenes.UnloadActive(); }
    ShopWorld(const ShopWorld&) = delete;
    ShopWorld& operator=(const ShopWorld&) = delete;

    ShopContext Context() {
        return {*data, profiles.store, analytics, remote, [this] { ++menuRefreshes; }, {}};
    }

    void Frame() { loop.Frame(); }
    ShopPopupController& Shop() { return *host->Controller<ShopPopupController>(kShopPopup); }
    ShopPopupController& OpenShop() {
        host->Open(kShopPopup);
        Frame();
        return Shop();
    }
    void Tap(const Node& node) {
        EXPECT_TRUE(node.ActiveInHierarchy()) << node.name << " is not shown";
        scenes.Tap(node.WorldPosition());
        Frame();
    }
    void Tap(std::string_view name) {
        Node* n = scenes.Find(name);
        ASSERT_NE(n, nullptr) << name;
        Tap(*n);
    }
    void Back() {
        scenes.PressBack();
        Frame();
    }
    // A press at `from`, moved up by `dy` (down when negative), released.
    void Drag(Vec2 from, float dy) {
        scenes.PointerDown(from);
        Frame();
        scenes.PointerMove({from.x, from.y + dy});
        Frame();
        scenes.PointerUp({from.x, from.y + dy});
        Frame();
    }
    int Logged(std::string_view name) const {
        int n = 0;
        for (const auto& e : analyticsSink.events)
            n += e.name == name;
        return n;
    }
    // The record of the catalogue item with that id.
    ItemBase Catalogued(std::int32_t id) const {
        if (const auto* a = FindById(data->AvatarItemData, id)) return *a;
        if (const auto* c = FindById(data->CardItem, id)) return *c;
        if (const auto* b = FindById(data->BoardItemData, id)) return *b;
        ADD_FAILURE() << "no item " << id;
        return {};
    }
    // The profile owns it, as a prize would give it.
    void Own(std::int32_t id) { data->data.itemList.push_back(Catalogued(id)); }

    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    BackKeyStack backKeys{loop, scenes};
    ProfileWorld profiles;
    std::unique_ptr<DataManager> data;
    FakeAnalytics analyticsSink;
    AnalyticsManager analytics{analyticsSink};
    RemoteValues remote;
    PopupHost* host = nullptr;
    SelectionPanels* panels = nullptr;
    int menuRefreshes = 0;
    int panelUses = 0;
    int menuBacks = 0;
};

// How a cell shows: "locked", "buyable", "owned" or "in use", each only when every node
// agrees with it (the looks, the tints, the buttons and the lock message); "?" otherwise.
template <class Item>
std::string CellState(const ItemCell<Item>& cell, const ShopLooks& looks = {}) {
    const Color tint = cell.avatar->color;
    const bool bgAgrees = !cell.avatarBG || cell.avatarBG->color == tint;
    const bool buy = cell.buyButton->active(), use = cell.useButton->active();
    if (!bgAgrees || buy == use) return "?";
    if (cell.unlockText->active()) {
        const bool lockedLooks = tint == looks.gray && looks.disablePanel.On(*cell.root) &&
                                 looks.disableButton.On(*cell.buyButton) && buy &&
                                 !cell.unlockText->Text().empty();
        return lockedLooks ? "locked" : "?";
    }
    if (tint != looks.normal || !looks.enablePanel.On(*cell.root)) return "?";
    if (buy) return looks.enableButton.On(*cell.buyButton) ? "buyable" : "?";
    const float alpha = cell.useButton->color.a;
    return alpha == 1 ? "owned" : alpha == 0 ? "in use" : "?";
}

}  // namespace spades::test
