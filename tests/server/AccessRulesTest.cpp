// The access rules as a table: who may read and write which path, and what each refusal says.
#include <gtest/gtest.h>

#include "server/AccessRules.h"

namespace spades {
namespace {

using Kind = Caller::Kind;

// The fields are kind, account and registered name. A default caller has no session and gets 401
// where a known caller without the right gets 403.
const Caller kNobody{};
const Caller kAnonymous{Kind::Anonymous, "", ""};
const Caller kAnna{Kind::Player, "anna.b@mail.example", "ID111111111"};
// A guest's account and name are the same identifier, so its save key and its board row are
// spelled alike. The caller above has two different ones, which shows which of them a rule
// compares.
const Caller kGuest{Kind::Player, "ID222222222", "ID222222222"};
const Caller kNameless{Kind::Player, "ID333333333", ""};
const Caller kOperator{Kind::Operator, "", ""};

// Each argument is one key of the path, and an empty list is the root of the tree.
CloudPath P(std::initializer_list<const char*> keys) {
    return CloudPath(keys.begin(), keys.end());
}

TEST(AccessRules, Reads) {
    struct Case {
        const Caller& caller;
        CloudPath path;
        int status;
    } cases[] = {
        {kNobody, P({"NoelLeaderBoard"}), 401},
        {kAnonymous, P({"NoelLeaderBoard"}), 200},
        {kAnonymous, P({"PlayerData 24-03-2024"}), 200},
        {kAnonymous, P({"PlayerData 31-02-2024"}), 403},  // no such day: no board
        {kAnonymous, P({"WeeklyChallenge", "mode"}), 200},
        {kAnonymous, P({"WeeklyChallengeReward Default"}), 200},
        {kAnonymous, P({"PlayerSave", "ID222222222"}), 403},
        {kGuest, P({"PlayerSave", "ID222222222"}), 200},
        {kGuest, P({"PlayerID", "ID222222222"}), 200},
        {kAnna, P({"PlayerSave", "anna,b@mail,example"}), 200},  // the encoded key
        {kAnna, P({"PlayerSave", "ID222222222"}), 403},
        {kAnna, P({"PlayerSave"}), 403},  // every player's saves
        {kAnna, P({"PlayerID"}), 403},
        {kAnna, P({}), 403},  // the whole tree
        {kOperator, P({}), 200},
        {kOperator, P({"PlayerSave", "ID222222222"}), 200},
    };
    for (const Case& c : cases) {
        const Verdict v = MayRead(c.caller, c.path);
        EXPECT_EQ(v.status, c.status)
            << c.caller.account << " reading " << ::testing::PrintToString(c.path);
        // A reason must be given with every refusal and with no permission, so this fails on a
        // silent 403 as well as on a 200 that explains itself.
        EXPECT_EQ(v.why.empty(), c.status == 200) << v.why;
    }
}

TEST(AccessRules, Writes) {
    // The save is a JSON string whose text happens to be an object, not an object itself, so it
    // passes as a save and fails as a score. The big score is 2147483648, one more than a signed
    // 32-bit integer holds.
    const Json save = "{\"coin\": 5}", score = 40, big = std::int64_t{1} << 31,
               name = "ID222222222";
    struct Case {
        const Caller& caller;
        CloudPath path;
        const Json* value;  // nullptr: a delete
        int status;
        // The name that a permitted write would register for the caller. It is compared on every
        // row, so rows that leave it out also check that board writes, deletes and refusals claim
        // nothing.
        std::string claim = {};
    } cases[] = {
        {kNobody, P({"PlayerSave", "ID222222222"}), &save, 401},
        {kAnonymous, P({"NoelLeaderBoard", "ID222222222"}), &score, 403},
        {kGuest, P({"PlayerSave", "ID222222222"}), &save, 200},
        {kGuest, P({"PlayerSave", "ID222222222"}), nullptr, 200},
        {kGuest, P({"PlayerSave", "ID222222222"}), &score, 400},  // a save is a text
        {kGuest, P({"PlayerSave", "ID222222222", "coin"}), &score, 400},
        {kGuest, P({"PlayerSave", "anna,b@mail,example"}), &save, 403},
        {kGuest, P({"PlayerID", "ID222222222"}), &name, 200, "ID222222222"},
        {kGuest, P({"PlayerID", "anna,b@mail,example"}), &name, 403},
        {kAnna, P({"PlayerID", "anna,b@mail,example"}), &name, 403},  // another's identifier
        {kGuest, P({"NoelLeaderBoard", "ID222222222"}), &score, 200},
        {kGuest, P({"NoelLeaderBoard", "ID222222222"}), nullptr, 200},
        {kGuest, P({"PlayerData 24-03-2024", "ID222222222"}), &score, 200},
        {kGuest, P({"PlayerData 24-03-2024", "ID222222222"}), &big, 400},  // past 32 bits
        {kGuest, P({"PlayerData 24-03-2024", "ID222222222"}), &save, 400},
        {kGuest, P({"NoelLeaderBoard", "ID111111111"}), &score, 403},     // another player's row
        {kNameless, P({"NoelLeaderBoard", "ID333333333"}), &score, 403},  // no name registered
        {kGuest, P({"NoelLeaderBoard"}), &score, 403},                    // the whole board
        {kGuest, P({"ForceUpdate"}), &save, 403},
        {kGuest, P({"Elsewhere"}), &save, 403},
        {kOperator, P({"ForceUpdate"}), &save, 400},                       // not "true" or "false"
        {kOperator, P({"NoelLeaderBoard", "ID111111111"}), nullptr, 200},  // a row removed
        {kOperator, P({"NoelLeaderBoard", "ID111111111"}), &score, 403},
        {kOperator, P({"PlayerSave", "ID222222222"}), &save, 403},
        {kOperator, P({"ForceUpdate", "x"}), &save, 403},
        {kOperator, P({}), &save, 403},
    };
    for (const Case& c : cases) {
        // The value is passed by pointer because a delete has none, which is different from
        // writing a JSON null.
        const Verdict v = MayWrite(c.caller, c.path, c.value);
        EXPECT_EQ(v.status, c.status)
            << c.caller.account << " writing " << ::testing::PrintToString(c.path);
        EXPECT_EQ(v.claim, c.claim);
    }
    // The capital letter is deliberate: this spelling has to be accepted too, while the table
    // above shows another text refused with 400.
    const Json truth = "True";
    EXPECT_TRUE(MayWrite(kOperator, P({"ForceUpdate"}), &truth).Allowed());
    // Anna's own name and a free name of another form may be taken; an identifier only by its
    // own account or the account it was passed to.
    const Json anna = "ID111111111", free = "Anna B";
    // The rule gets the caller, the path and the value, and reports the wanted name as a claim.
    // Here the claim equals the text written, be it the caller's own identifier or a free name
    // with a space.
    EXPECT_EQ(MayWrite(kAnna, P({"PlayerID", "anna,b@mail,example"}), &anna).claim, "ID111111111");
    EXPECT_EQ(MayWrite(kAnna, P({"PlayerID", "anna,b@mail,example"}), &free).claim, "Anna B");
}

TEST(AccessRules, Objects) {
    struct Case {
        const Caller& caller;
        const char* name;
        int status;
    } cases[] = {
        {kNobody, "ID222222222.json", 401},       {kGuest, "ID222222222.json", 200},
        {kAnna, "anna.b@mail.example.json", 200},  // the key as it is, dots kept
        {kAnna, "anna,b@mail,example.json", 403}, {kGuest, "ID111111111.json", 403},
        {kGuest, "ID222222222.json/x", 403},      {kGuest, "saves/ID222222222.json", 403},
        {kAnonymous, "ID222222222.json", 403},    {kOperator, "ID222222222.json", 403},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MayUseObject(c.caller, c.name).status, c.status) << c.name;
}

}  // namespace
}  // namespace spades
