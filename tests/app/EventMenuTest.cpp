// The seasonal event in the whole application: the event the cloud's starting values run,
// played from the menu for its fee, its score on the event board that every data folder of
// the machine shares, --open event, and a refused table that keeps the event closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/AppWorld.h"
#include "platform/LogCapture.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

struct EventApp : test::AppWorld {
    explicit EventApp(const std::filesystem::path& cloud, AppOptions o = {}) {
        o.cloud.dir = cloud;
        StartReturning(std::move(o));
    }
    template <class Pred>
    void Until(Pred&& done) {
        ASSERT_EQ(RunUntil(done, 10), RunResult::Done);
    }
    // The event popup, with the cloud's answers in.
    void OpenEvent() {
        Tap("EventButton");
        Until([&] { return Present("EventPlayButton") || Present("EventClaimButton"); });
    }
};

TEST(EventMenu, AnEventMatchFromTheMenuPutsItsScoreOnTheBoardEveryDataFolderShares) {
    test::TempDir cloud;
    std::string winner;
    {
        EventApp a(cloud.path);
        ASSERT_TRUE(a.app->remote.endEventDate) << "the cloud's starting values run an event";
        EXPECT_EQ(a.app->remote.currentEvent, "Winter Festival");
        a.app->data.AddGold(1000);
        a.OpenEvent();
        a.Tap("EventPlayButton");
        a.ToScene("MainScene");
        EXPECT_TRUE(a.app->game.kind.isEvent);
        EXPECT_EQ(a.app->game.gameMode, GameMode::flashMode);
        EXPECT_EQ(a.app->data.data.coin, 800);
        a.app->game.teamPoint = {145, 100, 20, 10};
        a.app->game.gameOver = true;
        a.app->result.SetDeadPanel();
        a.app->result.AddReward();
        EXPECT_EQ(a.app->data.data.redChip, 2);
        a.app->scenes.LoadScene("MainMenu");
        a.ToScene("MainMenu");
        winner = a.app->data.data.playerName;
        a.OpenEvent();
        a.Until([&] { return a.app->leaderboards.playerHighScore == 3; });
        EXPECT_EQ(a.app->leaderboards.playerIndex, 1);
    }
    // Another data folder of the same machine: another player, the same board.
    EventApp b(cloud.path);
    ASSERT_NE(b.app->data.data.playerName, winner);
    b.OpenEvent();
    b.Until([&] { return b.Find("row1").Find("name")->Text() == winner; });
    EXPECT_EQ(b.Find("row1").Find("score")->Text(), "3");
    EXPECT_EQ(b.Find("playerRow").Find("name")->Text(), "---------");
}

TEST(EventMenu, OpenEventShowsThePopupAndARefusedTableKeepsTheEventClosed) {
    {
        test::TempDir cloud;
        AppOptions o;
        o.openPopup = "event";
        EventApp w(cloud.path, o);
        EXPECT_TRUE(w.Present("EventTabButton"));
    }
    test::TempDir assets;
    std::filesystem::copy(SPADES_ASSET_DIR, assets.path, std::filesystem::copy_options::recursive);
    std::ofstream(assets.path / "event.json") << R"({"eventName": "Broken"})";
    ::setenv("SPADES_ASSETS", assets.path.c_str(), 1);
    test::LogCapture log;
    test::TempDir cloud;
    EventApp w(cloud.path);
    ::unsetenv("SPADES_ASSETS");
    int refusals = 0;
    for (const std::string& line : log.Lines())
        refusals += line.find("event.json") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(w.Find("EventButton").button->interactable);
    w.Tap("EventButton");
    EXPECT_EQ(w.app->scenes.Find("EventPlayButton"), nullptr);
}

}  // namespace
}  // namespace spades
