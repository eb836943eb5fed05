#pragma once
// The ad network's rewarded video: one video is loaded, then shown on request; the network
// reports by events, delivered to the subscribers on the main thread: loaded or failed to
// load, then, for a shown video, opened, rewarded (watched to its end) and closed. Screens
// ask IsLoaded to offer or withhold their bonus. The ads manager subscribes and asks.
#include <string_view>

#include "platform/EventChannel.h"

namespace spades {

enum class VideoEvent { Loaded, FailedToLoad, Opened, Rewarded, Closed };

class RewardedVideo {
  public:
    virtual ~RewardedVideo() = default;
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    [[nodiscard]] Subscription Subscribe(EventChannel<VideoEvent>::Handler handler) {
        return events_.Subscribe(std::move(handler));
    }

    virtual void Load(std::string_view unitId) = 0;
    virtual bool IsLoaded() const = 0;
    // Does nothing when no video is loaded.
    virtual void Show() = 0;

  protected:
    explicit RewardedVideo(ReplyQueue& replies) : replies_(replies) {}
    void Announce(VideoEvent event) { events_.PublishLater(replies_, event); }

  private:
    ReplyQueue& replies_;
    EventChannel<VideoEvent> events_;
};

}  // namespace spades
