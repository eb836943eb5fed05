// The direct text path must be the tree mapping of JsonRecord.h, byte for byte and value for
// value, on good and on damaged text alike.
#include "platform/JsonRecordText.h"

#include <gtest/gtest.h>

#include "platform/Random.h"
#include "records/ItemBase.h"
#include "records/LevelProfile.h"

namespace spades {
namespace {

// The record both readers fill and compare. It has a member for each kind of value the text cases
// damage: string, number, flag, enum, nested record and two sorts of list. The defaulted
// comparison lets a whole record be checked in one EXPECT_EQ.
struct Sample {
    std::string name;
    std::int32_t count = 3;  // not zero: a wrong form must come back to this
    bool flag = false;
    ItemType kind = ItemType::Coin;
    LevelProfile level;
    std::vector<ItemBase> items;
    std::vector<std::int32_t> numbers;

    bool operator==(const Sample&) const = default;
    // The order here is the order of the read notes: good[0] belongs to name, good[3] to kind.
    // Moving an entry shifts the indices used in TellsWhichFieldsWereReadAndCountsTheRest.
    static constexpr auto Fields() {
        return std::tuple{Field("name", &Sample::name),      Field("count", &Sample::count),
                          Field("flag", &Sample::flag),      Field("kind", &Sample::kind),
                          Field("level", &Sample::level),    Field("items", &Sample::items),
                          Field("numbers", &Sample::numbers)};
    }
};

Sample Filled() {
    Sample s;
    // One string for the escaping rules: quotes, a backslash, a newline, a tab, a bare control
    // byte, DEL, and UTF-8 sequences of two and four bytes. The space after \x7f ends that hex
    // escape.
    s.name = "Otto \"the\" Brandt\\\n\t\x01\x7f Zo\xc3\xab \xf0\x9f\x82\xa1";
    // The smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int
    // literal.
    s.count = -2147483647 - 1;
    s.flag = true;
    s.kind = ItemType::Ticket;
    s.level.level = 12;
    s.level.bot2ID = "Maya";
    s.level.mode = GameMode::flashMode;
    s.level.timeLock = "2024-03-17 12:00:00";
    s.items.resize(2);
    // Two broken sequences: 0xff can start nothing, and 0xc3 wants a continuation byte but meets a
    // space. The written text therefore holds two replacement characters here.
    s.items[1].name = "bad \xff\xc3 utf-8";
    s.items[1].id = 2147483647;
    s.numbers = {0, -1, 7};
    return s;
}

// The reference the direct reader is measured against. Text that gives no object becomes nullopt,
// so a bare list, a string and damaged text all compare as the same refusal.
std::optional<Sample> ThroughTree(std::string_view text) {
    const Json j = ParseJson(text);
    if (!j.is_object()) return std::nullopt;
    return FromJson<Sample>(j);
}

TEST(JsonRecordText, WritesTheBytesOfTheTreeWriter) {
    for (const Sample& s : {Sample{}, Filled()}) {
        std::string text;
        AppendJson(text, s);
        // Indent -1 asks for the compact form, and false leaves UTF-8 unescaped. The replace
        // handler is needed because the default one throws on the broken name in items[1].
        EXPECT_EQ(text, ToJson(s).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    std::string text;
    AppendJson(text, Filled());
    // The round trip is not exact: the broken bytes were written as U+FFFD, so the record read
    // back equals this repaired copy and not Filled().
    Sample repaired = Filled();
    repaired.items[1].name = "bad \xef\xbf\xbd\xef\xbf\xbd utf-8";
    EXPECT_EQ(ReadJsonRecord<Sample>(text), repaired);
}

TEST(JsonRecordText, ReadsWhatTheTreeReaderReads) {
    const char* cases[] = {
        R"({})",
        R"({"name": "a", "count": 5, "flag": true, "kind": 4, "numbers": [1, 2]})",
        "\xEF\xBB\xBF { \"count\" : 9 } \r\n\t",
        // Repeated keys: the last one counts, also when it is of the wrong form.
        R"({"count": 5, "count": 6})",
        R"({"count": 5, "count": "six"})",
        R"({"level": {"level": 4, "goldReward": 9}, "level": {"level": 5}})",
        // Wrong forms keep the record's defaults; list elements of the wrong form drop out.
        R"({"count": 1.0, "flag": 1, "kind": 6, "name": null, "numbers": [1, "2", 3.5, -4]})",
        R"({"count": 2147483648, "kind": -1, "items": [{"id": 1}, [], {"id": "x"}, 5]})",
        R"({"count": -0, "level": [], "items": {}, "numbers": "1,2"})",
        R"({"count": 99999999999999999999999, "kind": -9223372036854775809})",
        R"({"count": 1e2, "kind": 2E0, "numbers": [0, -0, 12345678901]})",
        // Unknown keys with any value, nested or not, are skipped.
        R"({"other": {"a": [1, {"b": null}, true, false, "x\"y"]}, "count": 4, "": []})",
        // Escapes and UTF-8.
        R"({"name": "\u00e9\ud83c\udca1\/\b\f\n\r\t\\\"\u0000"})",
        "{\"name\": \"\xc3\xa9\xe2\x82\xac\xf0\x9f\x82\xa1\"}",
        // Not JSON, or not an object: both refuse.
        R"({"count": 1,})",
        R"({"count": 01})",
        R"({"count": -})",
        R"({"count": 1.})",
        R"({"name": "\ud800"})",
        R"({"name": "\udc00x"})",
        R"({"name": "\ud800\u0041"})",
        R"({"name": "\x"})",
        "{\"name\": \"a\x01\"}",
        "{\"name\": \"\xc0\xaf\"}",
        "{\"name\": \"\xed\xa0\x80\"}",
        "{\"name\": \"\xf4\x90\x80\x80\"}",
        "{\"name\": \"\xe2\x82\"}",
        R"({"count": 1} x)",
        R"({"count": 1}{})",
        R"({"other": [1 2]})",
        R"({"other": {"a" 1}})",
        R"({"other": {1: 2}})",
        R"({"other": tru})",
        R"({"other": nul})",
        R"({"count": 1)",
        R"({"name": "open)",
        R"([1, 2])",
        R"("text")",
        "null",
        "",
        "\xEF\xBB{}",
    };
    for (const char* text : cases) {
        EXPECT_EQ(ReadJsonRecord<Sample>(text), ThroughTree(text)) << text;
    }
    // Found by the fuzzer: a NUL byte between tokens ends the text for both readers.
    using namespace std::literals;
    // The sv suffix keeps the full length. Passed as plain C strings, these would end at their
    // first NUL and the bytes behind it would never reach the readers.
    for (const std::string_view text : {"{\"count\": 7}\0\0],\"garbage\"}"sv, "{\"count\": \0}"sv,
                                        "\0{}"sv, "{\"name\": \"a\0\"}"sv}) {
        EXPECT_EQ(ReadJsonRecord<Sample>(text), ThroughTree(text)) << text;
    }
    // The value is checked on its own, as the comparison above would also hold if both readers
    // refused the text.
    EXPECT_EQ(ReadJsonRecord<Sample>("{\"count\": 7}\0\0],\"garbage\"}"sv)->count, 7);

    // Found by the fuzzer: numbers past the largest double are refused, smaller ones are not.
    const std::string huge = "{\"count\": 1" + std::string(400, '0') + "}";
    // The exponent alone cannot decide: 0.001e311 and 1000e305 are both 1e308 and fit a double,
    // while a 1 with 400 zeros is too large without any exponent. The two long numbers lie on
    // either side of the point where rounding goes to infinity. 1e-400 merely becomes too small.
    for (const std::string& text :
         {std::string(R"({"other": 550e9577})"), std::string(R"({"count": -1e309})"),
          std::string(R"({"count": 1e-400, "kind": 0.00001e-330})"),
          std::string(R"({"count": 0.001e311, "kind": 1000e305})"),
          std::string(R"({"other": 1.7976931348623157e308})"),
          std::string(R"({"other": 1.7976931348623159e308})"), huge}) {
        EXPECT_EQ(ReadJsonRecord<Sample>(text), ThroughTree(text)) << text;
    }

    // Deep nesting in an unknown key: no recursion, no stack to run out of.
    std::string deep = "{\"other\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The expected record is written out here instead of being taken from ThroughTree. The only
    // key is unknown, so the defaults must remain.
    EXPECT_EQ(ReadJsonRecord<Sample>(deep), Sample{});
    // Takes off the final brace: the brackets still match, but the object never closes.
    deep.pop_back();
    EXPECT_EQ(ReadJsonRecord<Sample>(deep), std::nullopt);
}

