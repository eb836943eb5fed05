// The result panels on the table, through the scene tree: which panel each kind of match ends
// on and what it shows (scores, title, target, prize lines, buttons), the double prize through
// a video and the ways out, each claiming what a win earned.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "support/TableWorld.h"

namespace spades {
namespace {

using test::TableWorld;

// Fills the third and fourth scores of a team match, where the first is the player's side and the
// second the other.
constexpr std::int32_t U = kUnusedSideScore;

// Ends the match on the open table at once on these scores, as the engine does after the
// last round's wait; the panel shown.
Node& End(TableWorld& w, std::array<std::int32_t, 4> points) {
    // The scores go both to the match's totals and to the seats, so that the choice of panel and
    // the rows drawn on it work from the same numbers. In a team match seats 2 and 3 therefore get
    // the unused mark as their points.
    w.game.teamPoint = points;
    for (int i = 0; i < 4; ++i)
        w.game.Player(i).point = points[static_cast<std::size_t>(i)];
    w.game.gameOver = true;
    w.Table().SetDeadPanel();
    Node* panel = w.ResultPanelShown();
    if (!panel) {
        // ADD_FAILURE does not stop the test, and a reference can't be null, so the spare node
        // stands in and the caller's checks go on without a crash.
        ADD_FAILURE() << "no result panel";
        return w.fallback;
    }
    return *panel;
}

// The profile, the kind of match and its rewards have to be set before this call: the match is
// opened, dealt and ended here in one go, and the panel is already drawn on return.
Node& EndOn(TableWorld& w, GameMode mode, std::array<std::int32_t, 4> points) {
    w.Open(mode);
    w.Deal();
    return End(w, points);
}

// A prize line's amount, or nullopt while the line is hidden.
std::optional<std::string> Line(Node& panel, std::string_view name) {
    // The name is that of the amount's node, while its parent is the whole line that gets hidden.
    // A line missing from the panel and a hidden one both give nullopt, so "not shown" stays
    // distinct from a line showing 0.
    Node* amount = panel.Find(name);
    if (!amount || !amount->parent()->active()) return std::nullopt;
    return amount->Text();
}

// One kind of match and the panel it must end on. An empty optional among the prizes means that
// the line is hidden.
struct PanelCase {
    const char* name;
    GameMode mode;
    std::array<std::int32_t, 4> points;
    std::function<void(TableWorld&)> kind;  // what the menu set before the match
    const char* panel;
    const char* heading;
    const char* title;
    const char* target;
    bool doublePrize;
    float homeX;
    bool restart;
    std::optional<std::string> coin, crystal, chest;
};

// A prize with a crystal amount of 0 on purpose: unlike an event's chips, a campaign reward of
// nothing hides its line.
void Campaign(TableWorld& w) {
    w.profile.goldReward = 120;
    w.profile.crystalReward = 0;
    w.profile.chestReward = 1;
}

// Two rows are easy to misread. In the solo match 300 to 300 the player shares the top and still
// wins, but gets no double-prize button although coins are paid. On a team win the button is
// there, and the home button moves aside from 0 to 120 to make room for it.
TEST(ResultPanel, EachKindOfMatchShowsItsTitleTargetPrizeAndButtons) {
    const std::optional<std::string> hidden;
    const PanelCase cases[] = {
        {"team win 410 to 380",
         GameMode::ClassicTeam,
         {410, 380, U, U},
         Campaign,
         "winTeamPanel",
         "YOU WIN",
         "LEVEL 7",
         "150",
         true,
         120,
         true,
         "120",
         hidden,
         "1"},
        {"solo top shared with a computer",
         GameMode::ClassicSolo,
         {300, 300, 120, 80},
         Campaign,
         "winSoloPanel",
         "YOU WIN",
         "LEVEL 7",
         "150",
         false,
         0,
         true,
         "120",
         hidden,
         "1"},
        {"daily course win",
         GameMode::WhizTeam,
         {260, 100, U, U},
         [](TableWorld& w) {
             w.game.kind.isPlayDailyCourse = true;
             w.game.kind.courseLevel = 2;
             // Three blank stages, so that stage 2 lies inside the list. No reward is set for
             // them, hence a win without prize lines.
             w.course.state.dailyCourseDataList.assign(3, LevelProfile{});
         },
         "winTeamPanel",
         "YOU WIN",
         "COURSE 2",
         "150",
         false,
         0,
         true,
         hidden,
         hidden,
         hidden},
        {"weekly challenge loss",
         GameMode::MirrorSolo,
         {10, 200, 30, 40},
         [](TableWorld& w) { w.game.kind.isWeeklyChallenge = true; },
         "loseSoloPanel",
         "YOU LOSE",
         "WEEKLY CHALLENGE",
         "150",
         false,
         0,
         false,
         hidden,
         hidden,
         hidden},
        {"campaign loss",
         GameMode::ClassicSolo,
         {10, 200, 30, 40},
         Campaign,
         "loseSoloPanel",
         "YOU LOSE",
         "LEVEL 7",
         "150",
         false,
         0,
         true,
         hidden,
         hidden,
         hidden},
        {"secret level loss",
         GameMode::NoFaceTeam,
         {50, 300, U, U},
         [](TableWorld& w) { w.profile.isSecret = true; },
         "loseTeamPanel",
         "YOU LOSE",
         "SECRET",
         "150",
         false,
         0,
         false,
         hidden,
         hidden,
         hidden},
        {"secret level win",
         GameMode::NoFaceTeam,
         {300, 50, U, U},
         [](TableWorld& w) {
             // Campaign comes first because it sets the crystals to 0; called after the 15 below,
             // it would wipe them out and hide the line this row expects.
             Campaign(w);
             w.profile.isSecret = true;
             w.profile.crystalReward = 15;
         },
         "secretWinPanel",
         "YOU WIN",
         "SECRET",
         "150",
         true,
         120,
         false,
         "120",
         "15",
         "1"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so that no match kind, reward or claimed prize carries over to
        // the next.
        TableWorld w(4);
        w.UseProfile();
        c.kind(w);
        // A video is ready in each row, so where the double-prize button is missing, the kind of
        // match is the reason and not the lack of a video.
        w.fakes.video.loaded = true;
        Node& panel = EndOn(w, c.mode, c.points);
        EXPECT_EQ(panel.name, c.panel);
        EXPECT_EQ(panel.Find("heading")->Text(), c.heading);
        EXPECT_EQ(panel.Find("levelText")->Text(), c.title);
        EXPECT_EQ(panel.Find("targetPointText")->Text(), c.target);
        const Node* x2 = panel.Find("x2RewardButton");
        // Some panels may lack the button altogether, so an absent node counts the same as a
        // hidden one. The restart button and the prize caption below are checked in the same way.
        EXPECT_EQ(x2 && x2->ActiveInHierarchy(), c.doublePrize);
        const Node& home = *panel.Find("homeButton");
        EXPECT_EQ(home.position.x, c.homeX);
        if (c.doublePrize) {
            EXPECT_EQ(home.position.y, x2->position.y);  // the mirror of the double-prize button
            // With the home button at 120 the double-prize button has to stand at -120, so the
            // pair is centred on the panel.
            EXPECT_EQ(x2->position.x, -c.homeX);
            EXPECT_EQ(x2->color.a, 1.0f);  // a video is ready
            EXPECT_TRUE(x2->button->interactable);
        }
        const Node* restart = panel.Find("restartButton");
        EXPECT_EQ(restart && restart->ActiveInHierarchy(), c.restart);
        EXPECT_EQ(Line(panel, "rewardGoldText"), c.coin);
        EXPECT_EQ(Line(panel, "rewardCrystalText"), c.crystal);
        EXPECT_EQ(Line(panel, "rewardChestText"), c.chest);
        // None of these matches is an event, so no chip line may show, whatever the prize.
        for (const char* chip : {"redChip", "blueChip", "greenChip"})
            EXPECT_EQ(Line(panel, chip), std::nullopt) << chip;
        const Node* caption = panel.Find("prizeCaption");
        // This asks whether an amount is expected at all, not what it is: the caption heads the
        // prize lines and goes when there are none.
        EXPECT_EQ(caption && caption->active(), c.coin || c.crystal || c.chest);
        // Only the one layout's rows.
        const bool team = IsPartnership(c.mode);
        EXPECT_EQ(panel.Find("teamRows")->active(), team);
        EXPECT_EQ(panel.Find("soloRows")->active(), !team);
    }
}

TEST(ResultPanel, TheScoreRowsShowEverySeatOrSideWithShortNames) {
    {
        TableWorld w(4);
        Node& panel = EndOn(w, GameMode::ClassicTeam, {410, 380, U, U});
        Node& us = *panel.Find("team1Score");
        EXPECT_EQ(us.Child(0)->Text(), "You \n and \nAlex...");
        EXPECT_EQ(panel.Find("team2Score")->Child(0)->Text(), "Lucy\n and \n Bart...");
        const auto& p0 = w.game.Player(0);
        const auto& p2 = w.game.Player(2);
        // Partners sit opposite each other, in seats 0 and 2, and their row shows the sum of both
        // bids.
        EXPECT_EQ(us.Child(1)->Text(), std::to_string(p0.bid + p2.bid));
        EXPECT_EQ(us.Child(4)->Text(), "410");
        EXPECT_EQ(panel.Find("team2Score")->Child(4)->Text(), "380");
    }
    TableWorld w(4);
    w.Open(GameMode::WhizSolo);
    w.Deal();
    // The points before the last round, set after the deal and left alone by End. Seat 2 ends on
    // 20, so its row shows the total 20 and a last round of 20 - 70 = -50.
    w.game.Player(2).lastPoint = 70;
    Node& panel = End(w, {40, 90, 20, 10});
    const char* names[] = {"You", "Alex...", "Lucy", "Bart..."};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel.Find("player" + std::to_string(i + 1) + "Score")->Child(0)->Text(),
                  names[i]);
    EXPECT_EQ(panel.Find("player3Score")->Child(4)->Text(), "20");
    EXPECT_EQ(panel.Find("player3Score")->Child(5)->Text(), "-50");
}

TEST(ResultPanel, AnEventMatchShowsItsChipsOrItsDrawCoinsAndTheLastRound) {
    const auto event = [](TableWorld& w) {
        w.game.kind.isEvent = true;
        w.game.kind.eventProfile.limitRound = 5;
        w.game.kind.eventProfile.drawReward.amount = 40;
    };
    // Won by 5 points, a chip may come out at nothing: its line still shows, with 0.
    bool sawNone = false;
    // The blue and green chips are drawn at random, so a range of seeds is played until a zero has
    // surely been met; with a single seed the case of an empty chip might never be tested. The red
    // chip does not vary: a margin of 35 - 30 = 5 gives 1 each time.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TableWorld won(seed);
        event(won);
        Node& w = EndOn(won, GameMode::flashMode, {35, 30, 20, 10});
        const NoelLevelProfile& chips = won.game.kind.eventProfile;
        EXPECT_EQ(Line(w, "redChip"), "1");
        // Taken after the match has ended, since the draw writes its result into the event
        // profile.
        EXPECT_EQ(Line(w, "blueChip"), std::to_string(chips.currencyReward_2));
        EXPECT_EQ(Line(w, "greenChip"), std::to_string(chips.currencyReward_3));
        sawNone |= chips.currencyReward_2 == 0 || chips.currencyReward_3 == 0;
    }
    EXPECT_TRUE(sawNone);
    {
        TableWorld won(4);
        won.UseProfile();
        event(won);
        Node& w = EndOn(won, GameMode::flashMode, {95, 30, 20, 10});  // a margin of 65
        EXPECT_EQ(w.name, "winSoloPanel");
        EXPECT_EQ(w.Find("levelText")->Text(), "SPECIAL EVENT");
        EXPECT_EQ(w.Find("targetPointText")->Text(), "Round 5/5");
        // An event ends after a number of rounds and not at a score, so the round takes the place
        // of the target and its caption goes.
        EXPECT_FALSE(w.Find("targetCaption")->active());
        // The chips the result sequence drew, which claiming adds.
        const NoelLevelProfile& chips = won.game.kind.eventProfile;
        // The red chips grow with the margin: 1 for the 5 points above, 3 for the 65 here.
        EXPECT_EQ(chips.currencyReward_1, 3);
        EXPECT_EQ(Line(w, "redChip"), std::to_string(chips.currencyReward_1));
        EXPECT_EQ(Line(w, "blueChip"), std::to_string(chips.currencyReward_2));
        EXPECT_EQ(Line(w, "greenChip"), std::to_string(chips.currencyReward_3));
        for (const char* line : {"rewardGoldText", "rewardCrystalText", "rewardChestText"})
            EXPECT_EQ(Line(w, line), std::nullopt) << line;
        won.Tap(*w.Find("homeButton"));
        // Claiming must add the very chips shown on the panel and not draw again. The coins stay
        // at 0, since the 40 set for a draw are not paid on a win.
        EXPECT_EQ(won.data->data.redChip, chips.currencyReward_1);
        EXPECT_EQ(won.data->data.coin, 0);
    }
    TableWorld drawn(4);
    drawn.UseProfile();
    event(drawn);
    // A shared top is a draw in an event, whereas the campaign solo match with a shared top counts
    // as won.
    Node& d = EndOn(drawn, GameMode::flashMode, {90, 90, 20, 10});
    EXPECT_EQ(d.name, "drawPanel");
    EXPECT_EQ(d.Find("heading")->Text(), "DRAW");
    EXPECT_FALSE(d.Find("x2RewardButton")->active());
    EXPECT_EQ(d.Find("homeButton")->position.x, 0);
    EXPECT_EQ(Line(d, "rewardGoldText"), "40");
    for (const char* line :
         {"rewardCrystalText", "rewardChestText", "redChip", "blueChip", "greenChip"})
        EXPECT_EQ(Line(d, line), std::nullopt) << line;
    // The draw's coins are paid on leaving like a win's prize, and no chips come with them.
    drawn.Tap(*d.Find("homeButton"));
    EXPECT_EQ(drawn.data->data.coin, 40);
    EXPECT_EQ(drawn.data->data.redChip, 0);
    EXPECT_EQ(drawn.scenes.ActiveName(), "MainMenu");
}

// The same win at the same level is played on both tiers. On the higher one the items were already
// earned with the first, so showing them again would announce something that is not new.
TEST(ResultPanel, TheItemsALevelUnlocksShowWithItsFirstTierOnly) {
    for (const DifficultLevel tier : {DifficultLevel::Easy, DifficultLevel::Normal}) {
        TableWorld w(4);
        w.UseProfile();
        // References into the catalogue itself, so the conditions set below are what the result
        // panel finds.
        AvatarItem& avatar = w.data->AvatarItemData[2];
        BoardItem& board = w.data->BoardItemData[1];
        for (ItemBase* item : {static_cast<ItemBase*>(&avatar), static_cast<ItemBase*>(&board)}) {
            item->conditionType = UnlockCondition::Level;
            // Matches the level being played, which the panels above title "LEVEL 7".
            item->amountOfUnlockRequire = 7;
        }
        w.profile.difficultLevel = tier;
        Node& panel = EndOn(w, GameMode::ClassicSolo, {200, 10, 20, 30});
        const bool easy = tier == DifficultLevel::Easy;
        // Two kinds of item unlock at once, and each gets its own holder: the avatar the first,
        // the board the second.
        EXPECT_EQ(panel.Find("itemHolder1")->active(), easy);
        EXPECT_EQ(panel.Find("itemHolder2")->active(), easy);
        EXPECT_EQ(panel.Find("itemicon_1")->picture, easy ? avatar.Avatar : "");
        EXPECT_EQ(panel.Find("itemicon_2")->picture, easy ? board.BoardIcon : "");
    }
}

// A won campaign-like match of 120 coins and a chest, on its panel.
struct WonMatch {
    explicit WonMatch(bool videoReady) : panel(Open(w, videoReady)) {}
    // Static, with the world handed in, because it runs while the struct is still being built and
    // the panel is not yet bound.
    static Node& Open(TableWorld& w, bool videoReady) {
        w.UseProfile();
        Campaign(w);
        w.fakes.video.loaded = videoReady;
        return EndOn(w, GameMode::ClassicTeam, {410, 380, U, U});
    }
    Node& X2() { return *panel.Find("x2RewardButton"); }
    // The network's reports of the video shown.
    void CloseVideo(bool watched) {
        // The reward is reported before the closing, and a video broken off reports the closing
        // alone. That difference is all that decides whether the prize doubles.
        if (watched) w.fakes.video.Report(VideoEvent::Rewarded);
        w.fakes.video.Report(VideoEvent::Closed);
        w.Advance(0);
    }

