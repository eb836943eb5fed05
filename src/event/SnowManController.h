#pragma once
// The seasonal snowman on the main menu and its prize panel. The hub places both: the
// snowman on its own layer (under the popups), the panel over everything; the hub calls
// EnableSnowMan when the event's end date arrives. Up to five times a local day, a whole 60 to
// 120 seconds after it was scheduled and while the event runs, the snowman shows at a random
// place for three seconds, its bar running down; the third tap opens the prize panel with a
// prize drawn by weight, which a watched video doubles. Every appearance counts toward the
// day's five, tapped or not, and each one gone schedules the next.
//
// The panel's prize is never lost: TAKE and the back key grant it and close the panel, and a
// menu that goes while it shows grants it too.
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
    // The snowman goes under `menu`, the prize panel under `panels`.
    SnowManController(Node& menu, Node& panels, const EventTables& tables, EventContext context);
    ~SnowManController() override;
    SnowManController(const SnowManController&) = delete;
    SnowManController& operator=(const SnowManController&) = delete;

    static constexpr double kNever = 1e14;

    // The schedule: the next appearance, when one may come today while the event runs.
    void EnableSnowMan();
    // The snowman now, if one may come today (the --snowman-now test option).
    void ShowNow();
    // The bar while it shows.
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
    void AddMultipleReward(std::int32_t multiple);
    // Saves the profile.
    void ClaimReward();

    SnowMan& Rules() { return rules_; }

    const EventLooks looks;
    Node* snowMan = nullptr;
    Node* countdownBar = nullptr;
    Node* rewardPanel = nullptr;
    Node* x2RewardButton = nullptr;
    Node* rewardText = nullptr;
    Node* rewardIcon = nullptr;
    std::vector<Look> rwIconList;  // the prizes' pictures, in the prizes' order
    std::unique_ptr<RewardNoelController> opening;
    std::int32_t clickCount = 0;
    float visibleDuration = 3;
    double startTime = 0;  // the moment the snowman came, in game seconds
    // The schedule, in game seconds.
    double scheduledAt = kNever;
    double delayTime = kNever;

  private:
    void Appear();
    // Timed out or tapped away: counted, and the next one scheduled.
    void Disappear();
    void ShowPanel(bool shown);

    EventContext context_;
    NoelEvent event_;
    SnowMan rules_;
    Subscription doubled_;
    BackKeyHandle back_;
    RoutineId appearTimer_ = 0;
    RoutineId hideTimer_ = 0;
};

// The snowman and its panel, owned by `scene`; null without tables (the event is closed).
SnowManController* BuildSnowMan(Scene& scene, Node& menu, Node& panels, const EventTables* tables,
                                EventContext context);

}  // namespace spades
