// The save file: its form, the round trip, plain-JSON files and damaged files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "ProfileWorld.h"
#include "platform/Base64.h"

namespace spades {
namespace {

using namespace test;
using ::testing::HasSubstr;

// Pins down the save format from both sides: ProfileJson and Save produce it, DecodeSave and
// DataManager::Load take it back. A test either hands text straight to DecodeSave or puts it into
// a ProfileWorld folder, builds a DataManager and looks at its data, the log and the folder.
// Whatever start-up should see has to be in place before Make. Saves go through the world's
// writer, so they are read back with SaveText or Saved, which flush it first. The cases run from
// exact output, through accepted variants, to damaged files that are moved aside.
TEST(SaveFile, ProfileJsonHasEveryFieldInOrder) {
    const Json j = ParseJson(ProfileJson(SampleProfile()));
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    const std::vector<std::string> expected = {"playerName",
                                               "weeklyChallengeHighScore",
                                               "coin",
                                               "crystal",
                                               "redChip",
                                               "blueChip",
                                               "greenChip",
                                               "chest",
                                               "star",
                                               "ticket",
                                               "currentAvatar",
                                               "currentBoard",
                                               "currentCard",
                                               "profileList",
                                               "playedList",
                                               "itemList",
                                               "classicSoloCount",
                                               "classicTeamCount",
                                               "blindBidSoloCount",
                                               "blindBidTeamCount",
                                               "noFaceSoloCount",
                                               "noFaceTeamCount",
                                               "suicideSoloCount",
                                               "suicideTeamCount",
                                               "mirrorSoloCount",
                                               "mirrorTeamCount",
                                               "whizSoloCount",
                                               "whizTeamCount",
                                               "totalMatch",
                                               "winMatch",
                                               "weeklyTop1Count",
                                               "weeklyTop5Count",
                                               "dailyCourseCount",
                                               "revision"};
    // Comparing vectors checks the order as well as the names, which works because Json hands its
    // keys back in the order of the text. A field added to the profile has to be added here at its
    // place.
    EXPECT_EQ(keys, expected);
    // Nested values in their own JSON form: enums as numbers, flags as booleans.
    EXPECT_EQ(j["currentAvatar"]["type"], 2);
    EXPECT_EQ(j["currentAvatar"]["isLocked"], true);
    // SampleLevel(0) sets the mode to 1 + 0 % 13 = 1, so the number differs from a zero that could
    // come from an unset field.
    EXPECT_EQ(j["profileList"][0]["mode"], 1);
    EXPECT_EQ(j["profileList"][0]["timeLock"], "2024-03-17 12:00:00");
    EXPECT_EQ(ProfileJson(SampleProfile()), j.dump());  // compact
}

TEST(SaveFile, SavedProfileLoadsEqualFieldByField) {
    ProfileWorld world;
    // Twelve levels and nine items make the indexes 7 and 8 used at the end valid; the default
    // sizes of 4 and 3 would be too short.
    PlayerData sample = SampleProfile(12, 9);
    {
        auto dm = world.Make();
        dm->data = sample;
        dm->Save();
        // The local copy follows the count so that the JSON texts below can match: the sample
        // starts at revision 0 and the one Save makes it 1.
        ++sample.revision;  // each save counts
        EXPECT_EQ(dm->outputData, ProfileJson(sample));
    }
    // The file is the Base64 of the JSON and nothing else.
    const std::string text = world.SaveText();
    // Without padding, find returns npos and substr takes the whole text, so digits is right for
    // zero, one or two '=' signs.
    const std::string digits = text.substr(0, text.find('='));
    EXPECT_EQ(digits.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
              std::string::npos);
    // Base64 pads its last group with at most two '=' signs. A trailing line end would be caught
    // by the alphabet check or, after padding, by the exact comparisons of the decoded text.
    EXPECT_LE(text.size() - digits.size(), 2u);
    EXPECT_EQ(Base64Decode(text), ProfileJson(sample));

    // A second DataManager on the same folder has none of the first one's data in memory, so what
    // it loads comes from the file that SaveText flushed above.
    auto dm = world.Make();
    ASSERT_TRUE(dm->Load());
    EXPECT_EQ(dm->data, sample);
    // Checked by itself because == cannot vouch for the count: other tests here save a sample once
    // and still expect it to equal a sample whose revision is 0.
    EXPECT_EQ(dm->data.revision, 1);
    EXPECT_EQ(dm->data.profileList[7], sample.profileList[7]);
    EXPECT_EQ(dm->data.itemList[8], sample.itemList[8]);
    EXPECT_EQ(dm->data.currentAvatar, sample.currentAvatar);
}

TEST(SaveFile, PlainJsonLoadsAndTheNextSaveWritesBase64) {
    const std::string json = ProfileJson(SampleProfile());
    // The second text has white space on both sides, which must hide the JSON neither from
    // CheckBase64Exception nor from Load.
    for (const std::string& text : {json, "\n  " + json + "\r\n"}) {
        ProfileWorld world;
        world.WriteSaveText(text);
        EXPECT_TRUE(DataManager::CheckBase64Exception(text));
        auto dm = world.Make();
        ASSERT_TRUE(dm->Load());
        EXPECT_EQ(dm->data, SampleProfile());
        dm->Save();
        PlayerData saved = SampleProfile();
        // The comparison below is on text, where the revision shows: 0 as loaded, 1 after the one
        // Save.
        saved.revision = 1;
        EXPECT_EQ(world.SaveText(), Base64Encode(ProfileJson(saved)));
    }
}

TEST(SaveFile, PlainJsonPaddedWithNulBytesLoads) {
    // Found by the fuzzer: the JSON reader stops at a NUL byte between tokens, as a file left
    // padded by a crash of some other writer would have it.
    const std::string json = ProfileJson(SampleProfile());
    // The ']junk' tail would be a syntax error if the reader got that far, so a successful decode
    // shows that reading ended at the first NUL.
    const auto decoded = DecodeSave(json + std::string(64, '\0') + "]junk");
    EXPECT_EQ(decoded.profile, SampleProfile());
    EXPECT_FALSE(decoded.wasBase64);
}

// Forms an editor, a mail program or a copy from another machine give a save.
TEST(SaveFile, WrappedBase64AndAByteOrderMarkAreTaken) {
    const std::string json = ProfileJson(SampleProfile());
    const std::string base64 = Base64Encode(json);
    // Puts lineEnd after each piece of 76 digits, the last one included. That piece may be
    // shorter, since substr stops at the end of the string; 200 digits give lines of 76, 76 and
    // 48.
    const auto wrapped = [&](const char* lineEnd) {
        std::string text;
        for (std::size_t i = 0; i < base64.size(); i += 76)
            text += base64.substr(i, 76) + lineEnd;
        return text;
    };
    // The UTF-8 byte-order mark, three bytes that are neither JSON nor Base64 digits, so the
    // decoder has to drop them before it tells the two forms apart.
    const std::string bom = "\xef\xbb\xbf";
    const std::pair<const char*, std::string> cases[] = {
        {"wrapped at 76, LF", wrapped("\n")},
        {"wrapped at 76, CR LF", wrapped("\r\n")},
        {"Base64 after a byte-order mark", bom + base64},
        {"wrapped after a byte-order mark", bom + wrapped("\r\n")},
        {"JSON after a byte-order mark", bom + json},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        const DecodedSave decoded = DecodeSave(text);
        // Prints the decoder's own reason when no profile comes back.
        EXPECT_EQ(decoded.profile, SampleProfile()) << decoded.problem;
    }
}

// One byte that is not UTF-8 (a name typed in another encoding) costs that character, not the
// whole profile; the next save writes the repaired text.
TEST(SaveFile, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    PlayerData sample = SampleProfile();
    std::string json = ProfileJson(sample);
    const std::string name = "\"ID170542123\"";
    // The literal is split after \xff because a hex escape takes in as many hex digits as follow
    // it; unsplit, the digits 0542123 would become part of the escape. The expected name below is
    // split for the same reason.
    json.replace(json.find(name), name.size(),
                 "\"ID17\xff"
                 "0542123\"");
    for (const std::string& text : {Base64Encode(json), json}) {
        ProfileWorld world;
        // Wanted for its store entry, which makes start-up load the save. The file it writes is
        // replaced by the next line, so the order of the two calls matters.
        world.StoreReturningPlayer(SampleProfile());
        world.WriteSaveText(text);
        // Has to exist before Make, because the line about the repair is logged during start-up.
        LogCapture log;
        auto dm = world.Make();
        // The single bad byte turns into U+FFFD, which is three bytes in UTF-8, and the characters
        // around it stay as they were.
        sample.playerName =
            "ID17\xef\xbf\xbd"
            "0542123";
        EXPECT_EQ(dm->data, sample);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0], HasSubstr("not UTF-8"));
        dm->Save();
        EXPECT_EQ(world.Saved(), sample);
    }
}

