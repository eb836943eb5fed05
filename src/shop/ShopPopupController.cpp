/*
 * Runs the shop screen of the menu: a bar with the two balances, a row of tab buttons and three
 * item tabs of which ShowTab activates the one asked for. The constructor builds the nodes but
 * leaves the balances blank and makes no cells; OnOpen fills in both. After that a currency event
 * rewrites the balances, and a tab button goes straight to ShowTab.
 */
#include "shop/ShopPopupController.h"

#include "ui/NodeKit.h"
#include "ui/NumberText.h"

namespace spades {

namespace {
constexpr Color kShopGround{0.06f, 0.09f, 0.13f, 1};
// Under the tab row to the bottom of the screen: three rows of cells.
constexpr Vec2 kTabViewAt{0, -88};
constexpr Vec2 kTabViewSize{520, 766};

constexpr std::array<ItemType, 3> kTabs{ItemType::Avatar, ItemType::Card, ItemType::Board};

// Has to agree with the order of kTabs, since ShowTab compares this index with the position of
// each button.
std::size_t TabIndex(ItemType kind) {
    return kind == ItemType::Card ? 1 : kind == ItemType::Board ? 2 : 0;
}

// The popup hides the menu under it.
Node& Ground(Node& root) {
    AddBackdrop(root, "backdrop", kShopGround);
    return root;
}

Node& Balance(Node& bar, std::string name, const Look& icon, float x) {
    // The icon's name is built first, because the next statement moves `name` away.
    icon.ApplyTo(AddPicture(bar, name + "Icon", "", {x, -24}, {30, 30}));
    Node& text = AddText(bar, std::move(name), "", {x + 106, -24}, {180, 34}, 20, TextAlign::Left);
    text.text->bold = true;
    return text;
}
}  // namespace

ShopPopupController::ShopPopupController(Node& root, PopupHost& host, ShopContext shopContext)
    : context(std::move(shopContext)),
      avatarTab(Ground(root), context, kTabViewAt, kTabViewSize),
      cardTab(root, context, kTabViewAt, kTabViewSize),
      boardTab(root, context, kTabViewAt, kTabViewSize) {
    Node& bar = AddBar(root, "ShopBar", kPopupBarY, kPopupBarHeight);
    AddText(bar, "title", "SHOP", {-150, 30}, {200, 44}, 32).text->bold = true;
    AddButton(bar, "ShopClose", "CLOSE", {195, 30}, {130, 50}, [&host] { host.Close(); });
    coinText = &Balance(bar, "coinText", context.looks.coinIcon, -230);
    crystalText = &Balance(bar, "crystalText", context.looks.crystalIcon, 40);

    Node& tabs = AddBar(root, "TabBar", kPopupTabRowY, kPopupTabRowHeight);
    const std::array<const char*, 3> captions{"AVATARS", "CARDS", "TABLES"};
    const std::array<const char*, 3> names{"AvatarTabButton", "CardTabButton", "BoardTabButton"};
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        // Centres fall at -172, 0 and 172; buttons 164 wide leave a gap of 8. The kind is captured
        // by value, so each button keeps its own tab, and `captions` and `names` must follow the
        // order of kTabs.
        Node& b = AddButton(tabs, names[i], captions[i], {172.0f * (static_cast<float>(i) - 1), 0},
                            {164, 46}, [this, kind = kTabs[i]] { ShowTab(kind); });
        // Relies on AddButton giving the button a child named "label"; the result is dereferenced
        // unchecked.
        Node& label = *b.Find("label");
        label.color = kWhite;
        label.text->fontSize = 20;
        tabButtons_[i] = &b;
    }

    // Subscribed after both text nodes are set, as ShowBalances writes through those pointers.
    currencies_ =
        context.data.events.currenciesChanged.Subscribe([this](const auto&) { ShowBalances(); });
}

void ShopPopupController::OnOpen() {
    context.analytics.LogAnalyticsEvent(context.analytics.shop);
    ShowBalances();
    ShowTab(tab_);
}

// Remembers the kind for the next OnOpen. InitItem runs at each showing, not just the first, so
// that the cells catch up with changes made while the tab was hidden.
void ShopPopupController::ShowTab(ItemType kind) {
    tab_ = kind;
    for (std::size_t i = 0; i < kTabs.size(); ++i)
        tabButtons_[i]->color = i == TabIndex(kind) ? kAmber : kIdleTab;
    avatarTab.root->SetActive(kind == ItemType::Avatar);
    cardTab.root->SetActive(kind == ItemType::Card);
    boardTab.root->SetActive(kind == ItemType::Board);
    if (kind == ItemType::Avatar) avatarTab.InitItem();
    if (kind == ItemType::Card) cardTab.InitItem();
    if (kind == ItemType::Board) boardTab.InitItem();
}

void ShopPopupController::ShowBalances() {
    coinText->SetText(GroupedNumber(context.data.data.coin));
    crystalText->SetText(GroupedNumber(context.data.data.crystal));
}

void RegisterShopPopups(PopupHost& host, ShopContext context) {
    // The factory keeps its own copy of the context and gives a copy to each popup it builds. The
    // copies still refer to the same data, store, analytics and remote values, which must outlive
    // them.
    host.Register(std::string(kShopPopup), [context](Node& root, PopupHost& h) {
        return std::make_unique<ShopPopupController>(root, h, context);
    });
}

}  // namespace spades
