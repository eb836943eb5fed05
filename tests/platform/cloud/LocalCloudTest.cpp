// The local cloud: one folder that every game on the machine shares and that outlives them,
// writes that a killed process never tears, the file store kept inside its folder, the seed
// written once, and the faults that make it an unruly network.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "platform/cloud/CloudTree.h"
#include "platform/cloud/LocalCloud.h"

namespace spades {
namespace {

namespace fs = std::filesystem;

// One game's view of a cloud folder.
struct Game {
    explicit Game(const fs::path& dir, CloudFaults faults = {})
        : cloud(replies, loop, clock, dir, faults) {}

    // Runs frames until nothing more comes, moving the clock on by `step` each frame.
    void Settle(Micros step = 0, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            cloud.Drain();
            clock.Advance(step);
            loop.Frame();
        }
    }
    CloudSnapshot Get(std::string_view path) {
        CloudSnapshot got;
        cloud.Database().Get(path, [&got](const CloudSnapshot& s) { got = s; });
        Settle();
        return got;
    }
    ServiceResult Set(std::string_view path, Json value) {
        ServiceResult got;
        cloud.Database().Set(path, std::move(value), [&got](const ServiceResult& r) { got = r; });
        Settle();
        return got;
    }
    ServiceResult Files(std::function<void(FileStore&, FileReply)> ask) {
        ServiceResult got;
        got.error = "no answer";
        ask(cloud.Files(), [&got](const ServiceResult& r) { got = r; });
        Settle();
        return got;
    }

    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
    LocalCloud cloud;
};

TEST(LocalCloud, EveryGameOnTheMachineSharesOneFolderThatOutlivesThem) {
    test::TempDir dir;
    {
        Game first(dir.path), second(dir.path);
        EXPECT_TRUE(first.Set("PlayerData 13-01-2019/ID1", 40).Ok());
        EXPECT_TRUE(second.Set("PlayerData 13-01-2019/ID2", 25).Ok());
        EXPECT_EQ(first.Get("PlayerData 13-01-2019").value, (Json{{"ID1", 40}, {"ID2", 25}}));
    }
    Game later(dir.path);
    EXPECT_EQ(later.Get("PlayerData 13-01-2019/ID2").value, 25);
    EXPECT_TRUE(fs::exists(dir.path / LocalCloud::kDatabaseFile));
}

// A board whose members all hold one version; a torn write would mix versions.
Json Board(int version) {
    Json board = Json::object();
    for (int m = 0; m < 300 + version % 50; ++m)
        board["player" + std::to_string(m)] = version;
    return board;
}

[[noreturn]] void WriteForever(const fs::path& file, int ackFd) {
    spdlog::set_level(spdlog::level::off);
    std::string problem;
    auto tree = CloudTree::Open(file, problem);
    if (!tree) ::_exit(3);
    for (int version = 1;; ++version) {
        if (!tree->Set({"board"}, Board(version)).Ok()) ::_exit(4);
        if (::write(ackFd, &version, sizeof version) != sizeof version) ::_exit(5);
    }
}

TEST(LocalCloud, AWriterKilledMidWriteLeavesTheLastWholeValue) {
    test::TempDir dir;
    const fs::path file = dir.path / LocalCloud::kDatabaseFile;
    for (int kill = 0; kill < 12; ++kill) {
        SCOPED_TRACE(kill);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteForever(file, fds[1]);
        }
        ::close(fds[1]);
        int acked = 0, version = 0;
        // Let it commit a few, then kill it at a moment of its own.
        while (acked < 3 + kill && ::read(fds[0], &version, sizeof version) == sizeof version)
            acked = version;
        std::this_thread::sleep_for(std::chrono::microseconds(300 * kill));
        ::kill(child, SIGKILL);
        while (::read(fds[0], &version, sizeof version) == sizeof version)
            acked = version;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        std::string problem;
        auto tree = CloudTree::Open(file, problem);
        ASSERT_TRUE(tree) << problem;
        const Json board = tree->Get({"board"}).value;
        ASSERT_TRUE(board.is_object());
        const int seen = board.begin().value().get<int>();
        // The one acknowledged last, or the one whose commit the kill caught.
        EXPECT_TRUE(seen == acked || seen == acked + 1) << seen << " after " << acked;
        EXPECT_EQ(nlohmann::json::parse(board.dump()), nlohmann::json::parse(Board(seen).dump()));
    }
}

