/*
 * Carries a bonus from request to grant: a request raises its flag and shows the video, the reward
 * report marks the video as watched, and the close report loads the next one and publishes the
 * flagged bonuses. The reward must be reported before the close, which reads the mark and clears
 * it.
 */
#include "services/AdsManager.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace spades {

AdsManager* AdsManager::_instance = nullptr;

AdsManager::AdsManager(RewardedVideo& video, std::string app, std::string unit)
    : appID(std::move(app)), rewardedVidID(std::move(unit)), video_(video) {
    // The first manager stays the instance; a later one neither replaces it nor clears it when
    // destroyed.
    if (!_instance) {
        _instance = this;
        spdlog::info("ADS Manager");
    }
    RequestRewardVideo();
    reports_ = video_.Subscribe([this](VideoEvent e) {
        if (e == VideoEvent::Rewarded) HandleOnRewardedVideo();
        if (e == VideoEvent::Closed) HandleOnRewardVideoClosed();
    });
}

AdsManager::~AdsManager() {
    if (_instance == this) _instance = nullptr;
}

bool& AdsManager::Flag(AdBonus bonus) {
    switch (bonus) {
        case AdBonus::Ticket:
            return watchAdsForTicket;
        case AdBonus::MatchPrize:
            return x2MatchReward;
        case AdBonus::LuckyWheel:
            return x2RewardLuckyWheel;
        case AdBonus::SnowMan:
            break;
    }
    return x2EventSnowMan;
}

void AdsManager::RequestRewardVideo() {
    rewardVideoId = rewardedVidID;
    video_.Load(rewardVideoId);
}

void AdsManager::ShowInterstitialAds() {
    if (video_.IsLoaded()) video_.Show();
}

bool AdsManager::ShowFor(AdBonus bonus) {
    if (!video_.IsLoaded()) return false;
    // Set before Show, so a close reported during that call already finds it.
    Flag(bonus) = true;
    video_.Show();
    return true;
}

Subscription AdsManager::OnGranted(AdBonus bonus, std::function<void()> grant) {
    return granted_[static_cast<std::size_t>(bonus)].Subscribe(
        [grant = std::move(grant)](AdBonus) { grant(); });
}

void AdsManager::HandleOnRewardedVideo() {
    watchedRewardedVideo = true;
}

void AdsManager::HandleOnRewardVideoClosed() {
    RequestRewardVideo();
    const bool watched = watchedRewardedVideo;
    std::array<bool, 4> asked{};
    // The index is the AdBonus value. With only MatchPrize flagged, asked becomes {false, true,
    // false, false} and just granted_[1] publishes.
    for (std::size_t b = 0; b < asked.size(); ++b)
        asked[b] = std::exchange(Flag(static_cast<AdBonus>(b)), false);
    watchedRewardedVideo = false;
    // Cleared before the grants run, so a grant that asks for the next video keeps its flag.
    if (!watched) return;
    for (std::size_t b = 0; b < asked.size(); ++b)
        if (asked[b]) granted_[b].Publish(static_cast<AdBonus>(b));
}

}  // namespace spades
