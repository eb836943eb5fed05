#pragma once
// A backend client on a fresh profile world, over one of two clouds: the recording fakes, which
// answer only when the test says, or the local cloud in a folder of its own, with faults if
// asked. The profile world's wall clock stands on Sunday 17 March 2024, 10:05:42 (universal
// time), so the challenge week running ends on Sunday 24 March.
#include <memory>
#include <optional>

#include "online/BackendController.h"
#include "platform/cloud/LocalCloud.h"
#include "profile/ProfileWorld.h"
#include "profile/StateKeys.h"
#include "support/FakeServices.h"

namespace spades::test {

// A returning player's profile, as this device last saved it.
inline PlayerData LocalProfile() {
    PlayerData p = SampleProfile(4, 5);
    p.revision = 10;
    return p;
}

struct BackendWorld {
    // With `faults` (or `local`) the backend talks to a local cloud in `cloudDir`.
    explicit BackendWorld(bool local = false, std::optional<CloudFaults> faults = std::nullopt) {
        if (local || faults)
            cloud = std::make_unique<LocalCloud>(replies, loop, clock, cloudDir.path,
                                                 faults.value_or(CloudFaults{}));
    }

    CloudDatabase& Db() { return cloud ? cloud->Database() : fakeDb; }
    FileStore& Files() { return cloud ? cloud->Files() : fakeFiles; }

    // A returning player whose save holds `p` and whose account key is its name.
    void ReturningPlayer(const PlayerData& p = LocalProfile()) {
        profiles.StoreReturningPlayer(p);
        profiles.store.SetText("Email", p.playerName);
    }
    void Make(std::string appVersion = "1.0.0") {
        dm = profiles.Make();
        weekly = std::make_unique<WeeklyChallenge>(*dm, profiles.store, boards, profiles.clock);
        backend = std::make_unique<BackendController>(BackendServices{Db(), Files(), signIn, push},
                                                      *dm, profiles.store, *weekly, boards, remote,
                                                      std::move(appVersion));
    }
    void Start() {
        Make();
        backend->Start();
    }
    // Frames until the cloud's work so far is answered (the clock moving `step` a frame).
    void Settle(int frames = 2, Micros step = 0) {
        for (int i = 0; i < frames; ++i) {
            if (cloud) cloud->Drain();
            clock.Advance(step);
            loop.Frame();
        }
    }

    // Synchronous access to the local cloud, for setting it up and reading it back.
    Json CloudValue(std::string_view path) {
        Json got;
        Db().Get(path, [&got](const CloudSnapshot& s) { got = s.value; });
        Settle();
        return got;
    }
    void SetCloud(std::string_view path, Json value) {
        Db().Set(path, std::move(value));
        Settle();
    }
    void PutFile(std::string_view name, std::string bytes) {
        Files().Upload(name, std::move(bytes), {});
        Settle();
    }

    // The fake's calls as "op path" lines.
    std::vector<std::string> DbCalls() const {
        std::vector<std::string> lines;
        for (const auto& c : fakeDb.calls)
            lines.push_back(c.op + " " + c.path);
        return lines;
    }

    TempDir cloudDir;
    ProfileWorld profiles;
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
    FakeCloudDatabase fakeDb{replies};
    FakeFileStore fakeFiles{replies};
    std::unique_ptr<LocalCloud> cloud;
    FakeSignIn signIn{replies};
    FakePushMessages push{replies};
    std::unique_ptr<DataManager> dm;
    Leaderboards boards;
    RemoteValues remote;
    std::unique_ptr<WeeklyChallenge> weekly;
    std::unique_ptr<BackendController> backend;
};

}  // namespace spades::test
