#pragma once
// The scripted first match, screen side: it fills the fixed hands and preset bids for the
// engine, names the card each seat plays in each trick, and drives the overlay
// "TutorialCanvas" (child 1 the opening message, child 2 the bidding hint, child 3 the play
// hint with its text and the pointer at the card to play). The table builder makes one when
// the tutorial content loads and attaches it as the engine's tutorial script.
#include <cstdint>
#include <string>
#include <vector>

#include "match/TutorialScript.h"
#include "platform/Scene.h"
#include "table_ui/HandLayout.h"

namespace spades {

class SceneManager;
struct TutorialContent;

// 210 table units (as the hand measures them) from a card's centre to the pointer, along the
// card's up direction.
inline constexpr float kPointerLift = 210 * kHandScale;
// The pointer's centre stays this far inside the screen's side edges (the outer cards of a
// row lean out, and their lifted pointer would leave the screen).
inline constexpr float kPointerMaxX = kDesignWidth / 2 - 30;

class TableTutorial final : public TutorialScript {
  public:
    TableTutorial(SceneManager& scenes, const TutorialContent& content, Node& pointer,
                  Node& hintText);

    std::vector<CardId> player1CardList, player2CardList, player3CardList, player4CardList;
    std::vector<CardId> player1PlayScript, player2PlayScript, player3PlayScript, player4PlayScript;
    std::vector<std::string> stringScript;
    std::int32_t turnCount = 0;
    Node* tutorialUI = nullptr;

    void InitialTutorial(GameController& game) override;
    CardId ScriptedCard(int seat) const override;
    void OnTrickCompleted() override { ++turnCount; }
    void OnHumanBid() override;
    void OnTrickPauseEnd() override { EnablePlayTutorial(); }

    // The bid panel opened: the opening message gives way to the bidding hint.
    void OnBidPanelOpened();
    void StartPlayTutorial();
    void NextTutorialStep(int count);
    void MoveTutorialPointer(int count);
    void SetTutorialString(int count);
    void EnablePlayTutorial();
    void DisablePlayTutorial();

  private:
    const std::vector<CardId>& PlayScript(int seat) const;
    void ShowStep(std::size_t child, bool shown);

    SceneManager& scenes_;
    GameController* game_ = nullptr;
    Node& pointer_;
    Node& hintText_;
};

}  // namespace spades
