#pragma once
// The game's one gateway to the hosted services: the player's identity and account key, the
// two cloud copies of the profile (the profile JSON in the database under "PlayerSave", the
// Base64 save in the file store as "<account key>.json"), the account sign-in, the operators'
// values and the two leaderboards. Every request is fire-and-forget: replies come through the
// reply queue in any order, or never, and each is applied to the live state of its moment; a
// lost reply leaves the local profile in force.
//
// The profile owner saves through it (CloudBackup): each save uploads the Base64 save and
// writes the database copy. Cloud copies are merged by the profile owner's rule, and a copy
// older than the live profile (profile/PlayerData.h, revision) is not merged but replaced from
// the live profile, as a missing one is. Values from the cloud are checked where they enter
// (online/RemoteValues.h): one of the wrong form is refused with one log line. Account keys and
// player names become single keys of a path, never a path of their own.
//
// What screens show from it is published on `events`, besides the profile owner's own
// (a merged copy: CloudCopyMerged, the name: NameChanged).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "features/WeeklyChallenge.h"
#include "online/Leaderboards.h"
#include "online/RemoteValues.h"
#include "platform/EventChannel.h"
#include "platform/KeyValueStore.h"
#include "platform/ReplyQueue.h"
#include "platform/services/CloudDatabase.h"
#include "platform/services/FileStore.h"
#include "platform/services/PushMessages.h"
#include "platform/services/SignIn.h"
#include "profile/CloudBackup.h"
#include "profile/DataManager.h"

namespace spades {

struct EventEndDateRead {};  // the hub shows the snowman and the event button again
struct WeeklyBoardRead {};   // the weekly popup fills its rows
struct EventBoardRead {};    // the event panel fills its rows
struct UpdateChecked {       // the hub shows or hides its update panel
    bool show = false;
};
struct SignedIn {};  // the menus refresh; the information popup relabels its button

struct BackendEvents {
    EventChannel<EventEndDateRead> eventEndDateRead;
    EventChannel<WeeklyBoardRead> weeklyBoardRead;
    EventChannel<EventBoardRead> eventBoardRead;
    EventChannel<UpdateChecked> updateChecked;
    EventChannel<SignedIn> signedIn;
};

struct BackendServices {
    CloudDatabase& cloud;
    FileStore& files;
    SignIn& signIn;
    PushMessages& push;
};

class BackendController final : public CloudBackup, public ScoreUploads {
  public:
    static BackendController* _instance;

    // `appVersion` is compared with the operators' "CurrentVersion".
    BackendController(BackendServices services, DataManager& profile, KeyValueStore& store,
                      WeeklyChallenge& weekly, Leaderboards& boards, RemoteValues& remote,
                      std::string appVersion);
    ~BackendController() override;
    BackendController(const BackendController&) = delete;
    BackendController& operator=(const BackendController&) = delete;

    // The creation steps: the first live instance logs in; every one reads the event's end,
    // the initial data and the forced-update switch, in that order, without waiting.
    void Start();

    bool isInit = false;
    std::string email;       // the account key
    PlayerData testData;     // the last copy parsed from the database
    std::string debugText1;  // the error of the last failed upload
    Json _rootSnap;          // the last weekly board read
    BackendEvents events;

    // Identity, the copies and sign-in.
    void LogIn();
    void SignInWithAccount();
    void GetPlayerID();
    void PushIDToBackend();
    void CreateNewID();
    void GetPlayerSave();
    void BackupPlayerSave();
    void DownloadPlayerSave();
    void UpdatePlayerSave(std::string input);
    void RemoveFile(std::string_view name);
    static std::string encodeUserEmail(std::string_view key);
    static std::string decodeUserEmail(std::string_view key);
    // The account sign-in has already signed the service in; this takes its address again.
    void BackendAuth();
    void BackendAuthAnon();
    void SignOut();

    // The operators' values and the leaderboards.
    void GetEventEndingDate();
    void InitialData();
    void GetWeeklyChallengeData();
    void GetCurrentEvent();
    void GetChallengeReward();
    void GetWeeklyChallengeLeaderBoard();
    void GetPlayerHighScore();
    void UpdateWeeklyChallengeMatch(std::string_view name, std::int32_t score) override;
    void AddNewWeeklyChallengeMatch(std::string_view name, std::int32_t score);
    void GetNoelLeaderBoard();
    void GetPlayerNoelScore();
    void UpdateNoelHighScore(std::string_view userName, std::int32_t value) override;
    void CheckForceUpdate();
    void CheckForUpdate();

    // The profile owner's saves.
    void UploadSave(std::string_view accountKey, std::string_view base64) override;
    void WriteProfile(std::string_view accountKey, std::string_view json) override;
    void SetAccountKey(std::string_view accountKey) override;
    void PublishPlayerID(std::string_view accountKey, std::string_view playerID) override;

    // Where the downloaded file-store copy lands.
    std::filesystem::path DownloadFile() const;

  private:
    // "<prefix>/<encoded account key>", nullopt (with its log line) for a key that is not one
    // key of the tree.
    std::optional<std::string> AccountPath(std::string_view prefix) const;
    // The path of the running week's node under `prefix`; nullopt without a week.
    std::optional<DateTime> WeekEnd() const;
    void WriteProfileText(std::string json);
    // A copy that arrived: merged, or (older than the live profile) replaced by `rebuild`.
    template <class Rebuild>
    void Merge(PlayerData copy, std::string_view where, Rebuild rebuild);
    // The rows of a top-five reply, in the order given (lowest first).
    static std::vector<PlayerWeeklyHighScore> Rows(const Json& members, std::string_view board);
    // The rank of the player in an ascending list of members: c - i; nullopt when not listed.
    std::optional<std::pair<std::int32_t, std::int32_t>> RankOf(const Json& members) const;
    void OnSignedIn(const SignInResult& result);

    BackendServices services_;
    DataManager& profile_;
    KeyValueStore& store_;
    WeeklyChallenge& weekly_;
    Leaderboards& boards_;
    RemoteValues& remote_;
    std::string appVersion_;
    std::string signedInEmail_;
    Subscription tokens_;
    Subscription messages_;
    ReplyTarget target_;  // last: replies that come after the controller are dropped
};

}  // namespace spades
