#include "table_ui/BidPanel.h"

#include "match/BidRules.h"
#include "match/GameController.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {
constexpr int kColumns = 5;
constexpr Vec2 kButtonSize{86, 70};
constexpr float kGap = 96;
}  // namespace

Node& BuildBidPanel(Node& parent) {
    Node& panel = parent.AddChild("BidPanel");
    panel.layer = Layer::Control;
    panel.position = {0, 40};
    panel.size = {520, 330};
    panel.picture = "ui/panel";
    panel.color = kWindowTint;
    panel.raycastTarget = true;
    panel.SetActive(false);
    for (int i = 0; i < kBidButtons; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        // The last row of four is centred under the rows of five.
        const int inRow = row < 2 ? kColumns : kBidButtons - 2 * kColumns;
        const float x = kGap * (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2);
        AddButton(panel, "Bid" + std::to_string(i), std::to_string(i),
                  {x, 100 - 100 * static_cast<float>(row)}, kButtonSize, nullptr);
    }
    Node& fx = AddPicture(panel, "bidFX", "ui/ring", {0, 0}, {106, 90});
    fx.SetActive(false);
    return panel;
}

BidPanel::BidPanel(GameController& game, Node& panel, Node& overlay)
    : game_(game), panel_(panel), overlay_(overlay) {
    for (int i = 0; i < kBidButtons; ++i)
        panel_.Child(static_cast<std::size_t>(i))->button->onClick = [this, i] { OnBid(i); };
}

void BidPanel::Open() {
    panel_.SetActive(true);
    overlay_.SetActive(true);
    init();
}

void BidPanel::Close() {
    panel_.SetActive(false);
    overlay_.SetActive(false);
}

void BidPanel::init() {
    const PlayerController& human = game_.Player(0);
    const bool tutorial = game_.TutorialMatch();
    const AllowedBids allowed = AllowedHumanBids(game_.gameMode, human.playerDeck, tutorial);
    // Whiz re-enables every button for each new hand; elsewhere only the refused ones change.
    const bool everyButton = IsWhiz(game_.gameMode) && !tutorial;
    for (int i = 0; i < kBidButtons; ++i) {
        Node& b = *panel_.Child(static_cast<std::size_t>(i));
        if (allowed[static_cast<std::size_t>(i)]) {
            if (!everyButton) continue;
            b.button->interactable = true;
            b.color = kBidOpaque;
        } else {
            b.button->interactable = false;
            b.color = kBidFaded;
        }
    }
}

void BidPanel::OnBid(int bid) {
    if (!Shown()) return;
    game_.Player(0).Bid(bid);
    Close();
    game_.EndOfBidding();
}

}  // namespace spades
