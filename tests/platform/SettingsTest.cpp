// The shipped settings: each number taken when it is one and in its range, refused with one
// log line otherwise, the default kept; a file that cannot be read gives one line in all.
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

TEST(Settings, ANumberInItsRangeIsTakenAndAnythingElseRefusedWithOneLine) {
    struct Case {
        const char* json;  // the value of "hours"
        double expected;
        bool refused;
    };
    const Case cases[] = {
        {"2", 2, false},   {"0.5", 0.5, false}, {"0", 0, false},    {"48", 48, false},
        {"48.5", 7, true}, {"-1", 7, true},     {"\"2\"", 7, true}, {"true", 7, true},
        {"null", 7, true}, {"[2]", 7, true},    {"{}", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Settings s(ParseJson(std::string(R"({"hours": )") + c.json + "}"), "test");
        test::LogCapture log;
        EXPECT_EQ(s.Number("hours", 7, 0, 48), c.expected);
        EXPECT_EQ(log.Lines().size(), c.refused ? 1u : 0u);
    }
    // A key the settings lack keeps its default, and says so.
    test::LogCapture log;
    EXPECT_EQ(Settings(ParseJson("{}"), "test").Number("hours", 7, 0, 48), 7);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(Settings, AWholeNumberRefusesAFraction) {
    const Settings s(ParseJson(R"({"a": 250, "b": 250.0, "c": 250.5, "d": 20000})"), "test");
    test::LogCapture log;
    EXPECT_EQ(s.Integer("a", 200, 0, 10000), 250);
    EXPECT_EQ(s.Integer("b", 200, 0, 10000), 250);
    EXPECT_EQ(s.Integer("c", 200, 0, 10000), 200);
    EXPECT_EQ(s.Integer("d", 200, 0, 10000), 200);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(Settings, ASectionReadsItsOwnKeysAndAMissingOneGivesOneLine) {
    const Settings s(ParseJson(R"({"video": {"seconds": 15}, "flat": 3})"), "test");
    test::LogCapture log;
    EXPECT_EQ(s.Section("video").Number("seconds", 1, 1, 120), 15);
    EXPECT_EQ(s.Section("video").Number("flat", 9, 0, 10), 9);  // not in the section
    EXPECT_EQ(log.Lines().size(), 1u);
    const Settings none = s.Section("flat");  // not an object
    EXPECT_EQ(none.Number("seconds", 1, 1, 120), 1);
    EXPECT_EQ(none.Integer("count", 4, 0, 10), 4);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(Settings, AFileThatCannotBeReadGivesOneLineAndEveryDefault) {
    test::TempDir dir;
    ASSERT_TRUE(WriteTextFileAtomic(dir.path / "good.json", R"({"hours": 3})"));
    ASSERT_TRUE(WriteTextFileAtomic(dir.path / "broken.json", R"({"hours": )"));
    ASSERT_TRUE(WriteTextFileAtomic(dir.path / "list.json", "[3]"));
    {
        test::LogCapture log;
        EXPECT_EQ(Settings::Load(dir.path / "good.json").Number("hours", 7, 0, 48), 3);
        EXPECT_TRUE(log.Lines().empty());
    }
    for (const char* name : {"missing.json", "broken.json", "list.json"}) {
        SCOPED_TRACE(name);
        test::LogCapture log;
        const Settings s = Settings::Load(dir.path / name);
        EXPECT_EQ(s.Number("hours", 7, 0, 48), 7);
        EXPECT_EQ(s.Section("video").Integer("n", 2, 0, 9), 2);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

}  // namespace
}  // namespace spades
