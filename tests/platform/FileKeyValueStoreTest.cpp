#include "platform/FileKeyValueStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "platform/TempDir.h"

namespace spades {
namespace {

using test::TempDir;

TEST(FileKeyValueStore, KeepsTextsAndIntegersAcrossRestarts) {
    TempDir dir;
    const auto file = dir.path / "state.json";
    {
        FileKeyValueStore store(file);
        store.SetText("Email", "ID170542123");
        store.SetText("Tutorial", "");
        store.SetText("Name \"quoted\" \xc3\xa9", "line\nbreak");
        store.SetInt("low", std::numeric_limits<std::int32_t>::min());
        store.SetInt("high", std::numeric_limits<std::int32_t>::max());
    }
    FileKeyValueStore store(file);
    EXPECT_EQ(store.GetText("Email"), "ID170542123");
    EXPECT_TRUE(store.Has("Tutorial"));  // a cleared flag still exists
    EXPECT_EQ(store.GetText("Tutorial", "fallback"), "");
    EXPECT_EQ(store.GetText("Name \"quoted\" \xc3\xa9"), "line\nbreak");
    EXPECT_EQ(store.GetInt("low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("high"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetInt("missing", 7), 7);
}

// The file is removed behind the store's back to see which changes write it again.
TEST(FileKeyValueStore, OnlyRealChangesWriteTheFile) {
    TempDir dir;
    const auto file = dir.path / "state.json";
    FileKeyValueStore store(file);
    store.SetText("Music", "True");
    store.SetInt("Level", 3);
    std::filesystem::remove(file);
    store.SetText("Music", "True");
    store.SetInt("Level", 3);
    EXPECT_FALSE(std::filesystem::exists(file));
    struct Change {
        const char* what;
        void (*apply)(FileKeyValueStore&);
    };
    const Change changes[] = {
        {"new text", [](FileKeyValueStore& s) { s.SetText("Sound", "True"); }},
        {"changed text", [](FileKeyValueStore& s) { s.SetText("Music", "False"); }},
        {"empty text under a new key", [](FileKeyValueStore& s) { s.SetText("Tutorial", ""); }},
        {"changed int", [](FileKeyValueStore& s) { s.SetInt("Level", 4); }},
        {"new int", [](FileKeyValueStore& s) { s.SetInt("Stars", 0); }},
    };
    for (const Change& c : changes) {
        std::filesystem::remove(file);
        c.apply(store);
        EXPECT_TRUE(std::filesystem::exists(file)) << c.what;
    }
    FileKeyValueStore reread(file);
    EXPECT_EQ(reread.GetText("Music"), "False");
    EXPECT_TRUE(reread.Has("Tutorial"));
    EXPECT_EQ(reread.GetInt("Level"), 4);
    EXPECT_TRUE(reread.Has("Stars"));
}

TEST(FileKeyValueStore, MissingOrDamagedFileReadsAsEmpty) {
    const char* damaged[] = {"", "not json", "[1, 2]", "{\"texts\": ", "\xff\xfe"};
    for (const char* content : damaged) {
        TempDir dir;
        const auto file = dir.path / "state.json";
        std::ofstream(file, std::ios::binary) << content;
        FileKeyValueStore store(file);
        EXPECT_FALSE(store.Has("Email")) << content;
        store.SetText("Email", "new");
        EXPECT_EQ(FileKeyValueStore(file).GetText("Email"), "new") << content;
    }
    TempDir dir;
    EXPECT_FALSE(FileKeyValueStore(dir.path / "none.json").Has("x"));
}

TEST(FileKeyValueStore, DropsOnlyTheValuesOfTheWrongForm) {
    TempDir dir;
    const auto file = dir.path / "state.json";
    std::ofstream(file) << R"({"texts": {"a": "x", "b": 5, "c": null},
                              "ints": {"n": 3, "m": "no", "big": 5000000000, "f": 1.5}})";
    FileKeyValueStore store(file);
    EXPECT_EQ(store.GetText("a"), "x");
    EXPECT_EQ(store.GetInt("n"), 3);
    for (const char* dropped : {"b", "c", "m", "big", "f"})
        EXPECT_FALSE(store.Has(dropped)) << dropped;
}

}  // namespace
}  // namespace spades