TEST(SaveFile, CheckBase64ExceptionTellsPlainProfileJson) {
    const std::string json = ProfileJson(SampleProfile());
    EXPECT_TRUE(DataManager::CheckBase64Exception(json));
    // The name may be empty and the other fields may be absent; the playerName key is what marks
    // the text as a profile, which is why '{}' fails below.
    EXPECT_TRUE(DataManager::CheckBase64Exception(R"({"playerName": ""})"));
    EXPECT_FALSE(DataManager::CheckBase64Exception(Base64Encode(json)));
    // Without its closing brace the text no longer parses, so it does not count as plain JSON even
    // though it starts like a profile.
    EXPECT_FALSE(DataManager::CheckBase64Exception(json.substr(0, json.size() - 1)));
    EXPECT_FALSE(DataManager::CheckBase64Exception("{}"));
    EXPECT_FALSE(DataManager::CheckBase64Exception("[]"));
}

TEST(SaveFile, BadValuesInsideAProfileKeepTheirDefaultsAndTheRestLoads) {
    const auto decoded = DecodeSave(R"({"playerName": "P", "coin": "lots", "star": 7,
        "crystal": 9999999999, "currentAvatar": {"id": 3, "type": 99},
        "itemList": [{"id": 4}, 5, {"id": 6}], "profileList": {"level": 1}})");
    // The profile is an optional, so this has to stop the test before the dereference below.
    ASSERT_TRUE(decoded.profile);
    const PlayerData& d = *decoded.profile;
    EXPECT_EQ(d.playerName, "P");
    EXPECT_EQ(d.coin, 0);
    EXPECT_EQ(d.star, 7);
    // 9999999999 does not fit a 32-bit integer, whose largest value is 2147483647. The field falls
    // back to its default and is neither wrapped nor clamped.
    EXPECT_EQ(d.crystal, 0);
    EXPECT_EQ(d.currentAvatar.id, 3);
    // 99 names no item type, so the type keeps its default while the id beside it is still taken.
    EXPECT_EQ(d.currentAvatar.type, ItemType::Cash);
    // The bare 5 is dropped and leaves no empty item behind, so the record with id 6 moves up from
    // index 2 to index 1.
    ASSERT_EQ(d.itemList.size(), 2u);
    EXPECT_EQ(d.itemList[1].id, 6);
    // An object where a list belongs is not read as a list of one entry.
    EXPECT_TRUE(d.profileList.empty());
}

