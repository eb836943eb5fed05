// The challenge clock and its week ends, the week's date keys, and the checks on the
// operators' values.
#include <gtest/gtest.h>

#include "online/ChallengeClock.h"
#include "online/LeaderboardPaths.h"
#include "online/RemoteValues.h"
#include "profile/ProfileWorld.h"

namespace spades {
namespace {

TEST(ChallengeClock, IsUniversalTimeLessFiveHoursWhateverTheLocalZone) {
    FixedWallClock clock(MakeDateTime(2024, 3, 17, 10, 0));  // local time
    clock.SetUtcOffset(std::chrono::hours(2));               // two hours ahead of universal
    // 10:00 local is 08:00 universal, and five hours less is 03:00.
    EXPECT_EQ(ChallengeNow(clock), MakeDateTime(2024, 3, 17, 3, 0));
    // A Sunday morning in universal time is still Saturday on the challenge clock.
    clock.Set(MakeDateTime(2024, 3, 17, 6, 0));
    // 06:00 local is 04:00 universal and 23:00 of the day before on the challenge clock. Days of
    // the week count from Sunday as 0, so Saturday is 6.
    EXPECT_EQ(WeekDay(ChallengeNow(clock)), 6);
}

// The end lies strictly after the given moment. Sunday 00:00 already belongs to the new week and
// gets the Sunday seven days on, while Saturday 23:59 gets the midnight one minute away.
TEST(ChallengeClock, AWeekEndsAtTheNextSundayMidnight) {
    struct Case {
        DateTime now, end;
    };
    const Case cases[] = {
        {MakeDateTime(2024, 3, 17, 0, 30), MakeDateTime(2024, 3, 24)},  // a Sunday: 7 days on
        {MakeDateTime(2024, 3, 17, 0, 0), MakeDateTime(2024, 3, 24)},
        {MakeDateTime(2024, 3, 23, 23, 59), MakeDateTime(2024, 3, 24)},  // a minute on
        {MakeDateTime(2024, 3, 20, 12, 0), MakeDateTime(2024, 3, 24)},
        {MakeDateTime(2018, 12, 31, 8, 0), MakeDateTime(2019, 1, 6)},  // over the year's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatDateTime(c.now));
        EXPECT_EQ(GetNextWeekDay(c.now), c.end);
        EXPECT_EQ(WeekDay(GetNextWeekDay(c.now)), 0);
    }
}

TEST(ChallengeClock, AWeeksNodesAreNamedAfterItsEnd) {
    const DateTime end = MakeDateTime(2019, 1, 13);
    EXPECT_EQ(WeeklyLeaderBoardPath(end), "PlayerData 13-01-2019");
    EXPECT_EQ(WeeklyRewardPath(end), "WeeklyChallengeReward 13-01-2019");
    EXPECT_EQ(ParseWeekDateKey("13-01-2019"), end);
    // In turn: a day that February lacks, a month of one digit, the year first, a trailing space,
    // and a letter among the digits. The key must have exactly the form the path functions write.
    for (const char* bad : {"31-02-2019", "13-1-2019", "2019-01-13", "13-01-2019 ", "1a-01-2019"})
        EXPECT_FALSE(ParseWeekDateKey(bad)) << bad;
}

TEST(RemoteValues, APrizeTableHasSixRowsOfSixteenBitAmounts) {
    // One table holds the edge cases that must be accepted: an empty row, a negative amount, and
    // 32767, the largest 16-bit value.
    Json table = {
        {"Top1", {{"Coin", 500}}},   {"Top2", {{"Coin", 300}, {"Crystal", 20}, {"Item", 7}}},
        {"Top3", Json::object()},    {"Top4", {{"Crystal", -5}}},
        {"Top5", {{"Coin", 32767}}}, {"Top5+", {{"Coin", 10}}}};
    std::string problem;
    const auto rows = ReadPrizeTable(table, problem);
    ASSERT_TRUE(rows) << problem;
    ASSERT_EQ(rows->size(), 6u);
    // A prize that is not named reads as 0. The last number is 1 for coins alone, 3 for coins,
    // crystals and an item together, and 0 for an empty row.
    EXPECT_EQ((*rows)[0], (WeekleChallengeReward{500, 0, 0, 1}));  // only a coin prize
    EXPECT_EQ((*rows)[1], (WeekleChallengeReward{300, 20, 7, 3}));
    EXPECT_EQ((*rows)[2], (WeekleChallengeReward{0, 0, 0, 0}));
    // The crystal amount ends up in cashReward and may be negative, unlike an item, for which -1
    // is refused below.
    EXPECT_EQ((*rows)[3].cashReward, -5);

    // True when the table is refused. It also fails the test if a refusal comes without a reason,
    // since that text is what an operator gets to read.
    const auto refused = [](Json t) {
        std::string why;
        const bool ok = ReadPrizeTable(t, why).has_value();
        EXPECT_FALSE(why.empty() && !ok);
        return !ok;
    };
    // Each copy differs from the accepted table in one point, so the refusal can only come from
    // that point; 32768 is one more than 16 bits can hold.
    Json big = table;
    big["Top1"]["Coin"] = 32768;
    Json missing = table;
    missing.erase("Top5+");
    Json extra = table;
    extra["Top6"] = {{"Coin", 1}};
    Json unknown = table;
    unknown["Top1"]["Gems"] = 1;
    Json negativeItem = table;
    negativeItem["Top2"]["Item"] = -1;
    Json text = table;
    text["Top3"] = "100 coins";
    for (const Json& t : {big, missing, extra, unknown, negativeItem, text, Json("x")})
        EXPECT_TRUE(refused(t)) << t.dump();
}

TEST(RemoteValues, TheWeeksMatchIsARecordOfItsOwnFields) {
    LevelProfile p;
    p.mode = GameMode::BlindBidTeam;
    p.targetPoint = 300;
    p.bot1 = AILevel::Lv4;
    std::string problem;
    // Comparing the whole record shows that every field ToJson writes is accepted on reading and
    // that none is lost.
    EXPECT_EQ(ReadWeeklyChallenge(ToJson(p), problem), p) << problem;
    struct Case {
        Json value;
        const char* why;
    };
    // Each text is a part of the reason that must name the field at fault. Mode 13 is not refused
    // as a mode like 99, but for flashMode, which this record does not give. A targetPoint of 0 is
    // refused just as a missing one is.
    const Case cases[] = {
        {Json{{"mode", 1}, {"targetPoint", 300}, {"colour", "red"}}, "no field 'colour'"},
        {Json{{"mode", 1}, {"targetPoint", "300"}}, "'targetPoint'"},
        {Json{{"mode", 99}, {"targetPoint", 300}}, "'mode'"},
        {Json{{"mode", 13}, {"targetPoint", 300}}, "flashMode"},
        {Json{{"targetPoint", 300}}, "mode"},
        {Json{{"mode", 1}}, "targetPoint"},
        {Json{{"mode", 1}, {"targetPoint", 0}}, "targetPoint"},
        {Json::array(), "object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        std::string why;
        EXPECT_FALSE(ReadWeeklyChallenge(c.value, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(RemoteValues, SwitchesTextsAndNamesHaveTheirForms) {
    std::string why;
    EXPECT_EQ(ReadForceUpdate("True", why), true);
    // Comparing with false asks for a value that was read and is off. EXPECT_FALSE, as in the next
    // checks, asks for no value at all, so the two must not be swapped.
    EXPECT_EQ(ReadForceUpdate("fALSE", why), false);
    EXPECT_FALSE(ReadForceUpdate("yes", why));
    EXPECT_FALSE(ReadForceUpdate(true, why));  // a text, as the operators keep it
    EXPECT_EQ(ReadEventEndDate("2024-04-16 00:00:00", why), MakeDateTime(2024, 4, 16));
    EXPECT_FALSE(ReadEventEndDate("2024-02-30 00:00:00", why));
    EXPECT_EQ(ReadRemoteText("1.2.0", why), "1.2.0");
    EXPECT_FALSE(ReadRemoteText("", why));
    EXPECT_FALSE(ReadRemoteText("line\nbreak", why));
    EXPECT_FALSE(ReadRemoteText(std::string(65, 'v'), why));
    EXPECT_TRUE(IsPlayerName("ID170542123"));
    // A player's name becomes the last part of a path, as in "NoelLeaderBoard/ID1", so a slash
    // inside it would add a level. Empty names and names of 65 characters are refused too.
    for (const std::string& name : {std::string(), std::string("a/b"), std::string("a.b"),
                                    std::string("x#"), std::string(65, 'n')})
        EXPECT_FALSE(IsPlayerName(name)) << name;
}

}  // namespace
}  // namespace spades
