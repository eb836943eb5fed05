#pragma once
// The pause panel (a solo and a team variant): points and bags, the match title and target,
// the cosmetics in use, resume / restart / quit, and the switch of the table's HINT button
// (kept in the key-value store with the other settings). While it is open the game clock stands
// still (time scale 0), so dealing, computer turns and trick clearing all wait, and the back
// key does nothing.
#include <array>
#include <functional>
#include <string>

#include "platform/Scene.h"
#include "ui/BackKeyStack.h"

namespace spades {

class DataManager;
class FrameLoop;
class GameController;
class KeyValueStore;

struct PausePanelNodes {
    Node* panel = nullptr;
    std::array<Node*, 4> playerScore{};  // solo rows: name, points, bags
    std::array<Node*, 2> teamScore{};    // team rows, same cells
    Node* levelText = nullptr;
    Node* targetPointText = nullptr;
    Node* avatarIcon = nullptr;
    Node* cardicon = nullptr;
    Node* boardIcon = nullptr;
    Node* resumeButton = nullptr;
    Node* restartButton = nullptr;
    Node* quitButton = nullptr;
    Node* hintsButton = nullptr;  // "HINTS ON" / "HINTS OFF"
    Node* targetPoint = nullptr;
    Node* flashModeGameCount = nullptr;
};

// The panel's nodes under `parent`, hidden; button names start with `prefix`.
PausePanelNodes BuildPausePanel(Node& parent, const std::string& name, bool team,
                                const std::string& prefix);

class PausePanelController {
  public:
    PausePanelController(GameController& game, FrameLoop& loop, const DataManager* data,
                         KeyValueStore& store, PausePanelNodes nodes, bool team,
                         BackKeyStack* backKeys);
    ~PausePanelController();
    PausePanelController(const PausePanelController&) = delete;
    PausePanelController& operator=(const PausePanelController&) = delete;

    // Restart and quit close the panel first, so the next screen runs at normal speed.
    void Wire(std::function<void()> restart, std::function<void()> quit);
    void Open();
    void Close();
    bool Shown() const;
    const PausePanelNodes& Nodes() const { return nodes_; }
    // The pictures of the avatar, card design and board in use; again after a change of them.
    void ShowItems();

  private:
    void Fill();
    void SwitchHints();

    GameController& game_;
    FrameLoop& loop_;
    const DataManager* data_;
    KeyValueStore& store_;
    PausePanelNodes nodes_;
    bool team_;
    BackKeyStack* backKeys_;
    BackKeyHandle back_;
};

}  // namespace spades
