// The end of a campaign match in the whole application: the prize claimed from the result
// panel, plain or doubled through the sponsored video and its panel, kept in the save across a
// restart and logged to analytics.jsonl; the autoplay run of a level from the map; and a
// secret level whose match is cut short by the app closing.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppWorld.h"
#include "campaign/CampaignMenu.h"
#include "match/TableHooks.h"
#include "menus/DeadPanel.h"
#include "platform/Storage.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

// A campaign player's launches on one data folder.
struct ResultApp : test::AppWorld {
    ResultApp() { seed = 5; }
    void Run(double seconds) {
        const Micros until = app->loop.Time() + SecondsToMicros(seconds);
        RunVirtual(
            app->loop, clock, [&] { return app->loop.Time() >= until; }, until + 1);
    }
    // A tap and a frame more for what it started (a video's panel comes through the replies).
    void Press(Node& node) {
        Tap(node);
        app->Frame();
    }
    void Press(std::string_view name) { Press(Find(name)); }

    // From the map, level 1's popup and its Play, to the table.
    void PlayLevelOne() {
        Press("CampaignButton");
        Press("Level_1");
        Press("CampaignPlayButton");
        ToScene("MainScene");
    }
    // The match ends on these scores as after its last round; the panel shown.
    Node& EndMatch(std::array<std::int32_t, 4> points) {
        GameController& g = app->game;
        g.teamPoint = points;
        g.gameOver = true;
        g.table->SetDeadPanel();
        return Find(ResultPanelName(app->result.Panel()));
    }
    std::vector<Json> AnalyticsLines() {
        std::vector<Json> lines;
        std::istringstream in(Analytics());
        for (std::string line; std::getline(in, line);)
            lines.push_back(ParseJson(line));
        return lines;
    }
};

TEST(CampaignResult, AWinClaimedAfterTheVideoIsDoubledAndAfterAClosedEarlyOneIsNot) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched to its end" : "closed early");
        ResultApp w;
        Application& app = w.StartNewPlayer();
        LevelProfile& entry = app.data.data.profileList[0];
        entry.goldReward = 120;
        entry.crystalReward = 3;
        entry.chestReward = 1;
        const PlayerData before = app.data.data;
        ASSERT_EQ(w.RunUntil([&] { return app.ads.IsLoaded(); }, 5), RunResult::Done);
        w.PlayLevelOne();
        Node& panel = w.EndMatch({300, 10, 20, 30});
        ASSERT_EQ(panel.name, "winSoloPanel");
        Node& x2 = *panel.Find("x2RewardButton");
        EXPECT_EQ(x2.color.a, 1.0f);
        w.Press(x2);
        ASSERT_TRUE(app.videoPanel.Shown());
        EXPECT_EQ(app.videoPanel.countdownText->Text(), "Reward in 15");
        w.Run(watched ? 15 : 9);
        EXPECT_EQ(app.localServices.video.SecondsLeft(), watched ? 0 : 6);
        w.Press("VideoCloseButton");
        EXPECT_FALSE(app.videoPanel.Shown());
        const int times = watched ? 2 : 1;
        EXPECT_EQ(panel.Find("rewardGoldText")->Text(), std::to_string(times * 120));
        EXPECT_EQ(panel.Find("rewardCrystalText")->Text(), std::to_string(times * 3));
        EXPECT_EQ(panel.Find("rewardChestText")->Text(), std::to_string(times));
        EXPECT_EQ(x2.button->interactable, !watched);
        w.Press(*panel.Find("homeButton"));
        w.ToScene("MainMenu");
        EXPECT_TRUE(w.Shown("MapView"));  // back on the map
        const PlayerData& after = app.data.data;
        EXPECT_EQ(after.coin, before.coin + times * 120);
        EXPECT_EQ(after.crystal, before.crystal + times * 3);
        EXPECT_EQ(after.chest, before.chest + times);
        EXPECT_EQ(after.star, before.star + 1);  // one star however the prize was multiplied
        EXPECT_TRUE(after.profileList[0].isPlayed);
        EXPECT_EQ(after.playedList.size(), before.playedList.size() + 1);

        // The next start reads it all back from the save.
        const PlayerData claimed = after;
        Application& again = w.StartOnTheMenu();
        EXPECT_EQ(again.data.data.coin, claimed.coin);
        EXPECT_EQ(again.data.data.crystal, claimed.crystal);
        EXPECT_EQ(again.data.data.chest, claimed.chest);
        EXPECT_EQ(again.data.data.star, claimed.star);
        EXPECT_EQ(again.data.data.totalMatch, before.totalMatch + 1);
        EXPECT_EQ(again.data.data.winMatch, before.winMatch + 1);
        EXPECT_TRUE(again.data.data.profileList[0].isPlayed);
        w.Close();  // every line written

        const auto lines = w.AnalyticsLines();
        const auto win = std::find_if(lines.begin(), lines.end(), [](const Json& j) {
            return j.is_object() && j.value("event", "") == "NormalWin";
        });
        ASSERT_NE(win, lines.end());
        EXPECT_EQ((*win)["params"], (Json{{"a", 1}}));
        EXPECT_TRUE((*win)["time"].is_string());
    }
}

