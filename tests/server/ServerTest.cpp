// The cloud server over HTTP, as the game's client and a forger see it, on two servers that
// share one store (tests/server/CloudServers.h): in this process over SQLite, or started by
// scripts/cloud over PostgreSQL in the integration tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/CloudWire.h"
#include "platform/net/Secrets.h"
#include "server/CloudServers.h"

namespace spades {
namespace {

using test::CloudServers;
using ::testing::HasSubstr;

// A raw request, as any program could send it.
struct Raw {
    // Zero means that no answer came at all, so a dead server never looks like a refusal in a
    // status check.
    int status = 0;
    std::string body;
};

// Builds a new client for each call, so no connection or header carries over from one request to
// the next.
Raw Send(const std::string& url, const std::string& method, const std::string& target,
         const std::string& token = "", const std::string& body = "") {
    httplib::Client c(url);
    // Targets go out exactly as written. The path tests need this to deliver escapes such as
    // %2E%2E untouched, and in return callers must encode spaces themselves.
    c.set_url_encode(false);
    c.set_read_timeout(10, 0);
    httplib::Headers h;
    // An empty token sends no header at all, which is how the tests ask as a caller without a
    // session.
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    // Any method other than the three named is sent as a DELETE, and a body given with GET or
    // DELETE is dropped.
    httplib::Result r = method == "GET"    ? c.Get(target, h)
                        : method == "PUT"  ? c.Put(target, h, body, "application/json")
                        : method == "POST" ? c.Post(target, h, body, "application/json")
                                           : c.Delete(target, h);
    if (!r) return {};
    return {r->status, r->body};
}

// Names unique to one run, so runs against one database never meet.
std::string Unique(const std::string& stem) {
    // Six random characters are drawn once per process and the counter rises with each call, so
    // two names with one stem differ within a run as well as between runs.
    static const std::string run = RandomToken().substr(0, 6);
    static int n = 0;
    return stem + "-" + run + "-" + std::to_string(++n);
}

std::string Identifier() {
    // The random start keeps runs apart and the counter keeps calls apart. The sum stays between
    // 100000000 and 999999999, so there are always nine digits: a start of 899999999 gives
    // ID999999999, and the next call wraps to ID100000000.
    static std::uint64_t next = std::hash<std::string>{}(RandomToken()) % 900'000'000;
    return "ID" + std::to_string(100'000'000 + (next++ % 900'000'000));
}

// GoogleTest builds a new fixture for each test, so in-process servers start on an empty store
// every time. Servers started outside keep their data between tests, which is why accounts and
// names are generated.
class Server : public ::testing::Test {
  protected:
    // A player's token, signed in raw on the first server.
    std::string SignIn(const std::string& account, const std::string& previous = "") {
        // The secret is derived from the account, so signing the same account in again later gives
        // the secret it was registered with.
        Json body{{"account", account}, {"secret", "secret-of-" + account}};
        // The token of another session, which lets the new account take over that session's name
        // if it has none yet.
        if (!previous.empty()) body["previous"] = previous;
        const Raw r = Send(servers.Urls()[0], "POST", "/v1/signin", "", body.dump());
        EXPECT_EQ(r.status, 200) << r.body;
        return Json::parse(r.body).value("token", "");
    }
    // A player with its name registered, through the game's client.
    struct Player {
        std::string account, name, token;
    };
    // The name equals the account, as with a guest. Registration has to come before any board
    // write, because a row may be written only under a name the account holds.
    Player Registered(const std::string& account) {
        Player p{account, account, SignIn(account)};
        const Raw r =
            Send(servers.Urls()[0], "PUT",
                 "/v1/db/PlayerID/" + wire::PercentEncode(wire::EncodeAccountKey(account)), p.token,
                 Json(p.name).dump());
        EXPECT_EQ(r.status, 200) << r.body;
        return p;
    }
    // The log lines of `status` whose path ends with `pathEnd`, once there are `wanted` of them
    // or a second has passed: a server logs a request after its answer has gone.
    std::vector<Json> Logged(int status, const std::string& pathEnd, std::size_t wanted = 1) {
        std::vector<Json> found;
        // The search runs before each size check, so lines already there cost no wait. After 100
        // tries of 10 ms the result may still be short, and callers must check its size.
        for (int i = 0; i < 100 && (found = LoggedNow(status, pathEnd)).size() < wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return found;
    }
    std::vector<Json> LoggedNow(int status, const std::string& encoded) {
        // The servers log the path decoded; the tests' targets encode only spaces.
        std::string pathEnd;
        // Turns "PlayerData%2024-03-2024" into "PlayerData 24-03-2024". The extra step of two,
        // with the loop's own, passes the three characters of the escape. Other escapes stay as
        // they are and would match no logged path.
        for (std::size_t i = 0; i < encoded.size(); ++i) {
            const bool space = encoded.compare(i, 3, "%20") == 0;
            pathEnd += space ? ' ' : encoded[i];
            if (space) i += 2;
        }
        std::vector<Json> found;
        for (const std::string& line : servers.LogLines()) {
            // Parsing without exceptions turns a broken line into a value that is no object, so a
            // line still being written to a log file is skipped instead of ending the test.
            const Json j = Json::parse(line, nullptr, false);
            if (!j.is_object() || j.value("status", 0) != status) continue;
            const std::string path = j.value("path", "");
            // The length is checked first because the subtraction below is unsigned and would wrap
            // for a shorter path. Only the end is compared, so a search for a name finds it under
            // every parent.
            if (path.size() >= pathEnd.size() &&
                path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                found.push_back(j);
        }
        return found;
    }
    std::string Board() const { return "PlayerData 24-03-2024"; }
    std::string BoardTarget() const { return wire::DbTarget({Board()}); }

    CloudServers servers;
    // Drives the clients' own timing. It is separate from the servers' clock, which a test can
    // move without the clients noticing.
    RealClock clock;
};

TEST_F(Server, AScoreWrittenThroughOneServerIsReadThroughTheOther) {
    const std::string me = Identifier(), rival = Identifier();
    // The first client tries server a first and the second tries server b, so what one reads of
    // the other's writes must have come through the shared store.
    CloudClient mine(servers.Client(0), clock), theirs(servers.Client(1), clock);
    ASSERT_TRUE(mine.Set({"PlayerID", me}, me).Ok());
    ASSERT_TRUE(theirs.Set({"PlayerID", rival}, rival).Ok());
    ASSERT_TRUE(mine.Set({Board(), me}, 420).Ok());
    ASSERT_TRUE(theirs.Set({Board(), rival}, 77).Ok());

    // The arguments are order by value, no lower bound, and at most five rows.
    const CloudSnapshot top = theirs.Query({Board()}, {true, std::nullopt, 5});
    ASSERT_TRUE(top.Ok()) << top.error;
    ASSERT_TRUE(top.value.contains(me));
    EXPECT_EQ(top.value[me], 420);
    // Best last, as a query by value answers.
    std::vector<std::string> order;
    for (const auto& [name, score] : top.value.items())
        order.push_back(name);
    // Scores rise, so 77 must come before 420. A missing rival would give the end iterator, which
    // is not less than anything, and the check would fail.
    EXPECT_LT(std::find(order.begin(), order.end(), rival),
              std::find(order.begin(), order.end(), me));
    // Each request went to the server its client tried first.
    const auto wrote = Logged(200, "/" + wire::PercentEncode(me));
    ASSERT_FALSE(wrote.empty());
    // The path's end also matches the registration under PlayerID. Both requests came from the
    // same client, so the last match names the right server either way.
    EXPECT_EQ(wrote.back().value("server", ""), "a");
    // The target ends with the board's name, so writes to single rows, whose paths go on, are not
    // among the matches.
    const auto read = Logged(200, BoardTarget());
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.back().value("server", ""), "b");
}

TEST_F(Server, QueriesAnswerInTheTreesOrder) {
    std::vector<Player> players;
    // Holds a tie at 50 and two scores below the bound of 20 used later, and is unsorted so that
    // the order of writing cannot pass for the order of values.
    const int scores[] = {30, 10, 50, 20, 50, 40, 5};
    for (const int s : scores) {
        players.push_back(Registered(Identifier()));
        const Raw r = Send(servers.Urls()[1], "PUT", BoardTarget() + "/" + players.back().name,
                           players.back().token, std::to_string(s));
        ASSERT_EQ(r.status, 200) << r.body;
    }
    CloudClient reader(servers.Client(), clock);
    // The bound is inclusive: the row with exactly 20 is expected, while 10 and 5 are left out.
    const CloudSnapshot all = reader.Query({Board()}, {true, Json(20), std::nullopt});
    ASSERT_TRUE(all.Ok()) << all.error;
    std::vector<int> seen;
    // Picks out this test's own players, since a shared board may hold rows of others.
    for (const auto& p : players)
        if (all.value.contains(p.name)) seen.push_back(all.value[p.name].get<int>());
    EXPECT_THAT(seen, ::testing::UnorderedElementsAre(30, 50, 20, 50, 40));
    int last = 0;
    for (const auto& [name, score] : all.value.items()) {
        // Equal neighbours are allowed because of the two rows with 50.
        EXPECT_GE(score.get<int>(), last) << name;
        last = score.get<int>();
    }
}

TEST_F(Server, ForgedWritesToAnotherPlayersEntriesAreRefusedAndLogged) {
    const Player victim = Registered(Identifier()), forger = Registered(Identifier());
    // The victim first stores a save, a score and a file with known contents, so the checks at the
    // end can tell a refused forgery from one that took effect.
    ASSERT_EQ(Send(servers.Urls()[0], "PUT", "/v1/db/PlayerSave/" + victim.account, victim.token,
                   "\"mine\"")
                  .status,
              200);
    ASSERT_EQ(
        Send(servers.Urls()[0], "PUT", BoardTarget() + "/" + victim.name, victim.token, "9").status,
        200);
    ASSERT_EQ(Send(servers.Urls()[0], "PUT", "/v1/files/" + victim.account + ".json", victim.token,
                   "save")
                  .status,
              200);

    struct Forgery {
        const char* method;
        std::string target;
        std::string body;
    } forgeries[] = {
        {"PUT", "/v1/db/PlayerSave/" + victim.account, "\"forged\""},
        {"DELETE", "/v1/db/PlayerSave/" + victim.account, ""},
        {"PUT", "/v1/db/PlayerID/" + victim.account, Json(forger.name).dump()},
        {"PUT", "/v1/db/PlayerID/" + forger.account, Json(victim.name).dump()},  // take the name
        {"PUT", BoardTarget() + "/" + victim.name, "99999"},
        {"DELETE", BoardTarget() + "/" + victim.name, ""},
        {"PUT", "/v1/files/" + victim.account + ".json", "forged"},
        {"GET", "/v1/files/" + victim.account + ".json", ""},
        {"GET", "/v1/db/PlayerSave/" + victim.account, ""},
        {"PUT", "/v1/db/ForceUpdate", "\"true\""},  // an operators' value
    };
    for (const Forgery& f : forgeries) {
        // Each forgery goes to both servers, so a rule enforced by just one of them would show.
        for (const std::string& url : servers.Urls()) {
            const Raw r = Send(url, f.method, f.target, forger.token, f.body);
            EXPECT_EQ(r.status, 403) << f.method << " " << f.target << ": " << r.body;
            EXPECT_THAT(wire::ErrorOf(r.body), ::testing::Not(::testing::IsEmpty()));
        }
        std::string path = f.target;
        const auto refused = Logged(403, path, 2);
        // At least two, not exactly two, because several forgeries share a path. The victim's save
        // is tried with PUT, DELETE and GET, so six lines match by the third.
        EXPECT_GE(refused.size(), 2u) << path;
        for (const Json& line : refused) {
            EXPECT_EQ(line.value("account", ""), forger.account);
            EXPECT_FALSE(line.value("error", "").empty());
        }
    }
    // Nothing changed.
    EXPECT_EQ(Json::parse(Send(servers.Urls()[1], "GET", "/v1/db/PlayerSave/" + victim.account,
                               victim.token)
                              .body)["value"],
              "mine");
    EXPECT_EQ(
        Json::parse(Send(servers.Urls()[1], "GET", BoardTarget() + "/" + victim.name, victim.token)
                        .body)["value"],
        9);
    // The forger's own entry must still hold its old name, which shows that the attempt to take
    // the victim's name through that entry changed nothing.
    EXPECT_EQ(Json::parse(
                  Send(servers.Urls()[1], "GET", "/v1/db/PlayerID/" + forger.account, forger.token)
                      .body)["value"],
              forger.name);
    // A file is answered as its bare bytes, not wrapped in a JSON "value" as database reads are.
    EXPECT_EQ(
        Send(servers.Urls()[1], "GET", "/v1/files/" + victim.account + ".json", victim.token).body,
        "save");
    // The forger's own row is still its to write.
    EXPECT_EQ(
        Send(servers.Urls()[1], "PUT", BoardTarget() + "/" + forger.name, forger.token, "3").status,
        200);
}

TEST_F(Server, WithoutAValidTokenNothingIsReadOrWritten) {
    // Covers no token, a text that is no token, and a well-formed token that belongs to no
    // session. All three must give 401, whatever the path.
    for (const std::string& token :
         {std::string(), std::string("not-a-token-of-anyone"), RandomToken()}) {
        for (const auto& [method, target] : std::vector<std::pair<std::string, std::string>>{
                 {"GET", "/v1/db/NoelLeaderBoard"},
                 {"PUT", "/v1/db/NoelLeaderBoard/ID123456789"},
                 {"GET", "/v1/files/ID123456789.json"}}) {
            const Raw r = Send(servers.Urls()[0], method, target, token, "5");
            EXPECT_EQ(r.status, 401) << method << " " << target;
            EXPECT_THAT(wire::ErrorOf(r.body), HasSubstr("sign in"));
        }
    }
    // A session that ended says so; signing out ends it at once.
    const std::string token = SignIn(Identifier());
    // The session was opened on the first server and is used and ended on the second. The first
    // then refuses it, so sessions are shared through the store and not kept by one server.
    EXPECT_EQ(Send(servers.Urls()[1], "GET", "/v1/db/NoelLeaderBoard", token).status, 200);
    EXPECT_EQ(Send(servers.Urls()[1], "POST", "/v1/signout", token, "{}").status, 200);
    EXPECT_EQ(Send(servers.Urls()[0], "GET", "/v1/db/NoelLeaderBoard", token).status, 401);
}

TEST_F(Server, SignInRegistersAKeyOnceAndThenWantsItsSecret) {
    const std::string key = Identifier();
    const auto signIn = [&](const Json& body) {
        return Send(servers.Urls()[0], "POST", "/v1/signin", "", body.dump());
    };
    // The first call registers the account with this secret and the second must match it. A
    // different secret then gets 401, not a new registration.
    EXPECT_EQ(signIn({{"account", key}, {"secret", "the-first-secret-given"}}).status, 200);
    EXPECT_EQ(signIn({{"account", key}, {"secret", "the-first-secret-given"}}).status, 200);
    const Raw wrong = signIn({{"account", key}, {"secret", "another-secret-entirely"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_THAT(wire::ErrorOf(wrong.body), HasSubstr("secret"));
    // In turn: a secret too short, a comma, which is what a dot becomes in an encoded key, a
    // slash, which separates path keys, no secret, and a body that is no object. These are
    // malformed requests, hence 400 and not 401.
    for (const Json& bad : {Json{{"account", key}, {"secret", "short"}},
                            Json{{"account", "a,b@c"}, {"secret", "long-enough-secret"}},
                            Json{{"account", "a/b"}, {"secret", "long-enough-secret"}},
                            Json{{"account", key}}, Json::array()})
        EXPECT_EQ(signIn(bad).status, 400) << bad.dump();
    // No secret is ever logged, nor a token.
    for (const std::string& line : servers.LogLines()) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("the-first-secret-given")));
        EXPECT_THAT(line, ::testing::Not(HasSubstr("\"token\"")));
    }
}

TEST_F(Server, OperatorsValuesNeedTheOperatorToken) {
    const Player player = Registered(Identifier());
    const std::string target = "/v1/db/CurrentVersion";
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", target, "", "\"9.9.9\"").status, 401);
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", target, player.token, "\"9.9.9\"").status, 403);
    // A wrong operator token is just an unknown token, so it gets 401, while a player's valid
    // token above gets 403.
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", target, "operator-token-but-not-the-one", "\"9.9.9\"")
                  .status,
              401);
    EXPECT_GE(Logged(403, target).size(), 1u);
    // The caller is allowed here but the value is not, so this is 400. It also has to leave the
    // way open for the real version below.
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", target, servers.OperatorToken(), "\"\"").status,
              400);  // no version
    ASSERT_EQ(Send(servers.Urls()[0], "PUT", target, servers.OperatorToken(), "\"9.9.9\"").status,
              200);
    EXPECT_EQ(Json::parse(Send(servers.Urls()[1], "GET", target, player.token).body)["value"],
              "9.9.9");
}

