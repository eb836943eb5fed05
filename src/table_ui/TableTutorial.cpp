/*
 * Runs the scripted practice match: it deals fixed hands, names the card a seat is to play in the
 * current trick, and leads the player from the opening message through the bidding hint to the
 * play hint. InitialTutorial has to run first, as it sets the game and the canvas the other steps
 * work on. turnCount is the shared index into the play scripts; it is only reset here, so counting
 * it up is left to the code that runs the tricks.
 */
#include "table_ui/TableTutorial.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "table_ui/TutorialContent.h"

namespace spades {

namespace {
constexpr std::int32_t kTutorialTarget = 10;
constexpr std::int32_t kSeat2Bags = 9;  // so one extra trick shows the bag penalty
}  // namespace

TableTutorial::TableTutorial(SceneManager& scenes, const TutorialContent& content, Node& pointer,
                             Node& hintText)
    : player1CardList(content.hands[0]),
      player2CardList(content.hands[1]),
      player3CardList(content.hands[2]),
      player4CardList(content.hands[3]),
      player1PlayScript(content.plays[0]),
      player2PlayScript(content.plays[1]),
      player3PlayScript(content.plays[2]),
      player4PlayScript(content.plays[3]),
      stringScript(content.hints),
      scenes_(scenes),
      pointer_(pointer),
      hintText_(hintText) {}

const std::vector<CardId>& TableTutorial::PlayScript(int seat) const {
    switch (seat) {
        case 0:
            return player1PlayScript;
        case 1:
            return player2PlayScript;
        case 2:
            return player3PlayScript;
        default:
            return player4PlayScript;
    }
}

// Steps go by their child index in the tutorial canvas: 1 opening message, 2 bidding hint, 3 play
// hint. A missing canvas or child is passed over.
void TableTutorial::ShowStep(std::size_t child, bool shown) {
    if (tutorialUI && tutorialUI->Child(child)) tutorialUI->Child(child)->SetActive(shown);
}

void TableTutorial::InitialTutorial(GameController& game) {
    game_ = &game;
    turnCount = 0;
    tutorialUI = scenes_.Find("TutorialCanvas");
    const std::array<const std::vector<CardId>*, 4> hands{&player1CardList, &player2CardList,
                                                          &player3CardList, &player4CardList};
    for (int i = 0; i < 4; ++i) {
        PlayerController& p = game.Player(i);
        p.playerDeck = *hands[static_cast<std::size_t>(i)];
        p.bag = i == 2 ? kSeat2Bags : 0;
        // Indexed by seat and not by side, in keeping with the solo mode forced below.
        game.teamBag[static_cast<std::size_t>(i)] = p.bag;
        // Seat 0 is left out because the player makes that bid.
        if (i != 0) p.bid = 1;
    }
    game.targetPoint = kTutorialTarget;
    game.CurrentProfile().mode = GameMode::ClassicSolo;
    if (tutorialUI) tutorialUI->SetActive(true);
    ShowStep(1, true);
    ShowStep(2, false);
    ShowStep(3, false);
}

CardId TableTutorial::ScriptedCard(int seat) const {
    const auto& script = PlayScript(seat);
    const auto t = static_cast<std::size_t>(turnCount);
    // With a script of three cards, turns 0 to 2 give a card and turn 3 gives 0, which the caller
    // has to take as no scripted card.
    return t < script.size() ? script[t] : 0;
}

void TableTutorial::OnHumanBid() {
    StartPlayTutorial();
    NextTutorialStep(0);
}

void TableTutorial::OnBidPanelOpened() {
    ShowStep(1, false);
    ShowStep(2, true);
}

void TableTutorial::StartPlayTutorial() {
    ShowStep(1, false);
    ShowStep(2, false);
    ShowStep(3, true);
}

void TableTutorial::NextTutorialStep(int count) {
    MoveTutorialPointer(count);
    SetTutorialString(count);
}

void TableTutorial::MoveTutorialPointer(int count) {
    const auto t = static_cast<std::size_t>(count);
    // Past the end of the script the pointer is left as it was, neither moved nor hidden.
    if (!game_ || t >= player1PlayScript.size()) return;
    const auto& hand = game_->Player(0).deckList;
    const auto card = std::find_if(hand.begin(), hand.end(),
                                   [&](const Card& c) { return c.cardId == player1PlayScript[t]; });
    pointer_.SetActive(card != hand.end());
    if (card == hand.end()) return;
    // Where the card comes to rest: the pointer must not chase a card still sliding in.
    const Vec3 at = card->move ? card->position : card->current;
    const float rad = card->rotation * std::numbers::pi_v<float> / 180.0f;
    // Shifts the pointer along the card's own upward direction. At rotation 0 it sits kPointerLift
    // straight above the card; at 90 degrees it would sit that far to the left at the same height.
    // Only x is clamped, so that cards at the hand's ends keep the pointer within kPointerMaxX.
    const float x = std::clamp(at.x - kPointerLift * std::sin(rad), -kPointerMaxX, kPointerMaxX);
    pointer_.SetWorldPosition({x, at.y + kPointerLift * std::cos(rad)});
    pointer_.rotation = card->rotation;
}

void TableTutorial::SetTutorialString(int count) {
    const auto t = static_cast<std::size_t>(count);
    hintText_.SetText(t < stringScript.size() ? stringScript[t] : std::string());
}

void TableTutorial::EnablePlayTutorial() {
    ShowStep(3, true);
    // Aims the pointer and sets the text again, since turnCount may have moved on while the hint
    // was hidden.
    NextTutorialStep(turnCount);
}

void TableTutorial::DisablePlayTutorial() {
    ShowStep(3, false);
}

}  // namespace spades
