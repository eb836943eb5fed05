#include "platform/services/SponsoredVideo.h"

#include <chrono>
#include <cmath>

#include <spdlog/spdlog.h>

namespace spades {

namespace {

DateTime SecondsAfter(DateTime t, double seconds) {
    return t + std::chrono::milliseconds(std::llround(seconds * 1000));
}

}  // namespace

SponsoredVideoSettings ReadSponsoredVideoSettings(const Settings& settings) {
    const Settings section = settings.Section("sponsoredVideo");
    SponsoredVideoSettings s;
    s.loadSeconds = section.Number("loadSeconds", s.loadSeconds, 0, 60);
    s.failShare = section.Number("failShare", s.failShare, 0, 1);
    s.videoSeconds = section.Number("videoSeconds", s.videoSeconds, 1, 120);
    return s;
}

SponsoredVideo::SponsoredVideo(ReplyQueue& replies, FrameLoop& loop, const WallClock& clock,
                               Random& random, SponsoredVideoSettings settings)
    : RewardedVideo(replies),
      replies_(replies),
      loop_(loop),
      clock_(clock),
      random_(random),
      settings_(settings) {
    loop_.Add(this);
}

SponsoredVideo::~SponsoredVideo() {
    loop_.Remove(this);
}

void SponsoredVideo::Load(std::string_view) {
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    until_ = SecondsAfter(clock_.Now(), settings_.loadSeconds);
}

void SponsoredVideo::Update() {
    if (state_ != State::Loading || clock_.Now() < until_) return;
    // In millionths, so a share of 0 never fails and a share of 1 always does.
    const bool fails = random_.Int(0, 1'000'000) < std::lround(settings_.failShare * 1e6);
    state_ = fails ? State::Idle : State::Loaded;
    Announce(fails ? VideoEvent::FailedToLoad : VideoEvent::Loaded);
}

void SponsoredVideo::Show() {
    if (state_ != State::Loaded) return;
    state_ = State::Showing;
    until_ = SecondsAfter(clock_.Now(), settings_.videoSeconds);
    Announce(VideoEvent::Opened);
    shown_.PublishLater(replies_, {settings_.videoSeconds});
}

double SponsoredVideo::SecondsLeft() const {
    if (state_ != State::Showing) return 0;
    const auto left = std::chrono::duration<double>(until_ - clock_.Now()).count();
    return std::max(0.0, left);
}

void SponsoredVideo::PanelClosed() {
    if (state_ != State::Showing) {
        spdlog::warn("the sponsored-video panel was closed while no video showed");
        return;
    }
    if (clock_.Now() >= until_) Announce(VideoEvent::Rewarded);
    state_ = State::Idle;
    Announce(VideoEvent::Closed);
}

}  // namespace spades
