// The cloud database's promises, kept by both implementations: the tree in memory and the
// local cloud's tree in SQLite.
#include <gtest/gtest.h>

#include "platform/LogCapture.h"
#include "platform/TempDir.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/services/MemoryCloudDatabase.h"

namespace spades {
namespace {

// Takes the same three arguments as InSqlite so that CloudWorld can build either one. Its replies
// need no waiting for, so Settle does nothing.
struct InMemory {
    InMemory(ReplyQueue& replies, FrameLoop&, const Clock&) : db(replies) {}
    void Settle() {}
    MemoryCloudDatabase db;
};

// The order of the members matters: the directory must exist before the cloud opens its files
// there and must outlast it, and `db` refers to an object reached through the cloud.
struct InSqlite {
    InSqlite(ReplyQueue& replies, FrameLoop& loop, const Clock& clock)
        : cloud(replies, loop, clock, dir.path), db(cloud.Database()) {}
    // Lets the cloud finish the work it was given, so that its reply is ready when CloudWorld
    // delivers.
    void Settle() { cloud.Drain(); }
    test::TempDir dir;
    LocalCloud cloud;
    CloudDatabase& db;
};

template <class Kind>
struct CloudWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
    Kind kind{replies, loop, clock};
    CloudDatabase& db = kind.db;

