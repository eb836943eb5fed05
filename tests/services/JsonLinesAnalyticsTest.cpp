// The analytics a player has today: one JSON line per event in the data folder, added by the
// background writer.
#include <gtest/gtest.h>

#include "platform/JsonRecord.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "platform/services/Analytics.h"

namespace spades {
namespace {

// Each newline closes one line, and `begin` ends up just past the last one. For "ab\ncd" that is 3
// while the size is 5, so an unfinished last line fails the check instead of being silently
// dropped.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    const std::string text = ReadTextFile(file).text;
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    EXPECT_EQ(begin, text.size()) << "the file ends inside a line";
    return lines;
}

struct AnalyticsFileWorld {
    test::TempDir dir;
    FileWriter writer;
    // The 123 milliseconds are there to show that the written time stops at whole seconds.
    FixedWallClock clock{MakeDateTime(2024, 3, 17, 10, 5, 42, 123)};
    std::filesystem::path file = dir.path / std::string(JsonLinesAnalytics::kFileName);
    // Declared last because it is built from the file, the writer and the clock above.
    JsonLinesAnalytics sink{file, writer, clock};
};

TEST(JsonLinesAnalytics, EachEventIsOneLineWithItsTimeAndParameters) {
    AnalyticsFileWorld w;
    // One integer, one string and one fraction, to pin how each kind is written and that their
    // order is kept.
    const AnalyticsParameter params[] = {
        {"a", std::int64_t{1}}, {"mode", std::string("Whiz")}, {"share", 0.25}};
    w.sink.LogEvent("NormalWin", params);
    w.clock.Advance(std::chrono::minutes(2));
    w.sink.LogEvent("OpenShop", {});
    // Events are added in the background, so the file is complete only after the flush.
    w.writer.Flush();
    EXPECT_EQ(
        LinesOf(w.file),
        (std::vector<std::string>{
            R"({"time":"2024-03-17 10:05:42","event":"NormalWin","params":{"a":1,"mode":"Whiz","share":0.25}})",
            R"({"time":"2024-03-17 10:07:42","event":"OpenShop","params":{}})"}));
}

TEST(JsonLinesAnalytics, NamesThatCouldBreakALineStayOnTheirOwn) {
    AnalyticsFileWorld w;
    w.sink.LogEvent("two\nlines", {});
    // A lone 0xff byte isn't valid UTF-8. The test asks only that the line still parses as an
    // object, not what the name turns into.
    w.sink.LogEvent("not \xff UTF-8", {});
    w.writer.Flush();
    const auto lines = LinesOf(w.file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ParseJson(lines[0])["event"], "two\nlines");
    EXPECT_TRUE(ParseJson(lines[1]).is_object());
}

// A crash tore the last line of an earlier run: that line is lost, no other.
TEST(JsonLinesAnalytics, ATornLineCostsOnlyItself) {
    AnalyticsFileWorld w;
    // The old file ends in a half line without a newline. The new event must start on a fresh
    // line, or it would join the torn piece and be lost with it; hence three lines, the middle one
    // unreadable.
    ASSERT_TRUE(WriteTextFileAtomic(
        w.file, "{\"time\":\"2024-03-16 09:00:00\",\"event\":\"OpenShop\",\"params\":{}}\n{\"ti"));
    w.sink.LogEvent("NormalLose", {});
    w.writer.Flush();
    const auto lines = LinesOf(w.file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(ParseJson(lines[0])["event"], "OpenShop");
    EXPECT_TRUE(ParseJson(lines[1]).is_discarded());
    EXPECT_EQ(ParseJson(lines[2])["event"], "NormalLose");
}

}  // namespace
}  // namespace spades
