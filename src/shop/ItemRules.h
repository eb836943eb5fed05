#pragma once
// Whether a cosmetic item is available to the player, the message a locked one shows, and
// the purchase rule. Plain functions of the profile and the current seasonal event's name
// (empty until the cloud configuration names one), evaluated afresh whenever a cell is shown.
//
// An item is available when it is owned, whatever its condition; otherwise by its condition:
// Star, at least that many stars; Level and LevelSecret, the first campaign entry with that
// level number has been won; Event, the current event has exactly the item's event name;
// SpecialMode, never (such items come only as prizes and exchanges).
#include <string>
#include <string_view>

#include "profile/DataManager.h"
#include "records/ItemBase.h"

namespace spades {

// Ownership matches ids only: ids are unique over the three catalogues.
bool IsOwned(const PlayerData& profile, std::int32_t id);
bool CheckCondition(const ItemBase& item, const PlayerData& profile, std::string_view currentEvent);
// "Need 30 stars to unlock", "Reach level 9 to unlock", ...
std::string LockMessage(const ItemBase& item);

// Buys the item through the profile owner (paid, owned, saved; not put into use) when it is
// available, not yet owned and the balance covers its price (coins for a Coin price, crystals
// for any other); true when it was bought.
bool PurchaseItem(DataManager& data, const ItemBase& item, std::string_view currentEvent);

}  // namespace spades