    // The answer of one request, after the turn that delivers it.
    template <class Ask>
    CloudSnapshot Answer(Ask&& ask) {
        // The callback writes into this local, so the answer has to arrive before the method
        // returns. It must be empty straight after the request: callers may rely on no reply
        // running inside their own call.
        std::optional<CloudSnapshot> got;
        ask([&got](const CloudSnapshot& s) { got = s; });
        EXPECT_FALSE(got) << "answered inside the call";
        kind.Settle();
        replies.Deliver();
        EXPECT_TRUE(got) << "no answer";
        // The failed check above does not stop the test, so an empty snapshot stands in for the
        // lost answer.
        return got.value_or(CloudSnapshot{});
    }
    CloudSnapshot Get(std::string_view path) {
        return Answer([&](CloudReply r) { db.Get(path, std::move(r)); });
    }
    CloudSnapshot Query(std::string_view path, CloudQuery q) {
        return Answer([&](CloudReply r) { db.Query(path, q, std::move(r)); });
    }
    // The counterpart of Answer for Set, SetRawJson and Delete, whose reply carries a result but
    // no value.
    ServiceResult Write(std::function<void(WriteReply)> ask) {
        std::optional<ServiceResult> got;
        ask([&got](const ServiceResult& r) { got = r; });
        EXPECT_FALSE(got) << "answered inside the call";
        kind.Settle();
        replies.Deliver();
        return got.value_or(ServiceResult{});
    }
    ServiceResult Set(std::string_view path, Json value) {
        return Write([&](WriteReply r) { db.Set(path, std::move(value), std::move(r)); });
    }
    // The empty path names the root, so this reads the whole tree. It is null when nothing is
    // stored.
    Json Tree() { return Get("").value; }
};

template <class Kind>
class CloudDatabaseTest : public ::testing::Test {};
using Kinds = ::testing::Types<InMemory, InSqlite>;
struct KindName {
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, InMemory> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(CloudDatabaseTest, Kinds, KindName);

TYPED_TEST(CloudDatabaseTest, ValuesAreReadBackByTheirPath) {
    CloudWorld<TypeParam> w;
    EXPECT_TRUE(w.Set("PlayerID/ID123456789", "ID123456789").Ok());
    EXPECT_TRUE(w.Set("PlayerID/a@b,com", "Lucy").Ok());
    // Slashes at the start, at the end or doubled add no empty segments, so all three spellings
    // name one node.
    for (std::string_view path :
         {"PlayerID/ID123456789", "/PlayerID/ID123456789/", "PlayerID//ID123456789"}) {
        const CloudSnapshot s = w.Get(path);
        EXPECT_TRUE(s.Ok()) << path;
        EXPECT_EQ(s.value, "ID123456789") << path;
    }
    EXPECT_EQ(w.Get("PlayerID").value, (Json{{"ID123456789", "ID123456789"}, {"a@b,com", "Lucy"}}));
    // A missing node is not an error: the request succeeds and its value is null.
    const CloudSnapshot missing = w.Get("PlayerSave/ID123456789");
    EXPECT_TRUE(missing.Ok());
    EXPECT_TRUE(missing.value.is_null());
    // A write through a leaf makes it a parent.
    EXPECT_TRUE(w.Set("PlayerID/ID123456789/name", "x").Ok());
    EXPECT_EQ(w.Get("PlayerID/ID123456789").value, (Json{{"name", "x"}}));
}

TYPED_TEST(CloudDatabaseTest, KeysThatTheTreeDoesNotAllowAreRefusedEverywhere) {
    for (std::string_view path :
         {"PlayerID/a@b.com", "a#b", "$x", "a[0]", "b]", "tab\there", "del\x7f"}) {
        SCOPED_TRACE(path);
        // A new world for each path, so the empty tree at the end of the round shows that this
        // very path left nothing behind.
        CloudWorld<TypeParam> w;
        EXPECT_FALSE(ParseCloudPath(path));
        EXPECT_EQ(w.Get(path).status, ServiceStatus::Failed);
        EXPECT_EQ(w.Query(path, {}).status, ServiceStatus::Failed);
        EXPECT_EQ(w.Set(path, 1).status, ServiceStatus::Failed);
        EXPECT_EQ(w.Write([&](WriteReply r) { w.db.Delete(path, std::move(r)); }).status,
                  ServiceStatus::Failed);
        EXPECT_TRUE(w.Tree().is_null());
    }
    CloudWorld<TypeParam> w;
    // Keys inside a value obey the same rules as those in a path, at any depth: the first is bad
    // at the top, the second has an empty key one level down. The whole write is refused, so
    // "fine" is not stored either.
    EXPECT_EQ(w.Set("ok", Json{{"bad.key", 1}}).status, ServiceStatus::Failed);
    EXPECT_EQ(w.Set("ok", Json{{"fine", Json{{"", 1}}}}).status, ServiceStatus::Failed);
    EXPECT_TRUE(w.Tree().is_null());
}

TYPED_TEST(CloudDatabaseTest, AnOversizedValueIsRefusedWithOneLogLineAndTheOldOneKept) {
    CloudWorld<TypeParam> w;
    // Written before the log is captured, so the one line counted below belongs to the refused
    // write.
    w.Set("PlayerSave/ID1", "small");
    test::LogCapture log;
    // The limit applies to the value as JSON text. This many letters plus the two quotes are 2
    // bytes too many.
    const ServiceResult r = w.Set("PlayerSave/ID1", std::string(kMaxCloudValueBytes, 'x'));
    EXPECT_EQ(r.status, ServiceStatus::Failed);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("PlayerSave/ID1"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(w.Get("PlayerSave/ID1").value, "small");
    // Just within the limit, with its two quotes.
    EXPECT_TRUE(w.Set("PlayerSave/ID1", std::string(kMaxCloudValueBytes - 2, 'y')).Ok());
}

TYPED_TEST(CloudDatabaseTest, TheTreeKeepsNoNullsNoEmptyObjectsAndNoLists) {
    CloudWorld<TypeParam> w;
    w.Set("a/b/c", 1);
    w.Set("a/d", 2);
    // "b" has no other child and disappears with "c", while "a" stays because it still holds "d".
    EXPECT_TRUE(w.Write([&](WriteReply r) { w.db.Delete("a/b/c", std::move(r)); }).Ok());
    EXPECT_EQ(w.Tree(), (Json{{"a", {{"d", 2}}}}));  // "b" went with its last child
    // Writing null deletes. "d" was the last child of "a", so both go and the root is null again.
    w.Set("a/d", nullptr);
    EXPECT_TRUE(w.Tree().is_null());
    w.Set("x", Json::object());
    EXPECT_TRUE(w.Get("x").value.is_null());
    // A list becomes an object with the positions as keys. The null and the empty list are
    // dropped, but the rest is not renumbered: 30 was at position 3 and keeps the key "3".
    w.Set("list", Json{10, nullptr, Json::array(), 30});
    EXPECT_EQ(w.Get("list").value, (Json{{"0", 10}, {"3", 30}}));
    w.Set("nested", Json{{"keep", 1}, {"gone", nullptr}, {"empty", Json::object()}});
    EXPECT_EQ(w.Get("nested").value, (Json{{"keep", 1}}));
    // Deleting what is not there is done too.
    EXPECT_TRUE(w.Write([&](WriteReply r) { w.db.Delete("nowhere/at/all", std::move(r)); }).Ok());
}

TYPED_TEST(CloudDatabaseTest, RawJsonIsParsedAndTextThatIsNotJsonRefused) {
    CloudWorld<TypeParam> w;
    EXPECT_TRUE(w.Write([&](WriteReply r) {
                     w.db.SetRawJson("WeeklyChallenge", R"({"level":3,"mode":1})", std::move(r));
                 }).Ok());
    EXPECT_EQ(w.Get("WeeklyChallenge/mode").value, 1);
    // The text breaks off after the colon. It must be refused before the tree is touched, so the
    // level stays 3.
    const ServiceResult bad = w.Write(
        [&](WriteReply r) { w.db.SetRawJson("WeeklyChallenge", "{\"level\":", std::move(r)); });
    EXPECT_EQ(bad.status, ServiceStatus::Failed);
    EXPECT_FALSE(bad.error.empty());
    EXPECT_EQ(w.Get("WeeklyChallenge/level").value, 3);
    // A write without an answer is taken all the same.
    w.db.Set("ForceUpdate", "true");
    // The read asked for after the write has to see it, so requests take effect in the order they
    // were made.
    EXPECT_EQ(w.Get("ForceUpdate").value, "true");
}

// Lists the keys in the order the object holds them. The query tests rely on that, because the
// order of a result is carried by its members and nothing else.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TYPED_TEST(CloudDatabaseTest, QueriesByValueListTheChildrenInOrder) {
    CloudWorld<TypeParam> w;
    // The scores are out of order, with "cat" and "eve" tied at 25 to show how equal values are
    // sorted.
    const std::string board = "PlayerData 13-01-2019";
    w.Set(board, Json{{"amy", 10},
                      {"bob", 40},
                      {"cat", 25},
                      {"dan", 0},
                      {"eve", 25},
                      {"fay", 7},
                      {"gus", 55}});
    struct Case {
        CloudQuery query;
        std::vector<std::string> keys;
    };
    // The start is applied before the limit, and the limit keeps the end of the list. From 25
    // upwards there are cat, eve, bob and gus; a limit of 2 leaves bob and gus. Ordered by key,
    // the start and the limit work on the names and the scores play no part.
    const Case cases[] = {
        // Ascending, equal values by key: the best score is the last member.
        {{true, std::nullopt, std::nullopt}, {"dan", "fay", "amy", "cat", "eve", "bob", "gus"}},
        // The five highest.
        {{true, std::nullopt, 5}, {"amy", "cat", "eve", "bob", "gus"}},
        // Every player with a score of at least 1.
        {{true, Json(1), std::nullopt}, {"fay", "amy", "cat", "eve", "bob", "gus"}},
        {{true, Json(25), 2}, {"bob", "gus"}},
        {{true, Json(100), std::nullopt}, {}},
        // By key.
        {{false, Json("cat"), std::nullopt}, {"cat", "dan", "eve", "fay", "gus"}},
        {{false, std::nullopt, 2}, {"fay", "gus"}},
    };
    for (const Case& c : cases) {
        const CloudSnapshot s = w.Query(board, c.query);
        EXPECT_TRUE(s.Ok());
        EXPECT_EQ(Keys(s.value), c.keys);
        // A query that matches nothing gives null, not an empty object, as the tree knows no empty
        // objects.
        if (c.keys.empty()) {
            EXPECT_TRUE(s.value.is_null());
        }
    }
    // What the leaderboard reads from it: with 10, 40 and 25 the player at 25 ranks second.
    w.Set("small", Json{{"a", 10}, {"b", 40}, {"me", 25}});
    // Ascending, the keys are a, me, b. "me" is at index 1 of 3, and 3 - 1 = 2 is its rank from
    // the top.
    const std::vector<std::string> order = Keys(w.Query("small", {true, Json(1), {}}).value);
    const auto at = std::find(order.begin(), order.end(), "me") - order.begin();
    EXPECT_EQ(static_cast<long>(order.size()) - at, 2);
}

TYPED_TEST(CloudDatabaseTest, ValuesOfEveryKindHaveOneOrder) {
    // Null comes first, then false, true, numbers, text and objects. Numbers compare by size
    // whether whole or not, and text puts "A" before "a". Comparing each pair both ways also shows
    // that the result changes its sign when the sides are swapped and is 0 for equal values.
    const Json ascending[] = {nullptr, false, true, -3, 2.5, 7, "", "A", "a", Json{{"k", 1}}};
    for (std::size_t i = 0; i < std::size(ascending); ++i)
        for (std::size_t j = 0; j < std::size(ascending); ++j)
            EXPECT_EQ(CompareCloudValues(ascending[i], ascending[j]), i < j ? -1 : (i > j ? 1 : 0))
                << ascending[i] << " vs " << ascending[j];
    CloudWorld<TypeParam> w;
    // The children are written out of order, so the result can only come from sorting. Null has no
    // place here because the tree does not store it.
    w.Set("mixed", Json{{"s", "x"}, {"t", true}, {"n", 3}, {"o", {{"k", 1}}}, {"f", false}});
    EXPECT_EQ(Keys(w.Query("mixed", {true, {}, {}}).value),
              (std::vector<std::string>{"f", "t", "n", "s", "o"}));
}

TYPED_TEST(CloudDatabaseTest, QueriesThatMakeNoSenseAreRefused) {
    CloudWorld<TypeParam> w;
    w.Set("board", Json{{"a", 1}});
    // Refused in turn: a limit that would keep nothing, an object as the start of an order by
    // value, and a number as the start of an order by key, where keys are text.
    EXPECT_EQ(w.Query("board", {true, {}, 0}).status, ServiceStatus::Failed);
    EXPECT_EQ(w.Query("board", {true, Json{{"k", 1}}, {}}).status, ServiceStatus::Failed);
    EXPECT_EQ(w.Query("board", {false, Json(3), {}}).status, ServiceStatus::Failed);
    // A leaf or a missing node has no children.
    EXPECT_TRUE(w.Query("board/a", {true, {}, {}}).value.is_null());
    // A limit on a missing node is still a sensible query, so the answer is null.
    EXPECT_TRUE(w.Query("nothing", {true, {}, 5}).value.is_null());
}

}  // namespace
}  // namespace spades
