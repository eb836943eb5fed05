#pragma once
// One offer of the chip exchange in the event panel's exchange tab: the item's picture (a
// portrait on its round frame, a card design's or a board's icon, or the ticket), its name, a
// price tag for each colour the offer asks for, and one of two buttons: EXCHANGE while the
// offer may be taken, USE once its cosmetic is owned (see through, reading IN USE, while it
// is the one in use). A ticket offer keeps its exchange button.
#include <functional>

#include "event/EventLooks.h"
#include "event/NoelEvent.h"
#include "platform/Scene.h"

namespace spades {

inline constexpr Vec2 kExchangeCellSize{164, 220};

class ExchangeItemCell {
  public:
    // Builds the cell under `parent` at `at`; `changed` runs after an exchange or a use (the
    // panel refreshes every cell and the balances).
    ExchangeItemCell(Node& parent, std::string name, Vec2 at, NoelEvent& event,
                     const DataManager& data, const EventLooks& looks,
                     std::function<void()> changed);

    void SetUI(const ItemExchange& offer);
    bool CheckCondition() const { return event_.CheckCondition(item); }
    void ExchangeItem();
    void UseItem();

    ItemExchange item;
    Node* root;
    Node* redChip;  // price tags, each with its "text"
    Node* blueChip;
    Node* greenChip;
    Node* itemIcon;
    Node* avatarBG;
    Node* nameText;
    Node* useButton;
    Node* buyButton;

  private:
    NoelEvent& event_;
    const DataManager& data_;
    const EventLooks& looks_;
    std::function<void()> changed_;
};

}  // namespace spades
