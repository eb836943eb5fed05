#pragma once
// What a menu popup asks of the hub that shows it (the daily course, the gift wheel, the
// weekly challenge): the prize effects, the badge refresh, the notice that no video is ready,
// and the rating and sign-in actions. The hub fills them in when it registers the popup; any
// left empty does nothing. The currency texts need no call: they follow the profile owner's
// events.
#include <cstdint>
#include <functional>

namespace spades {

struct MenuHooks {
    std::function<void()> ClaimCoinRewardFx;
    std::function<void()> ClaimCrystalRewardFx;
    std::function<void()> ClaimTicketRewardFx;
    std::function<void(std::int32_t itemID)> ClaimItemFx;
    std::function<void()> SetNofti;
    std::function<void()> PlayErrorAnim;
    std::function<void()> RateMe;
    std::function<void()> SignIn;

    static void Run(const std::function<void()>& hook) {
        if (hook) hook();
    }
};

}  // namespace spades
