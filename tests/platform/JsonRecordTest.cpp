/*
 * Turns small records into JSON and back by way of the field lists they declare. Writing goes
 * through Fields in order, while reading starts from a default record and overwrites only the
 * fields whose value has the right form. Bad input therefore never throws here; it leaves defaults
 * behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JsonRecord.h"

namespace spades {
namespace {

enum class Colour : std::int32_t { Red = 0, Green = 1 };

struct Inner {
    std::int32_t n = 0;
    bool operator==(const Inner&) const = default;
    // The one list that both ToJson and FromJson go by: each entry ties a JSON key to a member.
    static constexpr auto Fields() { return std::tuple{Field("n", &Inner::n)}; }
};

// The defaults of count and name are not zero or empty, so a field that was left alone can be told
// from one that was cleared.
struct Sample {
    std::int32_t count = 7;
    bool flag = false;
    std::string name = "x";
    Colour colour = Colour::Red;
    std::vector<Inner> inner;
    bool operator==(const Sample&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("count", &Sample::count), Field("flag", &Sample::flag),
                          Field("name", &Sample::name), Field("colour", &Sample::colour),
                          Field("inner", &Sample::inner)};
    }
};

}  // namespace

// Gives the reader the valid range of the enum, so that 2 is refused as a Colour. It has to stand
// in the namespace of the primary template and before the first use that reads a Sample.
template <>
struct EnumBounds<Colour> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 1;
};

namespace {

TEST(JsonRecord, WritesFieldsInTheirOrderAndReadsThemBack) {
    Sample s{-3, true, "héllo", Colour::Green, {{1}, {2}}};
    const Json j = ToJson(s);
    EXPECT_EQ(j.dump(),
              R"({"count":-3,"flag":true,"name":"héllo","colour":1,"inner":[{"n":1},{"n":2}]})");
    EXPECT_EQ(FromJson<Sample>(j), s);
}

TEST(JsonRecord, ReadsOnlyPresentKeysOfTheRightForm) {
    struct Case {
        const char* json;
        Sample expected;
    };
    // 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits. In the last
    // case three list items become two: "junk" is no object and is skipped, while the object with
    // a bad n stays with its default 0.
    const Case cases[] = {
        {R"({})", Sample{}},
        {R"({"count":5})", Sample{5, false, "x", Colour::Red, {}}},
        {R"({"count":"5","flag":1,"name":3})", Sample{}},  // wrong forms kept default
        {R"({"count":4294967296})", Sample{}},             // does not fit 32 bits
        {R"({"count":2.5})", Sample{}},                    // not a whole number
        {R"({"colour":2})", Sample{}},                     // enum out of range
        {R"({"colour":1,"extra":true})", Sample{7, false, "x", Colour::Green, {}}},
        {R"({"inner":[{"n":1},"junk",{"n":"bad"}]})",
         Sample{7, false, "x", Colour::Red, {{1}, {0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(FromJson<Sample>(ParseJson(c.json)), c.expected);
    }
}

TEST(JsonRecord, MalformedTextParsesAsDiscardedWithoutThrowing) {
    EXPECT_TRUE(ParseJson("{\"count\":").is_discarded());
    EXPECT_TRUE(ParseJson("").is_discarded());
    // Valid JSON of the wrong kind gives a default record as well.
    EXPECT_EQ(FromJson<Sample>(ParseJson("[1,2]")), Sample{});
}

}  // namespace
}  // namespace spades