TEST(CampaignResult, AutoplayPlaysALevelFromTheMapClaimsItsPrizeAndEndsOnTheMap) {
    ResultApp w;
    AppOptions o;
    o.autoplay = o.autoplayFast = true;
    o.campaignLevel = 1;
    o.openPopup = std::string(kCampaignMapPopup);
    o.seed = 6;
    Application& app = w.Start(o);
    ASSERT_EQ(w.RunUntil([&] { return app.Finished(); }, 20000), RunResult::Done);
    EXPECT_EQ(app.AutoplayProblem(), "");
    EXPECT_EQ(app.game._scene, "MainMenu");
    EXPECT_TRUE(w.Shown("MapView"));
    EXPECT_EQ(app.data.data.totalMatch, 1);
    EXPECT_FALSE(IsSet(app.store, StateKeys::Tutorial));  // the level, not the tutorial
    const LevelProfile& easy = app.data.data.profileList[0];
    ASSERT_TRUE(easy.isPlayed) << "seed " << o.seed << " no longer wins level 1";
    EXPECT_EQ(app.data.data.star, 1);
    EXPECT_EQ(app.data.data.coin, 2 * easy.goldReward);  // doubled through the video
}

TEST(CampaignResult, AutoplayStopsOnALevelThatMayNotBePlayedYet) {
    ResultApp w;
    AppOptions o;
    o.autoplay = o.autoplayFast = true;
    o.campaignLevel = 5;  // its requirement is level 4, not yet won
    o.openPopup = std::string(kCampaignMapPopup);
    Application& app = w.Start(o);
    ASSERT_EQ(w.RunUntil([&] { return app.Finished(); }, 60), RunResult::Done);
    EXPECT_NE(app.AutoplayProblem().find("campaign level 5 may not be played now"),
              std::string::npos);
    EXPECT_EQ(app.game._scene, "MainMenu");
    EXPECT_EQ(app.data.data.totalMatch, 0);
}

TEST(CampaignResult, ASecretLevelCutShortByTheAppClosingIsLockedWithItsReminder) {
    ResultApp w;
    Application& first = w.StartNewPlayer();
    first.data.data.star = 36;  // level 62 asks for 36 stars
    first.data.Save();
    AppOptions o;
    o.openLevel = 62;
    Application& app = w.Start(o);
    ASSERT_EQ(w.RunUntil([&] { return w.app->scenes.Find("SecretPlayButton") != nullptr; }, 60),
              RunResult::Done);
    w.Press("SecretPlayButton");
    w.ToScene("MainScene");
    ASSERT_TRUE(app.game.CurrentProfile().isSecret);
    w.Run(10);
    w.Close();  // closed during the match

    const std::string schedule =
        ReadTextFile(w.dir / std::string(DesktopNotifications::kFileName)).text;
    EXPECT_NE(schedule.find("Secret campaign is ready"), std::string::npos);
    Application& later = w.StartOnTheMenu();
    const auto& list = later.data.data.profileList;
    const auto secret =
        std::find_if(list.begin(), list.end(), [](const LevelProfile& p) { return p.level == 62; });
    ASSERT_NE(secret, list.end());
    EXPECT_FALSE(secret->lastGameWon);
    EXPECT_FALSE(secret->timeLock.empty());
    EXPECT_EQ(later.data.data.totalMatch, 0);  // left, not played to its end
}

}  // namespace
}  // namespace spades
