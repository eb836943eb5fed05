#pragma once
// What the shop screens need from the application, and their looks. The shop popup of the
// menu and the selection panels (of the player information popup and of the match table)
// are all built from one context.
#include <functional>
#include <string_view>

#include "campaign/CampaignLooks.h"
#include "online/RemoteValues.h"
#include "platform/KeyValueStore.h"
#include "profile/DataManager.h"
#include "services/AnalyticsManager.h"

namespace spades {

// The pictures a cell switches between; tests compare nodes with them.
struct ShopLooks {
    Look enablePanel{"ui/panel", {0.14f, 0.3f, 0.46f, 1}};
    Look disablePanel{"ui/panel", {0.2f, 0.21f, 0.25f, 1}};
    Look enableButton{"ui/button", {0.18f, 0.62f, 0.3f, 1}};
    Look disableButton{"ui/button", {0.42f, 0.44f, 0.48f, 1}};
    Look coinIcon{"ui/coin", kGold};
    Look crystalIcon{"ui/crystal", {0.45f, 0.85f, 1, 1}};
    Color normal = kWhite;
    Color gray{0.42f, 0.42f, 0.42f, 1};
};

struct ShopContext {
    DataManager& data;
    KeyValueStore& store;  // the profile badge's flag "NewItem"
    AnalyticsManager& analytics;
    const RemoteValues& remote;  // the name of the running seasonal event
    // The menu's own refresh after a purchase or a selection made on it (its badges, its
    // portrait); empty on the match table.
    std::function<void()> menuChanged;
    ShopLooks looks;

    std::string_view CurrentEvent() const { return remote.currentEvent; }
};

}  // namespace spades
