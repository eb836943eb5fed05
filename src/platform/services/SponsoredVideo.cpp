#include "platform/services/SponsoredVideo.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/Storage.h"

namespace spades {

namespace {

double InRange(double value, double lo, double hi, double fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

}  // namespace

SponsoredVideoSettings LoadSponsoredVideoSettings(const std::filesystem::path& settingsFile) {
    const SponsoredVideoSettings defaults;
    const ReadResult read = ReadTextFile(settingsFile);
    const Json j = read.status == ReadStatus::Ok ? ParseJson(read.text) : Json();
    const auto section = j.is_object() ? j.find("sponsoredVideo") : j.end();
    if (!j.is_object() || section == j.end() || !section->is_object()) {
        spdlog::warn("no sponsoredVideo settings in '{}'; the sponsored video uses its defaults",
                     settingsFile.string());
        return defaults;
    }
    auto s = FromJson<SponsoredVideoSettings>(*section);
    s.loadSeconds = InRange(s.loadSeconds, 0, 60, defaults.loadSeconds);
    s.failShare = InRange(s.failShare, 0, 1, defaults.failShare);
    s.videoSeconds = InRange(s.videoSeconds, 1, 120, defaults.videoSeconds);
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
    return std::max(0.0, MicrosToSeconds(videoEnd_ - loop_.Time()));
}

void SponsoredVideo::PanelClosed() {
    if (state_ != State::Showing) {
        spdlog::warn("the sponsored-video panel was closed while no video showed");
        return;
    }
    if (loop_.Time() >= videoEnd_) Announce(VideoEvent::Rewarded);
    state_ = State::Idle;
    Announce(VideoEvent::Closed);
}

}  // namespace spades
