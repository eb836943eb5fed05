// Against the store and the servers scripts/cloud started: the plan of a top-five read, many
// writers at once on one board, and a server killed while players write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/net/CloudClient.h"
#include "platform/net/Secrets.h"
#include "server/CloudServers.h"
#include "server/CloudStore.h"
#include "server/PostgresStore.h"

namespace spades {
namespace {

using test::CloudServers;

std::string Db() {
    const char* db = std::getenv("SPADES_CLOUD_DB");
    return db ? db : "";
}

bool OnPostgres() {
    return Db().rfind("postgresql://", 0) == 0;
}

TEST(Postgres, ALeaderboardsTopFiveIsOneOrderedWalkOfTheIndex) {
    if (!OnPostgres()) GTEST_SKIP() << "not on PostgreSQL";
    std::string problem;
    auto store = OpenCloudStore(Db(), 2, problem);
    ASSERT_TRUE(store) << problem;
    // A board big enough that a sort would be chosen if the index did not serve the order.
    const std::string board = "PlayerData 05-05-2024";
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(store->Set({board, "P" + std::to_string(i)}, (i * 7919) % 100000).Ok());
    const std::string plan = ExplainTopFive(Db(), board, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_THAT(plan, ::testing::HasSubstr("Index"));
    EXPECT_THAT(plan, ::testing::HasSubstr("Backward"));
    EXPECT_THAT(plan, ::testing::HasSubstr("node_by_value"));
    EXPECT_THAT(plan, ::testing::Not(::testing::HasSubstr("Sort")));
    const CloudSnapshot top = store->Query({board}, {true, std::nullopt, 5});
    ASSERT_TRUE(top.Ok()) << top.error;
    std::vector<int> scores;
    for (const auto& [name, score] : top.value.items())
        scores.push_back(score.get<int>());
    EXPECT_THAT(scores, ::testing::ElementsAre(99836, 99853, 99870, 99887, 99904));
}

TEST(Postgres, ManyWritersOnOneNodeLoseNothingAndMakeNoHalfTree) {
    if (!OnPostgres()) GTEST_SKIP() << "not on PostgreSQL";
    std::string problem;
    auto store = OpenCloudStore(Db(), 8, problem);
    ASSERT_TRUE(store) << problem;
    // Rows of one board, the board replaced whole, and rows removed, all at once.
    const std::string board = "NoelLeaderBoard-" + RandomToken().substr(0, 6);
    std::vector<std::thread> writers;
    std::atomic<int> failed{0};
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 40; ++i) {
                // Appended piece by piece: GCC 12 warns (-Wrestrict) on the chained form.
                std::string row = "w";
                row += std::to_string(w);
                row += '-';
                row += std::to_string(i % 5);
                const bool ok = w == 0 && i % 10 == 9  ? store->Set({board}, Json{{"base", 1}}).Ok()
                                : w == 1 && i % 7 == 6 ? store->Delete({board, "w2-1"}).Ok()
                                                       : store->Set({board, row}, i).Ok();
                if (!ok) ++failed;
            }
        });
    for (auto& t : writers)
        t.join();
    EXPECT_EQ(failed, 0);
    const CloudSnapshot all = store->Get({board});
    ASSERT_TRUE(all.Ok()) << all.error;
    ASSERT_TRUE(all.value.is_object());
    // Every member is a whole row, and the query by value sees the same members.
    for (const auto& [key, value] : all.value.items())
        EXPECT_TRUE(value.is_number_integer()) << key;
    const CloudSnapshot byValue = store->Query({board}, {true, std::nullopt, std::nullopt});
    ASSERT_TRUE(byValue.Ok());
    EXPECT_EQ(byValue.value.size(), all.value.size());
    // The last write of a writer that did not replace the board stands.
    ASSERT_TRUE(store->Set({board, "last"}, 5).Ok());
    EXPECT_EQ(store->Get({board, "last"}).value, 5);
    ASSERT_TRUE(store->Delete({board}).Ok());
    EXPECT_TRUE(store->Get({board}).value.is_null());
}

TEST(Integration, WritesGoOnWhenAServerIsKilled) {
    CloudServers servers;
    if (!servers.External()) GTEST_SKIP() << "needs the servers of scripts/cloud";
    const char* pids = std::getenv("SPADES_CLOUD_PIDS");
    ASSERT_TRUE(pids);
    const pid_t first = std::atoi(pids);
    RealClock clock;
    const std::string board = "PlayerData 12-05-2024";
    constexpr int kPlayers = 8;
    std::vector<std::int64_t> acked(kPlayers, 0);
    std::vector<std::uint64_t> failovers(kPlayers, 0);
    std::atomic<int> done{0};
    std::atomic<bool> killed{false};
    const std::string run = RandomToken().substr(0, 6);
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p)
        players.emplace_back([&, p] {
            CloudClient client(servers.Client(0), clock);  // every player starts on the first
            const std::string name = "kill-" + run + "-" + std::to_string(p);
            if (!client.Set({"PlayerID", name}, name).Ok()) return;
            for (std::int64_t score = 1; score <= 300; ++score) {
                if (client.Set({board, name}, score).Ok()) acked[p] = score;
                if (score == 100) ++done;
                while (score == 100 && !killed)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            failovers[p] = client.Failovers();
        });
    while (done < kPlayers)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    killed = true;
    for (auto& t : players)
        t.join();

    CloudClient reader(servers.Client(1), clock);
    const CloudSnapshot all = reader.Query({board}, {true, std::nullopt, std::nullopt});
    ASSERT_TRUE(all.Ok()) << all.error;
    for (int p = 0; p < kPlayers; ++p) {
        const std::string name = "kill-" + run + "-" + std::to_string(p);
        EXPECT_EQ(acked[p], 300) << name;  // every write was taken, by one server or the other
        ASSERT_TRUE(all.value.contains(name)) << name;
        EXPECT_EQ(all.value[name], acked[p]) << name;
        EXPECT_GE(failovers[p], 1u) << name;
    }
}

}  // namespace
}  // namespace spades
