// spades-cloud: the operators' side of the local cloud that every profile of the machine shares.
//   admin show                 every operators' value, and the weeks with prize tables of their
//                              own
//   admin set KEY FILE         writes the JSON in FILE at KEY, checked for its place first:
//                              WeeklyChallenge, "WeeklyChallengeReward DD-MM-YYYY" (the Sunday
//                              the week ends on) or "WeeklyChallengeReward Default",
//                              EventEndDate, CurrentEvent, ForceUpdate, CurrentVersion
//   admin seed [--seed FILE]   writes the starting values (assets/cloud-seed.json) again, the
//                              event ending eventDays from now
//   leaderboard weekly [--week DD-MM-YYYY] | event [--top N]
//                              the board's rows, best first (the running week by default)
// --cloud-dir picks the folder (default $XDG_DATA_HOME/spades-cloud or
// ~/.local/share/spades-cloud). Bad input gets one line on stderr and exit status 2; a cloud
// that cannot be read or written, status 1.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "online/ChallengeClock.h"
#include "online/CloudSeed.h"
#include "online/LeaderboardPaths.h"
#include "online/RemoteValues.h"
#include "platform/Assets.h"
#include "platform/Storage.h"
#include "platform/cloud/LocalCloud.h"

namespace {

using namespace spades;
namespace fs = std::filesystem;

constexpr int kFailed = 1;
constexpr const char* kProgram = "spades-cloud";

int Usage(const std::string& line) {
    return cli::Usage(kProgram, line);
}

int Failed(const std::string& line) {
    std::cerr << kProgram << ": " << line << "\n";
    return kFailed;
}

// The local cloud, answering each request before the next is made.
class Cloud {
  public:
    explicit Cloud(const fs::path& dir)
        : cloud_(replies_, loop_, clock_, dir, {}, LocalCloud::Work::AtOnce) {}

    CloudSnapshot Get(std::string_view path) {
        CloudSnapshot got;
        cloud_.Database().Get(path, [&got](const CloudSnapshot& s) { got = s; });
        loop_.Frame();
        return got;
    }
    CloudSnapshot Query(std::string_view path, const CloudQuery& q) {
        CloudSnapshot got;
        cloud_.Database().Query(path, q, [&got](const CloudSnapshot& s) { got = s; });
        loop_.Frame();
        return got;
    }
    ServiceResult Set(std::string_view path, Json value) {
        ServiceResult got;
        cloud_.Database().Set(path, std::move(value), [&got](const ServiceResult& r) { got = r; });
        loop_.Frame();
        return got;
    }

  private:
    VirtualClock clock_;
    FrameLoop loop_{clock_};
    ReplyQueue replies_{loop_};
    LocalCloud cloud_;
};

constexpr std::string_view kPrizePrefix = "WeeklyChallengeReward ";

int Show(Cloud& cloud) {
    const CloudSnapshot root = cloud.Get("");
    if (!root.Ok()) return Failed(root.error);
    const Json& tree = root.value;
    for (const std::string_view key :
         {RemotePaths::WeeklyChallenge, RemotePaths::EventEndDate, RemotePaths::CurrentEvent,
          RemotePaths::ForceUpdate, RemotePaths::CurrentVersion, kDefaultWeeklyRewardPath}) {
        const std::string k(key);
        std::cout << k << ": " << (tree.contains(k) ? tree[k].dump() : "(none)") << "\n";
    }
    if (tree.is_object())
        for (const auto& [key, value] : tree.items())
            if (key.rfind(kPrizePrefix, 0) == 0 && key != kDefaultWeeklyRewardPath)
                std::cout << key << ": " << value.dump() << "\n";
    return 0;
}

int Set(Cloud& cloud, const std::string& key, const std::string& file) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok)
        return Usage(file + " cannot be read: " +
                     (read.status == ReadStatus::Missing ? "no such file" : read.error));
    const Json value = ParseJson(read.text);
    if (value.is_discarded()) return Usage(file + " is not JSON");
    std::string problem;
    if (!CheckOperatorValue(key, value, problem))
        return Usage("'" + key + "': " + file + " " + problem + "; nothing written");
    const ServiceResult r = cloud.Set(key, value);
    if (!r.Ok()) return Failed("'" + key + "' was not written: " + r.error);
    std::cout << "set " << key << "\n";
    return 0;
}

