/*
 * Puts load on a writer that takes file contents from the caller and brings them to disk later.
 * Write gives a file's whole new content and replaces what was queued for it, while Append adds to
 * the end and keeps its order. Flush waits until the queue is empty, and destroying the writer
 * finishes the queue too. Contents are therefore compared only after one of these two.
 */
#include "platform/FileWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

std::string Content(const fs::path& file) {
    return ReadTextFile(file).text;
}

// "a7" and the like (appended rather than added: g++ 12 warns about `"a" + std::string`).
std::string Numbered(const char* prefix, int n) {
    std::string name = prefix;
    name += std::to_string(n);
    return name;
}

TEST(FileWriter, FlushPutsTheNewestContentOfEveryFileInPlace) {
    TempDir dir;
    FileWriter writer;
    const fs::path a = dir.path / "a.txt", b = dir.path / "b.txt";
    // Far more writes than the disk keeps up with: they queue up and only the newest counts.
    for (int i = 0; i < 2000; ++i) {
        writer.Write(a, Numbered("a", i));
        // The last number below 2000 that divides by 3 is 1998, so b must end with that many
        // characters.
        if (i % 3 == 0) writer.Write(b, std::string(static_cast<std::size_t>(i), 'b'));
    }
    writer.Flush();
    EXPECT_EQ(Content(a), "a1999");
    EXPECT_EQ(Content(b), std::string(1998, 'b'));
    writer.Write(a, "again");
    writer.Flush();
    EXPECT_EQ(Content(a), "again");
    writer.Flush();  // nothing queued: returns at once
}

TEST(FileWriter, WhatWasHandedOverIsWrittenBeforeTheWriterGoes) {
    TempDir dir;
    {
        FileWriter writer;
        // The files take turns, so file k is last written at i = 45 + k: f0 ends with 45 and f4
        // with 49.
        for (int i = 0; i < 50; ++i)
            writer.Write(dir.path / Numbered("f", i % 5), std::to_string(i));
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Content(dir.path / Numbered("f", k)), std::to_string(45 + k));
}

TEST(FileWriter, AppendsKeepTheirOrderAndAWriteReplacesWhatWasQueuedBefore) {
    TempDir dir;
    FileWriter writer;
    const fs::path log = dir.path / "log.jsonl", other = dir.path / "other.txt";
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        writer.Append(log, Numbered("line", i) + "\n");
        expected += Numbered("line", i) + "\n";
        // Writes to another file are mixed in to show that they do not disturb the order of the
        // log's lines. The last one comes at 497, which is 71 times 7.
        if (i % 7 == 0) writer.Write(other, Numbered("w", i));
    }
    writer.Flush();
    EXPECT_EQ(Content(log), expected);
    EXPECT_EQ(Content(other), "w497");
    // A write then appends: the new whole content, then the lines after it.
    writer.Append(log, "lost\n");
    // The appended line must vanish whether it is still queued or already on disk, because a write
    // sets the whole content.
    writer.Write(log, "fresh\n");
    writer.Append(log, "after\n");
    writer.Flush();
    EXPECT_EQ(Content(log), "fresh\nafter\n");
}

TEST(FileWriter, FailedWriteIsLoggedAndTheOthersStillHappen) {
    TempDir dir;
    // A folder stands where the file should go, so replacing it fails without any need for special
    // permissions.
    fs::create_directory(dir.path / "folder");
    test::LogCapture log;
    {
        FileWriter writer;
        writer.Write(dir.path / "folder", "cannot replace a folder");
        writer.Write(dir.path / "fine.txt", "written");
        writer.Flush();
        EXPECT_EQ(Content(dir.path / "fine.txt"), "written");
    }
    EXPECT_TRUE(fs::is_directory(dir.path / "folder"));
    // One failure gives one line, and it names the path; the good write adds none. The writer is
    // gone by now, so no later line can follow.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("folder"), std::string::npos) << log.Lines()[0];
}

}  // namespace
}  // namespace spades
