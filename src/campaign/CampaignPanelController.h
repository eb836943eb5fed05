#pragma once
// The level popups of the campaign, one for ordinary levels and one for secret levels: the
// tier the level opens on, its mode and rule lines, the three opponents (avatar, name,
// strength, the partner marked), the prizes, the requirement and the play button; the secret
// popup adds the lock countdown and, after a win, the waiting view. The views follow the
// campaign rules (campaign/CampaignRules.h); Play hands the entry to the match controller and
// opens the table. Registered on the menu's popup host (campaign/CampaignMenu.h); leaving it
// returns to the map.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "campaign/Campaign.h"
#include "campaign/CampaignLooks.h"
#include "match/GameController.h"
#include "platform/DateTime.h"
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"
#include "records/LevelProfile.h"
#include "ui/BackKeyStack.h"
#include "ui/PopupHost.h"

namespace spades {

// What the campaign screens need from the application.
struct CampaignContext {
    Campaign& campaign;
    GameController& game;
    SceneManager& scenes;
    FrameLoop& loop;
    BackKeyStack& backKeys;
};

class CampaignPanelController final : public PopupController, public Behaviour {
  public:
    // Builds the popup's nodes under `root`. `leave` runs on the close button and the back key.
    CampaignPanelController(Node& root, PopupHost& host, CampaignContext context, bool secret,
                            std::function<void()> leave, PanelLooks looks = {});
    ~CampaignPanelController() override;
    CampaignPanelController(const CampaignPanelController&) = delete;
    CampaignPanelController& operator=(const CampaignPanelController&) = delete;

    // The level the next opening shows.
    void SetLevel(std::int32_t campaignID) { level_ = campaignID; }

    // Opens the level's entry (campaign/Campaign.h) and shows it.
    void init(std::int32_t campaignID);
    void SetUI(const LevelProfile& profile);
    // Starts the shown entry's match when it may be played; otherwise nothing happens.
    void Play();
    // Secret popup: the main view with the lock countdown while the lock runs.
    void SetAvailablePanel();
    // Secret popup after a win: the time left until the lock ends, then the main view.
    void SetSecretWaitingPopup();

    void OnOpen() override;
    void OnClose() override;
    // The secret popup's views follow the clock while it is open.
    void Update() override;

    Node* modeText = nullptr;
    Node* ruleText = nullptr;
    Node* levelText = nullptr;
    LevelProfile data;
    Node* rewardGoldText = nullptr;  // each inside its prize line, hidden for no prize
    Node* rewardCrystalText = nullptr;
    Node* rewardChestText = nullptr;
    Node* playButton = nullptr;
    Node* starBar = nullptr;  // its children: the three tier marks
    // Background; children: mark met (0), mark not met (1), star (2), text (3).
    Node* requirePanel = nullptr;
    std::array<Node*, 3> botDifficultBar{};  // five segments each, lit from the left
    std::array<Node*, 3> bot{};              // background; children: avatar (1), name (2)
    Node* availablePanel = nullptr;
    Node* popupWaiting = nullptr;
    Node* mainPopup = nullptr;
    Node* availableText = nullptr;
    Node* secretFillBar = nullptr;
    Node* counterText = nullptr;
    std::optional<DateTime> date;  // the secret entry's lock end
    Node* itemicon_1 = nullptr;    // each inside a holder, hidden when empty
    Node* itemicon_2 = nullptr;
    bool enoughStage = false;
    bool canPlay = false;
    const PanelLooks looks;

  private:
    void Build(Node& root);
    void SetPrizes(const LevelProfile& profile);
    void SetRequirement(const LevelProfile& profile);
    void SetProgressBar(const LevelProfile& profile);
    DateTime Now() const { return context_.campaign.Data().Clock().Now(); }

    PopupHost& host_;
    CampaignContext context_;
    const bool secret_;
    std::function<void()> leave_;
    std::int32_t level_ = 0;
    std::optional<std::size_t> index_;  // the shown entry in the campaign list
    BackKeyHandle back_;
    bool ticking_ = false;
};

}  // namespace spades
