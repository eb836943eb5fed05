#pragma once
// What a menu popup asks of the hub that shows it (the daily course, the gift wheel, the
// weekly challenge, the seasonal event and its snowman): the prize effects, the badge refresh,
// the notice that no video is ready, the rating and sign-in actions, and the event button's
// refresh. The hub fills them in when it registers the popup; any left empty does nothing. The
// currency texts need no call: they follow the profile owner's events.
#include <cstdint>
#include <functional>

#include "records/SnowManRwType.h"

namespace spades {

struct MenuHooks {
    std::function<void()> ClaimCoinRewardFx;
    std::function<void()> ClaimCrystalRewardFx;
    std::function<void()> ClaimTicketRewardFx;
    std::function<void(std::int32_t itemID)> ClaimItemFx;
    std::function<void(SnowManRwType type)> ClaimChipFx;
    std::function<void()> SetNofti;
    std::function<void()> PlayErrorAnim;
    std::function<void()> RateMe;
    std::function<void()> SignIn;
    std::function<void()> InitNoelButton;

    template <class Hook, class... Args>
    static void Run(const Hook& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
};

}  // namespace spades
