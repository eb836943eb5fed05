// How screens and features talk to the services: a request is answered later, on the main
// thread, in any order or not at all, and an answer may come after its asker is gone. A
// screen-like asker below reads a leaderboard through the bundle; the fakes and the disordered
// queue play the network.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/TempDir.h"
#include "platform/services/MemoryCloudDatabase.h"
#include "support/FakeServices.h"

namespace spades {
namespace {

constexpr std::string_view kBoard = "PlayerData 13-01-2019";

// Reads the week's five best rows and the player's rank, each answer applied as it comes; a
// failed answer leaves what was there.
class BoardReader {
  public:
    BoardReader(CloudDatabase& cloud, std::string player)
        : cloud_(cloud), player_(std::move(player)) {}

    void Refresh() {
        rows.clear();
        cloud_.Query(kBoard, {true, std::nullopt, 5}, target_.Bind([this](const CloudSnapshot& s) {
            ++answers;
            if (!s.Ok()) return;
            for (const auto& [name, score] : s.value.items())
                rows.emplace_back(name, score.get<int>());
        }));
        cloud_.Query(kBoard, {true, Json(1), std::nullopt},
                     target_.Bind([this](const CloudSnapshot& s) {
                         ++answers;
                         if (!s.Ok()) return;
                         rank = 99;
                         int i = 0;
                         for (const auto& [name, score] : s.value.items()) {
                             if (name == player_) rank = static_cast<int>(s.value.size()) - i;
                             ++i;
                         }
                     }));
    }

    std::vector<std::pair<std::string, int>> rows;
    int rank = 0;  // 0: never answered
    int answers = 0;

  private:
    CloudDatabase& cloud_;
    std::string player_;
    ReplyTarget target_;
};

struct FakeWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    MemoryKeyValueStore store;
    std::string scene = "MainMenu";
    RecordingAudio player;
    AudioManager audio{player, store, loop, scene};
    test::FakeServices fakes{loop};
    AppServices services = fakes.Bundle(audio);
};

// What the database answers for either query: the members in ascending order of score.
const Json kWeek = {{"amy", 10}, {"me", 25}, {"bob", 40}};

TEST(ServiceShape, AnswersComeInTheOrderTheServiceChoosesAndEachReachesItsOwnAsker) {
    FakeWorld w;
    BoardReader reader(w.services.cloud, "me");
    reader.Refresh();
    ASSERT_EQ(w.fakes.cloud.calls.size(), 2u);
    EXPECT_EQ(w.fakes.cloud.calls[0].path, kBoard);
    EXPECT_EQ(w.fakes.cloud.calls[0].query.limitToLast, 5);
    EXPECT_EQ(w.fakes.cloud.calls[1].query.startAt, Json(1));
    // The rank comes first, in the next frame, not inside the test's call.
    w.fakes.cloud.AnswerValue(1, kWeek);
    EXPECT_EQ(reader.answers, 0);
    w.loop.Frame();
    EXPECT_EQ(reader.rank, 2);
    EXPECT_TRUE(reader.rows.empty());
    w.fakes.cloud.AnswerValue(0, kWeek);
    w.loop.Frame();
    EXPECT_EQ(reader.rows,
              (std::vector<std::pair<std::string, int>>{{"amy", 10}, {"me", 25}, {"bob", 40}}));
    EXPECT_EQ(reader.answers, 2);
}

TEST(ServiceShape, ALostOrFailedAnswerLeavesWhatWasThere) {
    FakeWorld w;
    BoardReader reader(w.services.cloud, "me");
    reader.Refresh();
    w.fakes.cloud.AnswerValue(1, kWeek);
    w.loop.Frame();
    ASSERT_EQ(reader.rank, 2);
    reader.Refresh();
    w.fakes.cloud.Fail(3);  // the new rank fails; the new rows never come
    w.loop.Frame();
    EXPECT_EQ(reader.rank, 2);
    EXPECT_TRUE(reader.rows.empty());  // cleared when asked, as a screen shows "no connection"
    EXPECT_EQ(reader.answers, 2);
    EXPECT_EQ(w.fakes.replies.Pending(), 0u);
}

TEST(ServiceShape, AnAnswerAfterItsAskerIsGoneIsDropped) {
    FakeWorld w;
    auto reader = std::make_unique<BoardReader>(w.services.cloud, "me");
    reader->Refresh();
    w.fakes.cloud.AnswerValue(0, kWeek);
    reader.reset();  // the screen closed while the answer was on its way
    w.fakes.cloud.AnswerValue(1, kWeek);
    EXPECT_EQ(w.fakes.replies.Deliver(), 2u);  // delivered, and nobody is touched
}

// The same asker against the in-memory database with a disordered queue: whatever the order,
// whatever is held back or lost, what arrives is right and nothing arrives twice.
TEST(ServiceShape, DisorderedAnswersStillLandRight) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        VirtualClock clock;
        FrameLoop loop(clock);
        ReplyQueue replies(loop);
        MemoryCloudDatabase cloud(replies);
        cloud.Set(kBoard, Json{{"amy", 10},
                               {"bob", 40},
                               {"me", 25},
                               {"cy", 3},
                               {"di", 77},
                               {"ed", 0},
                               {"flo", 12}});
        replies.Deliver();
        replies.SetDisorder(ReplyDisorder{seed, 0.3, seed % 4 == 0 ? 0.4 : 0.0});
        std::vector<std::unique_ptr<BoardReader>> readers;
        for (int i = 0; i < 6; ++i) {
            readers.push_back(std::make_unique<BoardReader>(cloud, i % 2 ? "me" : "nobody"));
            readers.back()->Refresh();
        }
        readers[5].reset();  // one asker leaves at once
        std::size_t delivered = 0;
        for (int turn = 0; turn < 200 && replies.Pending() > 0; ++turn)
            delivered += replies.Deliver();
        EXPECT_EQ(replies.Pending(), 0u);
        EXPECT_EQ(delivered + replies.Dropped(), 12u);
        std::size_t answered = 0;
        for (int i = 0; i < 5; ++i) {
            const BoardReader& r = *readers[static_cast<std::size_t>(i)];
            answered += static_cast<std::size_t>(r.answers);
            if (r.rank != 0) {
                EXPECT_EQ(r.rank, i % 2 ? 3 : 99);
            }
            if (!r.rows.empty()) {
                EXPECT_EQ(r.rows,
                          (std::vector<std::pair<std::string, int>>{
                              {"amy", 10}, {"flo", 12}, {"me", 25}, {"bob", 40}, {"di", 77}}));
            }
        }
        // Up to two of the delivered answers were for the asker that left.
        EXPECT_LE(answered, delivered);
        EXPECT_GE(answered + 2, delivered);
        if (seed % 4 != 0) {
            EXPECT_EQ(replies.Dropped(), 0u);
        }
    }
}

