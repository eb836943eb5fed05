// The campaign list and the shipped content: a first run takes the asset's list as it stands;
// a loaded save is rebuilt from the asset with the progress carried over by position.
#include <gtest/gtest.h>

#include "campaign/CampaignRules.h"
#include "campaign/CampaignWorld.h"
#include "platform/JsonRecordText.h"
#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

using test::CampaignWorld;
using test::TestCampaignList;

TEST(CampaignSync, AFirstRunTakesTheAssetsListIntoItsFirstSave) {
    test::ProfileWorld w;
    auto data = w.Make();
    data->campaignData = test::kTestCampaign;
    Campaign campaign(*data);
    ASSERT_TRUE(data->IsFirstRun());
    EXPECT_TRUE(data->data.profileList.empty());  // nothing to sync without a save
    data->SetUpFirstRun();
    EXPECT_EQ(data->data.profileList, TestCampaignList());
    ASSERT_TRUE(w.Saved());
    EXPECT_EQ(w.Saved()->profileList, TestCampaignList());
}

// A newer asset over a stored list: its content everywhere, the stored progress by position.
TEST(CampaignSync, ALoadedSaveKeepsItsProgressByPositionUnderTheNewContent) {
    test::TempDir assetDir;
    std::vector<LevelProfile> asset = TestCampaignList();
    asset[4].goldReward = 999;  // new prizes for a played entry
    asset[4].crystalReward = 77;
    asset[5].isPlayed = true;  // an asset flag a stored false does not clear
    asset[7].level = 40;       // matched by position, not by level number
    const auto file = assetDir.path / "campaign.json";
    std::string text;
    AppendJson(text, CampaignData{asset});
    ASSERT_TRUE(WriteTextFileAtomic(file, text));

    CampaignWorld w([](std::vector<LevelProfile>& stored) {
        stored[4].isPlayed = true;
        stored[4].goldReward = 1;
        stored[6].timeLock = "2024-03-17 12:00:00";  // secret: its lock is kept
        stored[6].lastGameWon = true;
        stored[7].timeLock = "2024-03-17 13:00:00";  // not secret: no lock to keep
        stored[7].isPlayed = true;
    });
    w.data->campaignData = file.string();
    w.data->SyncCampaign();

    std::vector<LevelProfile> expected = asset;
    expected[4].isPlayed = true;
    expected[6].timeLock = "2024-03-17 12:00:00";
    expected[6].lastGameWon = true;
    expected[7].isPlayed = true;
    EXPECT_EQ(w.List(), expected);
    EXPECT_EQ(w.List()[4].goldReward, 999);
}

TEST(CampaignSync, TheCampaignSyncsALoadedSaveWhenItIsMade) {
    CampaignWorld w([](std::vector<LevelProfile>& stored) {
        stored[0].isPlayed = true;
        stored[1].goldReward = 1;  // stale content
    });
    EXPECT_EQ(w.List()[1].goldReward, TestCampaignList()[1].goldReward);
    EXPECT_TRUE(w.List()[0].isPlayed);
}

TEST(CampaignSync, ShorterAndLongerStoredListsFollowTheAsset) {
    const std::vector<LevelProfile> asset = TestCampaignList();
    struct Case {
        const char* name;
        std::size_t stored;
    };
    for (const Case c : {Case{"shorter", 3}, Case{"longer", asset.size() + 4}}) {
        SCOPED_TRACE(c.name);
        CampaignWorld w([&](std::vector<LevelProfile>& stored) {
            stored.resize(c.stored, asset.front());
            for (LevelProfile& e : stored)
                e.isPlayed = true;
        });
        ASSERT_EQ(w.List().size(), asset.size());
        for (std::size_t i = 0; i < asset.size(); ++i)
            EXPECT_EQ(w.List()[i].isPlayed, i < c.stored) << i;
    }
}

TEST(CampaignSync, AnUnreadableAssetLeavesTheListAsItIsWithOneLine) {
    CampaignWorld w([](std::vector<LevelProfile>& stored) { stored[0].isPlayed = true; });
    const std::vector<LevelProfile> before = w.List();
    test::TempDir dir;
    const std::pair<const char*, const char*> assets[] = {
        {"missing.json", nullptr},
        {"broken.json", "{\"campaignList\": [{\"level\": 1}"},
        {"other.json", "{\"levels\": []}"},
        {"list.json", "[]"}};
    for (const auto& [name, content] : assets) {
        SCOPED_TRACE(name);
        if (content) {
            ASSERT_TRUE(WriteTextFileAtomic(dir.path / name, content));
        }
        w.data->campaignData = (dir.path / name).string();
        test::LogCapture log;
        w.data->SyncCampaign();
        w.data->ReadCampaignData();
        EXPECT_EQ(w.List(), before);
        EXPECT_EQ(log.Lines().size(), 2u);  // one for each read
    }
}

TEST(CampaignSync, TheShippedCampaignHoldsWhatTheRulesExpect) {
    const auto shipped = LoadCampaignData(std::string(SPADES_ASSET_DIR) + "/campaign.json");
    ASSERT_TRUE(shipped);
    const auto& list = shipped->campaignList;
    ASSERT_FALSE(list.empty());
    for (std::size_t i = 0; i < list.size();) {
        const LevelProfile& first = list[i];
        SCOPED_TRACE("level " + std::to_string(first.level));
        EXPECT_FALSE(first.isPlayed || first.lastGameWon || !first.timeLock.empty());
        if (first.isSecret) {
            ++i;
            continue;
        }
        // An ordinary level: three entries, Easy, Normal, Hard.
        ASSERT_LE(i + 3, list.size());
        for (int t = 0; t < 3; ++t) {
            if (list[i + t].type == RequireType::Stage) {
                EXPECT_TRUE(FirstEntryOf(list, list[i + t].amountOfRequire))
                    << "a Stage requirement names a level that does not exist";
            }
        }
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(list[i + t].level, first.level);
            EXPECT_EQ(list[i + t].difficultLevel, static_cast<DifficultLevel>(t));
            EXPECT_FALSE(list[i + t].isSecret);
        }
        i += 3;
    }
}

}  // namespace
}  // namespace spades
