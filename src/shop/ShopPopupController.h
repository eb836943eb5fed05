#pragma once
// The shop popup of the main menu, "shop": the balances, three tabs (avatars, card designs,
// boards) and the buttons that switch between them. Opening it logs "OpenShop" and shows the
// tab last picked (avatars at first); its cells are made when their tab first shows.
#include <array>
#include <string_view>

#include "platform/EventChannel.h"
#include "shop/ItemTabController.h"
#include "ui/PopupHost.h"

namespace spades {

inline constexpr std::string_view kShopPopup = "shop";

class ShopPopupController final : public PopupController {
  public:
    ShopPopupController(Node& root, PopupHost& host, ShopContext context);

    void OnOpen() override;
    // Shows the tab of avatars, card designs or boards.
    void ShowTab(ItemType kind);

    const ShopContext context;  // first: the tabs' cells refer to it
    ItemTabController<AvatarItem> avatarTab;
    ItemTabController<CardItem> cardTab;
    ItemTabController<BoardItem> boardTab;
    Node* coinText = nullptr;
    Node* crystalText = nullptr;

  private:
    void ShowBalances();

    ItemType tab_ = ItemType::Avatar;
    std::array<Node*, 3> tabButtons_{};
    Subscription currencies_;
};

// Registers the shop popup on the menu's host; the menu opens it by kShopPopup.
void RegisterShopPopups(PopupHost& host, ShopContext context);

}  // namespace spades
