// What both ends of the cloud's HTTP agree on: the addresses, the query parameters, whose
// entry or object a path names.
#include <gtest/gtest.h>

#include "platform/net/CloudClient.h"
#include "platform/net/CloudWire.h"

namespace spades {
namespace {

TEST(Wire, AddressesOfServers) {
    std::string problem;
    const auto two = ParseCloudUrls("http://127.0.0.1:8080,https://cloud.example/", problem);
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, (std::vector<std::string>{"http://127.0.0.1:8080", "https://cloud.example"}));
    for (const char* bad :
         {"", "127.0.0.1:8080", "ftp://a", "http://", "http://a/path", "http://a,", "http://a b"}) {
        EXPECT_FALSE(ParseCloudUrls(bad, problem)) << bad;
        EXPECT_FALSE(problem.empty());
    }
}

// Writes each query as parameters, takes them apart by hand as a server would, and reads them
// back. The text "a b&c" matters most: left unescaped, its '&' would split the value in two.
TEST(Wire, QueriesGoOutAndComeBackTheSame) {
    for (const CloudQuery& q :
         {CloudQuery{true, std::nullopt, 5}, CloudQuery{true, Json(1), std::nullopt},
          CloudQuery{true, Json("a b&c"), 3}, CloudQuery{false, Json("k"), 2},
          CloudQuery{true, Json(false), std::nullopt}}) {
        // The parameters as a server reads them, decoded.
        std::map<std::string, std::string> params;
        std::string text = wire::QueryParams(q);
        for (std::size_t at = 0; at <= text.size();) {
            // After the last '&', find gives npos and min turns that into the end of the text.
            // Then `at` becomes size + 1 and the loop ends.
            const std::size_t amp = std::min(text.find('&', at), text.size());
            const std::string part = text.substr(at, amp - at);
            const std::string value = part.substr(part.find('=') + 1);
            std::string decoded;
            for (std::size_t k = 0; k < value.size(); ++k) {
                if (value[k] != '%') {
                    decoded += value[k];
                    continue;
                }
                // The two hex digits after '%' make one byte: "%20" gives 0x20, a space. The step
                // of 2 here and the loop's own ++k pass the whole escape.
                decoded += static_cast<char>(std::stoi(value.substr(k + 1, 2), nullptr, 16));
                k += 2;
            }
            params[part.substr(0, part.find('='))] = decoded;
            at = amp + 1;
        }
        std::string problem;
        // A parameter left out of the text is looked up as an empty string, which must come back
        // as nullopt and not as an error.
        const auto back = wire::ReadQueryParams(params["orderBy"], params["startAt"],
                                                params["limitToLast"], problem);
        ASSERT_TRUE(back) << text << ": " << problem;
        EXPECT_EQ(back->orderByValue, q.orderByValue);
        EXPECT_EQ(back->startAt, q.startAt);
        EXPECT_EQ(back->limitToLast, q.limitToLast);
    }
    struct Bad {
        const char *orderBy, *startAt, *limit;
    } bad[] = {{"size", "", ""},    {"value", "{", ""},         {"value", "", "0"},
               {"value", "", "5x"}, {"value", "{\"a\":1}", ""}, {"key", "1", ""}};
    // Each row spoils one parameter: an unknown order, cut-off JSON, a limit of zero, a limit with
    // a letter after it, an object as the start, and a number as the start of an order by key.
    for (const Bad& b : bad) {
        std::string problem;
        EXPECT_FALSE(wire::ReadQueryParams(b.orderBy, b.startAt, b.limit, problem))
            << b.orderBy << b.startAt << b.limit;
        EXPECT_FALSE(problem.empty());
    }
}

TEST(Wire, WhoseEntryOrObjectAPathNames) {
    // The owner is the second segment under PlayerSave and PlayerID, whatever follows it. A path
    // that stops at the first segment has no owner, nor has a leaderboard entry.
    EXPECT_EQ(wire::EntryOwner({"PlayerSave", "a,b@c"}), "a,b@c");
    EXPECT_EQ(wire::EntryOwner({"PlayerID", "ID1", "x"}), "ID1");
    EXPECT_FALSE(wire::EntryOwner({"PlayerSave"}));
    EXPECT_FALSE(wire::EntryOwner({"NoelLeaderBoard", "ID1"}));
    // The database refuses keys with a dot, so an account name must survive its encoding
    // unchanged.
    EXPECT_EQ(wire::DecodeAccountKey(wire::EncodeAccountKey("a.b@c.d")), "a.b@c.d");
    EXPECT_EQ(wire::ObjectOwner("a.b@c.d.json"), "a.b@c.d");
    EXPECT_FALSE(wire::ObjectOwner(".json"));
    EXPECT_FALSE(wire::ObjectOwner("x/ID1.json"));
    EXPECT_FALSE(wire::ObjectOwner("ID1.txt"));
    // Each segment is escaped by itself, so a slash inside a key becomes %2F and cannot pass for a
    // separator. FileTarget gets one whole path instead and keeps its slashes.
    EXPECT_EQ(wire::DbTarget({"PlayerData 24-03-2024", "a/b%"}),
              "/v1/db/PlayerData%2024-03-2024/a%2Fb%25");
    EXPECT_EQ(wire::FileTarget("dir/a b.json"), "/v1/files/dir/a%20b.json");
}

}  // namespace
}  // namespace spades