    // The world must stay declared before the panel: members are built in this order, and the
    // panel's initialiser already plays a whole match on the world.
    TableWorld w{4};
    Node& panel;
};

TEST(ResultPanel, ADoubledPrizeIsDrawnDoubledAndClaimedTwiceOverWithOneStar) {
    WonMatch m(true);
    m.w.Tap(m.X2());
    EXPECT_EQ(m.w.fakes.video.shows, 1);
    // The video just shown is used up, so none is ready when it closes.
    m.w.fakes.video.loaded = false;
    m.CloseVideo(true);
    // 120 coins become 240 and one chest becomes 2. The crystal line stays hidden, as twice
    // nothing is still nothing.
    EXPECT_EQ(Line(m.panel, "rewardGoldText"), "240");
    EXPECT_EQ(Line(m.panel, "rewardChestText"), "2");
    EXPECT_EQ(Line(m.panel, "rewardCrystalText"), std::nullopt);
    EXPECT_FALSE(m.X2().button->interactable);  // once a video doubled the prize
    EXPECT_EQ(m.X2().color.a, 0.5f);
    m.w.fakes.video.loaded = true;  // the next video: still nothing more to double
    m.w.Advance(0);
    EXPECT_FALSE(m.X2().button->interactable);
    // A copy, not a reference, taken before leaving: the prize is credited by the tap below, and
    // the checks compare the two states.
    const PlayerData before = m.w.data->data;
    m.w.Tap(*m.panel.Find("homeButton"));
    EXPECT_EQ(m.w.data->data.coin, before.coin + 240);
    EXPECT_EQ(m.w.data->data.chest, before.chest + 2);
    // Doubling applies to the prize alone; the star for the win is added once.
    EXPECT_EQ(m.w.data->data.star, before.star + 1);
    EXPECT_EQ(m.w.scenes.ActiveName(), "MainMenu");
}

TEST(ResultPanel, AVideoClosedBeforeItsEndLeavesThePrizeSingle) {
    WonMatch m(true);
    m.w.Tap(m.X2());
    m.w.fakes.video.loaded = false;
    m.CloseVideo(false);
    EXPECT_EQ(Line(m.panel, "rewardGoldText"), "120");
    // The two signs are separate: a disabled button means that the prize has been doubled, a
    // dimmed one that no video is ready. Here it is dimmed but can still be pressed.
    EXPECT_TRUE(m.X2().button->interactable);  // the player may try again
    EXPECT_EQ(m.X2().color.a, 0.5f);           // once the next video has loaded
    m.w.fakes.video.loaded = true;
    m.w.Advance(0);
    EXPECT_EQ(m.X2().color.a, 1.0f);
    const std::int32_t coins = m.w.data->data.coin;
    m.w.Tap(*m.panel.Find("homeButton"));
    EXPECT_EQ(m.w.data->data.coin, coins + 120);
}

TEST(ResultPanel, WithoutAVideoTheDoublePrizeButtonPlaysTheErrorNoticeAndGrantsNothing) {
    WonMatch m(false);
    EXPECT_EQ(m.X2().color.a, 0.5f);
    EXPECT_FALSE(m.w.Shown("internetError"));
    // The dimmed button still takes the press, since that is how the player learns why nothing
    // happens.
    m.w.Tap(m.X2());
    EXPECT_EQ(m.w.fakes.video.shows, 0);
    // The mark for a doubled prize must stay unset, or the claim on leaving could pay twice
    // without a video watched.
    EXPECT_FALSE(m.w.ads.x2MatchReward);
    Node& notice = m.w.N("internetError");
    EXPECT_TRUE(notice.ActiveInHierarchy());
    EXPECT_EQ(notice.effect.name, "error");
    m.w.Advance(3);
    EXPECT_FALSE(notice.active());  // gone once played
    EXPECT_EQ(Line(m.panel, "rewardGoldText"), "120");
}

// Restarting is a way out as well, so the prize has to be claimed before the new match replaces
// the old result. The claim is the single 120, as no video was watched.
TEST(ResultPanel, RestartAfterAWinClaimsThePrizeAndDealsTheMatchAgain) {
    WonMatch m(true);
    const std::int32_t coins = m.w.data->data.coin;
    m.w.Tap(*m.panel.Find("restartButton"));
    m.w.Advance(0);
    EXPECT_EQ(m.w.data->data.coin, coins + 120);
    EXPECT_EQ(m.w.scenes.ActiveName(), "MainScene");
    // The old result must be gone along with its panel; left behind, it would mark the newly dealt
    // match as finished.
    EXPECT_FALSE(m.w.result.endMatch);
    EXPECT_EQ(m.w.ResultPanelShown(), nullptr);
    EXPECT_TRUE(m.w.game.dealing);
}

TEST(ResultPanel, TheWaysOutOfALostMatchClaimNothing) {
    // The button and the back key take different paths out, and both have to leave the profile as
    // it was. The reward of 120 coins is set all the same, so a wrong claim would show.
    for (const bool backKey : {false, true}) {
        TableWorld w(4);
        w.UseProfile();
        Campaign(w);
        Node& panel = EndOn(w, GameMode::ClassicSolo, {10, 200, 30, 40});
        EXPECT_EQ(panel.Find("homeButton")->Find("label")->Text(), "MENU");
        if (backKey)
            w.Table().BackButtonAndroid();
        else
            w.Tap(*panel.Find("homeButton"));
        w.Advance(0);
        EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
        EXPECT_EQ(w.data->data.coin, 0);
        EXPECT_EQ(w.data->data.star, 0);
    }
}

// Left for the menu before the result, a secret level and a course stage count as lost: each
// is locked and its reminder scheduled, once.
TEST(LeavingTheTable, ASecretLevelOrCourseStageQuitFromThePauseIsLockedWithItsReminder) {
    struct Case {
        const char* name;
        std::function<void(TableWorld&)> kind;
        const char* reminder;
        double seconds;
    };
    const Case cases[] = {
        {"secret level", [](TableWorld& w) { w.profile.isSecret = true; },
         "Secret campaign is ready", 2 * 3600.0},
        {"course stage",
         [](TableWorld& w) {
             w.game.kind.isPlayDailyCourse = true;
             w.game.kind.courseLevel = 1;
             w.course.state.dailyCourseLockTime = 6;
         },
         "Daily course campaign is ready", 6 * 3600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableWorld w(2);
        w.UseProfile();
        // Set for both cases, and different from the course's own 6 hours, so a reminder that took
        // the wrong lock time would show 7200 seconds in place of 21600.
        w.data->secretCampaignLockTime = 2;
        c.kind(w);
        w.Open(GameMode::ClassicSolo);
        w.Deal();
        // A bid is made first, so the match is under way when the player quits.
        w.BidByTap(2);
        w.Tap("PauseButton");
        w.Tap("QuitButton");
        EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
        // An assertion that stops the test, because the lines below read the first entry.
        ASSERT_EQ(w.fakes.notifications.scheduled.size(), 1u);
        EXPECT_EQ(w.fakes.notifications.scheduled[0].second.title, c.reminder);
        EXPECT_EQ(w.fakes.notifications.scheduled[0].second.delaySeconds, c.seconds);
        // Each kind keeps its lock in its own place: a secret level in its profile, a course stage
        // in the match kind and the course's saved state.
        if (w.profile.isSecret) {
            EXPECT_FALSE(w.profile.lastGameWon);
            EXPECT_FALSE(w.profile.timeLock.empty());
        } else {
            EXPECT_TRUE(w.game.kind.hasLoseDailyCourse);
            // The lock ends 6 hours from the current time, the moment the reminder is due.
            EXPECT_EQ(w.course.state.dailyCourseDelayTime,
                      HoursAfter(w.profileWorld.clock.Now(), 6));
        }
        w.result.LeaveMatch();  // the app closing next locks nothing more
        EXPECT_EQ(w.fakes.notifications.scheduled.size(), 1u);
    }
}

}  // namespace
}  // namespace spades
