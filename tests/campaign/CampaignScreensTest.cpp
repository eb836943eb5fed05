// The campaign map and the level popups, driven through the scene tree as a player would: taps
// on drawn nodes and buttons, the back key, the wall clock moving on.
#include <gtest/gtest.h>

#include "campaign/CampaignMenu.h"
#include "campaign/CampaignRules.h"
#include "campaign/CampaignWorld.h"
#include "support/SceneWorld.h"

namespace spades {
namespace {

using namespace test::entry;

// The test campaign on a menu scene with the campaign's popups, and a table scene that only
// counts its openings.
struct ScreenWorld : test::CampaignWorld, test::PopupSceneWorld {
    explicit ScreenWorld(const std::function<void(std::vector<LevelProfile>&)>& progress = {},
                         std::int32_t stars = 0, ItemCatalogues catalogues = test::TestCatalogues())
        : CampaignWorld(progress, stars, std::move(catalogues)) {
        game.dataManager = data.get();
        RegisterScenes([this](PopupHost& popups) {
            RegisterCampaignPopups(popups, {*campaign, game, scenes, loop, backKeys});
        });
        LoadMenu();
    }
    ~ScreenWorld() { scenes.UnloadActive(); }

    Node& Popup(std::string_view name) { return *host->Root(name); }
    MapController& Map() { return host->Controller<CampaignMapPopup>(kCampaignMapPopup)->Map(); }
    CampaignPanelController& Panel(bool secret) {
        return *host->Controller<CampaignPanelController>(secret ? kCampaignSecretPopup
                                                                 : kCampaignPopup);
    }
    // Opens the map, brings the level's node into view and taps it.
    CampaignPanelController& OpenLevel(std::int32_t level, bool secret = false) {
        host->Open(kCampaignMapPopup);
        Map().FindCurrentLevel(level);
        Tap(In(kCampaignMapPopup, (secret ? "Secret_" : "Level_") + std::to_string(level)));
        EXPECT_TRUE(host->IsOpen(secret ? kCampaignSecretPopup : kCampaignPopup));
        return Panel(secret);
    }
    void TapPlay(bool secret = false) {
        Tap(In(secret ? kCampaignSecretPopup : kCampaignPopup,
               secret ? "SecretPlayButton" : "CampaignPlayButton"));
        Frame();  // the table opens at the next frame
    }

    Random random;
    MemoryKeyValueStore store;
    GameController game{loop, random, store, ComputerPlayers{}};
};

// How the popup's three tier marks show: hidden, finished or still to play.
std::vector<std::string> Marks(const CampaignPanelController& p) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < 3; ++i) {
        const Node& mark = *p.starBar->Child(i);
        out.push_back(!mark.active()                    ? "hidden"
                      : p.looks.completeBar[i].On(mark) ? "finished"
                      : p.looks.currentBar[i].On(mark)  ? "to play"
                                                        : "?");
    }
    return out;
}

TEST(CampaignScreens, ALevelOpensOnItsFirstTierNotWonWithTheWonTiersMarkedFinished) {
    struct Case {
        int won;
        DifficultLevel opens;
        std::vector<std::string> marks;
    };
    const Case cases[] = {
        {0, DifficultLevel::Easy, {"to play", "hidden", "hidden"}},
        {1, DifficultLevel::Normal, {"finished", "to play", "hidden"}},
        {2, DifficultLevel::Hard, {"finished", "finished", "to play"}},
        {3, DifficultLevel::Hard, {"finished", "finished", "finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        ScreenWorld w([&](std::vector<LevelProfile>& l) {
            for (int t = 0; t < c.won; ++t)
                l[kLevel1Easy + static_cast<std::size_t>(t)].isPlayed = true;
        });
        CampaignPanelController& panel = w.OpenLevel(1);
        EXPECT_EQ(panel.data.difficultLevel, c.opens);
        EXPECT_EQ(Marks(panel), c.marks);
        EXPECT_EQ(panel.levelText->Text(), "LEVEL 1");
    }
}

