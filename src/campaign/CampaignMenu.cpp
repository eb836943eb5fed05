/*
 * Builds the map popup and registers it with the host beside the normal and secret level popups. A
 * tap on a map node goes through EnableCampaign, which picks the popup by the level's first entry,
 * gives its controller the level and opens it. The level popups get a leave callback that opens
 * the map again.
 */
#include "campaign/CampaignMenu.h"

#include <spdlog/spdlog.h>

#include "campaign/CampaignRules.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {

constexpr float kBarHeight = 110;
// Positions are centres measured from the middle of the screen, so this puts the bar's upper edge
// on the screen's.
constexpr float kBarY = kDesignHeight / 2 - kBarHeight / 2;
constexpr Color kMapGround{0.09f, 0.25f, 0.24f, 1};
constexpr Color kBarTint{0.05f, 0.09f, 0.14f, 1};

}  // namespace

CampaignMapPopup::CampaignMapPopup(Node& root, PopupHost& host, CampaignContext context)
    : context_(context) {
    Node& view = AddPicture(root, "MapView", "ui/white", {0, 0}, {kDesignWidth, kDesignHeight});
    view.color = kMapGround;
    // The callback keeps references to the host and this popup, so both must outlive the map's use
    // of it.
    map_ = std::make_unique<MapController>(
        view, kDesignHeight / 2 - kBarHeight, context_.campaign.Data(),
        [&host, this](std::int32_t id) { EnableCampaign(host, context_.campaign.Data(), id); });

    // The bar lies over the map and takes the presses that land on it.
    Node& bar = AddPicture(root, "MapBar", "ui/white", {0, kBarY}, {kDesignWidth, kBarHeight});
    bar.color = kBarTint;
    bar.raycastTarget = true;
    AddText(bar, "title", "CAMPAIGN", {0, 0}, {260, 50}, 34).text->bold = true;
    AddPicture(bar, "starIcon", "ui/star", {-225, 0}, {40, 40}).color = kGold;
    stars_ = &AddText(bar, "MapStars", "", {-150, 0}, {100, 44}, 28, TextAlign::Left);
    stars_->text->bold = true;
    AddButton(bar, "MapClose", "CLOSE", {195, 0}, {130, 52}, [&host] { host.Close(); });

    map_->FindCurrentLevel(context_.game.CurrentProfile().level);
}

void CampaignMapPopup::OnOpen() {
    map_->Init();
    // The star count is read at each opening, since the label starts empty and the total can
    // change between visits.
    stars_->SetText(std::to_string(context_.campaign.Data().data.star));
}

void RegisterCampaignPopups(PopupHost& host, CampaignContext context) {
    host.Register(std::string(kCampaignMapPopup), [context](Node& root, PopupHost& h) {
        return std::make_unique<CampaignMapPopup>(root, h, context);
    });
    // Each factory captures its own copy of the flag, because it runs after this loop has ended.
    for (const bool secret : {false, true})
        host.Register(std::string(secret ? kCampaignSecretPopup : kCampaignPopup),
                      [context, secret](Node& root, PopupHost& h) {
                          return std::make_unique<CampaignPanelController>(
                              root, h, context, secret, [&h] { h.Open(kCampaignMapPopup); });
                      });
}

void EnableCampaign(PopupHost& host, const DataManager& data, std::int32_t campaignID) {
    const auto& list = data.data.profileList;
    const auto first = FirstEntryOf(list, campaignID);
    if (!first) {
        spdlog::warn("no campaign level {}", campaignID);
        return;
    }
    const std::string_view name = list[*first].isSecret ? kCampaignSecretPopup : kCampaignPopup;
    // The level is handed over before opening, because the panel's OnOpen draws whatever level it
    // holds by then.
    if (auto* panel = host.Controller<CampaignPanelController>(name)) panel->SetLevel(campaignID);
    host.Open(name);
}

}  // namespace spades
