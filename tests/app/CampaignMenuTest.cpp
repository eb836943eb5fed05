// The campaign in the whole application: the campaign list of a first run and of a loaded
// save, and the menu's way to the map, a level and its match and back.
#include <gtest/gtest.h>

#include "app/AppWorld.h"
#include "profile/CampaignData.h"

namespace spades {
namespace {

std::vector<LevelProfile> Shipped() {
    return LoadCampaignData(std::string(SPADES_ASSET_DIR) + "/campaign.json")->campaignList;
}

TEST(CampaignApp, AFirstRunGetsTheCampaignAndALaterStartSyncsItKeepingTheProgress) {
    test::AppWorld w;
    w.seed = 5;
    Application& first = w.StartOnTheMenu();
    ASSERT_EQ(first.data.data.profileList, Shipped());
    first.data.data.profileList[0].isPlayed = true;
    first.data.data.profileList[0].goldReward = 1;  // content that a newer asset replaces
    first.data.Save();

    Application& second = w.StartOnTheMenu();
    std::vector<LevelProfile> expected = Shipped();
    expected[0].isPlayed = true;
    EXPECT_EQ(second.data.data.profileList, expected);
}

TEST(CampaignApp, TheCampaignButtonLeadsToALevelItsMatchAndBackToTheMap) {
    test::AppWorld w;
    w.seed = 5;
    Application& app = w.StartNewPlayer();
    w.Tap("CampaignButton");
    EXPECT_TRUE(w.Shown("MapView"));
    w.Tap("Level_1");
    EXPECT_TRUE(w.Shown("CampaignPlayButton"));
    EXPECT_FALSE(w.Shown("MapView"));
    w.Tap("CampaignPlayButton");
    w.ToScene("MainScene");
    EXPECT_EQ(&app.game.CurrentProfile(), &app.data.data.profileList[0]);
    EXPECT_EQ(app.game.gameMode, app.data.data.profileList[0].mode);
    // Back on the menu the map shows again, on the level just played.
    app.scenes.LoadScene("MainMenu");
    w.ToScene("MainMenu");
    EXPECT_TRUE(w.Shown("MapView"));
    // A free match from the menu is no campaign level: the map waits for its button.
    app.PlayMatch({});
    w.ToScene("MainScene");
    app.scenes.LoadScene("MainMenu");
    w.ToScene("MainMenu");
    EXPECT_FALSE(w.Shown("MapView"));
}

}  // namespace
}  // namespace spades
