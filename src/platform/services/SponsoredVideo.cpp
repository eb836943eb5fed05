/*
 * Plays the part of an ad network with one state variable that moves from Idle through Loading and
 * Loaded to Showing and back to Idle. Load, the timer behind it, Show and PanelClosed each make
 * one move, and a call that does not fit the current state changes nothing. State changes at once,
 * while the events go out through the reply queue.
 */
#include "platform/services/SponsoredVideo.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace spades {

SponsoredVideoSettings ReadSponsoredVideoSettings(const Settings& settings) {
    const Settings section = settings.Section("sponsoredVideo");
    SponsoredVideoSettings s;
    s.loadSeconds = section.Number("loadSeconds", s.loadSeconds, 0, 60);
    s.failShare = section.Number("failShare", s.failShare, 0, 1);
    s.videoSeconds = section.Number("videoSeconds", s.videoSeconds, 1, 120);
    return s;
}

SponsoredVideo::SponsoredVideo(ReplyQueue& replies, FrameLoop& loop, Random& random,
                               SponsoredVideoSettings settings)
    : RewardedVideo(replies),
      replies_(replies),
      loop_(loop),
      random_(random),
      settings_(settings) {}

SponsoredVideo::~SponsoredVideo() {
    // The routine started by Load captures this and is registered under it; left running, it would
    // call LoadEnded on a destroyed object.
    loop_.Routines().StopAll(this);
}

void SponsoredVideo::Load(std::string_view) {
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    loop_.Routines().After(settings_.loadSeconds, this, [this] { LoadEnded(); });
}

void SponsoredVideo::LoadEnded() {
    // In millionths, so a share of 0 never fails and a share of 1 always does.
    const bool fails = random_.Int(0, 1'000'000) < std::lround(settings_.failShare * 1e6);
    // A failed load goes back to Idle, where Load is accepted again; nothing here retries by
    // itself.
    state_ = fails ? State::Idle : State::Loaded;
    Announce(fails ? VideoEvent::FailedToLoad : VideoEvent::Loaded);
}

void SponsoredVideo::Show() {
    if (state_ != State::Loaded) return;
    state_ = State::Showing;
    videoEnd_ = loop_.Time() + SecondsToMicros(settings_.videoSeconds);
    Announce(VideoEvent::Opened);
    shown_.PublishLater(replies_, {settings_.videoSeconds});
}

double SponsoredVideo::SecondsLeft() const {
    if (state_ != State::Showing) return 0;
    // The state stays Showing until the panel is closed, so the end may already have passed and
    // the difference be negative.
    return std::max(0.0, MicrosToSeconds(videoEnd_ - loop_.Time()));
}

void SponsoredVideo::PanelClosed() {
    if (state_ != State::Showing) {
        spdlog::warn("the sponsored-video panel was closed while no video showed");
        return;
    }
    // A 15-second video closed after 14 seconds announces Closed alone; at 15 or later Rewarded
    // goes out first. The state is Idle before Closed is announced, so a subscriber may call Load
    // in answer to it.
    if (loop_.Time() >= videoEnd_) Announce(VideoEvent::Rewarded);
    state_ = State::Idle;
    Announce(VideoEvent::Closed);
}

}  // namespace spades
