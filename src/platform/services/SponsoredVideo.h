#pragma once
// The rewarded video a player has until an ad network exists: a "sponsored video" of the game
// itself. A load ends after a short wait, and a set share of loads fails (drawn from the
// services' generator, never the match's). Show() opens it: the client is asked, by the show
// event, to put up its full-screen sponsored-video panel, which counts down SecondsLeft() and
// calls PanelClosed() when the player closes it. The video then reports as a network would:
// Rewarded when it ran to its end, then Closed. Both waits run on game time, so a sped-up
// session (or a test's virtual clock) plays its videos as fast as its matches.
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/services/RewardedVideo.h"

namespace spades {

struct SponsoredVideoSettings {
    double loadSeconds = 1.5;  // how long a load takes
    double failShare = 0.1;    // share of loads that fail, 0 to 1
    double videoSeconds = 15;  // how long the video runs
};

// The "sponsoredVideo" section of the settings.
SponsoredVideoSettings ReadSponsoredVideoSettings(const Settings& settings);

// Asks the client to show the panel of a video that runs `seconds`.
struct SponsoredVideoShown {
    double seconds = 0;
};

class SponsoredVideo final : public RewardedVideo {
  public:
    SponsoredVideo(ReplyQueue& replies, FrameLoop& loop, Random& random,
                   SponsoredVideoSettings settings);
    ~SponsoredVideo() override;

    // Starts a load unless one runs, a video is ready or one is showing.
    void Load(std::string_view unitId) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

    [[nodiscard]] Subscription SubscribeShown(EventChannel<SponsoredVideoShown>::Handler handler) {
        return shown_.Subscribe(std::move(handler));
    }
    // The panel's countdown: seconds until the video has run to its end (0 then, and while no
    // video shows).
    double SecondsLeft() const;
    // The panel was closed: the video counts as watched when it ran to its end.
    void PanelClosed();

  private:
    enum class State { Idle, Loading, Loaded, Showing };

    void LoadEnded();

    ReplyQueue& replies_;
    FrameLoop& loop_;
    Random& random_;
    SponsoredVideoSettings settings_;
    EventChannel<SponsoredVideoShown> shown_;
    State state_ = State::Idle;
    Micros videoEnd_ = 0;  // game time at which the video shown has run to its end
};

}  // namespace spades
