#pragma once
// The weekly challenge popup on a menu scene, driven as a player would: a returning player in
// a running week, the cloud client over a local cloud of its own (answered at once, the replies
// through the reply queue), the wall clock the test sets on the challenge clock, a rewarded
// video that reports when the test says, and a table scene that only counts its openings. The
// test fills the cloud (the week's match, its prize table, its board), then calls Start, which
// logs in, reads the cloud and loads the menu with the popup registered; the hub's hooks are
// recorded by name.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/MenuPopupWorld.h"
#include "features/WeeklyChallengePopupController.h"
#include "online/ChallengeClock.h"
#include "platform/cloud/LocalCloud.h"

namespace spades::test {

// The week running on Wednesday 20 March 2024 at noon, challenge time, ends on Sunday 24.
inline const DateTime kWednesdayNoon = MakeDateTime(2024, 3, 20, 12, 0, 0);
inline constexpr const char* kWeekEnd = "2024-03-24 00:00:00";
inline constexpr const char* kWeekBoard = "PlayerData 24-03-2024";

// A week's prizes: place 1 pays 900 coins, 30 crystals and the board 21; place 2 a chest of
// coins and crystals; 3 coins; 4 and 5 crystals; every place below 100 coins.
inline Json WeekPrizes() {
    return {{"Top1", {{"Coin", 900}, {"Crystal", 30}, {"Item", 21}}},
            {"Top2", {{"Coin", 600}, {"Crystal", 5}}},
            {"Top3", {{"Coin", 400}}},
            {"Top4", {{"Crystal", 10}}},
            {"Top5", {{"Crystal", 5}}},
            {"Top5+", {{"Coin", 100}}}};
}

// The week's match: a partnership match to 350 against avatars 4, 5 and 6.
inline LevelProfile WeekMatch() {
    LevelProfile p = SampleLevel(0);
    p.mode = GameMode::ClassicTeam;
    p.targetPoint = 350;
    p.bot1Avatar = 4;
    p.bot2Avatar = 5;
    p.bot3Avatar = 6;
    return p;
}

struct WeeklyPopupWorld : PopupSceneWorld {
    explicit WeeklyPopupWorld(DateTime challengeNow = kWednesdayNoon, std::int32_t tickets = 3,
                              ItemCatalogues catalogues = ManyAvatars())
        : catalogues_(std::move(catalogues)) {
        Now(challengeNow);
        PlayerData p = SampleProfile();
        p.ticket = tickets;
        p.weeklyChallengeHighScore = 0;
        profiles.StoreReturningPlayer(p);
        profiles.store.SetText("Email", p.playerName);
        profiles.store.SetText("WeeklyLockTime", kWeekEnd);
        SetFlag(profiles.store, StateKeys::WeeklyClaimed, true);
        SetCloud("WeeklyChallenge", ToJson(WeekMatch()));
        SetCloud("WeeklyChallengeReward 24-03-2024", WeekPrizes());
        RecordHooks(hooks, hooked);
    }
    ~WeeklyPopupWorld() { scenes.UnloadActive(); }

    // The player's own name, the key of its row on the board.
    static std::string Me() { return SampleProfile().playerName; }

    void Start() {
        data = profiles.Make(catalogues_);
        game.dataManager = data.get();
        weekly = std::make_unique<WeeklyChallenge>(*data, profiles.store, boards, profiles.clock);
        backend = std::make_unique<BackendController>(
            BackendServices{cloud.Database(), cloud.Files(), signIn, push}, *data, profiles.store,
            *weekly, boards, remote, "1.0.0");
        ticketVideo = weekly->TicketVideo(ads);
        backend->Start();
        Settle();
        RegisterScenes([this](PopupHost& popups) {
            RegisterWeeklyPopup(popups, {*weekly, boards, *backend, *data, game, scenes, loop,
                                         backKeys, profiles.clock, analytics, ads, hooks});
        });
        LoadMenu();
    }

    // The challenge clock reads `challenge`.
    void Now(DateTime challenge) { profiles.clock.Set(challenge + kChallengeClockBehindUtc); }
    void SetCloud(std::string_view path, Json value) {
        cloud.Database().Set(path, std::move(value));
        Settle();
    }
    // Frames until every reply posted so far (and those they ask for) has come.
    void Settle() {
        for (int i = 0; i < 4; ++i)
            Frame();
    }
    void Open() {
        host->Open(kWeeklyChallengePopup);
        Frame();
    }
    // The popup's own nodes.
    Node& In(std::string_view name) { return PopupSceneWorld::In(kWeeklyChallengePopup, name); }
    bool Shown(std::string_view name) { return In(name).ActiveInHierarchy(); }
    using PopupSceneWorld::Tap;
    void Tap(std::string_view name) { PopupSceneWorld::Tap(In(name)); }
    WeeklyChallengePopupController& Popup() {
        return *host->Controller<WeeklyChallengePopupController>(kWeeklyChallengePopup);
    }
    // Row i of the board (0 the best) as "name score".
    std::string Row(std::size_t i) {
        const Node& r = *Popup().leaderBoardCells[i];
        return r.Child(0)->Text() + " " + r.Child(1)->Text();
    }
    std::vector<std::string> Events() const { return analyticsSink.Names(); }

    TempDir cloudDir;
    ProfileWorld profiles;
    ReplyQueue replies{loop};
    LocalCloud cloud{replies, loop, clock, cloudDir.path, CloudFaults{}, LocalCloud::Work::AtOnce};
    FakeSignIn signIn{replies};
    FakePushMessages push{replies};
    FakeRewardedVideo video{replies};
    AdsManager ads{video, "app", "unit"};
    FakeAnalytics analyticsSink;
    AnalyticsManager analytics{analyticsSink};
    Random random{1};
    GameController game{loop, random, profiles.store, ComputerPlayers{}};
    std::unique_ptr<DataManager> data;
    Leaderboards boards;
    RemoteValues remote;
    std::unique_ptr<WeeklyChallenge> weekly;
    std::unique_ptr<BackendController> backend;
    Subscription ticketVideo;
    MenuHooks hooks;
    std::vector<std::string> hooked;

  private:
    ItemCatalogues catalogues_;
};

}  // namespace spades::test
