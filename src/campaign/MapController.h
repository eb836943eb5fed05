#pragma once
// The campaign map: one node per level of the campaign list, in list order along a winding
// path from the bottom up, on a holder that scrolls vertically when the map is dragged. A
// node shows whether its level is open (ordinary or secret look) or locked, its number, and
// for an ordinary level one mark per tier, lit once that tier is won. Tapping a node hands
// its level number to whoever opens the level popup. The menu makes it inside the campaign
// map popup; it draws itself again after a cloud merge.
#include <cstdint>
#include <functional>
#include <vector>

#include "campaign/CampaignLooks.h"
#include "platform/EventChannel.h"
#include "platform/Scene.h"
#include "profile/DataManager.h"

namespace spades {

// A map node and the level it opens.
struct CampaignID {
    Node* node = nullptr;
    std::int32_t campaignID = 0;
    Node* levelText = nullptr;  // the number on the node

    void SetLevelText(std::int32_t level) const { levelText->SetText(std::to_string(level)); }
};

class MapController {
  public:
    // Fills `view` (a full-screen control) with the map; `visibleTop` is the design y above
    // which something else covers the view. The nodes follow the campaign list as it is now.
    MapController(Node& view, float visibleTop, DataManager& data,
                  std::function<void(std::int32_t campaignID)> onOpen, MapLooks looks = {});
    MapController(const MapController&) = delete;
    MapController& operator=(const MapController&) = delete;

    // Node looks, tier marks and numbers from the profile; the number of open levels.
    int Init();
    // Brings the level's node to the middle of the view as far as the map reaches; level 0
    // (a match of no campaign level) means level 1.
    void FindCurrentLevel(std::int32_t level);
    // Moves the map up (positive) or down, within its ends.
    void Scroll(float dy);

    std::vector<CampaignID> mapList;     // ordinary levels, in map order
    std::vector<CampaignID> secretList;  // secret levels
    Node* mapHolder = nullptr;
    const MapLooks looks;
    int leveUnlock = 0;  // open levels, as the last Init counted them

  private:
    void ScrollTo(float y);

    DataManager& data_;
    float lowest_ = 0;  // the holder's lowest position: the last node near the top
    Subscription merged_;
};

}  // namespace spades