TEST_F(Server, OversizedBodiesAndPathsLeavingTheirPlaceAreRefused) {
    const Player p = Registered(Identifier());
    const std::string own = "/v1/files/" + p.account + ".json";
    // One byte more than 24 MiB, that is 25165825 bytes.
    const Raw tooBig =
        Send(servers.Urls()[0], "PUT", own, p.token, std::string((std::size_t{24} << 20) + 1, 'x'));
    EXPECT_EQ(tooBig.status, 413);
    EXPECT_FALSE(wire::ErrorOf(tooBig.body).empty());
    // The text is one character over 16 MiB, well under the size refused above, so this shows that
    // database values have a smaller limit of their own.
    const Raw valueTooBig =
        Send(servers.Urls()[0], "PUT", "/v1/db/PlayerSave/" + p.account, p.token,
             Json(std::string((std::size_t{16} << 20) + 1, 'x')).dump());
    EXPECT_EQ(valueTooBig.status, 413);
    // Exactly one, because the oversized value went to another path.
    EXPECT_EQ(Logged(413, own).size(), 1u);
    // Plain and escaped dots, a zero byte and a byte that is not valid UTF-8. Some would resolve
    // to the player's own file, yet the form of the path alone is refused with 400, before
    // ownership could give 200 or 403.
    for (const std::string& target :
         {std::string("/v1/files/../") + p.account + ".json",
          std::string("/v1/files/") + p.account + "/../x.json",
          std::string("/v1/files/%2E%2E/etc/passwd"),
          std::string("/v1/files/./") + p.account + ".json",
          std::string("/v1/db/../PlayerSave/") + p.account, std::string("/v1/db/PlayerSave/%2E%2E"),
          std::string("/v1/db/PlayerSave/a%00b"), std::string("/v1/db/Player%FFSave")}) {
        const Raw r = Send(servers.Urls()[1], "GET", target, p.token);
        EXPECT_EQ(r.status, 400) << target << ": " << r.body;
    }
    // Deeply nested values are refused before they are read.
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", "/v1/db/ForceUpdate", servers.OperatorToken(),
                   std::string(100000, '[') + std::string(100000, ']'))
                  .status,
              400);
}

