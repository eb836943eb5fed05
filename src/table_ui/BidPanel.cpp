/*
 * Lets the player choose a bid from a grid of numbered buttons. BuildBidPanel creates the nodes
 * hidden and without click handlers; the BidPanel constructor attaches the handlers by child
 * index. Open shows the panel with its overlay and marks which bids the hand allows, and a press
 * then places the bid, closes the panel and passes control back to the match.
 */
#include "table_ui/BidPanel.h"

#include <algorithm>

#include "match/BidRules.h"
#include "match/GameController.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {
// Four buttons a row (the last row two, centred), in a panel that fits between the side
// seats, so the hand and every seat's numbers stay readable while the player counts.
constexpr int kColumns = 4;
constexpr Vec2 kButtonSize{58, 54};
constexpr float kPitchX = 64, kPitchY = 62;
constexpr float kTopRowY = 78;
}  // namespace

Node& BuildBidPanel(Node& parent, Vec2 at) {
    Node& panel = parent.AddChild("BidPanel");
    panel.layer = Layer::Control;
    panel.position = at;
    panel.size = {268, 306};
    panel.picture = "ui/panel";
    panel.color = {kWindowTint.r, kWindowTint.g, kWindowTint.b, 0.94f};
    panel.raycastTarget = true;
    panel.SetActive(false);
    // The buttons must be the panel's first children, because BidPanel takes child `i` as bid `i`.
    // The title, hint and effect are therefore added after this loop.
    for (int i = 0; i < kBidButtons; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        const int inRow = std::min(kColumns, kBidButtons - row * kColumns);
        // Centres each row on 0: a full row of four sits at -96, -32, 32 and 96, a last row of two
        // at -32 and 32.
        const float x = kPitchX * (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2);
        AddButton(panel, "Bid" + std::to_string(i), std::to_string(i),
                  {x, kTopRowY - kPitchY * static_cast<float>(row)}, kButtonSize, nullptr);
    }
    AddText(panel, "title", "YOUR BID", {0, 128}, {240, 28}, 20).text->bold = true;
    Node& hint = AddPicture(panel, "HintMark", "ui/frame", {0, 0}, {72, 68});
    hint.color = kHintColor;
    hint.SetActive(false);
    Node& fx = AddPicture(panel, "bidFX", "ui/ring", {0, 0}, {76, 72});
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

// Reads the hand as it is now, so the cards must be dealt before the panel opens.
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

// A press is ignored unless the panel shows, so a second press after Close cannot bid again. The
// bid is placed before EndOfBidding, and the panel is closed by then, so whatever the match does
// next starts with it out of the way.
void BidPanel::OnBid(int bid) {
    if (!Shown()) return;
    game_.Player(0).Bid(bid);
    Close();
    game_.EndOfBidding();
}

}  // namespace spades
