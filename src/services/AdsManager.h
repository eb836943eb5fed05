#pragma once
// The rewarded-video client: keeps one video loading or loaded from the ad network, shows it
// on request, and when a video that was watched to its end closes, grants the bonus that the
// requesting screen asked for. Four places offer a bonus, each with its flag: the weekly
// challenge's ticket, the match result's double prize, the gift wheel's and the snowman's
// double gift. The grants live above this layer, so whoever owns a bonus registers what it
// grants (OnGranted); a screen asks with ShowFor, or sets its flag and calls
// ShowInterstitialAds itself.
//
// When a video closes the next one starts loading; when it was watched, the bonuses whose
// flags are set are granted in the order ticket, match prize, wheel, snowman. Every flag is
// cleared after every close, so a video closed early grants nothing. A failed load leaves no
// video until a video closes again.
#include <array>
#include <functional>
#include <string>

#include "platform/services/RewardedVideo.h"

namespace spades {

// In the order the grants run.
enum class AdBonus { Ticket, MatchPrize, LuckyWheel, SnowMan };

class AdsManager {
  public:
    static AdsManager* _instance;

    AdsManager(RewardedVideo& video, std::string appID, std::string rewardedVidID);
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    const std::string appID;
    const std::string rewardedVidID;
    std::string rewardVideoId;  // the unit of the last load
    bool watchedRewardedVideo = false;
    bool watchAdsForTicket = false;
    bool x2RewardLuckyWheel = false;
    bool x2EventSnowMan = false;
    bool x2MatchReward = false;

    void RequestRewardVideo();
    // Shows the loaded video; nothing when none is loaded.
    void ShowInterstitialAds();
    bool IsLoaded() const { return video_.IsLoaded(); }
    // With a video ready: sets the bonus's flag, shows the video and returns true. Without
    // one: false, and nothing is set.
    bool ShowFor(AdBonus bonus);
    // `grant` runs on the main thread when a watched video of that bonus closes, for as long
    // as the subscription is kept.
    [[nodiscard]] Subscription OnGranted(AdBonus bonus, std::function<void()> grant);

    // The network's reports.
    void HandleOnRewardedVideo();
    void HandleOnRewardVideoClosed();

  private:
    bool& Flag(AdBonus bonus);

    RewardedVideo& video_;
    std::array<EventChannel<AdBonus>, 4> granted_;
    Subscription reports_;
};

}  // namespace spades
