// The stand-ins a player has until the hosted services exist: each keeps its promise of
// answering later, through the reply queue, and does what its name says.
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnonymousSignIn.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/MemoryFileStore.h"
#include "platform/services/PushMessages.h"
#include "platform/services/RewardedVideo.h"

namespace spades {
namespace {

struct StandInWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
};

struct FileWorld : StandInWorld {
    MemoryFileStore files{replies};
    test::TempDir dir;

    template <class Ask>
    ServiceResult Answer(Ask&& ask) {
        std::optional<ServiceResult> got;
        ask([&got](const ServiceResult& r) { got = r; });
        EXPECT_FALSE(got) << "answered inside the call";
        replies.Deliver();
        return got.value_or(ServiceResult{});
    }
    ServiceResult Upload(std::string_view name, std::string bytes) {
        return Answer([&](FileReply r) { files.Upload(name, std::move(bytes), std::move(r)); });
    }
    ServiceResult Download(std::string_view name, const std::filesystem::path& to) {
        return Answer([&](FileReply r) { files.Download(name, to, std::move(r)); });
    }
};

TEST(MemoryFileStore, ObjectsAreUploadedDownloadedIntoAFileAndDeleted) {
    FileWorld w;
    const std::string save = "eyJwbGF5ZXJOYW1lIjoiSUQxMjMifQ==";
    EXPECT_TRUE(w.Upload("lucy.grey@mail.com.json", save).Ok());
    const auto local = w.dir.path / "severdata.txt";
    EXPECT_TRUE(w.Download("lucy.grey@mail.com.json", local).Ok());
    EXPECT_EQ(ReadTextFile(local).text, save);
    EXPECT_TRUE(w.Upload("lucy.grey@mail.com.json", "newer").Ok());
    EXPECT_TRUE(w.Download("lucy.grey@mail.com.json", local).Ok());
    EXPECT_EQ(ReadTextFile(local).text, "newer");

    EXPECT_TRUE(w.Answer([&](FileReply r) {
                     w.files.Delete("lucy.grey@mail.com.json", std::move(r));
                 }).Ok());
    // A missing object fails and leaves the local copy as it was.
    EXPECT_EQ(w.Download("lucy.grey@mail.com.json", local).status, ServiceStatus::Failed);
    EXPECT_EQ(ReadTextFile(local).text, "newer");
    EXPECT_EQ(w.Answer([&](FileReply r) { w.files.Delete("nothing.json", std::move(r)); }).status,
              ServiceStatus::Failed);
    // A local file that cannot be written fails the download.
    w.Upload("x.json", "x");
    EXPECT_EQ(w.Download("x.json", w.dir.path / "no" / "such" / "folder.txt").status,
              ServiceStatus::Failed);
}

TEST(MemoryFileStore, NamesOutsideTheStoreAreRefused) {
    FileWorld w;
    for (const std::string& name :
         {std::string(), std::string("/root.json"), std::string("a//b"), std::string("../up.json"),
          std::string("a/./b"), std::string("dir/"), std::string("line\nbreak"),
          std::string(1025, 'x')}) {
        SCOPED_TRACE(name.substr(0, 20));
        EXPECT_FALSE(IsFileStoreName(name));
        EXPECT_EQ(w.Upload(name, "x").status, ServiceStatus::Failed);
        EXPECT_EQ(w.Download(name, w.dir.path / "out").status, ServiceStatus::Failed);
    }
    EXPECT_TRUE(w.files.Objects().empty());
    EXPECT_FALSE(std::filesystem::exists(w.dir.path / "out"));
    EXPECT_TRUE(IsFileStoreName("saves/ID123456789.json"));
}

TEST(AnonymousSignIn, AccountSignInFailsAndAnonymousSignInKeepsItsUser) {
    StandInWorld w;
    Random random(4);
    AnonymousSignIn signIn(w.replies, random);
    std::vector<SignInResult> got;
    const auto keep = [&got](const SignInResult& r) { got.push_back(r); };
    signIn.SignInWithAccount(keep);
    signIn.SignInAnonymously(keep);
    signIn.SignInAnonymously(keep);
    EXPECT_TRUE(got.empty());
    w.replies.Deliver();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].status, ServiceStatus::Failed);
    EXPECT_FALSE(got[0].error.empty());
    EXPECT_TRUE(got[0].email.empty());
    EXPECT_TRUE(got[1].Ok());
    EXPECT_FALSE(got[1].userId.empty());
    EXPECT_EQ(got[2].userId, got[1].userId);
    EXPECT_TRUE(got[1].email.empty());
    signIn.SignOut();
    signIn.SignInAnonymously(keep);
    w.replies.Deliver();
    EXPECT_NE(got[3].userId, got[1].userId);
}