TEST(CampaignScreens, ALevelWithEveryTierWonPlaysItsHardTierAgainAndAgain) {
    ScreenWorld w([](std::vector<LevelProfile>& l) {
        l[kLevel1Easy].isPlayed = l[kLevel1Normal].isPlayed = l[kLevel1Hard].isPlayed = true;
    });
    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE(replay);
        w.OpenLevel(1);
        w.TapPlay();
        EXPECT_EQ(w.tables, replay + 1);
        EXPECT_EQ(w.game.kind.campaignIndex, static_cast<std::int32_t>(kLevel1Hard));
        // The match works on the campaign entry itself.
        EXPECT_EQ(&w.game.CurrentProfile(), &w.List()[kLevel1Hard]);
        w.scenes.LoadScene("MainMenu");
        w.Frame();
    }
}

TEST(CampaignScreens, AStarLevelShortOfStarsShowsItsRequirementInRedAndDoesNotPlay) {
    for (const int stars : {11, 12}) {
        SCOPED_TRACE(stars);
        ScreenWorld w({}, stars);
        CampaignPanelController& panel = w.OpenLevel(4);  // needs 12 stars
        const Node& box = *panel.requirePanel;
        const Node& text = *box.Child(3);
        EXPECT_EQ(text.Text(), "REQUIRE: 12");
        const bool met = stars >= 12;
        EXPECT_EQ(text.color, met ? kRequireMet : kRequireUnmet);
        EXPECT_TRUE((met ? panel.looks.avaiableBG : panel.looks.unAvaiableBG).On(box));
        EXPECT_EQ(box.Child(0)->active(), met);   // met
        EXPECT_EQ(box.Child(1)->active(), !met);  // not met
        EXPECT_TRUE(box.Child(2)->active());      // the star of a star requirement
        EXPECT_TRUE((met ? panel.looks.avaiableButton : panel.looks.unAvaiableButton)
                        .On(*panel.playButton));
        w.TapPlay();
        EXPECT_EQ(w.tables, met ? 1 : 0);
        // A table that opened took the menu's scene, and its popup host, with it.
        if (!met) {
            EXPECT_TRUE(w.host->IsOpen(kCampaignPopup));
        }
        EXPECT_EQ(w.game.kind.campaignIndex, met ? static_cast<std::int32_t>(kLevel4Easy) : -1);
    }
}

TEST(CampaignScreens, AStageRequirementNamesTheLevelAndShowsWhiteOnceItIsWon) {
    ScreenWorld w([](std::vector<LevelProfile>& l) { l[kLevel1Easy].isPlayed = true; });
    CampaignPanelController& panel = w.OpenLevel(2);
    const Node& box = *panel.requirePanel;
    EXPECT_EQ(box.Child(3)->Text(), "REQUIRE: Lv1");
    EXPECT_EQ(box.Child(3)->color, kRequireMet);
    EXPECT_TRUE(box.Child(0)->active());
    EXPECT_FALSE(box.Child(1)->active());
    EXPECT_FALSE(box.Child(2)->active());
    EXPECT_TRUE(panel.enoughStage);
    w.TapPlay();
    EXPECT_EQ(w.tables, 1);
}

TEST(CampaignScreens, ThePopupShowsTheOpponentsTheirStrengthThePartnerAndTheModeLines) {
    ScreenWorld w([](std::vector<LevelProfile>& l) { l[kLevel1Easy].isPlayed = true; });
    CampaignPanelController& panel = w.OpenLevel(2);  // Classic Team to 200, Lv2 Lv3 Lv4
    EXPECT_EQ(panel.modeText->Text(), "MODE: CLASSIC - TEAM (200)");
    EXPECT_EQ(panel.ruleText->Text(), "Playing with classic rule of Spades.");
    const std::array<const char*, 3> names{"Maya", "Otto\nBrandt", "Sam\nPorter"};
    const std::array<const char*, 3> avatars{"avatar/1", "avatar/2", "avatar/0"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Node& bot = *panel.bot[i];
        EXPECT_EQ(bot.Child(1)->picture, avatars[i]);
        EXPECT_EQ(bot.Child(2)->Text(), names[i]);
        int lit = 0;
        for (const auto& segment : panel.botDifficultBar[i]->Children())
            lit += segment->active();
        EXPECT_EQ(lit, static_cast<int>(i) + 2);
        // Computer player 1 is the partner.
        EXPECT_TRUE((i == 0 ? panel.looks.allyBackground : panel.looks.enemyBackground).On(bot));
        EXPECT_TRUE((i == 0 ? panel.looks.allyDifficultBar : panel.looks.enemyDifficultBar)
                        .On(*panel.botDifficultBar[i]->Child(0)));
    }
    // The campaign entry keeps the names it was shown with.
    EXPECT_EQ(w.List()[kLevel2Easy].bot2ID, "Otto\nBrandt");
}