TEST_F(Server, ANameIsHeldByOneAccountAndPassesOnlyWithItsSession) {
    const Player guest = Registered(Identifier());
    const std::string email = Unique("player") + "@mail.example";
    // Another account cannot take it...
    const std::string other = SignIn(email);
    const std::string entry = "/v1/db/PlayerID/" + wire::EncodeAccountKey(email);
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", entry, other, Json(guest.name).dump()).status, 403);
    const std::string freeName = Unique("Free Name");
    // Besides showing that a free name can be taken, this gives the account a name, which the
    // later sign-in with the guest's session depends on.
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", entry, other, Json(freeName).dump()).status, 200);
    EXPECT_EQ(Send(servers.Urls()[0], "PUT", "/v1/db/PlayerID/" + guest.account, guest.token,
                   Json(freeName).dump())
                  .status,
              403);
    // ...and an account signing in with the guest's session takes the guest's name only when
    // it holds none: this one does.
    const std::string again = SignIn(email, guest.token);
    // Bringing the guest's session does not help here, because the account already holds the free
    // name and keeps it.
    EXPECT_EQ(Send(servers.Urls()[1], "PUT", BoardTarget() + "/" + guest.name, again, "5").status,
              403);
    const std::string fresh = Unique("fresh") + "@mail.example";
    // This account has registered nothing, so the guest's session hands it the right to the
    // guest's name.
    const std::string token = SignIn(fresh, guest.token);
    EXPECT_EQ(Send(servers.Urls()[1], "PUT", "/v1/db/PlayerID/" + wire::EncodeAccountKey(fresh),
                   token, Json(guest.name).dump())
                  .status,
              200);
    EXPECT_EQ(Send(servers.Urls()[1], "PUT", BoardTarget() + "/" + guest.name, token, "6").status,
              200);
    // The guest's session still counts, hence 403 and not 401, but the name now belongs to the
    // other account.
    EXPECT_EQ(
        Send(servers.Urls()[0], "PUT", BoardTarget() + "/" + guest.name, guest.token, "7").status,
        403);
}