TEST(LocalCloud, TheFileStoreIsAFolderThatNoNameLeaves) {
    test::TempDir dir, outside;
    Game g(dir.path);
    const fs::path local = outside.path / "severdata.txt";
    const auto upload = [&](std::string name, std::string bytes) {
        return g.Files([&](FileStore& f, FileReply r) { f.Upload(name, bytes, std::move(r)); });
    };
    const auto download = [&](std::string name) {
        return g.Files([&](FileStore& f, FileReply r) { f.Download(name, local, std::move(r)); });
    };
    EXPECT_TRUE(upload("lucy.grey@mail.com.json", "c2F2ZQ==").Ok());
    EXPECT_EQ(ReadTextFile(dir.path / LocalCloud::kFilesFolder / "lucy.grey@mail.com.json").text,
              "c2F2ZQ==");
    EXPECT_TRUE(download("lucy.grey@mail.com.json").Ok());
    EXPECT_EQ(ReadTextFile(local).text, "c2F2ZQ==");
    EXPECT_TRUE(g.Files([](FileStore& f, FileReply r) {
                     f.Delete("lucy.grey@mail.com.json", std::move(r));
                 }).Ok());
    EXPECT_EQ(download("lucy.grey@mail.com.json").status, ServiceStatus::Failed);
    EXPECT_EQ(ReadTextFile(local).text, "c2F2ZQ==");  // a failed download leaves the file

    // Names that would leave the folder are refused where they enter, and so is a link that
    // leads out of it; each with one log line, and nothing is written outside.
    fs::create_directory_symlink(outside.path, dir.path / LocalCloud::kFilesFolder / "out");
    for (const char* name :
         {"../escape.json", "/etc/escape.json", "a/../../escape.json", "out/escape.json", ""}) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        EXPECT_EQ(upload(name, "x").status, ServiceStatus::Failed);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_FALSE(fs::exists(outside.path / "escape.json"));
    EXPECT_FALSE(fs::exists(dir.path / "escape.json"));
    // Parts of a name are folders inside the store.
    EXPECT_TRUE(upload("saves/ID1.json", "y").Ok());
    EXPECT_TRUE(fs::exists(dir.path / LocalCloud::kFilesFolder / "saves" / "ID1.json"));
}

TEST(LocalCloud, TheSeedIsWrittenOnceAFolderAndNeverOverOperatorsChanges) {
    test::TempDir dir;
    const Json seed = {{"CurrentEvent", "Winter Festival"}, {"ForceUpdate", "false"}};
    {
        Game g(dir.path);
        g.cloud.SeedOnce(seed, "2024-03-17 10:00:00");
        EXPECT_EQ(g.Get("CurrentEvent").value, "Winter Festival");
        g.Set("CurrentEvent", "Spring Fair");
        g.Set("ForceUpdate", nullptr);
    }
    Game g(dir.path);
    g.cloud.SeedOnce(seed, "2024-03-18 10:00:00");
    EXPECT_EQ(g.Get("").value, (Json{{"CurrentEvent", "Spring Fair"}}));
    std::string problem;
    EXPECT_EQ(CloudTree::Open(dir.path / LocalCloud::kDatabaseFile, problem)->SeededAt(),
              "2024-03-17 10:00:00");
}

TEST(LocalCloud, AFolderThatCannotBeOpenedFailsEveryRequestAndTheGameGoesOn) {
    test::TempDir dir;
    ASSERT_TRUE(WriteTextFileAtomic(dir.path / "taken", "a file, not a folder"));
    test::LogCapture log;
    Game g(dir.path / "taken");
    const CloudSnapshot s = g.Get("CurrentEvent");
    EXPECT_EQ(s.status, ServiceStatus::Failed);
    EXPECT_NE(s.error.find("could not be opened"), std::string::npos) << s.error;
    EXPECT_EQ(g.Set("a", 1).status, ServiceStatus::Failed);
    EXPECT_EQ(
        g.Files([](FileStore& f, FileReply r) { f.Upload("a.json", "x", std::move(r)); }).status,
        ServiceStatus::Failed);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Carried out at once, on the asking thread, and answered in the next turn all the same: the
// same frames every run.
TEST(LocalCloud, WorkAtOnceAnswersInTheNextTurnWithoutTheWorker) {
    test::TempDir dir;
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
    LocalCloud cloud(replies, loop, clock, dir.path, {}, LocalCloud::Work::AtOnce);
    std::vector<std::string> got;
    cloud.Database().Set("CurrentEvent", "Winter", [&](const ServiceResult& r) {
        got.push_back(r.Ok() ? "set" : "failed");
        cloud.Database().Get("CurrentEvent", [&](const CloudSnapshot& s) {
            got.push_back(s.value.get<std::string>());
        });
    });
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(replies.Pending(), 1u);  // done already, waiting for its turn
    loop.Frame();
    EXPECT_EQ(got, std::vector<std::string>{"set"});
    loop.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"set", "Winter"}));
}