TEST(CampaignScreens, APrizeOfNothingHidesItsLineAndTheChestLineGoesWithTheNextLevel) {
    ScreenWorld w([](std::vector<LevelProfile>& l) { l[kLevel1Easy].isPlayed = false; });
    CampaignPanelController& panel = w.OpenLevel(1);  // 100 coins, no crystal, one chest
    const auto shown = [](const Node* text) { return text->parent()->active(); };
    EXPECT_TRUE(shown(panel.rewardGoldText));
    EXPECT_EQ(panel.rewardGoldText->Text(), "100");
    EXPECT_FALSE(shown(panel.rewardCrystalText));
    EXPECT_TRUE(shown(panel.rewardChestText));
    EXPECT_EQ(panel.rewardChestText->Text(), "1");
    // Back to the map, then a level with no chest.
    w.Tap(w.In(kCampaignPopup, "CampaignClose"));
    ASSERT_TRUE(w.host->IsOpen(kCampaignMapPopup));
    w.OpenLevel(2);  // 120 coins, 1 crystal, no chest
    EXPECT_FALSE(shown(panel.rewardChestText));
    EXPECT_TRUE(shown(panel.rewardCrystalText));
    EXPECT_EQ(panel.rewardCrystalText->Text(), "1");
    EXPECT_EQ(panel.rewardGoldText->Text(), "120");
    // The lines shown stand side by side about the middle.
    const float gold = panel.rewardGoldText->parent()->WorldPosition().x;
    const float crystal = panel.rewardCrystalText->parent()->WorldPosition().x;
    EXPECT_LT(gold, crystal);
    EXPECT_NEAR(gold + crystal, 2 * panel.requirePanel->WorldPosition().x, 0.01);
}

TEST(CampaignScreens, ItemsALevelUnlocksShowWithItsEasyTierOnly) {
    ItemCatalogues items = test::TestCatalogues();
    const auto level1 = [](ItemBase item) {
        item.conditionType = UnlockCondition::Level;
        item.amountOfUnlockRequire = 1;
        return item;
    };
    items.AvatarItemData.push_back({level1(test::Item(ItemType::Avatar, 3, "Lena")), "avatar/3"});
    items.CardItem.push_back(
        {level1(test::Item(ItemType::Card, 12, "Gold")), "face/12", "back/12", "icon/12"});
    items.BoardItemData.push_back(
        {level1(test::Item(ItemType::Board, 22, "Dock")), "board/22", "boardicon/22"});
    for (const bool easyWon : {false, true}) {
        SCOPED_TRACE(easyWon);
        ScreenWorld w([&](std::vector<LevelProfile>& l) { l[kLevel1Easy].isPlayed = easyWon; }, 0,
                      items);
        CampaignPanelController& panel = w.OpenLevel(1);
        EXPECT_EQ(panel.itemicon_1->parent()->active(), !easyWon);
        EXPECT_EQ(panel.itemicon_2->parent()->active(), !easyWon);
        EXPECT_EQ(w.game.kind.hasItemToUnlock, !easyWon);
        if (!easyWon) {
            EXPECT_EQ(panel.itemicon_1->picture, "avatar/3");
            EXPECT_EQ(panel.itemicon_2->picture, "boardicon/22");  // a board takes the card's place
        }
    }
}

// A secret level's own items (unlocked by winning it) show in its popup, alone in the middle.
TEST(CampaignScreens, ItemsASecretLevelUnlocksShowInItsPopup) {
    ItemCatalogues items = test::TestCatalogues();
    ItemBase lena = test::Item(ItemType::Avatar, 3, "Lena");
    lena.conditionType = UnlockCondition::LevelSecret;
    lena.amountOfUnlockRequire = 3;
    items.AvatarItemData.push_back({lena, "avatar/3"});
    for (const std::int32_t level : {3, 5}) {
        SCOPED_TRACE(level);
        ScreenWorld w({}, 5, items);
        CampaignPanelController& panel = w.OpenLevel(level, true);
        const bool its = level == 3;
        EXPECT_EQ(panel.itemicon_1->parent()->active(), its);
        EXPECT_FALSE(panel.itemicon_2->parent()->active());
        EXPECT_EQ(w.game.kind.hasItemToUnlock, its);
        if (its) {
            EXPECT_EQ(panel.itemicon_1->picture, "avatar/3");
            EXPECT_NEAR(panel.itemicon_1->WorldPosition().x, panel.playButton->WorldPosition().x,
                        0.01);
        }
    }
}

