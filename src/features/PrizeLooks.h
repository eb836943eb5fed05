#pragma once
// How the menu popups picture a prize of coins, crystals or weekly-challenge tickets.
#include "campaign/CampaignLooks.h"

namespace spades {

inline const Look kCoinLook{"ui/coin", kGold};
inline const Look kCrystalLook{"ui/crystal", {0.45f, 0.85f, 1, 1}};
inline const Look kTicketLook{"ui/ticket", {1, 0.55f, 0.35f, 1}};

}  // namespace spades