// What the fuzzer and the shape of the format suggest a damaged file can look like.
TEST(SaveFile, DamagedFileIsMovedAsideAndThePlayerStartsNew) {
    const std::string json = ProfileJson(SampleProfile());
    const std::string base64 = Base64Encode(json);
    struct Case {
        const char* what;
        std::string text;
        // A part of the expected log line. 'neither' means the text is no profile JSON and not
        // Base64 either; 'not hold' means it did decode as Base64 but the result is no profile.
        const char* problem;
    };
    // The two Base64 cuts differ by length. Base64 comes in groups of four, so with 800 digits 800
    // / 2 + 1 = 401 is no valid length and gives 'neither', while 800 / 8 * 4 = 400 decodes to
    // JSON that breaks off. The word null is itself one valid group, whereas 12 is too short for
    // one. The last case passes its length of 20 because a plain literal would end at the NUL.
    const Case cases[] = {
        {"text", "hello world", "neither profile JSON nor Base64"},
        {"empty", "", "empty"},
        {"only white space", " \n\t", "empty"},
        {"cut short", base64.substr(0, base64.size() / 2 + 1), "neither"},
        {"cut on a group", base64.substr(0, base64.size() / 8 * 4), "not hold profile JSON"},
        {"JSON cut short", json.substr(0, json.size() - 2), "neither"},
        {"Base64 of a list", Base64Encode("[1, 2]"), "not hold profile JSON"},
        {"Base64 of a record without a name", Base64Encode(R"({"coin": 5})"), "not hold"},
        {"Base64 of JSON broken by a byte that is not UTF-8",
         Base64Encode("{\"playerName\": \"P\"\xff}"), "not hold"},
        {"Base64 of a profile twice", Base64Encode(base64), "not hold"},
        {"JSON null, also four Base64 digits", "null", "not hold"},
        {"JSON number", "12", "neither"},
        {"NUL bytes", std::string(16, '\0'), "neither"},
        {"Base64 of a JSON string", Base64Encode("\"playerName\""), "not hold"},
        {"deep nesting", std::string(100000, '['), "neither"},
        {"name of the wrong type", R"({"playerName": 12})", "neither"},
        // Found by the fuzzer.
        {"number past the largest double", R"({"playerName": "P", "other": 550e9577})", "neither"},
        {"NUL before the end", std::string("{\"playerName\": \"P\"\0}", 20), "neither"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileWorld world;
        // Marks the player as returning; the good save it writes is overwritten with the damaged
        // text by the next line.
        world.StoreReturningPlayer(SampleProfile());
        world.WriteSaveText(c.text);
        LogCapture log;
        auto dm = world.Make();  // a returning player: start-up loads
        EXPECT_EQ(dm->data, PlayerData{});
        // The store still says the game was opened before, yet after losing the save the player
        // counts as new.
        EXPECT_TRUE(dm->IsFirstRun());
        // The stamp is the world's fixed clock, 10:05:42.123, with the milliseconds dropped and
        // dashes in place of the colons.
        const auto aside = world.dir.path / "PlayerData.txt.damaged-2024-03-17T10-05-42";
        // The moved file keeps its bytes unchanged, so the damaged text can still be examined.
        EXPECT_EQ(ReadTextFile(aside).text, c.text);
        EXPECT_FALSE(std::filesystem::exists(world.dir.path / "PlayerData.txt"));
        const auto lines = log.Lines();
        // An assertion that ends the test, since the checks below index the first line.
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        EXPECT_THAT(lines[0], HasSubstr(c.problem));
        EXPECT_THAT(lines[0], HasSubstr("moved aside"));
    }
}

TEST(SaveFile, SecondDamagedFileInTheSameSecondKeepsTheFirst) {
    ProfileWorld world;
    world.WriteSaveText("first");
    auto dm = world.Make();
    EXPECT_FALSE(dm->Load());
    // The clock stands still, so this file gets the same stamp as the first. Moving it must not
    // overwrite the earlier one, hence the suffix -2.
    world.WriteSaveText("second");
    EXPECT_FALSE(dm->Load());
    const std::string aside =
        (world.dir.path / "PlayerData.txt.damaged-2024-03-17T10-05-42").string();
    EXPECT_EQ(ReadTextFile(aside).text, "first");
    EXPECT_EQ(ReadTextFile(aside + "-2").text, "second");
}

TEST(SaveFile, UnreadableSaveIsMovedAsideToo) {
    ProfileWorld world;
    // A directory under the save's name gives a path that exists but cannot be read as a file,
    // whatever rights the test runs with.
    std::filesystem::create_directory(world.dir.path / "PlayerData.txt");
    auto dm = world.Make();
    EXPECT_FALSE(dm->Load());
    EXPECT_TRUE(std::filesystem::is_directory(world.dir.path /
                                              "PlayerData.txt.damaged-2024-03-17T10-05-42"));
    // Moving the directory away frees the name; if it had stayed, this save could not put its file
    // there.
    dm->data = SampleProfile();
    dm->Save();
    EXPECT_EQ(world.Saved(), SampleProfile());
}

TEST(SaveFile, MissingFileLoadsNothingAndMovesNothing) {
    ProfileWorld world;
    auto dm = world.Make();
    dm->data.coin = 5;
    EXPECT_FALSE(dm->Load());
    // A failed Load with no file leaves the data in memory alone and does not reset it to
    // defaults.
    EXPECT_EQ(dm->data.coin, 5);
    // No file of the damaged kind appears either, as there was nothing to move.
    EXPECT_TRUE(std::filesystem::is_empty(world.dir.path));
}

}  // namespace
}  // namespace spades