TEST(ServiceShape, FakesRecordEveryRequestAndRaiseEventsWhenTheTestSays) {
    FakeWorld w;
    test::TempDir dir;
    // A download lands in its file before its answer is read.
    std::string restored;
    const auto local = dir.path / "severdata.txt";
    w.services.files.Download("ID123456789.json", local, [&](const ServiceResult& r) {
        if (r.Ok()) restored = ReadTextFile(local).text;
    });
    w.services.files.Upload("ID123456789.json", "c2F2ZQ==", {});
    ASSERT_EQ(w.fakes.files.calls.size(), 2u);
    EXPECT_EQ(w.fakes.files.calls[1].bytes, "c2F2ZQ==");
    w.fakes.files.AnswerDownload(0, "c2F2ZQ==");
    w.loop.Frame();
    EXPECT_EQ(restored, "c2F2ZQ==");

    std::vector<SignInResult> signIns;
    w.services.signIn.SignInWithAccount([&](const SignInResult& r) { signIns.push_back(r); });
    w.fakes.signIn.Answer(0, test::FakeSignIn::Account("lucy.grey@mail.com"));
    w.loop.Frame();
    ASSERT_EQ(signIns.size(), 1u);
    EXPECT_EQ(signIns[0].email, "lucy.grey@mail.com");

    std::vector<std::string> tokens;
    std::vector<VideoEvent> video;
    const auto heardTokens =
        w.services.push.SubscribeTokens([&](const std::string& t) { tokens.push_back(t); });
    const auto heardVideo = w.services.video.Subscribe([&](VideoEvent e) { video.push_back(e); });
    w.services.video.Load("unit");
    w.fakes.push.SendToken("token-1");
    w.fakes.video.loaded = true;
    w.fakes.video.Report(VideoEvent::Loaded);
    EXPECT_TRUE(tokens.empty());
    w.loop.Frame();
    EXPECT_EQ(tokens, std::vector<std::string>{"token-1"});
    EXPECT_EQ(video, std::vector<VideoEvent>{VideoEvent::Loaded});
    w.services.video.Show();
    EXPECT_EQ(w.fakes.video.loads, std::vector<std::string>{"unit"});
    EXPECT_EQ(w.fakes.video.shows, 1);

    const AnalyticsParameter one[] = {{"a", std::int64_t{1}}};
    w.services.analytics.LogEvent("OpenShop", one);
    ASSERT_EQ(w.fakes.analytics.events.size(), 1u);
    EXPECT_EQ(w.fakes.analytics.events[0].name, "OpenShop");
    const int id = w.services.notifications.Schedule({"Dailygift is ready", "", "bell", {}, 60});
    w.services.notifications.Cancel(id);
    EXPECT_TRUE(w.fakes.notifications.scheduled.empty());
    EXPECT_TRUE(w.services.browser.Open("https://example.com/store"));
    EXPECT_EQ(w.fakes.browser.opened, std::vector<std::string>{"https://example.com/store"});
}

}  // namespace
}  // namespace spades
