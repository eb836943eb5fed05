// The campaign in the whole application: the campaign list of a first run and of a loaded
// save, and the menu's way to the map, a level and its match and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/Application.h"
#include "platform/TempDir.h"
#include "profile/CampaignData.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

// Applications one after the other on one data folder, on a virtual clock.
struct CampaignAppWorld {
    Application& Start() {
        app.reset();
        AppOptions o;
        o.dataDir = dir;
        o.seed = 5;
        app.emplace(clock, audio, o);
        app->Start();
        RunUntil([&] { return app->scenes.ActiveName() == "MainMenu"; });
        return *app;
    }
    template <class Pred>
    void RunUntil(Pred&& done) {
        ASSERT_EQ(RunVirtual(app->loop, clock, done, app->loop.Time() + SecondsToMicros(10)),
                  RunResult::Done);
    }
    Node& Find(std::string_view name) {
        Node* n = app->scenes.Find(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    void Tap(std::string_view name) {
        app->scenes.Tap(Find(name).WorldPosition());
        app->Frame();
    }
    bool Shown(std::string_view name) { return Find(name).ActiveInHierarchy(); }

    test::TempDir temp;
    std::filesystem::path dir = temp.path;
    VirtualClock clock;
    RecordingAudio audio;
    std::optional<Application> app;
};

std::vector<LevelProfile> Shipped() {
    return LoadCampaignData(std::string(SPADES_ASSET_DIR) + "/campaign.json")->campaignList;
}

TEST(CampaignApp, AFirstRunGetsTheCampaignAndALaterStartSyncsItKeepingTheProgress) {
    CampaignAppWorld w;
    Application& first = w.Start();
    ASSERT_EQ(first.data.data.profileList, Shipped());
    first.data.data.profileList[0].isPlayed = true;
    first.data.data.profileList[0].goldReward = 1;  // content that a newer asset replaces
    first.data.Save();

    Application& second = w.Start();
    std::vector<LevelProfile> expected = Shipped();
    expected[0].isPlayed = true;
    EXPECT_EQ(second.data.data.profileList, expected);
}

TEST(CampaignApp, TheCampaignButtonLeadsToALevelItsMatchAndBackToTheMap) {
    CampaignAppWorld w;
    Application& app = w.Start();
    SetFlag(app.store, StateKeys::Tutorial, true);
    w.Tap("termOfServiceToggle");
    w.Tap("AcceptTermsButton");
    w.Tap("CampaignButton");
    EXPECT_TRUE(w.Shown("MapView"));
    w.Tap("Level_1");
    EXPECT_TRUE(w.Shown("CampaignPlayButton"));
    EXPECT_FALSE(w.Shown("MapView"));
    w.Tap("CampaignPlayButton");
    w.RunUntil([&] { return app.game._scene == "MainScene"; });
    EXPECT_EQ(&app.game.CurrentProfile(), &app.data.data.profileList[0]);
    EXPECT_EQ(app.game.gameMode, app.data.data.profileList[0].mode);
    // Back on the menu the map shows again, on the level just played.
    app.scenes.LoadScene("MainMenu");
    w.RunUntil([&] { return app.game._scene == "MainMenu"; });
    EXPECT_TRUE(w.Shown("MapView"));
    // A free match from the menu is no campaign level: the map waits for its button.
    app.PlayMatch({});
    w.RunUntil([&] { return app.game._scene == "MainScene"; });
    app.scenes.LoadScene("MainMenu");
    w.RunUntil([&] { return app.game._scene == "MainMenu"; });
    EXPECT_FALSE(w.Shown("MapView"));
}

}  // namespace
}  // namespace spades
