/*
 * Keeps the player's profile, identifier and scores in step with a cloud database and a file
 * store, and fetches the values the operators set. Start logs in first, because the account key in
 * email names the identifier entry and both profile copies; the boards and switches are requested
 * after it. Service callbacks that use this object are bound through target_, and their results go
 * to the profile, weekly_, boards_ or remote_, often followed by an event for the menus. A fetched
 * profile is either taken over by DataManager or, when refused, replaced with the device's own.
 */
#include "online/BackendController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "online/ChallengeClock.h"
#include "online/LeaderboardPaths.h"
#include "platform/Storage.h"
#include "profile/SaveFile.h"
#include "profile/StateKeys.h"

namespace spades {

BackendController* BackendController::_instance = nullptr;

namespace {

constexpr std::string_view kPlayerID = "PlayerID";
constexpr std::string_view kPlayerSave = "PlayerSave";
constexpr const char* kDownloadFile = "severdata.txt";

// A score on a board: a whole number of 32 bits.
std::optional<std::int32_t> BoardScore(const Json& value) {
    std::int32_t score = 0;
    if (!FromJsonValue(value, score)) return std::nullopt;
    return score;
}

}  // namespace

BackendController::BackendController(BackendServices services, DataManager& profile,
                                     KeyValueStore& store, WeeklyChallenge& weekly,
                                     Leaderboards& boards, RemoteValues& remote,
                                     std::string appVersion)
    : services_(services),
      profile_(profile),
      store_(store),
      weekly_(weekly),
      boards_(boards),
      remote_(remote),
      appVersion_(std::move(appVersion)) {
    profile_.SetCloudBackup(this);
}

BackendController::~BackendController() {
    // The profile was given this object's address as its backup, so the link is cut before the
    // object goes; the profile must therefore outlive the controller.
    profile_.SetCloudBackup(nullptr);
    if (_instance == this) _instance = nullptr;
}

void BackendController::Start() {
    // Only a controller that finds no instance registered logs in. One started while another holds
    // the place, or started a second time, skips the login but still requests the boards and the
    // operators' values.
    if (!_instance) {
        _instance = this;
        LogIn();
    }
    GetEventEndingDate();
    InitialData();
    CheckForceUpdate();
    isInit = true;
    tokens_ = services_.push.SubscribeTokens(
        [](const std::string& token) { spdlog::info("Received Registration Token: {}", token); });
    messages_ = services_.push.SubscribeMessages([](const PushMessage& message) {
        spdlog::info("Received a new message from: {}", message.from);
    });
}

// Makes an account key usable as one database key by turning full stops into commas: "a.b.c"
// becomes "a,b,c". The file store does not use this form.
std::string BackendController::encodeUserEmail(std::string_view key) {
    std::string encoded(key);
    std::replace(encoded.begin(), encoded.end(), '.', ',');
    return encoded;
}

// Reverses encodeUserEmail for keys that held no comma to begin with; a comma of the original key
// would come back as a full stop.
std::string BackendController::decodeUserEmail(std::string_view key) {
    std::string decoded(key);
    std::replace(decoded.begin(), decoded.end(), ',', '.');
    return decoded;
}

// Gives prefix/key, such as "PlayerID/a,b" for the key "a.b", and only when the encoded key parses
// as exactly one path segment equal to itself. A key that splits into several segments would
// address some other node, so it yields nothing and the caller skips its read or write.
std::optional<std::string> BackendController::AccountPath(std::string_view prefix) const {
    const std::string key = encodeUserEmail(email);
    const auto keys = ParseCloudPath(key);
    if (!keys || keys->size() != 1 || keys->front() != key) {
        spdlog::warn(
            "the account key '{}' is no key of the cloud; nothing is read or written "
            "under {}",
            email, prefix);
        return std::nullopt;
    }
    return std::string(prefix) + "/" + key;
}

// Gives nothing while no lock time is stored. Callers then leave the weekly boards alone, and the
// reward falls back to its default path.
std::optional<DateTime> BackendController::WeekEnd() const {
    const std::string text = store_.GetText(StateKeys::WeeklyLockTime.name);
    if (text.empty()) return std::nullopt;
    return ParseDateTime(text);
}

std::filesystem::path BackendController::DownloadFile() const {
    // The download lands beside the save file under a name of its own, so the local save is not
    // overwritten before the copy has been decoded and accepted.
    return profile_.SaveFilePath().parent_path() / kDownloadFile;
}

// Identity and the copies.

void BackendController::LogIn() {
    // The order matters: a first run has to create the profile before the key is chosen, since a
    // missing key falls back to playerName, and the three requests at the end build their paths
    // and file name from email.
    if (profile_.IsFirstRun()) profile_.SetUpFirstRun();  // a new identifier, saved and uploaded
    email = Read(store_, StateKeys::Email);
    if (email.empty() && !profile_.data.playerName.empty()) {
        // The local state was lost but the save was not: the player's identifier is the key.
        spdlog::warn("no account key on this device; '{}' is taken as the key",
                     profile_.data.playerName);
        email = profile_.data.playerName;
        // Stored at once, so the next login finds this same key even if playerName has changed by
        // then.
        Write(store_, StateKeys::Email, email);
    }
    GetPlayerID();
    GetPlayerSave();
    DownloadPlayerSave();
}

void BackendController::GetPlayerID() {
    const auto path = AccountPath(kPlayerID);
    if (!path) return;
    // The one entry of this account, not the whole node of every player's.
    services_.cloud.Get(*path, target_.Bind([this](const CloudSnapshot& s) {
        // A failed read does not tell whether an entry exists, so nothing is registered over it.
        // Only a successful read that finds no usable name goes on to register one.
        if (!s.Ok()) return;
        if (s.value.is_string() && IsPlayerName(s.value.get_ref<const std::string&>())) {
            profile_.SetPlayerID(s.value.get<std::string>());
            return;
        }
        if (!s.value.is_null())
            spdlog::warn(
                "the identifier registered for '{}' is no player name; it is "
                "registered again",
                email);
        // With no local name there is nothing to send, so a new one is generated; otherwise the
        // name this device already has is registered under the key.
        if (profile_.data.playerName.empty()) return CreateNewID();
        PushIDToBackend();
        profile_.events.nameChanged.Publish({});
    }));
}

void BackendController::PushIDToBackend() {
    if (email.empty()) return;
    if (const auto path = AccountPath(kPlayerID))
        services_.cloud.Set(*path, profile_.data.playerName);
}

void BackendController::CreateNewID() {
    spdlog::info("Create New ID");
    profile_.GenerateID();
}

// SetPlayerData decides whether the copy is taken over. When it returns false, rebuild replaces
// the copy at the place it came from, so each caller passes the writer for its own store. rebuild
// runs before Merge returns and is not kept, which is why the callers' lambdas need no binding to
// target_.
template <class Rebuild>
void BackendController::Merge(PlayerData copy, std::string_view where, Rebuild rebuild) {
    if (profile_.SetPlayerData(std::move(copy))) return;
    spdlog::info("the {} copy is older than this device's profile; it is replaced", where);
    rebuild();
}

void BackendController::GetPlayerSave() {
    const auto path = AccountPath(kPlayerSave);
    if (!path) return;
    services_.cloud.Get(*path, target_.Bind([this](const CloudSnapshot& s) {
        // A failed read leaves the database untouched. A null value is different: the read worked
        // and there is no copy yet, so the device's profile is written as the first one.
        if (!s.Ok()) return;
        if (s.value.is_null()) {
            spdlog::info("Fail to get data");
            return BackupPlayerSave();
        }
        std::optional<PlayerData> copy;
        if (s.value.is_string()) copy = ParseProfileJson(s.value.get_ref<const std::string&>());
        if (!copy) {
            spdlog::warn("the database copy of the profile is no profile; it is replaced");
            return BackupPlayerSave();
        }
        // testData has to take its copy here, because the next line moves the profile out.
        testData = *copy;
        Merge(std::move(*copy), "database", [this] { BackupPlayerSave(); });
    }));
}

// The whole profile is stored as one JSON text under the account's key, not as a tree of fields;
// GetPlayerSave accepts a string only for that reason. The callback uses nothing of this object,
// so it is not bound to target_.
void BackendController::WriteProfileText(std::string json) {
    if (email.empty()) return;
    if (const auto path = AccountPath(kPlayerSave))
        services_.cloud.Set(*path, std::move(json), [](const ServiceResult& r) {
            if (!r.Ok()) spdlog::warn("the database copy was not written: {}", r.error);
        });
}

void BackendController::BackupPlayerSave() {
    WriteProfileText(ProfileJson(profile_.data));
}

void BackendController::UpdatePlayerSave(std::string input) {
    if (email.empty()) return;
    // The file is named after the key as it stands, without the comma form of the database paths:
    // the key "a.b" gives "a.b.json". DownloadPlayerSave must build the same name to find it.
    services_.files.Upload(email + ".json", std::move(input),
                           target_.Bind([this](const ServiceResult& r) {
                               if (r.Ok()) return spdlog::info("Finished uploading...");
                               spdlog::warn("{}", r.error);
                               debugText1 = r.error;
                           }));
}

void BackendController::DownloadPlayerSave() {
    if (email.empty()) return;
    services_.files.Download(
        email + ".json", DownloadFile(), target_.Bind([this](const ServiceResult& r) {
            // A file that does not exist and a transfer that failed are not told apart here; in
            // both cases the device saves its own profile.
            if (!r.Ok()) {
                spdlog::info("Fail to get save update current save file instead");
                return profile_.Save();
            }
            spdlog::info("File downloaded.");
            const ReadResult read = ReadTextFile(DownloadFile());
            DecodedSave decoded = DecodeSave(read.text);
            // Both tests are needed: after a failed read, whatever DecodeSave made of the text is
            // disregarded, and the status also chooses which of the two explanations is logged.
            if (read.status != ReadStatus::Ok || !decoded.profile) {
                spdlog::warn(
                    "the file-store copy of the profile is no profile ({}); it is "
                    "replaced",
                    read.status == ReadStatus::Ok ? decoded.problem : read.error);
                return profile_.Save();
            }
            Merge(std::move(*decoded.profile), "file-store", [this] { profile_.Save(); });
        }));
}

// Takes the name without its extension. A failed deletion goes unreported and changes nothing
// here.
void BackendController::RemoveFile(std::string_view name) {
    services_.files.Delete(std::string(name) + ".json", [](const ServiceResult& r) {
        if (r.Ok()) spdlog::info("File deleted successfully.");
    });
}

// The first argument is ignored: the file is named after email, so the account key must already be
// set when the profile asks for an upload.
void BackendController::UploadSave(std::string_view, std::string_view base64) {
    UpdatePlayerSave(std::string(base64));
}

void BackendController::WriteProfile(std::string_view, std::string_view json) {
    WriteProfileText(std::string(json));
}

// Changes the key in memory only. The stored key is written by LogIn, OnSignedIn and SignOut, and
// LogIn reads it back over this value.
void BackendController::SetAccountKey(std::string_view accountKey) {
    email = accountKey;
}

// Both arguments are ignored. What is sent is the profile's playerName at the time of the call, so
// a new name must be in the profile before this is called.
void BackendController::PublishPlayerID(std::string_view, std::string_view) {
    PushIDToBackend();
}

// Sign-in.

void BackendController::SignInWithAccount() {
    services_.signIn.SignInWithAccount(
        target_.Bind([this](const SignInResult& r) { OnSignedIn(r); }));
}

void BackendController::OnSignedIn(const SignInResult& r) {
    if (r.status == ServiceStatus::Failed) return spdlog::info("Task is faulted");
    if (r.status == ServiceStatus::Cancelled) return spdlog::info("Task is canceled");
    // The address must also pass as a player name once encoded. A refusal comes before any member
    // is changed, so the previous key stays in use.
    if (!IsEmailAddress(r.email) || !IsPlayerName(encodeUserEmail(r.email))) {
        spdlog::warn(
            "the account's address '{}' cannot be an account key; still signed in "
            "as '{}'",
            r.email, email);
        return;
    }
    // The key is switched before the requests below, because each builds its path or file name
    // from email when it is called.
    email = r.email;
    signedInEmail_ = r.email;
    // Deletes the file kept under the player's name, which is the key LogIn uses when there is no
    // account key. It comes before GetPlayerID, whose reply may replace playerName and with it the
    // name of the file to delete.
    RemoveFile(profile_.data.playerName);
    GetPlayerID();
    GetPlayerSave();
    DownloadPlayerSave();
    GetPlayerHighScore();
    GetPlayerNoelScore();
    // Stored before the menus hear of it: the information popup labels its button from it.
    Write(store_, StateKeys::Email, r.email);
    events.signedIn.Publish({});
    profile_.events.nameChanged.Publish({});
    spdlog::info("Signed in: user {}, {} <{}>", r.userId, r.displayName, r.email);
    BackendAuth();
}

void BackendController::BackendAuth() {
    // Puts back the address of the account signed in through this object, if there is one;
    // otherwise the current key stays.
    if (!signedInEmail_.empty()) email = signedInEmail_;
}

// Only reports the outcome: neither the account key nor the stored state changes, so an anonymous
// session keeps using the key in email.
void BackendController::BackendAuthAnon() {
    services_.signIn.SignInAnonymously([](const SignInResult& r) {
        if (r.status == ServiceStatus::Cancelled)
            return spdlog::error("anonymous sign-in was cancelled");
        if (!r.Ok()) return spdlog::error("anonymous sign-in failed: {}", r.error);
        spdlog::info("Signed in anonymously: {} ({})", r.displayName, r.userId);
    });
}

void BackendController::SignOut() {
    services_.signIn.SignOut();
    // Cleared so that a later BackendAuth does not bring the account back.
    signedInEmail_.clear();
    Write(store_, StateKeys::Email, "");
}

// The operators' values.

void BackendController::GetEventEndingDate() {
    services_.cloud.Get(RemotePaths::EventEndDate, target_.Bind([this](const CloudSnapshot& s) {
        if (!s.Ok() || s.value.is_null()) return;
        std::string problem;
        const auto end = ReadEventEndDate(s.value, problem);
        // An unreadable date leaves the one already in remote_ and publishes nothing, so listeners
        // hear only of a date that was read.
        if (!end) return spdlog::warn("the event's end date from the cloud {}", problem);
        remote_.endEventDate = end;
        events.eventEndDateRead.Publish({});
    }));
}

void BackendController::InitialData() {
    // The calls after this one do not wait for its reply: the weekly paths are built from the lock
    // time that is in the store when each call is made.
    GetWeeklyChallengeData();
    GetCurrentEvent();
    GetChallengeReward();
    GetWeeklyChallengeLeaderBoard();
    GetNoelLeaderBoard();
    GetPlayerNoelScore();
    GetPlayerHighScore();
}

void BackendController::GetWeeklyChallengeData() {
    services_.cloud.Get(RemotePaths::WeeklyChallenge, target_.Bind([this](const CloudSnapshot& s) {
        if (!s.Ok() || s.value.is_null()) return;
        std::string problem;
        // The parsed result serves only as a check; what is handed on is the JSON text itself.
        // Checking first keeps an unusable value from replacing the challenge in use.
        if (!ReadWeeklyChallenge(s.value, problem))
            return spdlog::warn("the weekly challenge from the cloud {}; the last one stands",
                                problem);
        weekly_.UpdateWeeklyChallengeData(s.value.dump());
    }));
}

void BackendController::GetCurrentEvent() {
    services_.cloud.Get(RemotePaths::CurrentEvent, target_.Bind([this](const CloudSnapshot& s) {
        if (!s.Ok() || s.value.is_null()) return;
        std::string problem;
        if (auto name = ReadRemoteText(s.value, problem))
            remote_.currentEvent = std::move(*name);
        else
            spdlog::warn("the current event from the cloud {}", problem);
    }));
}

void BackendController::GetChallengeReward() {
    const auto weekEnd = WeekEnd();
    const std::string path =
        weekEnd ? WeeklyRewardPath(*weekEnd) : std::string(kDefaultWeeklyRewardPath);
    services_.cloud.Get(path, target_.Bind([this, path](const CloudSnapshot& s) {
        if (!s.Ok()) return;
        // path is captured to tell which table was asked for. If the default one was already the
        // answer's source, a null ends the search instead of asking for the same table again.
        if (s.value.is_null() && path != kDefaultWeeklyRewardPath) {
            // A week without a table of its own pays from the standing one.
            services_.cloud.Get(kDefaultWeeklyRewardPath,
                                target_.Bind([this](const CloudSnapshot& d) {
                                    if (!d.Ok() || d.value.is_null()) return;
                                    spdlog::info("Get Challenge Reward");
                                    weekly_.SetChallengeReward(d.value);
                                }));
            return;
        }
        if (s.value.is_null()) return;
        spdlog::info("Get Challenge Reward");
        weekly_.SetChallengeReward(s.value);
    }));
}

// Turns a board's members into rows in the order they are listed; nothing is sorted here. Anything
// but an object gives an empty list, and a member with an unusable name or score is counted for
// one warning instead of failing the whole board.
std::vector<PlayerWeeklyHighScore> BackendController::Rows(const Json& members,
                                                           std::string_view board) {
    std::vector<PlayerWeeklyHighScore> rows;
    if (!members.is_object()) return rows;
    std::size_t refused = 0;
    for (const auto& [name, value] : members.items()) {
        const auto score = BoardScore(value);
        if (score && IsPlayerName(name))
            rows.push_back({name, *score});
        else
            ++refused;
    }
    if (refused > 0)
        spdlog::warn("{} member(s) of '{}' are no player's score; left out", refused, board);
    return rows;
}

// Finds the player by name and gives rank and score. With scores 10, 20, 30 and 40 and the player
// at 30, i is 2 and the rank 4 - 2 = 2. Members with unusable values still count towards c and i,
// unlike in Rows, so the query must return the whole range being ranked, in ascending order.
std::optional<std::pair<std::int32_t, std::int32_t>> BackendController::RankOf(
    const Json& members) const {
    if (!members.is_object()) return std::nullopt;
    // Ascending: at position i of c members (0 the lowest) the rank is c - i.
    const auto c = static_cast<std::int32_t>(members.size());
    std::int32_t i = 0;
    for (const auto& [name, value] : members.items()) {
        // The name is compared when the reply is handled, so a name that changed after the request
        // is the one looked for.
        if (name == profile_.data.playerName) {
            const auto score = BoardScore(value);
            if (!score) return std::nullopt;
            return std::pair{c - i, *score};
        }
        ++i;
    }
    return std::nullopt;
}

void BackendController::GetWeeklyChallengeLeaderBoard() {
    // The old rows go before the request is made, and the flag tells an empty board from one that
    // has not been read. It stays false when there is no week end or the query fails.
    boards_.leaderBoard.clear();
    boards_.leaderBoardArrived = false;
    const auto weekEnd = WeekEnd();
    if (!weekEnd) return;
    const std::string board = WeeklyLeaderBoardPath(*weekEnd);
    services_.cloud.Query(board, {true, std::nullopt, 5},
                          target_.Bind([this, board](const CloudSnapshot& s) {
                              if (!s.Ok()) return;
                              _rootSnap = s.value;
                              // The board is filled and the flag set before the event, so
                              // listeners see both when they redraw.
                              boards_.leaderBoard = Rows(s.value, board);
                              boards_.leaderBoardArrived = true;
                              events.weeklyBoardRead.Publish({});
                          }));
}

void BackendController::GetPlayerHighScore() {
    const auto weekEnd = WeekEnd();
    if (!weekEnd) return;
    services_.cloud.Query(WeeklyLeaderBoardPath(*weekEnd), {true, Json(1), std::nullopt},
                          target_.Bind([this](const CloudSnapshot& s) {
                              if (!s.Ok()) return;
                              const auto rank = RankOf(s.value);
                              // No entry, or one with an unusable score, sets the index to 99 and
                              // the score to 0. An entry of 0 changes nothing, so the rank set
                              // earlier stands.
                              if (!rank) return weekly_.SetPlayerLeaderBoardIndex(99, 0);
                              if (rank->second == 0) return;
                              weekly_.SetPlayerLeaderBoardIndex(rank->first, rank->second);
                          }));
}

void BackendController::UpdateWeeklyChallengeMatch(std::string_view name, std::int32_t score) {
    AddNewWeeklyChallengeMatch(name, score);
}

void BackendController::AddNewWeeklyChallengeMatch(std::string_view name, std::int32_t score) {
    const auto weekEnd = WeekEnd();
    if (!weekEnd || !IsPlayerName(name)) {
        spdlog::warn("the weekly score {} of '{}' has no board to go to", score, name);
        return;
    }
    // The entry is keyed by name, so a player has one score per week. It is not compared with the
    // score already there: a lower one replaces a higher one, and the caller decides what is worth
    // sending.
    services_.cloud.Set(WeeklyLeaderBoardPath(*weekEnd) + "/" + std::string(name), score);
    // Both reads come after the write so that the list and the player's rank can take in the new
    // score.
    GetWeeklyChallengeLeaderBoard();
    GetPlayerHighScore();
}

void BackendController::GetNoelLeaderBoard() {
    // Works like the weekly board, but on a fixed path, so it needs no week end and is requested
    // each time.
    boards_.eventLeaderBoard.clear();
    boards_.eventLeaderBoardArrived = false;
    services_.cloud.Query(kNoelLeaderBoardPath, {true, std::nullopt, 5},
                          target_.Bind([this](const CloudSnapshot& s) {
                              if (!s.Ok()) return;
                              boards_.eventLeaderBoard = Rows(s.value, kNoelLeaderBoardPath);
                              boards_.eventLeaderBoardArrived = true;
                              events.eventBoardRead.Publish({});
                          }));
}

void BackendController::GetPlayerNoelScore() {
    services_.cloud.Query(kNoelLeaderBoardPath, {true, Json(1), std::nullopt},
                          target_.Bind([this](const CloudSnapshot& s) {
                              if (!s.Ok()) return;
                              const auto rank = RankOf(s.value);
                              if (!rank) {
                                  // Without an entry only the values in memory are reset; the high
                                  // score in the store is left alone, as it is written just for a
                                  // score other than 0.
                                  boards_.playerIndex = 99;
                                  boards_.playerHighScore = 0;
                              } else if (rank->second != 0) {
                                  boards_.playerIndex = rank->first;
                                  boards_.playerHighScore = rank->second;
                                  Write(store_, StateKeys::NoelHighScore, rank->second);
                              }
                              // The panel's own row follows the rank.
                              events.eventBoardRead.Publish({});
                          }));
}

// Overwrites the player's entry without comparing scores. Unlike the weekly counterpart it does
// not read the board again, so the rows in memory stay until the next request.
void BackendController::UpdateNoelHighScore(std::string_view userName, std::int32_t value) {
    if (!IsPlayerName(userName)) {
        spdlog::warn("the event score {} of '{}' has no board to go to", value, userName);
        return;
    }
    services_.cloud.Set(std::string(kNoelLeaderBoardPath) + "/" + std::string(userName), value);
}

void BackendController::CheckForceUpdate() {
    services_.cloud.Get(RemotePaths::ForceUpdate, target_.Bind([this](const CloudSnapshot& s) {
        if (!s.Ok() || s.value.is_null()) return;
        std::string problem;
        const auto force = ReadForceUpdate(s.value, problem);
        if (!force) return spdlog::warn("the forced-update switch from the cloud {}", problem);
        // The version is fetched only when the switch is on. Otherwise updateNeeded keeps its
        // value and updateChecked is not published.
        if (*force) CheckForUpdate();
    }));
}

void BackendController::CheckForUpdate() {
    services_.cloud.Get(RemotePaths::CurrentVersion, target_.Bind([this](const CloudSnapshot& s) {
        if (!s.Ok() || s.value.is_null()) return;
        std::string problem;
        const auto version = ReadRemoteText(s.value, problem);
        if (!version) return spdlog::warn("the current version from the cloud {}", problem);
        // Any difference counts, not just a newer version: with "1.2" in the cloud, an app at
        // "1.3" is also told to update. The texts must match exactly.
        const bool differs = *version != appVersion_;
        if (differs) spdlog::info("Need to Update");
        remote_.updateNeeded = differs;
        // Published for equal versions too, so a listener learns that the check has finished; a
        // failed or unreadable answer publishes nothing.
        events.updateChecked.Publish({differs});
    }));
}

}  // namespace spades
