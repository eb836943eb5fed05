/*
 * Shows one exchange offer and forwards its two buttons to NoelEvent. The constructor builds the
 * nodes once, and SetUI fills them for an offer and may be called again for another offer or after
 * a change. The buttons act on the stored item, so SetUI has to run before a press means anything.
 * Their callbacks hold this cell's address, so the cell must stay in place while its nodes can be
 * pressed.
 */
#include "event/ExchangeItemCell.h"

#include "ui/NodeKit.h"

namespace spades {

namespace {

constexpr Color kExchangeCellTint{0.12f, 0.2f, 0.32f, 1};
constexpr Color kExchangeUseTint{0.16f, 0.42f, 0.72f, 1};
constexpr float kPriceTagWidth = 52;

// The child named "text" is looked up by that name in SetUI, so the two must be renamed together.
Node& PriceTag(Node& cell, std::string name, const Look& chip) {
    Node& tag = cell.AddChild(std::move(name));
    tag.layer = Layer::Control;
    tag.position = {0, -52};
    chip.ApplyTo(AddPicture(tag, "icon", "", {-14, 0}, {22, 22}));
    Node& text = AddText(tag, "text", "", {12, 0}, {30, 24}, 16, TextAlign::Left);
    text.text->bold = true;
    return tag;
}

// Both buttons get the same place and size, so SetUI keeps just one of them active.
Node& ExchangeCellButton(Node& cell, std::string name, std::string caption, Color tint,
                         std::function<void()> onClick) {
    return AddTintedButton(cell, std::move(name), std::move(caption), {0, -88}, {140, 40}, tint, 16,
                           std::move(onClick));
}

}  // namespace

ExchangeItemCell::ExchangeItemCell(Node& parent, std::string name, Vec2 at, NoelEvent& event,
                                   const DataManager& data, const EventLooks& looks,
                                   std::function<void()> changed)
    : event_(event), data_(data), looks_(looks), changed_(std::move(changed)) {
    root = &AddPicture(parent, std::move(name), "ui/panel", at, kExchangeCellSize);
    root->color = kExchangeCellTint;
    avatarBG = &AddPicture(*root, "avatarBG", "ui/circle", {0, 42}, {98, 98});
    avatarBG->color = {0.05f, 0.07f, 0.1f, 1};
    itemIcon = &AddPicture(*root, "itemIcon", "", {0, 42}, {88, 88});
    nameText = &AddText(*root, "nameText", "", {0, -18}, {154, 26}, 16);
    nameText->text->bold = true;
    redChip = &PriceTag(*root, "redChip", looks.redChip);
    blueChip = &PriceTag(*root, "blueChip", looks.blueChip);
    greenChip = &PriceTag(*root, "greenChip", looks.greenChip);
    buyButton =
        &ExchangeCellButton(*root, "buyButton", "EXCHANGE", kGoGreen, [this] { ExchangeItem(); });
    useButton =
        &ExchangeCellButton(*root, "useButton", "USE", kExchangeUseTint, [this] { UseItem(); });
}

void ExchangeItemCell::SetUI(const ItemExchange& offer) {
    // Stored first, because CheckCondition reads the stored item and not the argument.
    item = offer;
    // Clears the tags of an earlier offer; an owned cosmetic shows none.
    for (Node* tag : {redChip, blueChip, greenChip})
        tag->SetActive(false);
    const bool owned = CheckCondition();
    buyButton->SetActive(!owned);
    useButton->SetActive(owned);
    if (owned) {
        const bool inUse = event_.InUse(item);
        useButton->color = inUse ? Color{1, 1, 1, 0} : kExchangeUseTint;
        useButton->Find("label")->SetText(inUse ? "IN USE" : "USE");
    } else {
        // The tags asked for, side by side in the middle of the cell.
        std::vector<Node*> shown;
        for (const auto& [tag, price] :
             {std::pair{redChip, item.currency1Price}, std::pair{blueChip, item.currency2Price},
              std::pair{greenChip, item.currency3Price}}) {
            if (price == 0) continue;
            tag->Find("text")->SetText(std::to_string(price));
            tag->SetActive(true);
            shown.push_back(tag);
        }
        // Centres the row around x = 0: one tag stands at 0, two at -26 and 26, three at -52, 0
        // and 52. With no tags the loop does not run, so size() - 1 never wraps around.
        for (std::size_t i = 0; i < shown.size(); ++i)
            shown[i]->position.x =
                kPriceTagWidth * (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2);
    }
    avatarBG->SetActive(item.item.type == ItemType::Avatar);
    if (item.item.type == ItemType::Ticket) {
        looks_.ticketIcon.ApplyTo(*itemIcon);
        nameText->SetText("1 Ticket");
    } else {
        // The icon node is reused between offers, so its colour is set along with its picture.
        itemIcon->picture = ItemPicture(data_, item.item.id);
        itemIcon->color = kWhite;
        nameText->SetText(item.item.name);
    }
}

// A refused exchange changes nothing, so the callback is skipped.
void ExchangeItemCell::ExchangeItem() {
    if (event_.ExchangeItem(item) && changed_) changed_();
}

// UseItem reports no result, so the callback runs whether or not anything changed.
void ExchangeItemCell::UseItem() {
    event_.UseItem(item);
    if (changed_) changed_();
}

}  // namespace spades
