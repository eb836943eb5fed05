// spades-profile: looks at and repairs a player's save for players and support.
//   show [--data-dir D]          the profile in D as indented JSON
//   decode FILE / encode FILE    a Base64 save to its JSON, and back
//   check FILE                   whether FILE is a readable save, and why not
//   add coin|crystal|ticket|star N [--data-dir D]
//                                changes a balance the way the game does (and saves); never
//                                below zero, and never while the game runs on the folder
// Reading never changes a file. Bad input gets one line on stderr and exit status 2; check
// answers "no", and add refuses a folder in use, with status 1.
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "platform/Assets.h"
#include "platform/Base64.h"
#include "platform/DataDirLock.h"
#include "platform/DateTime.h"
#include "platform/FileKeyValueStore.h"
#include "platform/FileWriter.h"
#include "platform/Storage.h"
#include "profile/Catalogue.h"
#include "profile/DataManager.h"
#include "profile/SaveFile.h"
#include "profile/StateKeys.h"

namespace {

using namespace spades;
namespace fs = std::filesystem;

constexpr int kNo = 1;
int Usage(const std::string& line) {
    return cli::Usage("spades-profile", line);
}

// The profile in `file`, or the reason there is none.
struct SaveRead {
    std::optional<PlayerData> profile;
    bool wasBase64 = false;
    std::string problem;
};

SaveRead ReadSave(const fs::path& file) {
    const ReadResult read = ReadTextFile(file);
    if (read.status == ReadStatus::Missing) return {std::nullopt, false, "no such file"};
    if (read.status == ReadStatus::Failed) return {std::nullopt, false, read.error};
    DecodedSave decoded = DecodeSave(read.text);
    return {std::move(decoded.profile), decoded.wasBase64, decoded.problem};
}

std::string Indented(const PlayerData& data) {
    return ToJson(data).dump(2) + "\n";
}

int Show(const std::string& dataDir) {
    std::string problem;
    const auto dir = ResolveDataDir(dataDir, problem);
    if (!dir) return Usage(problem);
    const fs::path file = *dir / kSaveFileName;
    const SaveRead save = ReadSave(file);
    if (!save.profile) return Usage(file.string() + " is not a readable save: " + save.problem);
    std::cout << Indented(*save.profile);
    return 0;
}

int Decode(const std::string& file) {
    const SaveRead save = ReadSave(file);
    if (!save.profile) return Usage(file + " is not a readable save: " + save.problem);
    std::cout << Indented(*save.profile);
    return 0;
}

int Encode(const std::string& file) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok)
        return Usage(file + " cannot be read: " +
                     (read.status == ReadStatus::Missing ? "no such file" : read.error));
    const auto profile = ParseProfileJson(read.text);
    if (!profile) return Usage(file + " is not profile JSON (an object with a text playerName)");
    std::cout << Base64Encode(ProfileJson(*profile)) << "\n";
    return 0;
}

int Check(const std::string& file) {
    const SaveRead save = ReadSave(file);
    if (!save.profile) {
        std::cout << file << ": not a readable save: " << save.problem << "\n";
        return kNo;
    }
    const PlayerData& d = *save.profile;
    std::cout << file << ": a readable save (" << (save.wasBase64 ? "Base64" : "plain JSON")
              << ") of player '" << d.playerName << "': " << d.profileList.size()
              << " campaign entries, " << d.itemList.size() << " items\n";
    return 0;
}

int Add(const std::string& dataDir, const std::string& kind, std::int32_t amount) {
    std::string problem;
    const auto dir = ResolveDataDir(dataDir, problem);
    if (!dir) return Usage(problem);
    // A game running on the folder would save over the change.
    const auto lock = DataDirLock::Take(*dir, problem);
    if (!lock) {
        std::cerr << "spades-profile: " << problem << "; nothing changed\n";
        return kNo;
    }
    const fs::path file = *dir / kSaveFileName;
    // Checked first so that a damaged save stays exactly where it is.
    const SaveRead save = ReadSave(file);
    if (!save.profile)
        return Usage(file.string() + " is not a readable save: " + save.problem +
                     "; nothing changed");
    using AddOp = void (DataManager::*)(std::int32_t);
    const std::map<std::string, std::pair<AddOp, std::int32_t PlayerData::*>> kinds = {
        {"coin", {&DataManager::AddGold, &PlayerData::coin}},
        {"crystal", {&DataManager::AddCrystal, &PlayerData::crystal}},
        {"ticket", {&DataManager::AddTicket, &PlayerData::ticket}},
        {"star", {&DataManager::AddStar, &PlayerData::star}}};
    const auto& [add, field] = kinds.at(kind);
    const std::int32_t before = (*save.profile).*field;
    // The game never spends what is not there; neither does support.
    if (amount < 0 && std::int64_t{before} + amount < 0)
        return Usage(kind + " is " + std::to_string(before) + "; taking " +
                     std::to_string(-std::int64_t{amount}) +
                     " would leave it below zero; nothing changed");
    SystemWallClock clock;
    FileWriter writer;
    FileKeyValueStore store(*dir / kStateFileName, writer, clock);
    NoCloudBackup cloud;
    DataManager dm(*dir, store, clock, cloud, writer, LoadCatalogues(AssetDir() + "/catalog"));
    (dm.*add)(amount);
    writer.Flush();
    if (ReadSave(file).profile != dm.data) {
        std::cerr << "spades-profile: the new balance could not be saved in " << file << "\n";
        return kNo;
    }
    std::cout << kind << ": " << before << " -> " << dm.data.*field << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Logs go to stderr: stdout carries the JSON and Base64 the commands print. The file
    // writer logs from its own thread.
    spdlog::set_default_logger(spdlog::stderr_color_mt("spades-profile"));
    spdlog::set_level(spdlog::level::warn);

    CLI::App app{"Shows, converts, checks and adjusts Spades save files."};
    app.require_subcommand(1);
    std::string dataDir, file, kind;
    std::int32_t amount = 0;
    const auto dataDirOption = [&](CLI::App* sub) {
        sub->add_option("--data-dir", dataDir,
                        "the game's data folder (default $XDG_DATA_HOME/spades or "
                        "~/.local/share/spades)");
    };
    CLI::App* show = app.add_subcommand("show", "print the profile as indented JSON");
    dataDirOption(show);
    CLI::App* decode = app.add_subcommand("decode", "print the JSON of a Base64 save");
    decode->add_option("FILE", file, "a save file")->required();
    CLI::App* encode = app.add_subcommand("encode", "print the Base64 save of profile JSON");
    encode->add_option("FILE", file, "a profile JSON file")->required();
    CLI::App* check = app.add_subcommand("check", "say whether FILE is a readable save");
    check->add_option("FILE", file, "a save file")->required();
    CLI::App* add = app.add_subcommand("add", "change a balance and save");
    add->add_option("KIND", kind, "coin, crystal, ticket or star")
        ->required()
        ->check(CLI::IsMember({"coin", "crystal", "ticket", "star"}));
    add->add_option("N", amount, "the amount, negative to take away")->required();
    dataDirOption(add);
    const auto named = [&](CLI::App* sub) { return argc > 1 && sub->get_name() == argv[1]; };
    if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty())
        return Usage(std::string("unknown command '") + argv[1] +
                     "'; the commands are show, decode, encode, check and add");
    if (const auto stop = cli::Parse(app, argc, argv, "spades-profile")) return *stop;
    if (*show) return Show(dataDir);
    if (*decode) return Decode(file);
    if (*encode) return Encode(file);
    if (*check) return Check(file);
    return Add(dataDir, kind, amount);
}
