/*
 * Decides from the profile and the event name whether an item can be had, words the reason when it
 * cannot, and carries out the purchase. PurchaseItem relies on the same CheckCondition that the
 * cells use for display, so the two follow one rule. Nothing is remembered between calls, and only
 * PurchaseItem changes the profile, through DataManager.
 */
#include "shop/ItemRules.h"

#include <algorithm>

#include "campaign/CampaignRules.h"

namespace spades {

namespace {
std::int32_t Balance(const PlayerData& profile, BuyCurrency currency) {
    return currency == BuyCurrency::Coin ? profile.coin : profile.crystal;
}
}  // namespace

bool IsOwned(const PlayerData& profile, std::int32_t id) {
    return std::any_of(profile.itemList.begin(), profile.itemList.end(),
                       [id](const ItemBase& owned) { return owned.id == id; });
}

bool CheckCondition(const ItemBase& item, const PlayerData& profile,
                    std::string_view currentEvent) {
    // Ownership comes first so that an item once gained stays available when its condition no
    // longer holds.
    if (IsOwned(profile, item.id)) return true;
    switch (item.conditionType) {
        case UnlockCondition::Star:
            return profile.star >= item.amountOfUnlockRequire;
        case UnlockCondition::Level:
        case UnlockCondition::LevelSecret: {
            // A level without an entry in the profile counts as not won; the test of entry must
            // precede its use as an index.
            const auto entry = FirstEntryOf(profile.profileList, item.amountOfUnlockRequire);
            return entry && profile.profileList[*entry].isPlayed;
        }
        case UnlockCondition::Event:
            // No event running names nothing, not the items without an event name.
            return !currentEvent.empty() && item.eventName == currentEvent;
        case UnlockCondition::SpecialMode:
            return false;
    }
    // Reached only by a condition value outside the listed ones, which stays locked; LockMessage
    // then returns an empty text.
    return false;
}

std::string LockMessage(const ItemBase& item) {
    const std::string n = std::to_string(item.amountOfUnlockRequire);
    switch (item.conditionType) {
        case UnlockCondition::Star:
            return "Need " + n + " stars to unlock";
        case UnlockCondition::Level:
            return "Reach level " + n + " to unlock";
        case UnlockCondition::LevelSecret:
            return "Win secret level " + n + " to unlock";
        case UnlockCondition::Event:
            return "Wait for event " + item.eventName + " to unlock";
        case UnlockCondition::SpecialMode:
            return "Only unlock in special mode";
    }
    return {};
}

bool PurchaseItem(DataManager& data, const ItemBase& item, std::string_view currentEvent) {
    const PlayerData& profile = data.data;
    // Ownership needs its own test, since an owned item passes CheckCondition and would be paid
    // for twice.
    if (!CheckCondition(item, profile, currentEvent) || IsOwned(profile, item.id)) return false;
    // A negative price (refused by the catalogue check) would pay the player.
    if (item.price < 0 || Balance(profile, item.currency) < item.price) return false;
    // All refusals come before this call, so a false result leaves the profile untouched. A
    // balance equal to the price is enough: 500 coins buy an item at 500 and leave none.
    data.BuyItem(item);
    return true;
}

}  // namespace spades
