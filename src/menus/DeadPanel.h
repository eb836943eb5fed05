#pragma once
// One result panel of a match (a win or a lose panel, the secret win panel, the draw panel):
// it shows the final scores in the solo or the partnership layout, the match's title and
// target, the prize about to be claimed and the buttons that may follow it (double the prize
// after a video, home, restart). It only shows the prize; the result sequence
// (features/MatchResult.h) grants it. Filled each time it opens, at the end of a match.
//
// Lose panels have no prize lines and no double-prize button, the secret win panel no
// restart button (a won secret level rests under its lock). The prize lines start hidden.
#include <array>
#include <string>
#include <string_view>

#include "features/MatchResult.h"
#include "match/GameController.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "profile/DataManager.h"

namespace spades {

struct DeadPanelNodes {
    Node* panel = nullptr;  // the hidden root
    Node* heading = nullptr;
    Node* prizeCaption = nullptr;  // over the prize lines, while there is a prize
    // Prize amounts, each inside its line (icon and amount), hidden with it.
    Node* rewardGoldText = nullptr;
    Node* rewardChestText = nullptr;
    Node* rewardCrystalText = nullptr;
    Node* itemicon_1 = nullptr;  // each inside a holder, hidden when empty
    Node* itemicon_2 = nullptr;
    Node* levelText = nullptr;
    Node* targetCaption = nullptr;
    Node* targetPointText = nullptr;
    Node* x2RewardButton = nullptr;
    Node* redChip = nullptr;  // chip amounts, each inside its line
    Node* blueChip = nullptr;
    Node* greenChip = nullptr;
    Node* soloRows = nullptr;  // holders of the two layouts' header and rows
    Node* teamRows = nullptr;
    std::array<Node*, 4> playerScore{};  // solo rows, seats 0 to 3
    std::array<Node*, 2> teamScore{};    // partnership rows, sides 0 and 1
    Node* restartButton = nullptr;
    Node* homeButton = nullptr;
};

// The panel `panel`'s nodes under `parent`, hidden. Buttons do nothing until wired.
DeadPanelNodes BuildDeadPanel(Node& parent, ResultPanel panel);
// The scene node name of a result panel ("winSoloPanel", ...).
std::string_view ResultPanelName(ResultPanel panel);

class DeadPanel {
  public:
    // `data` may be null (no item icons then).
    DeadPanel(GameController& game, MatchResult& result, SceneManager& scenes,
              const DataManager* data, DeadPanelNodes nodes);

    const DeadPanelNodes& Nodes() const { return nodes_; }
    bool Shown() const { return nodes_.panel->active(); }

    // Shows the panel filled (SetPanelInfo).
    void Open();
    void SetPanelInfo();
    // The prize lines, plain or doubled after a watched video.
    void SetRewardInfo() { ShowPrize(1); }
    void SetMultipleRewardInfo() { ShowPrize(2); }
    // Opaque when a video is ready, half see-through when not; disabled once a video doubled
    // the prize. Without a video a press still answers, with the table's error notice.
    void SetMultipleRewardButton();
    // Leaves for `sceneName` after the match: the kind-of-match flags are cleared; unlike the
    // table's leave it touches no lock (the result sequence has locked what a loss locks).
    void LoadScene(std::string_view sceneName);

  private:
    void ShowPrize(std::int32_t times);
    void SetPrizeLines(std::int32_t times);
    void ShowItems();
    void CentreHome();

    GameController& game_;
    MatchResult& result_;
    SceneManager& scenes_;
    const DataManager* data_;
    DeadPanelNodes nodes_;
};

}  // namespace spades
