#pragma once
// The seasonal snowman on the main menu and its prize panel. The hub keeps the day's schedule
// (at most five visits a local day while the event runs) and shows the snowman's node when a
// visit is due; from then on this runs it: the snowman stands at a random place for three
// seconds, its bar running down, and goes by itself or at the third tap, which opens the prize
// panel with a prize drawn by weight that a watched video doubles. Every visit that ends,
// tapped or not, is handed back to the hub (`gone`), which counts it and schedules the next.
//
// The panel's prize is never lost: TAKE and the back key grant it and close the panel, and a
// menu that goes while it shows grants it too.
#include <functional>
#include <memory>
#include <vector>

#include "event/EventLooks.h"
#include "event/EventPanelController.h"
#include "event/SnowMan.h"
#include "platform/SceneManager.h"

namespace spades {

// The panel's opening: the snowball drops, and the prize picture shows 0.4 seconds later.
class RewardNoelController {
  public:
    RewardNoelController(FrameLoop& loop, Node& snowBall, Node& rwIcon)
        : snowBall(&snowBall), rwIcon(&rwIcon), loop_(loop) {}
    ~RewardNoelController() { loop_.Routines().StopAll(this); }
    RewardNoelController(const RewardNoelController&) = delete;
    RewardNoelController& operator=(const RewardNoelController&) = delete;

    static constexpr double kIconDelay = 0.4;

    // Each time the panel opens.
    void OnEnable();

    Node* snowBall;
    Node* rwIcon;
    std::int32_t count = 0;  // openings so far

  private:
    FrameLoop& loop_;
};

class SnowManController final : public Behaviour {
  public:
    // `snowMan` is the hub's node, hidden until the hub shows it; the prize panel goes under
    // `panels`. `gone` runs when a visit ends.
    SnowManController(Node& snowMan, Node& panels, const EventTables& tables, EventContext context,
                      std::function<void()> gone);
    ~SnowManController() override;
    SnowManController(const SnowManController&) = delete;
    SnowManController& operator=(const SnowManController&) = delete;

    // A visit starting (the node shown), then the bar while it lasts.
    void Update() override;
    void ClickSnowMan();

    void EnableRewardPanel();
    void RandomReward();
    void SetRewardIcon();
    // The panel's TAKE: the prize (twice after a watched video), its effect, the panel closed.
    void AddReward();
    // The x2 button: a video when one is ready; without one the prize is taken once and the
    // hub shows its notice.
    void WatchAds();
    void SetMultipleRewardButton();

    SnowMan& Rules() { return rules_; }

    const EventLooks looks;
    Node* snowMan;
    Node* countdownBar = nullptr;
    Node* rewardPanel = nullptr;
    Node* x2RewardButton = nullptr;
    Node* rewardText = nullptr;
    Node* rewardIcon = nullptr;
    std::vector<Look> rwIconList;  // the prizes' pictures, in the prizes' order
    std::unique_ptr<RewardNoelController> opening;
    std::int32_t clickCount = 0;
    float visibleDuration = 3;
    double startTime = 0;  // the moment the visit began, in game seconds

  private:
    void Appear();
    // Timed out or tapped away.
    void Disappear();
    void ShowPanel(bool shown);

    EventContext context_;
    SnowMan rules_;
    std::function<void()> gone_;
    Subscription doubled_;
    BackKeyHandle back_;
    RoutineId hideTimer_ = 0;
    bool visiting_ = false;
};

// The snowman's look and behaviour on the hub's node, owned by `scene`; null without tables
// (the event is closed, and the node stays empty).
SnowManController* BuildSnowMan(Scene& scene, Node& snowMan, Node& panels,
                                const EventTables* tables, EventContext context,
                                std::function<void()> gone);

}  // namespace spades