TEST(JsonRecordText, TellsWhichFieldsWereReadAndCountsTheRest) {
    JsonReadNotes notes;
    ASSERT_TRUE(ReadJsonRecord<Sample>(
        R"({"name": 5, "count": 1, "numbers": [1, "x", "y"], "name": "ok", "flag": 2})", &notes));
    EXPECT_TRUE(notes.good[0]);   // name: its last value was a string
    EXPECT_TRUE(notes.good[1]);   // count
    EXPECT_FALSE(notes.good[2]);  // flag
    EXPECT_FALSE(notes.good[3]);  // kind: absent
    // The four are the 5 for name, "x" and "y" in numbers, and the 2 for flag. The first name
    // counts although a later good value replaced it.
    EXPECT_EQ(notes.wrongForm, 4);
    // The first field that went wrong is the one kept; numbers and flag fail later and do not
    // overwrite it.
    EXPECT_STREQ(notes.wrongField, "name");
}

TEST(JsonRecordText, DamagedTextReadsLikeTheTreeReader) {
    std::string good;
    AppendJson(good, Filled());
    // Characters that matter to a JSON reader: punctuation, the parts of numbers, the letters of
    // true, false and null, and some bytes that are control characters or pieces of UTF-8. Random
    // letters would mostly land harmlessly inside strings.
    const std::string alphabet = "{}[]\",:\\ 0123456789-+.eEtrufalsn\x01\x7f\xc3\xa9\xed\xff";
    // A fixed seed, so a failing round comes back on the next run.
    Random random(11);
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int edits = random.Int(1, 4);
        for (int e = 0; e < edits; ++e) {
            // Int leaves out its upper bound, so this is an index inside the text. For an empty
            // text Int(0, 0) gives 0, which is no valid index; hence the size checks before
            // overwriting and erasing.
            const auto at = static_cast<std::size_t>(random.Int(0, static_cast<int>(text.size())));
            const char ch = alphabet[static_cast<std::size_t>(
                random.Int(0, static_cast<int>(alphabet.size())))];
            // The draw is 0, 1 or 2, so default stands for 2: insert, overwrite and delete are
            // equally likely.
            switch (random.Int(0, 3)) {
                case 0:
                    text.insert(at, 1, ch);
                    break;
                case 1:
                    if (at < text.size()) text[at] = ch;
                    break;
                default:
                    if (at < text.size()) text.erase(at, 1);
                    break;
            }
        }
        ASSERT_EQ(ReadJsonRecord<Sample>(text), ThroughTree(text)) << text;
    }
}