TEST(NoFillRewardedVideo, EveryLoadFailsLaterAndNothingIsEverShown) {
    StandInWorld w;
    NoFillRewardedVideo video(w.replies);
    std::vector<VideoEvent> events;
    const auto heard = video.Subscribe([&events](VideoEvent e) { events.push_back(e); });
    video.Load("rewarded-unit");
    EXPECT_TRUE(events.empty());
    w.replies.Deliver();
    EXPECT_EQ(events, std::vector<VideoEvent>{VideoEvent::FailedToLoad});
    EXPECT_FALSE(video.IsLoaded());
    video.Show();
    w.replies.Deliver();
    EXPECT_EQ(events.size(), 1u);
}

// A service's events go to whoever subscribes by the time they are delivered; a channel gone
// by then drops them.
TEST(EventChannel, LaterEventsReachTheSubscribersOfTheMomentOrNobody) {
    StandInWorld w;
    std::vector<std::string> first, second;
    auto channel = std::make_unique<EventChannel<std::string>>();
    auto one = channel->Subscribe([&first](const std::string& t) { first.push_back(t); });
    channel->PublishLater(w.replies, "token-1");
    one.Reset();
    auto two = channel->Subscribe([&second](const std::string& t) { second.push_back(t); });
    w.replies.Deliver();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"token-1"});
    two.Reset();
    channel->PublishLater(w.replies, "token-2");
    w.replies.Deliver();
    two = channel->Subscribe([&second](const std::string& t) { second.push_back(t); });
    channel->PublishLater(w.replies, "token-3");
    channel.reset();
    EXPECT_EQ(w.replies.Deliver(), 1u);
    EXPECT_EQ(second.size(), 1u);
}

TEST(DebugLogAnalytics, EachEventIsOneDebugLineWithItsParameters) {
    std::ostringstream out;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    sink->set_pattern("%l %v");
    auto logger = spdlog::default_logger();
    const auto level = logger->level();
    logger->sinks().push_back(sink);
    logger->set_level(spdlog::level::debug);
    DebugLogAnalytics analytics;
    const AnalyticsParameter params[] = {{"a", std::int64_t{1}}, {"mode", std::string("Whiz")}};
    analytics.LogEvent("NormalWin", params);
    analytics.LogEvent("OpenShop", {});
    logger->sinks().pop_back();
    logger->set_level(level);
    EXPECT_EQ(out.str(), "debug analytics: NormalWin a=1 mode=Whiz\ndebug analytics: OpenShop\n");
}

TEST(MemoryNotificationSchedule, KeepsEachNotificationWithItsDueMomentUntilCancelled) {
    FixedWallClock clock(MakeDateTime(2024, 3, 1, 12, 0, 0));
    MemoryNotificationSchedule schedule(clock);
    LocalNotification secret{"Secret campaign is ready",
                             "Secret campaign is ready let's come and play!!",
                             "bell",
                             {0, 1, 1, 1},
                             2 * 3600.0};
    const int a = schedule.Schedule(secret);
    secret.delaySeconds = 5;
    const int b = schedule.Schedule(secret);
    clock.Advance(std::chrono::minutes(1));
    secret.delaySeconds = -10;  // already due
    const int c = schedule.Schedule(secret);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    ASSERT_EQ(schedule.Scheduled().size(), 3u);
    EXPECT_EQ(schedule.Scheduled()[0].due, MakeDateTime(2024, 3, 1, 14, 0, 0));
    EXPECT_EQ(schedule.Scheduled()[1].due, MakeDateTime(2024, 3, 1, 12, 0, 5));
    EXPECT_EQ(schedule.Scheduled()[2].due, MakeDateTime(2024, 3, 1, 12, 1, 0));
    schedule.Cancel(b);
    ASSERT_EQ(schedule.Scheduled().size(), 2u);
    EXPECT_EQ(schedule.Scheduled()[1].id, c);
    schedule.Cancel(b);  // twice: nothing more
    EXPECT_EQ(schedule.Scheduled().size(), 2u);
    schedule.CancelAll();
    EXPECT_TRUE(schedule.Scheduled().empty());
}

}  // namespace
}  // namespace spades
