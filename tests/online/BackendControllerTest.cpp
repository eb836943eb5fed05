// The backend client: what it asks at start-up and in which order, the identity it takes, the
// two cloud copies merged in any order of their replies (or with one lost) without ever losing
// what this device saved, the saves it uploads, and the checks on what comes from the cloud.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "BackendWorld.h"
#include "platform/Base64.h"
#include "platform/LogCapture.h"
#include "profile/SaveFile.h"

namespace spades {
namespace {

using namespace test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The expected paths below spell this key out in full, so a change here has to be made in them as
// well. It holds no dot, so it stands in database paths unchanged.
constexpr const char* kKey = "ID170542123";  // LocalProfile's name and account key

// Matches a part of a line, so callers pass just the telling words; with nothing captured the
// answer is false. The capture has to be opened before the step whose lines are wanted.
bool Logged(LogCapture& log, std::string_view text) {
    const auto lines = log.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// The fakes answer only when told to, and here nothing is answered, so the list holds just what
// start-up sends without waiting. Requests that hang on a reply, such as CurrentVersion after
// ForceUpdate or the standing prize table after the week's own, are absent for that reason.
TEST(Backend, StartUpAsksForTheIdentityBothCopiesAndTheOperatorsValuesInOrder) {
    BackendWorld w;
    w.ReturningPlayer();
    // The stored end of the week names the weekly entries, day first: "2024-03-24 00:00:00" gives
    // "24-03-2024" in the paths below.
    w.profiles.store.SetText("WeeklyLockTime", "2024-03-24 00:00:00");
    w.Start();
    // ElementsAre holds the whole list to its length and order, so a request added to start-up,
    // dropped or moved fails here. Both boards are queried twice because the top five and the
    // player's own place are read by separate calls.
    EXPECT_THAT(w.DbCalls(),
                ElementsAre("get PlayerID/ID170542123", "get PlayerSave/ID170542123",
                            "get EventEndDate", "get WeeklyChallenge", "get CurrentEvent",
                            "get WeeklyChallengeReward 24-03-2024", "query PlayerData 24-03-2024",
                            "query NoelLeaderBoard", "query NoelLeaderBoard",
                            "query PlayerData 24-03-2024", "get ForceUpdate"));
    ASSERT_EQ(w.fakeFiles.calls.size(), 1u);
    EXPECT_EQ(w.fakeFiles.calls[0].op, "download");
    EXPECT_EQ(w.fakeFiles.calls[0].name, "ID170542123.json");
    EXPECT_EQ(w.fakeFiles.calls[0].localFile, w.profiles.dir.path / "severdata.txt");
    EXPECT_TRUE(w.backend->isInit);
    EXPECT_EQ(BackendController::_instance, w.backend.get());
}

// A first run makes the player, starts the first week and marks the device before any reply.
TEST(Backend, AFirstRunMakesThePlayerBeforeAnyReply) {
    // No returning player is stored, so start-up finds neither a save nor an account key.
    BackendWorld w;
    w.Start();
    EXPECT_EQ(w.dm->data.playerName, kKey);
    EXPECT_EQ(w.backend->email, kKey);
    EXPECT_EQ(w.profiles.store.GetText("IsFirstTimeOpen"), "false");
    // The wall clock stands on Sunday 17 March, and a week begun on a Sunday ends on the next one,
    // seven days later, not on the same day.
    EXPECT_EQ(w.profiles.store.GetText("WeeklyLockTime"), "2024-03-24 00:00:00");
    EXPECT_EQ(w.profiles.store.GetText("WeeklyClaimed"), "true");
    // The new profile went up at once: both copies and the identifier.
    EXPECT_THAT(w.DbCalls(), Contains("set PlayerSave/ID170542123"));
    EXPECT_THAT(w.DbCalls(), Contains("set PlayerID/ID170542123"));
    ASSERT_FALSE(w.fakeFiles.calls.empty());
    EXPECT_EQ(w.fakeFiles.calls[0].op, "upload");
    // The file store gets the save as Base64 text, so the bytes are decoded before they are
    // compared with what the data manager wrote out.
    EXPECT_EQ(Base64Decode(w.fakeFiles.calls[0].bytes), w.dm->outputData);
    // A process killed now starts as a returning player with the same key.
    EXPECT_EQ(w.profiles.Saved()->playerName, kKey);
    EXPECT_EQ(w.profiles.store.GetText("Email"), kKey);
}

TEST(Backend, TheIdentityIsTheRegisteredOneOrIsRegisteredOrIsMadeAnew) {
    struct Case {
        const char* what;
        // Two kinds of nothing are kept apart: a null Json is a reply saying that no name is
        // registered, while nullopt is no usable reply. Only the first may lead to a registration;
        // after a failure the cloud might hold a name that a write would replace.
        std::optional<Json> registered;  // nullopt: the reply failed
        const char* playerName;
        const char* nameAfter;
        bool registers;
        bool newProfile;
        bool refused = false;  // with a log line
    };
    // A registered value of the wrong form, a number or a text with a slash, counts as not
    // registered: it is logged, the local name stays and is written over it. A new profile is made
    // in one case only, when neither the cloud nor the device has a name.
    const Case cases[] = {
        {"registered", Json("ID010203004"), kKey, "ID010203004", false, false},
        {"not registered", Json(), kKey, kKey, true, false},
        {"not registered, no name", Json(), "", kKey, true, true},
        {"reply failed", std::nullopt, kKey, kKey, false, false},
        {"registered as a number", Json(42), kKey, kKey, true, false, true},
        {"registered as a path", Json("a/b"), kKey, kKey, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackendWorld w;
        PlayerData p = LocalProfile();
        p.playerName = c.playerName;
        w.profiles.StoreReturningPlayer(p);
        // Set by hand, since ReturningPlayer would copy the profile's name here and one case has
        // an empty name. The account key must be present for the identifier to be asked at all.
        w.profiles.store.SetText("Email", kKey);
        w.Start();
        const std::size_t get = w.fakeDb.Find("get", "PlayerID/ID170542123");
        // Start-up's own calls are counted before the reply is given, so the slice taken below
        // holds only what the reply brought about.
        const std::size_t before = w.fakeDb.calls.size();
        LogCapture log;
        if (c.registered)
            w.fakeDb.AnswerValue(get, *c.registered);
        else
            w.fakeDb.Fail(get);
        w.Settle(1);
        EXPECT_EQ(w.dm->data.playerName, c.nameAfter);
        const auto calls = w.DbCalls();
        const std::vector<std::string> after(calls.begin() + static_cast<long>(before),
                                             calls.end());
        EXPECT_EQ(std::count(after.begin(), after.end(), "set PlayerID/ID170542123"),
                  c.registers ? 1 : 0);
        // Five tickets and no coins mark a newly made profile. The comparison runs both ways: the
        // other cases must not show that pair, which would mean that the player's progress had
        // been replaced.
        EXPECT_EQ(w.dm->data.ticket == 5 && w.dm->data.coin == 0, c.newProfile);
        EXPECT_EQ(Logged(log, "no player name"), c.refused);
        EXPECT_EQ(Logged(log, "Create New ID"), c.newProfile);
    }
}

// One value describes the database copy and the file copy alike; a run does not mix, say, a newer
// one with a damaged one.
enum class Copies { Older, Newer, Missing, Damaged };

// The copies in the cloud, and the profile the device should hold once both are in.
struct CopyCase {
    const char* what;
    Copies copies;
};

// Revision 20 stands above the device's 10, which makes this copy the newer one. The ticket and
// match counts are set to values that are easy to recognise in the merged profile.
PlayerData NewerCopy() {
    PlayerData copy = SampleProfile(1, 4);  // fewer items: those, coins and crystals stay local
    copy.ticket = 77;
    copy.totalMatch = 500;
    copy.revision = 20;
    return copy;
}

// Revision 7 is below the device's 10. Tickets and matches differ too, so a copy taken by mistake
// would show in the comparison even if its revision were ignored.
PlayerData OlderCopy() {
    PlayerData copy = LocalProfile();
    copy.ticket = 3;
    copy.totalMatch -= 10;
    copy.revision = 7;
    return copy;
}

// Only a newer copy changes the profile, and then not as a whole. Tickets 77, matches 500 and
// revision 20 come from the cloud, while profile list, stars, items, coins and crystals stay as
// the device has them.
PlayerData Expected(Copies copies) {
    if (copies != Copies::Newer) return LocalProfile();
    PlayerData merged = NewerCopy();
    merged.profileList = LocalProfile().profileList;
    merged.star = LocalProfile().star;
    merged.itemList = LocalProfile().itemList;
    merged.coin = LocalProfile().coin;
    merged.crystal = LocalProfile().crystal;
    return merged;
}

// Answers call `reply` (0: the identifier, 1: the database copy, 2: the file-store copy).
void AnswerStartUp(BackendWorld& w, int reply, Copies copies) {
    // The database requests are found by path and the download by its index, 0, as it is the first
    // file call of a returning player's start-up. Later calls are added behind these, so the
    // lookups hold in any order of the replies.
    switch (reply) {
        case 0:
            return w.fakeDb.AnswerValue(w.fakeDb.Find("get", "PlayerID/ID170542123"), kKey);
        case 1: {
            const std::size_t get = w.fakeDb.Find("get", "PlayerSave/ID170542123");
            if (copies == Copies::Missing) return w.fakeDb.AnswerValue(get, Json());
            // The database keeps a copy as one JSON text, so an object here is of the wrong kind
            // as well as lacking nearly all fields.
            if (copies == Copies::Damaged) return w.fakeDb.AnswerValue(get, Json{{"coin", 1}});
            return w.fakeDb.AnswerValue(
                get, ProfileJson(copies == Copies::Newer ? NewerCopy() : OlderCopy()));
        }
        default: {
            // The two clouds report a missing copy differently: the database succeeds with null,
            // the file store fails. Both must end in the same profile.
            if (copies == Copies::Missing)
                return w.fakeFiles.Answer(0, ServiceResult::Failure("no object"));
            if (copies == Copies::Damaged) return w.fakeFiles.AnswerDownload(0, "not a save");
            // The file copy is the same JSON text as the database copy, but wrapped in Base64.
            return w.fakeFiles.AnswerDownload(
                0, Base64Encode(ProfileJson(copies == Copies::Newer ? NewerCopy() : OlderCopy())));
        }
    }
}

// Four states of the copies, four choices of the lost reply and six orders give 96 runs, each in a
// new world so that nothing carries over.
TEST(Backend, BothCopiesMergeInEveryOrderOfTheRepliesAndWithAnyOneLost) {
    const CopyCase cases[] = {{"older copies", Copies::Older},
                              {"newer copies", Copies::Newer},
                              {"no copies", Copies::Missing},
                              {"damaged copies", Copies::Damaged}};
    for (const CopyCase& c : cases) {
        // -1 loses nothing; 0, 1 and 2 name the reply that stays out, numbered as in
        // AnswerStartUp.
        for (int lost = -1; lost < 3; ++lost) {
            // The array must start in ascending order, because next_permutation stops after the
            // last arrangement: from 0 1 2 it passes through all six, from a later one it would
            // skip those before it.
            std::array<int, 3> order{0, 1, 2};
            do {
                SCOPED_TRACE(::testing::Message() << c.what << ", order " << order[0] << order[1]
                                                  << order[2] << ", lost " << lost);
                BackendWorld w;
                w.ReturningPlayer();
                w.Start();
                const std::size_t before = w.fakeDb.calls.size();
                for (const int reply : order) {
                    // A lost reply is neither a success nor a failure: its callback does not run
                    // at all, so the client must get along without hearing of it.
                    if (reply == lost) continue;
                    AnswerStartUp(w, reply, c.copies);
                    w.Settle(1);  // each in a turn of its own
                }
                // The whole profile is compared. With newer copies one surviving reply is enough
                // for the full merge, and when both arrive the second must not change the result
                // of the first.
                EXPECT_EQ(w.dm->data, Expected(c.copies));
                EXPECT_GE(w.dm->data.revision, LocalProfile().revision);
                // A copy that was not taken is rebuilt from the device's profile.
                const bool dbAnswered = lost != 1, fileAnswered = lost != 2;
                const auto calls = w.DbCalls();
                const auto backups = std::count(calls.begin() + static_cast<long>(before),
                                                calls.end(), "set PlayerSave/ID170542123");
                const auto uploads =
                    std::count_if(w.fakeFiles.calls.begin(), w.fakeFiles.calls.end(),
                                  [](const FakeFileStore::Call& f) { return f.op == "upload"; });
                // Newer copies are taken, so nothing is written back, even where one of the two
                // was not heard from.
                if (c.copies == Copies::Newer) {
                    EXPECT_EQ(backups, 0);
                    EXPECT_EQ(uploads, 0);
                } else {
                    // The two repairs differ. With the file reply lost the database copy is still
                    // written but no file goes up, as its state in the cloud is unknown; with the
                    // database reply lost both are written.
                    EXPECT_EQ(backups > 0, dbAnswered || fileAnswered);
                    EXPECT_EQ(uploads > 0, fileAnswered);
                    if (fileAnswered) {
                        // The save on disk is checked besides the profile in memory, because
                        // rebuilding a copy must not alter what the device had stored.
                        EXPECT_EQ(w.profiles.Saved(), LocalProfile());
                    }
                }
            } while (std::next_permutation(order.begin(), order.end()));
        }
    }
}

// The same start-up on the local cloud with an unruly network: replies late, out of order and
// lost, under many seeds. Whatever comes, the device's profile is never set back, and a copy
// that is newer is taken.
TEST(Backend, UnderFaultsNoSeedSetsTheProfileBack) {
    // Both count runs with newer copies only; for older copies there is just one permitted
    // outcome.
    int merged = 0, kept = 0;
    for (const Copies copies : {Copies::Older, Copies::Newer}) {
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(::testing::Message() << (copies == Copies::Older ? "older" : "newer")
                                              << " copies, seed " << seed);
            // Replies take up to 400 ms, and the loss and reorder rates are 0.3. The seed fixes
            // the draw and is named in the trace, so a failing run can be picked out.
            CloudFaults faults;
            faults.maxLatencyMs = 400;
            faults.loss = 0.3;
            faults.reorder = 0.3;
            faults.seed = seed;
            BackendWorld w(true, faults);
            const PlayerData copy = copies == Copies::Newer ? NewerCopy() : OlderCopy();
            {
                // The cloud as another device left it, written without faults.
                VirtualClock c;
                // This second cloud shares only the folder with the world's own. Each object is
                // built on the one before it, so the order of these declarations matters, and the
                // block ends them before the client starts.
                FrameLoop l{c};
                ReplyQueue r{l};
                LocalCloud other(r, l, c, w.cloudDir.path);
                other.Database().Set("PlayerID/ID170542123", kKey);
                other.Database().Set("PlayerSave/ID170542123", ProfileJson(copy));
                other.Files().Upload("ID170542123.json", Base64Encode(ProfileJson(copy)), {});
                // The writes must be finished before the block closes, or start-up could find a
                // cloud that is only partly filled.
                other.Drain();
            }
            w.ReturningPlayer();
            w.Start();
            // 300 frames of 10,000 microseconds make 3,000,000. That is several times the longest
            // delay of 400 ms, so replies that were not lost have arrived, including those to
            // requests made after an earlier reply.
            w.Settle(300, 10'000);  // three seconds
            const PlayerData& now = w.dm->data;
            EXPECT_GE(now.revision, LocalProfile().revision);
            if (copies == Copies::Older) {
                EXPECT_EQ(now, LocalProfile());
            } else if (now == Expected(Copies::Newer)) {
                ++merged;
            } else {
                // A run that did not merge must hold exactly the device's profile. Anything
                // between the two, such as the cloud's tickets with the device's revision, fails
                // here.
                EXPECT_EQ(now, LocalProfile());  // both copies lost
                ++kept;
            }
        }
    }
    // Guards against a test that passes by losing everything: if the newer copy hardly ever came
    // through, the checks above would hold without a merge being tried. If losses of 0.3 fell
    // independently on the two copies, both would go in about 0.09 of the runs, near 3 of 30.
    EXPECT_GT(merged, 15);  // most seeds bring a copy through
    std::printf("%d seeds merged the newer copy, %d lost both\n", merged, kept);
    RecordProperty("merged", merged);
    RecordProperty("keptForLostReplies", kept);
}

TEST(Backend, EverySaveUploadsTheSaveAndBacksUpTheProfileUnderTheAccountKey) {
    BackendWorld w(true);
    w.ReturningPlayer();
    // Made but not started, so what reaches the cloud comes from the save below and not from
    // start-up.
    w.Make();
    w.backend->SetAccountKey("lucy.grey@mail.com");
    // Adding gold saves the profile, and that save is what sends both copies; no backend method is
    // called for it.
    w.dm->AddGold(5);
    w.Settle();
    // The database key has commas for dots; the file keeps the address as it is.
    const Json copy = w.CloudValue("PlayerSave/lucy,grey@mail,com");
    ASSERT_TRUE(copy.is_string());
    EXPECT_EQ(ParseProfileJson(copy.get<std::string>()), w.dm->data);
    // The file is read straight from the local cloud's folder and must equal the device's save
    // text exactly, whereas the database copy is compared after parsing.
    EXPECT_EQ(ReadTextFile(w.cloudDir.path / "files" / "lucy.grey@mail.com.json").text,
              w.profiles.SaveText());
    // Every dot is replaced, not only the first. Going back turns commas into dots, so an address
    // with a comma of its own would not come back as it was.
    EXPECT_EQ(BackendController::encodeUserEmail("a.b.c@d"), "a,b,c@d");
    EXPECT_EQ(BackendController::decodeUserEmail("a,b,c@d"), "a.b.c@d");
    EXPECT_EQ(BackendController::encodeUserEmail(kKey), kKey);
}

// An account key that would be a path of its own, or that the tree refuses, reads and writes
// nothing: no other player's entry can be reached through it.
TEST(Backend, AnAccountKeyThatIsNoSingleKeyReachesNothing) {
    // The first and last keys carry slashes, which would lead to another entry; the second has
    // none but contains a character the tree refuses.
    for (const char* key : {"eve/../PlayerSave/bob", "a#b@c.d", "x/y"}) {
        SCOPED_TRACE(key);
        BackendWorld w;
        w.ReturningPlayer();
        // Overwrites the good key that ReturningPlayer has just stored; set the other way round,
        // the test would run with a valid one.
        w.profiles.store.SetText("Email", key);
        LogCapture log;
        w.Start();
        for (const auto& call : w.DbCalls())
            EXPECT_THAT(call, Not(HasSubstr("PlayerID/"))) << call;
        EXPECT_TRUE(Logged(log, "no key of the cloud"));
        // The refusal has to hold for later saves too, not just for the reads at start-up.
        w.dm->Save();
        for (const auto& call : w.DbCalls())
            EXPECT_THAT(call, Not(HasSubstr("PlayerSave/"))) << call;
    }
}

// A weekly board in the local cloud, read the way the popup and the settlement read it.
struct BoardWorld : BackendWorld {
    // The stored week, not the wall clock of 2024, picks the board: 2019-01-13 leads to
    // "PlayerData 13-01-2019". Start is not called, so the tests see only the reads they ask for.
    BoardWorld() : BackendWorld(true) {
        ReturningPlayer();
        profiles.store.SetText("WeeklyLockTime", "2019-01-13 00:00:00");
        profiles.store.SetText("WeeklyClaimed", "true");
        Make();
    }
    // Replaces the whole board, so players of an earlier call are gone.
    void Board(Json members) { SetCloud("PlayerData 13-01-2019", std::move(members)); }
};

TEST(Backend, TheWeeklyBoardIsItsTopFiveLowestFirst) {
    BoardWorld w;
    int reads = 0;
    auto sub =
        w.backend->events.weeklyBoardRead.Subscribe([&](const WeeklyBoardRead&) { ++reads; });
    w.backend->GetWeeklyChallengeLeaderBoard();
    w.Settle();
    EXPECT_TRUE(w.boards.leaderBoard.empty());
    EXPECT_TRUE(w.boards.leaderBoardArrived);  // an empty week, not a missing connection

    w.Board({{"amy", 10}, {"bob", 40}, {"cat", 25}});
    w.backend->GetWeeklyChallengeLeaderBoard();
    EXPECT_FALSE(w.boards.leaderBoardArrived);  // emptied until the reply
    w.Settle();
    EXPECT_THAT(w.boards.leaderBoard,
                ElementsAre(PlayerWeeklyHighScore{"amy", 10}, PlayerWeeklyHighScore{"cat", 25},
                            PlayerWeeklyHighScore{"bob", 40}));
    // Seven entries, of which the text sorts above the numbers: the top five are c, d, e, f and g.
    // The text is dropped after that cut, which leaves four with c, 3 points, at the front; b does
    // not move up to fill the gap.
    w.Board({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", "text"}});
    LogCapture log;
    w.backend->GetWeeklyChallengeLeaderBoard();
    w.Settle();
    ASSERT_EQ(w.boards.leaderBoard.size(), 4u);  // the top five, less the text
    EXPECT_EQ(w.boards.leaderBoard.front().playerName, "c");
    EXPECT_EQ(log.Lines().size(), 1u);
    // One event for each of the three reads, the empty week included, so a waiting popup hears of
    // that too.
    EXPECT_EQ(reads, 3);
}

TEST(Backend, ThePlayersRankCountsFromTheTopAndEqualScoresByName) {
    struct Case {
        const char* what;
        Json board;
        std::int32_t rank, score;
    };
    // A player who is not on the board gets rank 99 and score 0. In the tie the scores of 40 sort
    // as AAA, ID170542123, b, capitals before small letters; counted from the top, b is first and
    // the player second.
    const Case cases[] = {
        {"second of three", {{"a", 10}, {"b", 40}, {kKey, 25}}, 2, 25},
        {"not listed", {{"a", 10}, {"b", 40}}, 99, 0},
        {"first", {{"a", 10}, {kKey, 40}}, 1, 40},
        // Of equal scores the name that sorts later ranks better: ID... beats AAA, not b.
        {"tie", {{"a", 10}, {"b", 40}, {"AAA", 40}, {kKey, 40}}, 2, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardWorld w;
        // The prize table is put in place before the rank is read, with a row for each of the
        // first five places and one for the rest.
        w.weekly->SetChallengeReward(Json{{"Top1", {{"Coin", 1}}},
                                          {"Top2", {{"Coin", 2}}},
                                          {"Top3", {{"Coin", 3}}},
                                          {"Top4", {{"Coin", 4}}},
                                          {"Top5", {{"Coin", 5}}},
                                          {"Top5+", {{"Coin", 6}}}});
        w.Board(c.board);
        w.backend->GetPlayerHighScore();
        w.Settle();
        EXPECT_EQ(w.boards.playerIndexInLeaderBoard, c.rank);
        EXPECT_EQ(w.dm->data.weeklyChallengeHighScore, c.score);
        EXPECT_EQ(w.profiles.store.GetInt("PlayerIndex"), c.rank);  // the prize follows
    }
}

TEST(Backend, AWeeklyScoreIsWrittenAndTheBoardAndRankReadAgain) {
    BoardWorld w;
    w.Board({{"amy", 10}, {"bob", 40}});
    w.backend->UpdateWeeklyChallengeMatch(kKey, 25);
    // One frame more than usual, because the board and the rank are read again only after the
    // write has been answered.
    w.Settle(3);
    EXPECT_EQ(w.CloudValue("PlayerData 13-01-2019/ID170542123"), 25);
    EXPECT_EQ(w.boards.leaderBoard.size(), 3u);
    // The scores from the top are 40, 25 and 10, so the new 25 is second.
    EXPECT_EQ(w.boards.playerIndexInLeaderBoard, 2);
    EXPECT_EQ(w.dm->data.weeklyChallengeHighScore, 25);
    // A name that is no key goes nowhere.
    LogCapture log;
    w.backend->UpdateWeeklyChallengeMatch("a/b", 99);
    w.Settle();
    // Taken as a path, "a/b" would have made an entry "a" on the board with "b" below it, so null
    // here shows that nothing was written.
    EXPECT_TRUE(w.CloudValue("PlayerData 13-01-2019/a").is_null());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(Backend, TheEventBoardGivesTheTopFiveAndThePlayersPlace) {
    BoardWorld w;
    // Lowest first this is d 0, a 3, the player 12, c 30: the best score stands at the back and
    // the player is second from the top. A score of 0 still counts as an entry.
    w.SetCloud("NoelLeaderBoard", {{"a", 3}, {kKey, 12}, {"c", 30}, {"d", 0}});
    w.backend->GetNoelLeaderBoard();
    w.backend->GetPlayerNoelScore();
    w.Settle();
    ASSERT_EQ(w.boards.eventLeaderBoard.size(), 4u);
    EXPECT_EQ(w.boards.eventLeaderBoard.back(), (PlayerWeeklyHighScore{"c", 30}));
    EXPECT_EQ(w.boards.playerIndex, 2);
    EXPECT_EQ(w.boards.playerHighScore, 12);
    EXPECT_EQ(w.profiles.store.GetInt("NoelHighScore"), 12);
    // The read follows without a Settle between, so it must see the write sent before it: 40
    // passes the 30 of c and the place becomes 1.
    w.backend->UpdateNoelHighScore(kKey, 40);
    w.backend->GetPlayerNoelScore();
    w.Settle();
    EXPECT_EQ(w.boards.playerIndex, 1);
    w.SetCloud("NoelLeaderBoard", {{"a", 3}});
    w.backend->GetPlayerNoelScore();
    w.Settle();
    // Once the player is off the board the earlier place and score must not linger; they go back
    // to 99 and 0.
    EXPECT_EQ(w.boards.playerIndex, 99);
    EXPECT_EQ(w.boards.playerHighScore, 0);
}

TEST(Backend, TheWeeksPrizesComeFromItsOwnTableOrTheStandingOne) {
    const Json own = {{"Top1", {{"Coin", 500}}}, {"Top2", {{"Crystal", 20}}},
                      {"Top3", {{"Item", 7}}},   {"Top4", {{"Coin", 50}}},
                      {"Top5", {{"Coin", 40}}},  {"Top5+", {{"Coin", 10}}}};
    // The tables differ only in the coins for first place, 500 against 900, so the first reward
    // alone tells which one was used.
    Json standing = own;
    standing["Top1"]["Coin"] = 900;
    for (const bool hasOwn : {true, false}) {
        SCOPED_TRACE(hasOwn);
        BoardWorld w;
        if (hasOwn) w.SetCloud("WeeklyChallengeReward 13-01-2019", own);
        w.SetCloud("WeeklyChallengeReward Default", standing);
        w.backend->GetChallengeReward();
        // The standing table is asked for only when the week's own turns out to be missing, so the
        // second case needs the extra frame.
        w.Settle(3);
        ASSERT_EQ(w.weekly->state.rewardList.size(), 6u);
        EXPECT_EQ(w.weekly->state.rewardList[0],
                  (WeekleChallengeReward{hasOwn ? 500 : 900, 0, 0, 1}));
    }
    BoardWorld none;
    none.backend->GetChallengeReward();
    none.Settle(3);
    // With neither table in the cloud the list stays empty; no prizes are made up.
    EXPECT_TRUE(none.weekly->state.rewardList.empty());
}

TEST(Backend, TheForcedUpdateShowsOrHidesTheUpdatePanel) {
    struct Case {
        Json force, version;
        std::optional<bool> show;  // nullopt: the panel is left as it is
    };
    // The app is 1.0.0. The force text is read without regard to case, and any other version shows
    // the panel, even the lower 0.9; an equal one hides it. A JSON true instead of text, an
    // unknown word, or a version that is missing or a number decides nothing.
    const Case cases[] = {
        {"True", "1.0.0", false}, {"true", "1.0.1", true}, {"TRUE", "0.9", true},
        {"false", "1.0.1", {}},   {"maybe", "1.0.1", {}},  {true, "1.0.1", {}},
        {"true", Json(), {}},     {"true", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force.dump() + " " + c.version.dump());
        BackendWorld w(true);
        w.SetCloud("ForceUpdate", c.force);
        // A null version is left unwritten, so that case reads an entry that does not exist.
        if (!c.version.is_null()) w.SetCloud("CurrentVersion", c.version);
        w.Make("1.0.0");
        // Stays empty unless the event is published, which tells "left as it is" apart from an
        // explicit false.
        std::optional<bool> shown;
        auto sub = w.backend->events.updateChecked.Subscribe(
            [&shown](const UpdateChecked& u) { shown = u.show; });
        LogCapture log;
        w.backend->CheckForceUpdate();
        w.Settle(3);
        EXPECT_EQ(shown, c.show);
        // An empty optional is not equal to true, so the log line is expected only when the panel
        // is shown.
        EXPECT_EQ(Logged(log, "Need to Update"), c.show == true);
    }
}

TEST(Backend, TheEventsEndAndNameAreTakenAndValuesOfTheWrongFormRefused) {
    BackendWorld w(true);
    w.SetCloud("EventEndDate", "2024-04-16 00:00:00");
    w.SetCloud("CurrentEvent", "Winter Festival");
    w.SetCloud("WeeklyChallenge", ToJson(SampleLevel(2)));
    w.Make();
    int ends = 0;
    auto sub =
        w.backend->events.eventEndDateRead.Subscribe([&](const EventEndDateRead&) { ++ends; });
    w.backend->GetEventEndingDate();
    w.backend->GetCurrentEvent();
    w.backend->GetWeeklyChallengeData();
    w.Settle();
    EXPECT_EQ(w.remote.endEventDate, MakeDateTime(2024, 4, 16));
    EXPECT_EQ(w.remote.currentEvent, "Winter Festival");
    EXPECT_EQ(w.weekly->state.data, SampleLevel(2));
    EXPECT_EQ(ends, 1);

    // Each value of the wrong form: one line, and what was read before stands.
    w.SetCloud("EventEndDate", "next Tuesday");
    // 200 characters are too long for an event name, while the 15 of "Winter Festival" were taken
    // above.
    w.SetCloud("CurrentEvent", std::string(200, 'x'));
    w.SetCloud("WeeklyChallenge", Json{{"mode", 13}, {"targetPoint", 250}});
    LogCapture log;
    w.backend->GetEventEndingDate();
    w.backend->GetCurrentEvent();
    w.backend->GetWeeklyChallengeData();
    w.Settle();
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(w.remote.endEventDate, MakeDateTime(2024, 4, 16));
    EXPECT_EQ(w.remote.currentEvent, "Winter Festival");
    EXPECT_EQ(w.weekly->state.data, SampleLevel(2));
    // A refused date publishes no event, so listeners are not told of an end that did not change.
    EXPECT_EQ(ends, 1);
}

TEST(Backend, AccountSignInTakesTheAccountsIdentityAndCopies) {
    struct Case {
        const char* what;
        SignInResult result;
        const char* line;
        bool signsIn;
    };
    // A default result stands for a failed sign-in, so only the cancelled one needs its status set
    // before the table is built.
    SignInResult cancelled;
    cancelled.status = ServiceStatus::Cancelled;
    const Case cases[] = {
        {"failed", SignInResult{}, "Task is faulted", false},
        {"cancelled", cancelled, "Task is canceled", false},
        {"signed in", FakeSignIn::Account("lucy.grey@mail.com"), "lucy.grey@mail.com", true},
        {"no address", FakeSignIn::Account("nobody"), "cannot be an account key", false},
        {"address with a slash", FakeSignIn::Account("a/b@c.d"), "cannot be an account key", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackendWorld w;
        w.ReturningPlayer();
        // Without Start the fakes have recorded nothing yet, so the calls found below were made by
        // the sign-in. The key that start-up would have taken is therefore set by hand on the next
        // line.
        w.Make();
        w.backend->email = kKey;
        int signedIn = 0;
        auto sub = w.backend->events.signedIn.Subscribe([&](const SignedIn&) { ++signedIn; });
        w.backend->SignInWithAccount();
        ASSERT_EQ(w.signIn.calls.size(), 1u);
        LogCapture log;
        w.signIn.Answer(0, c.result);
        w.Settle(1);
        EXPECT_TRUE(Logged(log, c.line));
        EXPECT_EQ(signedIn, c.signsIn ? 1 : 0);
        // A sign-in that fails, is cancelled or gives an unusable address leaves the guest's key
        // in place and asks the database nothing. The key is changed only after the address has
        // passed the check.
        if (!c.signsIn) {
            EXPECT_EQ(w.backend->email, kKey);
            EXPECT_TRUE(w.fakeDb.calls.empty());
            continue;
        }
        EXPECT_EQ(w.backend->email, "lucy.grey@mail.com");
        EXPECT_EQ(w.profiles.store.GetText("Email"), "lucy.grey@mail.com");
        // The guest's file copy goes; the account's identity and copies are asked for.
        ASSERT_GE(w.fakeFiles.calls.size(), 2u);
        EXPECT_EQ(w.fakeFiles.calls[0].op + " " + w.fakeFiles.calls[0].name,
                  "delete ID170542123.json");
        EXPECT_EQ(w.fakeFiles.calls[1].op + " " + w.fakeFiles.calls[1].name,
                  "download lucy.grey@mail.com.json");
        EXPECT_THAT(w.DbCalls(), Contains("get PlayerID/lucy,grey@mail,com"));
        EXPECT_THAT(w.DbCalls(), Contains("get PlayerSave/lucy,grey@mail,com"));
        // An account registered before gives its name.
        w.fakeDb.AnswerValue(w.fakeDb.Find("get", "PlayerID/lucy,grey@mail,com"), "ID010203004");
        w.Settle(1);
        // The address stays the account key while the player's name becomes the registered one;
        // from here on the two differ, unlike for a guest.
        EXPECT_EQ(w.dm->data.playerName, "ID010203004");
    }
}

}  // namespace
}  // namespace spades