TEST(CampaignScreens, ASecretLevelNeverOpenedIsPlayableAtOnceOnItsFirstOpening) {
    for (const bool met : {true, false}) {
        SCOPED_TRACE(met);
        ScreenWorld w([&](std::vector<LevelProfile>& l) {
            l[kLevel1Easy].isPlayed = true;
            l[kLevel2Easy].isPlayed = met;  // its Stage 2 requirement
        });
        ASSERT_TRUE(w.List()[kSecret3].timeLock.empty());
        CampaignPanelController& panel = w.OpenLevel(3, true);
        const std::string now = FormatDateTime(w.Clock().Now());
        EXPECT_EQ(w.List()[kSecret3].timeLock, now);
        EXPECT_EQ(w.profiles.Saved()->profileList[kSecret3].timeLock, now);
        EXPECT_EQ(panel.canPlay, met);
        EXPECT_FALSE(panel.availablePanel->active());
        EXPECT_TRUE(panel.mainPopup->active());
        EXPECT_TRUE((met ? panel.looks.avaiableButton : panel.looks.unAvaiableButton)
                        .On(*panel.playButton));
        w.TapPlay(true);
        EXPECT_EQ(w.tables, met ? 1 : 0);
        EXPECT_EQ(w.game.kind.campaignIndex, met ? static_cast<std::int32_t>(kSecret3) : -1);
    }
}

// Thirty hours left reads 6:0:0 (whole days are not shown), in the countdown of either view;
// when the lock runs out the popup turns playable by itself.
TEST(CampaignScreens, ASecretLevelWithThirtyHoursLeftCountsDownFromSixHours) {
    for (const bool wonLast : {false, true}) {
        SCOPED_TRACE(wonLast);
        const DateTime ten = MakeDateTime(2024, 3, 17, 10);
        ScreenWorld w([&](std::vector<LevelProfile>& l) {
            l[kLevel1Easy].isPlayed = l[kLevel2Easy].isPlayed = true;
            l[kSecret3].timeLock = FormatDateTime(HoursAfter(ten, 30));
            l[kSecret3].lastGameWon = wonLast;
        });
        w.data->secretCampaignWinLockTime = 48;
        w.Clock().Set(ten);
        CampaignPanelController& panel = w.OpenLevel(3, true);
        EXPECT_FALSE(panel.canPlay);
        EXPECT_EQ(panel.mainPopup->active(), !wonLast);
        EXPECT_EQ(panel.popupWaiting->active(), wonLast);
        if (wonLast) {
            EXPECT_EQ(panel.counterText->Text(), "6:0:0");
            EXPECT_FLOAT_EQ(panel.secretFillBar->fillAmount, 30.0f / 48.0f);
        } else {
            ASSERT_TRUE(panel.availablePanel->active());
            EXPECT_TRUE(panel.looks.notAvailableSprite.On(*panel.availablePanel));
            EXPECT_EQ(panel.availableText->Text(), "6:0:0");
            EXPECT_EQ(panel.availableText->color, kCountdown);
            // A stage level's button stays dull while only the lock runs.
            EXPECT_TRUE(panel.looks.unAvaiableButton.On(*panel.playButton));
        }
        w.TapPlay(true);
        EXPECT_EQ(w.tables, 0);
        // The clock runs on while the popup is open.
        w.Clock().Set(HoursAfter(ten, 29.5));
        w.Frame();
        EXPECT_EQ((wonLast ? panel.counterText : panel.availableText)->Text(), "0:30:0");
        w.Clock().Set(HoursAfter(ten, 30));
        w.Frame();
        EXPECT_TRUE(panel.canPlay);
        EXPECT_TRUE(panel.mainPopup->active());
        EXPECT_FALSE(panel.popupWaiting->active());
        EXPECT_FALSE(panel.availablePanel->active());
        EXPECT_TRUE(panel.looks.avaiableButton.On(*panel.playButton));
        w.TapPlay(true);
        EXPECT_EQ(w.tables, 1);
    }
}

