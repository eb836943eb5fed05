// Every text of the campaign's level popups and of the reminder toast, painted with the game's
// fonts, fits the box the layout gives it: every level of the shipped campaign with its
// catalogue names, requirements and prizes, the longest countdown, and the three reminders.
#include <gtest/gtest.h>

#include "app_sdl/TextsFit.h"
#include "campaign/CampaignMenu.h"
#include "campaign/CampaignRules.h"
#include "platform/services/DesktopNotifications.h"
#include "profile/Catalogue.h"
#include "profile/ProfileWorld.h"
#include "services/NotifManager.h"
#include "support/SceneWorld.h"
#include "ui/NotificationToast.h"

namespace spades {
namespace {

const std::string kAssets = SPADES_ASSET_DIR;

class CampaignTextsFit : public testing::TextsFitTest {};

// The shipped campaign and catalogue on a menu scene with the campaign's popups.
struct ShippedCampaign : test::PopupSceneWorld {
    explicit ShippedCampaign(const std::function<void(std::vector<LevelProfile>&)>& progress) {
        const auto asset = LoadCampaignData(kAssets + "/campaign.json");
        if (!asset) ADD_FAILURE() << "the shipped campaign does not load";
        PlayerData stored = test::SampleProfile(0);
        if (asset) stored.profileList = asset->campaignList;
        progress(stored.profileList);
        profiles.StoreReturningPlayer(stored);
        test::LogCapture quiet;  // the sample's own items are not in the shipped catalogue
        data = profiles.Make(LoadCatalogues(kAssets + "/catalog"));
        data->campaignData = kAssets + "/campaign.json";
        campaign = std::make_unique<Campaign>(*data);
        game.dataManager = data.get();
        RegisterScenes([this](PopupHost& popups) {
            RegisterCampaignPopups(popups, {*campaign, game, scenes, loop, backKeys});
        });
        LoadMenu();
    }
    ~ShippedCampaign() { scenes.UnloadActive(); }

    std::vector<std::int32_t> Levels() const {
        std::vector<std::int32_t> levels;
        for (const LevelProfile& e : data->data.profileList)
            if (levels.empty() || levels.back() != e.level) levels.push_back(e.level);
        return levels;
    }
    // Opens the level's popup; its root.
    const Node& Open(std::int32_t level) {
        EnableCampaign(*host, *data, level);
        loop.Frame();
        return *host->Root(host->OpenName());
    }

    test::ProfileWorld profiles;
    std::unique_ptr<DataManager> data;
    std::unique_ptr<Campaign> campaign;
    Random random;
    MemoryKeyValueStore store;
    GameController game{loop, random, store, ComputerPlayers{}};
};

TEST_F(CampaignTextsFit, EveryLevelsPopupWithItsLongestCountdown) {
    // Secret levels locked for 23:59:59 more, the longest countdown; shown once in the main
    // view (lost last) and once in the waiting view (won last).
    for (const bool wonLast : {false, true}) {
        SCOPED_TRACE(wonLast);
        ShippedCampaign w([&](std::vector<LevelProfile>& list) {
            for (LevelProfile& e : list) {
                if (!e.isSecret) continue;
                e.timeLock = FormatDateTime(HoursAfter(MakeDateTime(2024, 3, 17, 10, 5, 42), 24));
                e.lastGameWon = wonLast;
            }
        });
        for (const std::int32_t level : w.Levels()) {
            SCOPED_TRACE(level);
            testing::ExpectTextsFit(painter, w.Open(level));
        }
    }
}

TEST_F(CampaignTextsFit, TheThreeRemindersOnTheToast) {
    test::TempDir dir;
    VirtualClock frameClock;
    FrameLoop loop(frameClock);
    SceneManager scenes(loop);
    ReplyQueue replies(loop);
    FixedWallClock wall(MakeDateTime(2024, 3, 17, 10));
    FileWriter writer;
    DesktopNotifications schedule(replies, loop, wall, writer, dir.path / "notifications.json",
                                  "spades-no-notifier");
    NotifManager reminders(schedule);
    NotificationToast toast(frameClock, loop, scenes, schedule);
    reminders.SendSecretCampaignNotification(0);
    reminders.SendSecretDailyCourseNotification(0);
    reminders.SendDailyGiftNotification(0);
    const double each = 2 * NotificationToast::kSlideSeconds + NotificationToast::kShowSeconds;
    for (int shown = 0; shown < 3; ++shown) {
        for (int i = 0; i < 3; ++i)
            loop.Frame();
        ASSERT_TRUE(toast.Panel().ActiveInHierarchy());
        SCOPED_TRACE(toast.Panel().Find("title")->Text());
        testing::ExpectTextsFit(painter, toast.Panel());
        frameClock.Advance(SecondsToMicros(each));
        loop.Frame();
    }
}

}  // namespace
}  // namespace spades
