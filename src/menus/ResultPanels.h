#pragma once
// The result panels of the table: the six panels a match can end on, of which the result
// sequence (features/MatchResult.h) names one, and the ways out of them. After a win the home
// button and the back key claim the prize (the draw panel its draw coins) before leaving for
// the menu; restart claims it too, then plays the match again. The double-prize button asks
// for a video and, with none ready, plays the table's error notice; a prize doubled by a
// watched video is drawn again doubled. The table scene builds one and opens its panels.
#include <array>
#include <functional>
#include <memory>

#include "features/MatchResult.h"
#include "menus/DeadPanel.h"
#include "platform/FrameLoop.h"

namespace spades {

struct ResultPanelsContext {
    GameController& game;
    MatchResult& result;
    SceneManager& scenes;
    FrameLoop& loop;
    const DataManager* data;              // may be null: no item icons
    std::function<void()> playErrorAnim;  // no video to double the prize
};

class ResultPanels final : public Behaviour {
  public:
    ResultPanels(Node& parent, ResultPanelsContext context);
    ~ResultPanels() override;
    ResultPanels(const ResultPanels&) = delete;
    ResultPanels& operator=(const ResultPanels&) = delete;

    // EnableWinPanel / EnableLosePanel: opens the panel the result sequence returned.
    void Open(ResultPanel panel);
    // The open panel, or null.
    DeadPanel* Current() const { return open_; }
    bool Shown() const { return open_ && open_->Shown(); }

    // Home, and the back key: the prize of a won match is claimed, then the menu opens.
    void Home();
    void Restart();
    void DoubleReward();

    // While a panel is up its double-prize button follows the video's readiness.
    void Update() override;

  private:
    void Claim();

    ResultPanelsContext context_;
    // By ResultPanel, from WinSolo... (None and TutorialEnd have none).
    std::array<std::unique_ptr<DeadPanel>, 8> panels_;
    DeadPanel* open_ = nullptr;
    Subscription doubled_;
};

}  // namespace spades
