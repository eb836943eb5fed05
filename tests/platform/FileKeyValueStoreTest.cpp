/*
 * Exercises a store of texts and integers kept in one JSON file, mostly by changing it, opening a
 * second store on the same file and comparing. Stores do not write by themselves: they hand their
 * content to a shared FileWriter, so a test must flush the writer before it looks at the disk. The
 * fixed clock makes the name of a damaged file that is set aside predictable.
 */
#include "platform/FileKeyValueStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "platform/Storage.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

using test::TempDir;

// The surroundings of a store: a folder, a writer and a clock that outlast the stores opened on
// them, so that a restart is simply another Open.
struct StoreWorld {
    FileKeyValueStore Open() { return FileKeyValueStore(file, writer, clock); }
    std::string Text() {
        // Without the flush this could read the file as it was before the last change.
        writer.Flush();
        return ReadTextFile(file).text;
    }
    bool Exists() {
        writer.Flush();
        return std::filesystem::exists(file);
    }

    // The order matters: file is built from dir, and members are destroyed in reverse, so the
    // writer finishes its queue while the folder still exists.
    TempDir dir;
    std::filesystem::path file = dir.path / "state.json";
    FileWriter writer;
    FixedWallClock clock{MakeDateTime(2024, 3, 17, 10, 5, 42)};
};

TEST(FileKeyValueStore, KeepsTextsAndIntegersAcrossRestarts) {
    StoreWorld w;
    {
        FileKeyValueStore store = w.Open();
        store.SetText("Email", "ID170542123");
        store.SetText("Tutorial", "");
        store.SetText("Name \"quoted\" \xc3\xa9", "line\nbreak");
        // The two ends of the 32-bit range, where a narrower or unsigned form in the file would
        // show.
        store.SetInt("low", std::numeric_limits<std::int32_t>::min());
        store.SetInt("high", std::numeric_limits<std::int32_t>::max());
    }
    // A store opened again reads what the first one queued, written or not yet.
    FileKeyValueStore store = w.Open();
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
    StoreWorld w;
    FileKeyValueStore store = w.Open();
    store.SetText("Music", "True");
    store.SetInt("Level", 3);
    // Exists flushes first. Otherwise a write still queued could bring the file back after the
    // removal and look like a new one.
    ASSERT_TRUE(w.Exists());
    std::filesystem::remove(w.file);
    store.SetText("Music", "True");
    store.SetInt("Level", 3);
    EXPECT_FALSE(w.Exists());
    struct Change {
        const char* what;
        void (*apply)(FileKeyValueStore&);
    };
    // An empty text or a 0 under a new key equals what many callers would use as a default, yet it
    // must be written, because Has tells a stored value from a missing one.
    const Change changes[] = {
        {"new text", [](FileKeyValueStore& s) { s.SetText("Sound", "True"); }},
        {"changed text", [](FileKeyValueStore& s) { s.SetText("Music", "False"); }},
        {"empty text under a new key", [](FileKeyValueStore& s) { s.SetText("Tutorial", ""); }},
        {"changed int", [](FileKeyValueStore& s) { s.SetInt("Level", 4); }},
        {"new int", [](FileKeyValueStore& s) { s.SetInt("Stars", 0); }},
    };
    for (const Change& c : changes) {
        std::filesystem::remove(w.file);
        c.apply(store);
        EXPECT_TRUE(w.Exists()) << c.what;
    }
    // The file was removed before each change, so finding all of them here shows that every write
    // carries the whole store and not just the changed key.
    FileKeyValueStore reread = w.Open();
    EXPECT_EQ(reread.GetText("Music"), "False");
    EXPECT_TRUE(reread.Has("Tutorial"));
    EXPECT_EQ(reread.GetInt("Level"), 4);
    EXPECT_TRUE(reread.Has("Stars"));
}

// A damaged file may hold the only record of a returning player: it is kept aside like a
// damaged save, and the fresh store writes a sound file in its place.
TEST(FileKeyValueStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // An empty file counts as damaged, and so does "[1, 2]", which is valid JSON but not an
    // object.
    const char* damaged[] = {"", "not json", "[1, 2]", "{\"texts\": ", "\xff\xfe"};
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        StoreWorld w;
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // the store opens.
        std::ofstream(w.file, std::ios::binary) << content;
        FileKeyValueStore store = w.Open();
        EXPECT_FALSE(store.Has("Email"));
        // The name takes the clock's 10:05:42 with dashes for the colons, and the content must be
        // kept byte for byte.
        EXPECT_EQ(ReadTextFile(w.dir.path / "state.json.damaged-2024-03-17T10-05-42").text,
                  content);
        store.SetText("Email", "new");
        EXPECT_EQ(w.Open().GetText("Email"), "new");
    }
    StoreWorld w;
    EXPECT_FALSE(w.Open().Has("x"));
    EXPECT_TRUE(std::filesystem::is_empty(w.dir.path));  // a missing file is no damage
}

TEST(FileKeyValueStore, DamagedFileThatCannotMoveIsNeverOverwritten) {
    StoreWorld w;
    w.file = test::FolderWhereNothingMovesAside(w.dir.path) / "state.json";
    std::ofstream(w.file) << "damaged";
    FileKeyValueStore store = w.Open();
    store.SetText("Email", "new");
    EXPECT_EQ(store.GetText("Email"), "new");  // the session goes on in memory
    // Text flushes before it reads, so a write that the store had wrongly queued would show up
    // here.
    EXPECT_EQ(w.Text(), "damaged");
}

TEST(FileKeyValueStore, DropsOnlyTheValuesOfTheWrongForm) {
    StoreWorld w;
    // Each wrong value sits beside a good one of its kind: 5000000000 is above the 32-bit limit of
    // 2147483647, and 1.5 is not whole. They are dropped one by one, without treating the file as
    // damaged.
    std::ofstream(w.file) << R"({"texts": {"a": "x", "b": 5, "c": null},
                              "ints": {"n": 3, "m": "no", "big": 5000000000, "f": 1.5}})";
    FileKeyValueStore store = w.Open();
    EXPECT_EQ(store.GetText("a"), "x");
    EXPECT_EQ(store.GetInt("n"), 3);
    for (const char* dropped : {"b", "c", "m", "big", "f"})
        EXPECT_FALSE(store.Has(dropped)) << dropped;
}

}  // namespace
}  // namespace spades