int Seed(Cloud& cloud, const std::string& file) {
    std::string problem;
    SystemWallClock clock;
    const auto values = LoadCloudSeed(file, ChallengeNow(clock), problem);
    if (!values) return Usage(problem);
    for (const auto& [key, value] : values->items()) {
        const ServiceResult r = cloud.Set(key, value);
        if (!r.Ok()) return Failed("'" + key + "' was not written: " + r.error);
        std::cout << "set " << key << "\n";
    }
    return 0;
}

int Leaderboard(Cloud& cloud, const std::string& board, const std::string& week, int top) {
    std::string path(kNoelLeaderBoardPath);
    if (board == "weekly") {
        SystemWallClock clock;
        auto end = week.empty() ? GetNextWeekDay(ChallengeNow(clock)) : ParseWeekDateKey(week);
        if (!end) return Usage("--week '" + week + "' is no DD-MM-YYYY date");
        path = WeeklyLeaderBoardPath(*end);
    } else if (!week.empty()) {
        return Usage("--week belongs to the weekly board");
    }
    CloudQuery q;
    q.orderByValue = true;
    if (top > 0) q.limitToLast = top;
    const CloudSnapshot s = cloud.Query(path, q);
    if (!s.Ok()) return Failed(s.error);
    std::vector<std::pair<std::string, Json>> rows;
    if (s.value.is_object())
        for (const auto& [name, score] : s.value.items())
            rows.emplace_back(name, score);
    std::cout << path << ": " << rows.size() << (rows.size() == 1 ? " player" : " players") << "\n";
    int rank = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        std::printf("%4d  %8s  %s\n", ++rank, it->second.dump().c_str(), it->first.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt(kProgram));
    spdlog::set_level(spdlog::level::warn);

    CLI::App app{
        "Looks at and sets the operators' values and the leaderboards of the local "
        "cloud that every Spades profile of this machine shares."};
    app.require_subcommand(1);
    std::string cloudDir, key, file, board, week, seedFile = AssetDir() + "/" + kCloudSeedAsset;
    int top = 0;
    app.add_option("--cloud-dir", cloudDir,
                   "the cloud folder (default $XDG_DATA_HOME/spades-cloud or "
                   "~/.local/share/spades-cloud)");
    CLI::App* admin = app.add_subcommand("admin", "the operators' values");
    admin->require_subcommand(1);
    CLI::App* show = admin->add_subcommand("show", "print every operators' value");
    CLI::App* set = admin->add_subcommand("set", "write the JSON of FILE at KEY, checked first");
    set->add_option("KEY", key,
                    "WeeklyChallenge, \"WeeklyChallengeReward DD-MM-YYYY\" (the Sunday the week "
                    "ends on), \"WeeklyChallengeReward Default\", EventEndDate, CurrentEvent, "
                    "ForceUpdate or CurrentVersion")
        ->required();
    set->add_option("FILE", file, "a JSON file with the value")->required();
    CLI::App* seed = admin->add_subcommand("seed", "write the starting values again");
    seed->add_option("--seed", seedFile, "the starting values (default: the game's)");
    CLI::App* leaderboard = app.add_subcommand("leaderboard", "print a board, best first");
    leaderboard->add_option("BOARD", board, "weekly or event")
        ->required()
        ->check(CLI::IsMember({"weekly", "event"}));
    leaderboard->add_option("--week", week,
                            "the week's end, DD-MM-YYYY (default: the running "
                            "week)");
    leaderboard->add_option("--top", top, "only the best N")->check(CLI::Range(1, 1000000));
    if (const auto stop = cli::Parse(app, argc, argv, kProgram)) return *stop;

    const auto dir = cloudDir.empty() ? DefaultCloudDir() : std::optional<fs::path>(cloudDir);
    if (!dir) return Usage("no cloud folder: HOME is not set; pass --cloud-dir");
    Cloud cloud(*dir);
    if (*leaderboard) return Leaderboard(cloud, board, week, top);
    if (*show) return Show(cloud);
    if (*set) return Set(cloud, key, file);
    return Seed(cloud, seedFile);
}
