#pragma once
// The seasonal event's pictures, each a picture name and its tint: the rank badges of ranks 1
// to 5, the prize pictures by prize index, the three chips, the snowman. The event's screens
// only switch nodes between these looks, so tests compare with them.
#include <array>

#include "campaign/CampaignLooks.h"
#include "features/PrizeLooks.h"
#include "records/SnowManRwType.h"
#include "ui/NodeKit.h"

namespace spades {

inline constexpr Color kSilver{0.78f, 0.8f, 0.86f, 1};
inline constexpr Color kBronze{0.8f, 0.5f, 0.28f, 1};
inline constexpr Color kFrost{0.55f, 0.78f, 0.98f, 1};

struct EventLooks {
    // Ranks 1 to 5; the badge carries its number.
    std::array<Look, 5> leaderBoardIcon{Look{"ui/circle", kGold}, Look{"ui/circle", kSilver},
                                        Look{"ui/circle", kBronze}, Look{"ui/circle", kFrost},
                                        Look{"ui/circle", kFrost}};
    // Prize indexes 0 to 5.
    std::array<Look, 6> rewardIconList{Look{"ui/chest", kGold},   Look{"ui/chest", kSilver},
                                       Look{"ui/chest", kBronze}, Look{"ui/chest", kFrost},
                                       Look{"ui/chest", kFrost},  Look{"ui/chest", kDim}};
    Look redChip{"ui/chip", kRedChip};
    Look blueChip{"ui/chip", kBlueChip};
    Look greenChip{"ui/chip", kGreenChip};
    Look snowMan{"ui/snowman", kWhite};
    Look ticketIcon = kTicketLook;
};

// The prize pictures of the snowman's kinds: coins, crystals, tickets and the three chips.
inline Look SnowManPrizeLook(SnowManRwType type, const EventLooks& looks) {
    switch (type) {
        case SnowManRwType::Coin:
            return kCoinLook;
        case SnowManRwType::Cash:
            return kCrystalLook;
        case SnowManRwType::Ticket:
            return kTicketLook;
        case SnowManRwType::RedChip:
            return looks.redChip;
        case SnowManRwType::BlueChip:
            return looks.blueChip;
        case SnowManRwType::GreenChip:
            return looks.greenChip;
    }
    return kCoinLook;
}

}  // namespace spades
