#pragma once
// Recording fakes of every service and the bundle made of them, for tests of screens and
// features: the fakes of FakeCloud.h, push messages and a rewarded video that raise their
// events when the test says, and an analytics sink, a notification scheduler and a browser
// that record what they are asked. The sound manager comes from the test's own world.
#include <string>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/services/Browser.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PushMessages.h"
#include "platform/services/RewardedVideo.h"
#include "services/AppServices.h"
#include "support/FakeCloud.h"

namespace spades::test {

class FakePushMessages final : public PushMessages {
  public:
    explicit FakePushMessages(ReplyQueue& replies) : PushMessages(replies) {}
    void SendToken(std::string token) { Token(std::move(token)); }
    void SendMessage(PushMessage message) { Message(std::move(message)); }
};

// Loads and shows are recorded; the test decides what the network reports, and whether a
// video is ready.
class FakeRewardedVideo final : public RewardedVideo {
  public:
    explicit FakeRewardedVideo(ReplyQueue& replies) : RewardedVideo(replies) {}

    std::vector<std::string> loads;  // unit identifiers, in order
    int shows = 0;                   // shows asked for while a video was ready
    bool loaded = false;

    void Report(VideoEvent event) { Announce(event); }

    void Load(std::string_view unitId) override { loads.emplace_back(unitId); }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (loaded) ++shows;
    }
};

class FakeAnalytics final : public AnalyticsSink {
  public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };
    std::vector<Event> events;

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) override {
        events.push_back({std::string(name), {params.begin(), params.end()}});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& e : events)
            names.push_back(e.name);
        return names;
    }
};

class FakeNotifications final : public LocalNotifications {
  public:
    explicit FakeNotifications(ReplyQueue& replies) : LocalNotifications(replies) {}

    std::vector<std::pair<int, LocalNotification>> scheduled;  // still scheduled
    std::vector<int> cancelled;
    int cancelAlls = 0;

    int Schedule(const LocalNotification& n) override {
        scheduled.emplace_back(nextId_, n);
        return nextId_++;
    }
    void Cancel(int id) override {
        cancelled.push_back(id);
        std::erase_if(scheduled, [id](const auto& s) { return s.first == id; });
    }
    void CancelAll() override {
        ++cancelAlls;
        scheduled.clear();
    }

  private:
    int nextId_ = 1;
};

class FakeBrowser final : public Browser {
  public:
    std::vector<std::string> opened;
    bool opens = true;

    bool Open(std::string_view address) override {
        opened.emplace_back(address);
        return opens;
    }
};

struct FakeServices {
    explicit FakeServices(FrameLoop& loop)
        : replies(loop),
          cloud(replies),
          files(replies),
          signIn(replies),
          push(replies),
          video(replies),
          notifications(replies) {}
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    AppServices Bundle(AudioManager& audio) {
        return {replies, cloud,     files,         signIn, push,
                video,   analytics, notifications, audio,  browser};
    }

    ReplyQueue replies;
    FakeCloudDatabase cloud;
    FakeFileStore files;
    FakeSignIn signIn;
    FakePushMessages push;
    FakeRewardedVideo video;
    FakeAnalytics analytics;
    FakeNotifications notifications;
    FakeBrowser browser;
};

}  // namespace spades::test
