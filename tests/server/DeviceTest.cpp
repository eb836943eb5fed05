// Two games on two data folders playing on the cloud servers: each through the game's own
// cloud client (BackendController) over HttpCloud, the first on the first server, the second
// on the second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/WeeklyChallenge.h"
#include "online/BackendController.h"
#include "platform/net/HttpCloud.h"
#include "platform/net/Secrets.h"
#include "profile/ProfileWorld.h"
#include "server/CloudServers.h"
#include "support/FakeServices.h"

#include <httplib.h>

#include <thread>

namespace spades {
namespace {

using test::CloudServers;

// One game: its data folder, its clock (each device makes its own identifier from it) and the
// backend client over the servers.
struct Device {
    Device(const CloudServers& servers, std::size_t firstServer, const CloudAccount& account,
           DateTime now)
        : cloud(replies, [&] {
              CloudClientSettings s = servers.Client(firstServer);
              s.keysFile = profiles.dir.path / "cloud-keys.json";
              s.account = account;
              return s;
          }()) {
        profiles.clock.Set(now);
        dm = profiles.Make();
        weekly = std::make_unique<WeeklyChallenge>(*dm, profiles.store, boards, profiles.clock);
        backend = std::make_unique<BackendController>(
            BackendServices{cloud.Database(), cloud.Files(), cloud.Accounts(), push}, *dm,
            profiles.store, *weekly, boards, remote, "1.0.0");
    }
    // Frames until every request made so far is answered, and the answers' requests too.
    void Settle() {
        for (int i = 0; i < 6; ++i) {
            cloud.Drain();
            profiles.writer.Flush();
            loop.Frame();
        }
    }

    test::ProfileWorld profiles;
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
    HttpCloud cloud;
    test::FakePushMessages push{replies};
    Leaderboards boards;
    RemoteValues remote;
    std::unique_ptr<DataManager> dm;
    std::unique_ptr<WeeklyChallenge> weekly;
    std::unique_ptr<BackendController> backend;
};

TEST(Devices, ABackupIsRestoredOnASecondDataFolderSignedInToTheSameAccount) {
    CloudServers servers;
    // A new address each run, so runs against one database never meet.
    const CloudAccount account{RandomToken().substr(0, 10) + "@mail.example",
                               "a password of eighteen"};

    Device first(servers, 0, account, MakeDateTime(2024, 3, 17, 10, 5, 42, 123));
    first.backend->Start();
    first.Settle();
    const std::string name = first.dm->data.playerName;
    ASSERT_THAT(name, ::testing::StartsWith("ID"));
    first.dm->data.coin = 12345;
    first.dm->data.winMatch = 77;
    first.dm->Save();
    first.backend->SignInWithAccount();
    first.Settle();
    ASSERT_EQ(first.backend->email, account.email);
    // The game saves again once signed in, as it does after every match.
    first.dm->Save();
    first.Settle();

    // Another folder, another identifier of its own, then the same account.
    Device second(servers, 1, account, MakeDateTime(2024, 3, 18, 21, 17, 3, 456));
    second.backend->Start();
    second.Settle();
    ASSERT_NE(second.dm->data.playerName, name);
    EXPECT_NE(second.dm->data.coin, 12345);
    second.backend->SignInWithAccount();
    second.Settle();

    EXPECT_EQ(second.backend->email, account.email);
    EXPECT_EQ(second.dm->data.playerName, name);  // the name the account registered
    EXPECT_EQ(second.dm->data.coin, 12345);
    EXPECT_EQ(second.dm->data.winMatch, 77);
}

TEST(Devices, OfflinePlayGoesOnAndTheNextSaveBacksUpAgain) {
    // A server that is not there yet, at an address of its own.
    const int port = test::UnusedPort();
    test::TempDir dir;
    CloudClientSettings s;
    s.urls = {"http://127.0.0.1:" + std::to_string(port)};
    s.rounds = 1;
    s.offlineMs = 0;  // try again at the next request
    test::ProfileWorld profiles;
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
    HttpCloud cloud(replies, s);
    test::FakePushMessages push{replies};
    Leaderboards boards;
    RemoteValues remote;
    auto dm = profiles.Make();
    WeeklyChallenge weekly(*dm, profiles.store, boards, profiles.clock);
    BackendController backend({cloud.Database(), cloud.Files(), cloud.Accounts(), push}, *dm,
                              profiles.store, weekly, boards, remote, "1.0.0");
    const auto settle = [&] {
        for (int i = 0; i < 6; ++i) {
            cloud.Drain();
            profiles.writer.Flush();
            loop.Frame();
        }
    };
    backend.Start();
    settle();
    // Offline: the game made its player and saved on this folder all the same.
    const std::string name = dm->data.playerName;
    ASSERT_THAT(name, ::testing::StartsWith("ID"));
    ASSERT_TRUE(profiles.Saved());
    EXPECT_FALSE(backend.debugText1.empty());  // the upload's error, as the game shows it

    // The server comes up; the next save reaches it.
    std::string problem;
    auto store = OpenCloudStore("sqlite:" + (dir.path / "cloud.sqlite").string(), 2, problem);
    ASSERT_TRUE(store) << problem;
    FixedWallClock wall(MakeDateTime(2024, 3, 17, 10, 0, 0));
    ServerSettings settings;
    settings.port = port;
    CloudServer server(*store, settings, wall, [](const std::string&) {});
    ASSERT_TRUE(server.Bind(problem)) << problem;
    std::thread serving([&server] { server.Serve(); });
    dm->data.coin = 4321;
    dm->Save();
    settle();
    server.Stop();
    serving.join();

    const CloudSnapshot copy = store->Get({"PlayerSave", name});
    ASSERT_TRUE(copy.Ok() && copy.value.is_string()) << copy.error;
    const auto restored = ParseProfileJson(copy.value.get<std::string>());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->coin, 4321);
    std::string bytes;
    EXPECT_TRUE(store->GetObject(name + ".json", bytes).Ok());
}

}  // namespace
}  // namespace spades
