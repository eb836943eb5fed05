#pragma once
// The daily course popup of the menu: one of the course's three stages at a time (the arrows
// step through them) with its mode and rule lines, its three computer players (avatar, name,
// strength, the partner marked), the course prize, the progress over the stages, and the play
// or claim button. While the course is locked (a stage lost or left, or the prize taken) the
// players and buttons give way to the countdown of the lock. Play opens the stage's match;
// the end of that match marks the stage (features/MatchResult.h). Registered on the menu's
// popup host as "daily" when the course's tables were loaded.
#include <cstdint>
#include <optional>
#include <string_view>

#include "campaign/CampaignLooks.h"
#include "campaign/OpponentFrames.h"
#include "features/DailyCourse.h"
#include "features/DailyCourseTables.h"
#include "features/MenuHooks.h"
#include "match/GameController.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "profile/DataManager.h"
#include "services/AnalyticsManager.h"
#include "ui/PopupHost.h"

namespace spades {

inline constexpr std::string_view kDailyCoursePopup = "daily";

// What the course popup needs from the application.
struct DailyCourseContext {
    DailyCourse& course;
    DataManager& data;
    GameController& game;
    SceneManager& scenes;
    FrameLoop& loop;
    Random& random;  // the course's draws
    AnalyticsManager& analytics;
    MenuHooks hooks;
};

struct CourseLooks {
    PanelLooks panel;  // the players' frames and bars
    Look defaultPointer{"ui/circle", {0.3f, 0.33f, 0.38f, 1}};
    Look selectPointer{"ui/circle", kGold};
};

class DailyCoursePopupController final : public PopupController, public Behaviour {
  public:
    DailyCoursePopupController(Node& root, PopupHost& host, const DailyCourseTables& tables,
                               DailyCourseContext context, CourseLooks looks = {});
    ~DailyCoursePopupController() override;
    DailyCoursePopupController(const DailyCoursePopupController&) = delete;
    DailyCoursePopupController& operator=(const DailyCoursePopupController&) = delete;

    // Today's course (drawn anew after midnight), the flags and the lock; the first stage not
    // won is shown, the last when all are.
    void OnOpen() override;
    void OnClose() override;
    // The lock's countdown and the buttons follow the clock while the popup is open.
    void Update() override { SetPlayStatus(); }

    void InitData();
    void SetUI();
    void SetAlly(std::int32_t ally);
    void SetTooltipPanel(const DailyCourseReward& reward);
    void SetPlayStatus();
    void SetProgressBar();
    void SetModeText(GameMode mode);
    // Opens the shown stage's match unless it is won, or the course is locked or claimed.
    void Play();
    void ClaimReward();
    void NextCampaign();
    void LastCampaign();

    Node* modeText = nullptr;
    Node* campaignText = nullptr;
    Node* ruleText = nullptr;
    NodeTrio bot{};                // frames; children: avatar (1), name (2)
    NodeTrio botDifficultBar{};    // five segments each
    Node* timePanel = nullptr;     // children: countdown (0), caption (1)
    Node* tooltipPanel = nullptr;  // children: coin, crystal, ticket texts (0-2), icons (3-5)
    Node* progressBar = nullptr;   // the fill
    Node* playButton = nullptr;
    Node* claimButton = nullptr;
    Node* nextArrow = nullptr;
    Node* lastArrow = nullptr;
    int index = 0;  // the stage shown, 0 to 2
    LevelProfile data;
    std::optional<DateTime> time;  // the lock's end
    bool claimed = false;
    NodeTrio courseList{};    // the stage markers
    NodeTrio completeList{};  // a mark on each won stage
    const CourseLooks looks;

  private:
    void Build(Node& root);

    PopupHost& host_;
    DailyCourseContext context_;
    DailyCourseGenerator draws_;
    bool ticking_ = false;
};

// Registers the popup as "daily"; without tables (none loaded, or refused) it registers
// nothing and returns false, and the course stays closed.
bool RegisterDailyCoursePopup(PopupHost& host, const DailyCourseTables* tables,
                              DailyCourseContext context);

}  // namespace spades
