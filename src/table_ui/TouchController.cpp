/*
 * Registers with the frame loop for its own lifetime and, on each press that hits a card, recovers
 * the card id from the node's name.
 */
#include "table_ui/TouchController.h"

#include <charconv>

#include "match/GameController.h"
#include "platform/SceneManager.h"

namespace spades {

TouchController::TouchController(GameController& game, SceneManager& scenes, FrameLoop& loop)
    : game_(game), scenes_(scenes), loop_(loop) {
    loop_.Add(this);
}

TouchController::~TouchController() {
    loop_.Remove(this);
}

void TouchController::Update() {
    if (!scenes_.PointerPressedThisFrame()) return;
    const Vec2 at = scenes_.PointerPosition();
    if (scenes_.ControlAt(at)) return;
    const Node* hit = scenes_.WorldObjectAt(at);
    if (!hit || hit->tag != "Card") return;
    // Card nodes are named "Card<id>".
    const std::string_view name = hit->name;
    // Four is the length of "Card": "Card37" yields 37, and a bare "Card" has no digits to read.
    if (name.size() <= 4) return;
    CardId id = 0;
    if (std::from_chars(name.data() + 4, name.data() + name.size(), id).ec != std::errc{}) return;
    game_.Player(0).TouchCard(id);
}

}  // namespace spades
