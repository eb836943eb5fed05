#pragma once
// The daily course and gift wheel popups on a menu scene, driven as a player would: a
// returning player's profile with an avatar catalogue of ids 0 to 60, the wall clock the test
// sets, a match controller, the recording fakes of the services, and a table scene that only
// counts its openings. The test shapes the tables, then calls Start, which loads the menu and
// registers both popups; the hub's hooks are recorded by name.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ComputerSeats.h"
#include "features/DailyCoursePopupController.h"
#include "features/DailyGiftPopup.h"
#include "features/RecordedHooks.h"
#include "profile/ProfileWorld.h"
#include "profile/StateKeys.h"
#include "support/FakeServices.h"
#include "support/SceneWorld.h"

namespace spades::test {

inline ItemCatalogues ManyAvatars() {
    ItemCatalogues c = TestCatalogues();
    c.AvatarItemData.clear();
    for (int id = 0; id <= 60; ++id)
        c.AvatarItemData.push_back({Item(ItemType::Avatar, id, "Player " + std::to_string(id)),
                                    "avatar/" + std::to_string(id)});
    return c;
}

// Stage 1 draws Lv1 players (weight 40) or Lv5 ones (60); stages 2 and 3 have one entry each.
inline DailyCourseTables SmallCourseTables() {
    DailyCourseTables t;
    t.dailyCourseLockTime = 6;
    t.botLevels = {{1, AILevel::Lv1, AILevel::Lv1, AILevel::Lv1, 40},
                   {1, AILevel::Lv5, AILevel::Lv5, AILevel::Lv5, 60},
                   {2, AILevel::Lv2, AILevel::Lv2, AILevel::Lv3, 100},
                   {3, AILevel::Lv4, AILevel::Lv4, AILevel::Lv4, 100}};
    t.targetPointList = {{150, 100, 1}, {200, 100, 2}, {250, 100, 3}};
    t.gameModeSolo = {{GameMode::MirrorSolo, 100, 0}};
    t.gameModeTeam = {{GameMode::WhizTeam, 100, 0}};
    t.rewards = {{300, 20, 0, 1, 100}};
    return t;
}

// Eight coin sectors of 100, 200, ... 800, equally likely.
inline DailyGiftTables SmallGiftTables() {
    DailyGiftTables t;
    t.luckyWheelDelayTime = 8;
    t.rewardCount = 10;
    t.webmailDomain = "gmail.com";
    for (int i = 0; i < kWheelSectors; ++i)
        t.rewardList.push_back({RewardType::Coin, 100 * (i + 1), 12.5f});
    t.firstMilestone = {{300, 100, RewardType::Coin}};
    t.secondMilestone = {{40, 100, RewardType::Cash}};
    return t;
}

// A seed whose generator draws `r` first from 0 to 99.
inline std::uint64_t SeedDrawingFirst(int r) {
    for (std::uint64_t seed = 1;; ++seed) {
        Random probe(seed);
        if (probe.Int(0, 100) == r) return seed;
    }
}

struct MenuPopupWorld : PopupSceneWorld {
    explicit MenuPopupWorld(ItemCatalogues catalogues = ManyAvatars()) {
        profiles.clock.Set(MakeDateTime(2024, 3, 17, 10, 0, 0));
        profiles.StoreReturningPlayer(SampleProfile(0));
        data = profiles.Make(std::move(catalogues));
        game.dataManager = data.get();
        course.state.dailyCourseLockTime = courseTables.dailyCourseLockTime;
        RecordHooks(hooks, hooked);
    }
    ~MenuPopupWorld() { scenes.UnloadActive(); }

    void Start() {
        RegisterScenes([this](PopupHost& popups) {
            RegisterDailyCoursePopup(popups, &courseTables,
                                     {course, *data, game, scenes, loop, random, analytics, hooks});
            RegisterDailyGiftPopup(popups, &giftTables,
                                   {*data, profiles.store, random, analytics, notifications, ads,
                                    audio, loop, backKeys, hooks});
        });
        LoadMenu();
    }

    void SetClock(int year, int month, int day, int hour, int minute, int second = 0) {
        profiles.clock.Set(MakeDateTime(year, month, day, hour, minute, second));
    }

    DailyCoursePopupController& Course() {
        return *host->Controller<DailyCoursePopupController>(kDailyCoursePopup);
    }
    DailyGiftPopup& Gift() { return *host->Controller<DailyGiftPopup>(kDailyGiftPopup); }
    std::vector<std::string> Events() const { return fakes.analytics.Names(); }

    ProfileWorld profiles;
    std::unique_ptr<DataManager> data;
    Random random{1};
    ComputerSeats computers{random};
    GameController game{loop, random, profiles.store, computers.Players()};
    DailyCourse course{profiles.store, profiles.clock};
    DailyCourseTables courseTables = SmallCourseTables();
    DailyGiftTables giftTables = SmallGiftTables();
    FakeServices fakes{loop};
    AnalyticsManager analytics{fakes.analytics};
    NotifManager notifications{fakes.notifications};
    AdsManager ads{fakes.video, "app", "unit"};
    RecordingAudio audioPlayer;
    std::string sceneName = "MainMenu";
    AudioManager audio{audioPlayer, profiles.store, loop, sceneName};
    MenuHooks hooks;
    std::vector<std::string> hooked;  // the hub's hooks, in the order they ran
};

}  // namespace spades::test
