/*
 * Plays matches through RunMatch and compares their records, often as whole log lines, to hold the
 * simulator to one rule: options and match index alone decide the match. The same pair must give
 * the same text when played twice, with coach seats at the table, or by RunMatches on several
 * threads, and asking for a recording must leave the result unchanged. The remaining tests pin the
 * seat order, the shape of the log line, and how a match cut off at its round limit is reported
 * and counted.
 */
#include <gtest/gtest.h>

#include "sim/MatchRunner.h"

namespace spades {
namespace {

TEST(Replay, SameSeedGivesTheSameMatchDifferentSeedsDifferentDeals) {
    SimOptions o;
    o.mode = GameMode::BlindBidTeam;
    o.seed = 99;
    const std::string first = ToLogJson(RunMatch(o, 3, true)).dump();
    EXPECT_EQ(first, ToLogJson(RunMatch(o, 3, true)).dump());
    const MatchRecord a = RunMatch(o, 3, true);
    const MatchRecord b = RunMatch(o, 4, true);
    // Here the seed changes while the index stays at 3, and above the index changes under the same
    // seed, so each is shown to alter the deal by itself.
    o.seed = 100;
    const MatchRecord c = RunMatch(o, 3, true);
    EXPECT_NE(a.seed, b.seed);
    EXPECT_NE(a.rounds[0].hands, b.rounds[0].hands);
    EXPECT_NE(a.rounds[0].hands, c.rounds[0].hands);
}

TEST(Replay, CoachSeatsReplayFromTheSeed) {
    SimOptions o;
    o.mode = GameMode::ClassicTeam;
    o.human = SeatPlayer::Expert();
    o.bots = {AILevel::Lv3, SeatPlayer::Expert(), AILevel::Lv3};
    o.coachBudget = 60;
    const std::string first = ToLogJson(RunMatch(o, 2, true)).dump();
    EXPECT_EQ(first, ToLogJson(RunMatch(o, 2, true)).dump());
    const Json j = Json::parse(first);
    // Levels are listed by seat, not in the order of the options: bots[0] sits at seat 2 and
    // bots[1] at seat 1, so the second "Expert" is bots[1].
    EXPECT_EQ(j["levels"], Json::parse(R"(["Expert","Expert","Lv3","Lv3"])"));
    o.coachBudget = 400;  // the budget reaches the coach
    EXPECT_NE(first, ToLogJson(RunMatch(o, 2, true)).dump());
}

// Each match is played alone, in order, as the reference; then on more threads, with more
// matches than the threads' ring holds, so slots are reused while others still play: one
// match a block with coach seats, several (and a short last block) without.
TEST(Replay, MatchesOnManyThreadsComeInMatchOrderAsOnOne) {
    SimOptions coached;
    coached.mode = GameMode::MirrorTeam;
    coached.bots = {AILevel::Lv2, SeatPlayer::Expert(), AILevel::Lv4};
    coached.coachBudget = 20;
    coached.matches = 23;
    SimOptions many;
    many.mode = GameMode::WhizSolo;
    many.matches = 151;
    for (const SimOptions& o : {coached, many}) {
        SCOPED_TRACE(o.matches);
        std::vector<std::string> alone;
        for (int i = 0; i < o.matches; ++i)
            alone.push_back(ToLogJson(RunMatch(o, i, true)).dump());
        for (const int jobs : {1, 2, 3, 5}) {
            std::vector<std::string> lines;
            // The vector has no lock, so the test counts on RunMatches calling back for one match
            // at a time, as well as in match order.
            RunMatches(o, jobs, true,
                       [&](const MatchRecord& r) { lines.push_back(ToLogJson(r).dump()); });
            EXPECT_EQ(lines, alone) << jobs << " threads";
        }
    }
}

TEST(Replay, RecordingDoesNotChangeTheMatch) {
    SimOptions o;
    o.mode = GameMode::WhizSolo;
    for (int i = 0; i < 20; ++i) {
        const MatchRecord quiet = RunMatch(o, i, false);
        const MatchRecord logged = RunMatch(o, i, true);
        EXPECT_EQ(quiet.finalPoint, logged.finalPoint);
        EXPECT_EQ(quiet.roundCount, static_cast<int>(logged.rounds.size()));
        EXPECT_EQ(quiet.nilMade, logged.nilMade);
    }
}

TEST(Replay, LogLineHasTheDocumentedShape) {
    SimOptions o;
    o.mode = GameMode::flashMode;
    o.limitRound = 2;
    o.bots = {AILevel::Lv1, AILevel::Lv2, AILevel::Lv3};
    o.human = AILevel::Lv4;
    const Json j = ToLogJson(RunMatch(o, 0, true));
    EXPECT_EQ(j["mode"], "flashMode");
    EXPECT_EQ(j["modeId"], 13);
    EXPECT_EQ(j["limitRound"], 2);
    EXPECT_EQ(j["levels"], Json::parse(R"(["Lv4","Lv1","Lv2","Lv3"])"));
    // Must stop the test on failure, because rounds[0] is read next.
    ASSERT_EQ(j["rounds"].size(), 2u);
    const Json& round = j["rounds"][0];
    for (const char* key : {"leader", "hands", "bids", "tricks", "taken", "teamPoint", "teamBag"})
        EXPECT_TRUE(round.contains(key)) << key;
    EXPECT_EQ(round["tricks"].size(), 13u);
    EXPECT_TRUE(j["outcome"] == "win" || j["outcome"] == "lose" || j["outcome"] == "draw");
}

TEST(Replay, PartnershipSeatsBot1OppositeTheHuman) {
    SimOptions o;
    o.mode = GameMode::ClassicTeam;
    o.bots = {AILevel::Lv1, AILevel::Lv2, AILevel::Lv3};
    const MatchRecord r = RunMatch(o, 0, false);
    // The human at seat 0 has the default Lv5. bots[0], the Lv1, takes seat 2 across the table,
    // which moves bots[1], the Lv2, to seat 1.
    EXPECT_EQ(r.levels, (std::array<std::string, 4>{"Lv5", "Lv2", "Lv1", "Lv3"}));
}

TEST(Replay, AMatchStillGoingAtTheRoundLimitIsStoppedAsAnError) {
    SimOptions o;
    o.target = 99999998;  // out of reach in a few rounds
    // Reaching roundLimit turns the match into an error, whereas limitRound ends a flashMode match
    // with an ordinary result.
    o.roundLimit = 4;
    const MatchRecord r = RunMatch(o, 0, false);
    ASSERT_EQ(r.outcome, MatchEnd::Error);
    EXPECT_EQ(r.roundCount, 4);
    EXPECT_EQ(r.error, "match not ended after 4 rounds");
    Summary s;
    s.Add(r);
    EXPECT_EQ(s.errors, 1);
    EXPECT_EQ(s.wins + s.losses + s.draws, 0);
}

}  // namespace
}  // namespace spades