// Lost at 10:00 under a lock of 2 hours: the popup counts down and Play does nothing until
// 12:00, when it turns playable by itself.
TEST(CampaignScreens, ASecretLevelLostAtTenWithATwoHourLockPlaysAgainAtTwelve) {
    ScreenWorld w([](std::vector<LevelProfile>& l) {
        l[kLevel1Easy].isPlayed = l[kLevel2Easy].isPlayed = true;
    });
    w.data->secretCampaignLockTime = 2;
    w.Clock().Set(MakeDateTime(2024, 3, 17, 9, 30));
    w.OpenLevel(3, true);
    w.TapPlay(true);
    ASSERT_EQ(w.tables, 1);
    // The match is lost at 10:00: the table's end locks the level it plays.
    w.Clock().Set(MakeDateTime(2024, 3, 17, 10));
    w.game.LockAfterLoss();
    w.scenes.LoadScene("MainMenu");
    w.Frame();

    w.Clock().Set(MakeDateTime(2024, 3, 17, 11, 59, 59));
    CampaignPanelController& panel = w.OpenLevel(3, true);
    EXPECT_FALSE(panel.canPlay);
    EXPECT_TRUE(panel.mainPopup->active());
    ASSERT_TRUE(panel.availablePanel->active());
    EXPECT_EQ(panel.availableText->Text(), "0:0:1");
    w.TapPlay(true);
    EXPECT_EQ(w.tables, 1);
    EXPECT_TRUE(w.host->IsOpen(kCampaignSecretPopup));

    w.Clock().Set(MakeDateTime(2024, 3, 17, 12));
    w.Frame();
    EXPECT_TRUE(panel.canPlay);
    EXPECT_FALSE(panel.availablePanel->active());
    w.TapPlay(true);
    EXPECT_EQ(w.tables, 2);
}

TEST(CampaignScreens, AStarSecretLevelWaitingOnlyForItsLockKeepsItsBrightButton) {
    const DateTime ten = MakeDateTime(2024, 3, 17, 10);
    ScreenWorld w(
        [&](std::vector<LevelProfile>& l) {
            l[kSecret5].timeLock = FormatDateTime(HoursAfter(ten, 1));
        },
        5);
    w.Clock().Set(ten);
    CampaignPanelController& panel = w.OpenLevel(5, true);
    EXPECT_FALSE(panel.canPlay);
    EXPECT_TRUE(panel.availablePanel->active());
    EXPECT_TRUE(panel.looks.avaiableButton.On(*panel.playButton));
    w.TapPlay(true);
    EXPECT_EQ(w.tables, 0);
}

TEST(CampaignScreens, TheMapShowsOpenAndLockedLevelsAndTheTiersWon) {
    ScreenWorld w(
        [](std::vector<LevelProfile>& l) {
            l[kLevel1Easy].isPlayed = l[kLevel1Normal].isPlayed = l[kLevel1Hard].isPlayed = true;
            l[kLevel2Easy].isPlayed = true;
        },
        5);
    MapController& map = w.Map();
    const MapLooks& looks = map.looks;
    const auto node = [&](const char* name) -> Node& { return w.In(kCampaignMapPopup, name); };
    EXPECT_TRUE(looks.normalLevel.On(node("Level_1")));
    EXPECT_TRUE(looks.normalLevel.On(node("Level_2")));
    EXPECT_TRUE(looks.secretLevel.On(node("Secret_3")));  // Stage 2 met
    EXPECT_TRUE(looks.lockLevel.On(node("Level_4")));     // 12 stars needed
    EXPECT_TRUE(looks.secretLevel.On(node("Secret_5")));  // 5 stars needed
    EXPECT_EQ(map.leveUnlock, 4);
    const auto tiers = [&](const char* name) {
        std::string lit;
        for (int i = 0; i < 3; ++i)
            lit += looks.unlockStar.On(*node(name).Find("Tier" + std::to_string(i))) ? '*' : '.';
        return lit;
    };
    EXPECT_EQ(tiers("Level_1"), "***");
    EXPECT_EQ(tiers("Level_2"), "*..");
    EXPECT_EQ(tiers("Level_4"), "...");
    EXPECT_EQ(node("Secret_3").Find("Tier0"), nullptr);
    EXPECT_EQ(node("Level_4").Find("levelText")->Text(), "4");
    // Drawn again after a cloud merge, which keeps the local campaign list.
    w.List()[kLevel4Easy].isPlayed = true;
    w.data->SetPlayerData(w.data->data);
    EXPECT_TRUE(looks.normalLevel.On(node("Level_4")));
    EXPECT_EQ(tiers("Level_4"), "*..");
    EXPECT_EQ(map.leveUnlock, 5);
}

