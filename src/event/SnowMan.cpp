/*
 * Draws the snowman's prize, describes it and pays it out. RandomReward only moves indexOfReward;
 * Prize, Amount, RewardText and the grant read the list through it, so they agree until the next
 * draw. The starting index of 2 is valid because loading refuses fewer than three prizes.
 */
#include "event/SnowMan.h"

#include <string>

#include "features/WeightedPick.h"

namespace spades {

void SnowMan::RandomReward() {
    // The upper bound is exclusive, so r is 0 to 99.
    const int r = random_.Int(0, 100);
    if (const auto picked =
            PickByWeight(tables.rewardList, r, [](const SnowManReward& p) { return p.percent; }))
        indexOfReward = static_cast<std::int32_t>(*picked);
}

const SnowManReward& SnowMan::Prize() const {
    return tables.rewardList.at(static_cast<std::size_t>(indexOfReward));
}

std::int32_t SnowMan::Amount() const {
    return Prize().amountOfReward * (watchedAds ? 2 : 1);
}

std::string SnowMan::RewardText() const {
    return std::string(RewardName(Prize().type)) + " x" + std::to_string(Amount());
}

SnowManGrant SnowMan::AddMultipleReward(std::int32_t multiple) {
    const SnowManGrant grant{Prize().type, Prize().amountOfReward * multiple};
    PlayerData& p = data_.data;
    switch (grant.type) {
        case SnowManRwType::Coin:
            AddClamped(p.coin, grant.amount);
            break;
        case SnowManRwType::Cash:
            AddClamped(p.crystal, grant.amount);
            break;
        case SnowManRwType::Ticket:
            AddClamped(p.ticket, grant.amount);
            break;
        case SnowManRwType::RedChip:
            AddClamped(p.redChip, grant.amount);
            break;
        case SnowManRwType::BlueChip:
            AddClamped(p.blueChip, grant.amount);
            break;
        case SnowManRwType::GreenChip:
            AddClamped(p.greenChip, grant.amount);
            break;
    }
    return grant;
}

// The flag is read for the grant before it is cleared, so 4 chips become 8 once and the next prize
// is single again. Nothing here remembers that a prize was paid, so callers must call this once
// per draw.
SnowManGrant SnowMan::AddReward() {
    const SnowManGrant grant = AddMultipleReward(watchedAds ? 2 : 1);
    watchedAds = false;
    data_.Save();
    data_.events.currenciesChanged.Publish({});
    return grant;
}

}  // namespace spades