TEST_F(Server, TheClientGoesToTheNextServerAndPausesWhenNoneAnswers) {
    // A port nobody listens on.
    const int deadPort = test::UnusedPort();
    const std::string dead = "http://127.0.0.1:" + std::to_string(deadPort);
    CloudClientSettings s = servers.Client();
    // The dead address goes in front of the live ones, so the first request has to fail once
    // before it reaches a server.
    s.urls.insert(s.urls.begin(), dead);
    CloudClient client(s, clock);
    const std::string me = Identifier();
    ASSERT_TRUE(client.Set({"PlayerID", me}, me).Ok());
    EXPECT_EQ(client.Failovers(), 1u);
    EXPECT_TRUE(client.Get({"PlayerID", me}).Ok());
    EXPECT_EQ(client.Failovers(), 1u);  // the live one is tried first now

    CloudClientSettings none;
    none.urls = {dead};
    // Two rounds with a short wait keep the first failure quick, while the 60-second pause is far
    // longer than the test, so the second request surely falls within it.
    none.rounds = 2;
    none.backoffMs = 10;
    none.offlineMs = 60'000;
    CloudClient offline(none, clock);
    const CloudSnapshot first = offline.Get({"NoelLeaderBoard"});
    EXPECT_FALSE(first.Ok());
    const auto t = std::chrono::steady_clock::now();
    const CloudSnapshot second = offline.Get({"NoelLeaderBoard"});
    EXPECT_FALSE(second.Ok());
    EXPECT_THAT(second.error, HasSubstr("offline"));
    // The limit shows that the second request was answered from the pause. Trying the address
    // again would include the waiting between rounds and would not report being offline.
    EXPECT_LT(std::chrono::steady_clock::now() - t, std::chrono::milliseconds(50));
}

TEST_F(Server, AnEndedSessionIsSignedInAgainByTheClient) {
    // The test depends on moving the servers' clock, which is possible only when they run in this
    // process.
    if (servers.External()) GTEST_SKIP() << "the servers' clock is the real one";
    CloudClient client(servers.Client(), clock);
    const std::string me = Identifier();
    ASSERT_TRUE(client.Set({"PlayerID", me}, me).Ok());
    // Moves the servers past the session's end without telling the client, which still holds its
    // old token and learns of the end from the 401.
    servers.clock.Advance(std::chrono::hours(25));
    ASSERT_TRUE(client.Set({"NoelLeaderBoard", me}, 12).Ok());
    // One refusal and two sign-ins, the first and the repeat, show that the client renewed its
    // session once and then sent the write again by itself.
    EXPECT_EQ(Logged(401, "/NoelLeaderBoard/" + me).size(), 1u);
    EXPECT_EQ(Logged(200, "/v1/signin", 2).size(), 2u);
}

}  // namespace
}  // namespace spades
