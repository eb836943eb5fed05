#pragma once
// The round status panel (a solo and a team variant): every seat's or side's bid, tricks,
// bags, points and last change, the match title and target, and the way on. The table opens
// it at the end of each round (endRound set: the continue-play button starts the next round)
// and from its status button during play (the plain continue button only closes it).
#include <array>
#include <functional>
#include <string>

#include "platform/Scene.h"

namespace spades {

class GameController;

struct StatusPanelNodes {
    Node* panel = nullptr;
    std::array<Node*, 4> playerObject{};  // solo rows: name, bid, tricks, bags, points, change
    std::array<Node*, 2> teamScore{};     // team rows, same cells
    Node* continueButton = nullptr;
    Node* continuePlayButton = nullptr;
    Node* targetPointText = nullptr;
    Node* levelText = nullptr;
    Node* restartButton = nullptr;
    Node* targetPoint = nullptr;  // holder of the target line
    Node* flashModeGameCount = nullptr;
};

// The panel's nodes under `parent`, hidden; button names start with `prefix`.
StatusPanelNodes BuildStatusPanel(Node& parent, const std::string& name, bool team,
                                  const std::string& prefix);

class StatusPanelController {
  public:
    StatusPanelController(GameController& game, StatusPanelNodes nodes, bool team);

    bool endRound = false;

    void Wire(std::function<void()> continuePlay, std::function<void()> restart);
    void Open();
    void Close();
    bool Shown() const;
    const StatusPanelNodes& Nodes() const { return nodes_; }

  private:
    void Fill();
    void SetTargetHolder();

    GameController& game_;
    StatusPanelNodes nodes_;
    bool team_;
};

}  // namespace spades
