#pragma once
// The campaign on the menu's popup host: the map popup (the scrolling map under a bar with the
// star count and a close button) and the two level popups. Tapping a map node opens the
// secret popup when the level's first entry is secret and the level popup otherwise; leaving
// a level popup returns to the map. The menu registers them and opens the map from its
// campaign button; entered after a campaign match, it opens the map at once.
#include <cstdint>
#include <memory>
#include <string_view>

#include "campaign/CampaignPanelController.h"
#include "campaign/MapController.h"
#include "ui/PopupHost.h"

namespace spades {

inline constexpr std::string_view kCampaignMapPopup = "map";
inline constexpr std::string_view kCampaignPopup = "CampaignPopup";
inline constexpr std::string_view kCampaignSecretPopup = "CampaignSecretPopup";

class CampaignMapPopup final : public PopupController {
  public:
    CampaignMapPopup(Node& root, PopupHost& host, CampaignContext context);

    // Redraws the map and the star count.
    void OnOpen() override;

    MapController& Map() { return *map_; }

  private:
    CampaignContext context_;
    Node* stars_ = nullptr;
    std::unique_ptr<MapController> map_;
};

// Registers the three popups; the map is centred on the level of the match last played.
void RegisterCampaignPopups(PopupHost& host, CampaignContext context);

// Opens the popup for the level (the menu hub's EnableCampaign); a number the campaign list
// lacks opens nothing.
void EnableCampaign(PopupHost& host, const DataManager& data, std::int32_t campaignID);

}  // namespace spades