TEST(CampaignScreens, TheMapCentresOnALevelAsFarAsItReachesAndScrollsByDragging) {
    ScreenWorld w;
    MapController& map = w.Map();
    const auto y = [&](std::int32_t level) {
        return w
            .In(kCampaignMapPopup,
                (level == 3 || level == 5 ? "Secret_" : "Level_") + std::to_string(level))
            .WorldPosition()
            .y;
    };
    // A level in the middle of the map comes to the middle of the view.
    map.FindCurrentLevel(3);
    EXPECT_NEAR(y(3), 0, 0.01);
    // The ends stay in view: level 1 stays near the bottom, the last level below the bar.
    map.FindCurrentLevel(0);
    const float bottom = y(1);
    EXPECT_LT(bottom, -300);
    map.FindCurrentLevel(5);
    const float top = y(5);
    EXPECT_LT(top, kDesignHeight / 2 - 110 - 60);
    EXPECT_GT(top, 0);
    // The map follows a drag on its ground, and stops at its ends: the top end is reached,
    // so dragging down does nothing; dragging up brings the lower levels back.
    w.host->Open(kCampaignMapPopup);
    const auto drag = [&](Vec2 from, float dy) {
        w.scenes.PointerDown(from);
        w.scenes.PointerMove({from.x, from.y + dy / 2});
        w.Frame();
        w.scenes.PointerMove({from.x, from.y + dy});
        w.scenes.PointerUp({from.x, from.y + dy});
        w.Frame();
    };
    drag({-200, 0}, -60);
    EXPECT_NEAR(y(5), top, 0.01);
    drag({-200, 0}, 60);
    EXPECT_NEAR(y(5), top + 60, 0.01);
    drag({-200, -300}, 900);
    EXPECT_NEAR(y(1), bottom, 0.01);
    // A drag that begins on a node scrolls and opens nothing; a tap opens it.
    const Node& level1 = w.In(kCampaignMapPopup, "Level_1");
    drag(level1.WorldPosition(), -100);
    EXPECT_TRUE(w.host->IsOpen(kCampaignMapPopup));
    EXPECT_NEAR(y(1), bottom - 100, 0.01);
    w.Tap(level1);
    EXPECT_TRUE(w.host->IsOpen(kCampaignPopup));
}

TEST(CampaignScreens, LeavingALevelPopupReturnsToTheMapAndTheBackKeyGoesOneStepAtATime) {
    ScreenWorld w;
    w.OpenLevel(1);
    w.Tap(w.In(kCampaignPopup, "CampaignClose"));
    EXPECT_TRUE(w.host->IsOpen(kCampaignMapPopup));
    w.OpenLevel(3, true);
    w.Back();
    EXPECT_TRUE(w.host->IsOpen(kCampaignMapPopup));
    EXPECT_EQ(w.backKeys.Depth(), 1u);  // only the map's
    w.Back();
    EXPECT_EQ(w.host->OpenName(), "");
    EXPECT_EQ(w.menuBacks, 0);
    w.Back();
    EXPECT_EQ(w.menuBacks, 1);
    // The map's own close button.
    w.host->Open(kCampaignMapPopup);
    w.Tap(w.In(kCampaignMapPopup, "MapClose"));
    EXPECT_EQ(w.host->OpenName(), "");
}

TEST(CampaignScreens, TheMapCentresOnTheLevelOfTheMatchLastPlayed) {
    ScreenWorld w;
    w.game.kind.campaignIndex = static_cast<std::int32_t>(kSecret3);
    w.scenes.LoadScene("MainMenu");
    w.Frame();
    EXPECT_NEAR(w.In(kCampaignMapPopup, "Secret_3").WorldPosition().y, 0, 0.01);
}

}  // namespace
}  // namespace spades