TEST(JsonRecordText, InvalidUtf8IsReplacedOneCharacterPerBrokenSequence) {
    const std::string fffd = "\xef\xbf\xbd";
    struct Case {
        const char* what;
        std::string text, repaired;
        std::size_t replaced;
    };
    // A sequence cut short is replaced as one, but a byte that cannot follow its lead ends the
    // sequence at once. After ed the second byte may be at most 9f, so ed a0 80 breaks into three;
    // after f4 it may be at most 8f, so f4 90 80 80 breaks into four. Some literals are split
    // because a following b would be read as another hex digit.
    const Case cases[] = {
        {"ASCII", "plain", "plain", 0},
        {"whole sequences", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1", 0},
        {"a stray byte",
         "a\xff"
         "b",
         "a" + fffd + "b", 1},
        {"a sequence cut short",
         "a\xe2\x82"
         "b",
         "a" + fffd + "b", 1},
        {"cut at the end", "\xf0\x9f\x82", fffd, 1},
        {"overlong form", "\xc0\xaf", fffd + fffd, 2},
        {"surrogate half", "\xed\xa0\x80", fffd + fffd + fffd, 3},
        {"past U+10FFFF", "\xf4\x90\x80\x80", fffd + fffd + fffd + fffd, 4},
        {"continuation alone", "\x80\x80", fffd + fffd, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, since the repair changes its argument in place and returns how many characters
        // it put in.
        std::string text = c.text;
        EXPECT_EQ(ReplaceInvalidUtf8(text), c.replaced);
        EXPECT_EQ(text, c.repaired);
    }
    // Whatever the bytes, the result is UTF-8 the strict writer takes, and stays as it is.
    Random random(3);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = random.Int(0, 12); i > 0; --i)
            text += static_cast<char>(random.Int(0x70, 0x100));
        ReplaceInvalidUtf8(text);
        // dump() without a handler throws on invalid UTF-8, which makes it an independent judge of
        // the repair.
        ASSERT_NO_THROW(Json(text).dump());
        ASSERT_EQ(ReplaceInvalidUtf8(text), 0u);
    }
}

}  // namespace
}  // namespace spades