// Which of `n` reads are answered, in the order they are answered.
std::vector<int> AnswerOrder(const fs::path& dir, CloudFaults faults, int n, Micros step,
                             int frames) {
    Game g(dir, faults);
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        g.cloud.Database().Get("x", [&order, i](const CloudSnapshot&) { order.push_back(i); });
    g.Settle(step, frames);
    return order;
}

TEST(LocalCloud, LatencyHoldsEachReplyUntilItsMoment) {
    test::TempDir dir;
    CloudFaults f;
    f.minLatencyMs = f.maxLatencyMs = 200;
    Game g(dir.path, f);
    int answers = 0;
    g.cloud.Database().Get("x", [&answers](const CloudSnapshot&) { ++answers; });
    g.Settle(SecondsToMicros(0.199));
    EXPECT_EQ(answers, 0);
    g.Settle(SecondsToMicros(0.001));  // due now; the queue hands it over in the next frame
    g.Settle();
    EXPECT_EQ(answers, 1);
}

TEST(LocalCloud, FaultsReorderAndLoseRepliesTheSameWayForOneSeed) {
    test::TempDir dir;
    CloudFaults f;
    f.minLatencyMs = 0;
    f.maxLatencyMs = 500;
    f.loss = 0.25;
    f.reorder = 0.25;
    f.seed = 11;
    const auto order = AnswerOrder(dir.path, f, 200, 10'000, 400);
    EXPECT_EQ(order, AnswerOrder(dir.path, f, 200, 10'000, 400));
    // About a quarter lost, none twice, and the rest out of order.
    EXPECT_GT(order.size(), 120u);
    EXPECT_LT(order.size(), 180u);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_NE(order, sorted);
    f.seed = 12;
    EXPECT_NE(order, AnswerOrder(dir.path, f, 200, 10'000, 400));

    // Reordering alone: every reply that waits comes right behind the next one, or after a
    // second when none follows.
    CloudFaults r;
    r.reorder = 1;
    EXPECT_EQ(AnswerOrder(dir.path, r, 3, 100'000, 5), std::vector<int>{});
    EXPECT_EQ(AnswerOrder(dir.path, r, 3, 100'000, 12), (std::vector<int>{0, 1, 2}));
    r.reorder = 0.5;
    r.seed = 3;
    const auto half = AnswerOrder(dir.path, r, 40, 100'000, 20);
    EXPECT_EQ(half.size(), 40u);
    EXPECT_NE(half, AnswerOrder(dir.path, CloudFaults{}, 40, 0, 1));
}

TEST(LocalCloud, FaultSpecsAreReadOrRefusedWithTheReason) {
    struct Case {
        const char* spec;
        bool ok;
        CloudFaults expected;
    };
    const Case cases[] = {
        {"", true, {}},
        {"latency=50", true, {50, 50, 0, 0, 1}},
        {"latency=50-400,loss=0.1,reorder=0.2,seed=7", true, {50, 400, 0.1, 0.2, 7}},
        {"loss=1", true, {0, 0, 1, 0, 1}},
        {"latency=400-50", false, {}},
        {"latency=-5", false, {}},
        {"latency=60001", false, {}},
        {"loss=1.5", false, {}},
        {"loss=nan", false, {}},
        {"loss", false, {}},
        {"seed=x", false, {}},
        {"jitter=5", false, {}},
        {"latency=5,", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        std::string problem;
        const auto f = ParseCloudFaults(c.spec, problem);
        ASSERT_EQ(f.has_value(), c.ok) << problem;
        if (!f) {
            EXPECT_FALSE(problem.empty());
            continue;
        }
        EXPECT_EQ(f->minLatencyMs, c.expected.minLatencyMs);
        EXPECT_EQ(f->maxLatencyMs, c.expected.maxLatencyMs);
        EXPECT_EQ(f->loss, c.expected.loss);
        EXPECT_EQ(f->reorder, c.expected.reorder);
        EXPECT_EQ(f->seed, c.expected.seed);
    }
}

}  // namespace
}  // namespace spades
