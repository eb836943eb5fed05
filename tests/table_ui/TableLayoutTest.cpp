// The table read at a glance: in every mode no text, button or seat picture runs into
// another, every corner of a full hand is on the screen and clear of the texts, the bid panel
// leaves the hand and the seats in view, and the tutorial's hints cover none of the table's
// controls and take the presses that land on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/TableWorld.h"
#include "vocab/GameMode.h"

namespace spades {
namespace {

using test::TableWorld;

// A node's rectangle as drawn: four corners, turned with the node and its parents.
struct Quad {
    std::array<Vec2, 4> at;
    std::string name;
    const Node* node = nullptr;
};

Quad QuadOf(const Node& n, Vec2 size) {
    const Transform2D t = n.WorldTransform();
    const float w = size.x / 2, h = size.y / 2;
    return {{t.Apply({-w, -h}), t.Apply({w, -h}), t.Apply({w, h}), t.Apply({-w, h})}, n.name, &n};
}
Quad QuadOf(const Node& n) {
    return QuadOf(n, n.size);
}

// Whether two convex quads share more than an edge (separating axes).
bool Overlap(const Quad& a, const Quad& b) {
    for (const Quad* q : {&a, &b})
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 p = q->at[i], r = q->at[(i + 1) % 4];
            const Vec2 axis{p.y - r.y, r.x - p.x};
            float aMin = 1e30f, aMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
            for (const Vec2 v : a.at) {
                const float d = v.x * axis.x + v.y * axis.y;
                aMin = std::min(aMin, d);
                aMax = std::max(aMax, d);
            }
            for (const Vec2 v : b.at) {
                const float d = v.x * axis.x + v.y * axis.y;
                bMin = std::min(bMin, d);
                bMax = std::max(bMax, d);
            }
            const float slack = 1e-3f * std::hypot(axis.x, axis.y);
            if (aMax <= bMin + slack || bMax <= aMin + slack) return false;
        }
    return true;
}

bool OnScreen(const Quad& q) {
    return std::all_of(q.at.begin(), q.at.end(), [](Vec2 v) {
        return std::abs(v.x) <= kDesignWidth / 2 && std::abs(v.y) <= kDesignHeight / 2;
    });
}

// What lies over the table for a while (panels, the bid panel, the tutorial) is checked on its
// own; the rest is the table itself.
bool IsOverlay(const Node& n) {
    static const char* const kOverlays[] = {"BidPanel",          "TutorialCanvas", "statusPanel",
                                            "statusPanelTeam",   "soloPausePanel", "teamPausePanel",
                                            "winSoloPanel",      "loseSoloPanel",  "loseTeamPanel",
                                            "winTeamPanel",      "secretWinPanel", "drawPanel",
                                            "tutorialDeadPanel", "internetError",  "panel"};
    return std::find(std::begin(kOverlays), std::end(kOverlays), n.name) != std::end(kOverlays);
}

// The shown texts, buttons and seat pictures (their round backgrounds, the widest part) of
// the table.
void CollectTable(const Node& n, std::vector<Quad>& out) {
    if (!n.active() || IsOverlay(n)) return;
    if (n.text || n.button) out.push_back(QuadOf(n));
    if (n.name == "background" && n.parent() && n.parent()->name.ends_with("Avatar"))
        out.push_back(QuadOf(n, n.size));
    for (const auto& c : n.Children())
        CollectTable(*c, out);
}

std::vector<Quad> TableQuads(TableWorld& w) {
    std::vector<Quad> quads;
    CollectTable(w.scenes.Active()->Root(), quads);
    return quads;
}

bool Within(const Node* inner, const Node* outer) {
    for (const Node* n = inner; n; n = n->parent())
        if (n == outer) return true;
    return false;
}

// A button's label lies on its button by design; anything else may not touch.
void ExpectNoOverlaps(const std::vector<Quad>& quads) {
    for (std::size_t i = 0; i < quads.size(); ++i)
        for (std::size_t j = i + 1; j < quads.size(); ++j) {
            const Node *a = quads[i].node, *b = quads[j].node;
            if (Within(a, b) || Within(b, a)) continue;
            EXPECT_FALSE(Overlap(quads[i], quads[j])) << quads[i].name << " / " << quads[j].name;
        }
}

// Every corner of `q` within the unturned node `outer`.
bool Inside(const Quad& q, const Node& outer) {
    const Vec2 c = outer.WorldPosition();
    return std::all_of(q.at.begin(), q.at.end(), [&](Vec2 v) {
        return std::abs(v.x - c.x) <= outer.size.x / 2 && std::abs(v.y - c.y) <= outer.size.y / 2;
    });
}

std::vector<Quad> HandQuads(TableWorld& w) {
    std::vector<Quad> hand;
    for (const Card& c : w.game.Player(0).deckList)
        hand.push_back(QuadOf(w.CardNode(c.cardId)));
    return hand;
}

void OpenForLayout(TableWorld& w, GameMode mode) {
    w.game.kind.eventProfile.currencyReward_1 = 1;  // flashMode's round limit comes with its event
    w.game.kind.eventProfile.limitRound = 5;
    w.Open(mode);
}

TEST(TableLayout, NoTwoTextsButtonsOrSeatPicturesOverlapInAnyMode) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(std::string(ModeName(mode)));
        TableWorld w(3);
        OpenForLayout(w, mode);
        w.Deal();
        const std::vector<Quad> quads = TableQuads(w);
        // Four names, pictures and won/bid lines at least, and the top row's controls, the
        // HINT button among them.
        EXPECT_GE(quads.size(), 20u);
        EXPECT_TRUE(w.Shown("HintButton"));
        ExpectNoOverlaps(quads);
        for (const Quad& q : quads)
            EXPECT_TRUE(OnScreen(q)) << q.name;
        if (IsPartnership(mode)) {  // the small score table too
            w.Table().MinimizedTable();
            ASSERT_TRUE(w.Shown("team1PointMinimized"));
            ExpectNoOverlaps(TableQuads(w));
        }
    }
}

TEST(TableLayout, EveryCornerOfAFullHandIsOnScreenAndClearOfTheTexts) {
    for (const GameMode mode :
         {GameMode::ClassicSolo, GameMode::ClassicTeam, GameMode::NoFaceSolo}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        TableWorld w(3);
        OpenForLayout(w, mode);
        w.Deal();
        const std::vector<Quad> hand = HandQuads(w);
        ASSERT_EQ(hand.size(), IsNoFace(mode) ? 10u : 13u);
        for (const Quad& card : hand) {
            EXPECT_TRUE(OnScreen(card)) << card.name;
            for (const Quad& q : TableQuads(w))
                EXPECT_FALSE(Overlap(card, q)) << card.name << " / " << q.name;
        }
        // While the player counts the hand, the bid panel covers neither it nor any seat.
        ASSERT_TRUE(w.Shown("BidPanel"));
        const Quad panel = QuadOf(w.N("BidPanel"));
        for (const Quad& q : hand)
            EXPECT_FALSE(Overlap(panel, q)) << q.name;
        for (const Quad& q : TableQuads(w))
            EXPECT_FALSE(Overlap(panel, q)) << q.name;
    }
}

// Whichever card a hint lifts, with a full hand or one row left, it runs into no text of the
// table; the hint's frame lies on the panel and the spinner in its button.
TEST(TableLayout, AHintsLiftedCardClearsEveryText) {
    const auto expectClear = [](TableWorld& w) {
        const std::vector<Quad> texts = TableQuads(w);
        for (Quad card : HandQuads(w)) {
            for (Vec2& corner : card.at)
                corner.y += kHintLift;
            EXPECT_TRUE(OnScreen(card)) << card.name;
            for (const Quad& q : texts)
                EXPECT_FALSE(Overlap(card, q)) << card.name << " / " << q.name;
        }
    };
    for (const GameMode mode :
         {GameMode::ClassicSolo, GameMode::ClassicTeam, GameMode::NoFaceSolo}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        TableWorld w(3);
        OpenForLayout(w, mode);
        w.Deal();
        expectClear(w);
        Node& mark = w.N("HintMark");
        for (int bid = 0; bid < 14; ++bid) {
            mark.position = w.N("Bid" + std::to_string(bid)).position;
            EXPECT_TRUE(Inside(QuadOf(mark), w.N("BidPanel"))) << bid;
        }
        EXPECT_TRUE(Inside(QuadOf(w.N("HintSpinner")), w.N("HintButton")));
        while (w.game.Player(0).playerDeck.size() > 6)
            if (!w.TakeTurn()) w.Advance(0.05);
        expectClear(w);
    }
}

TEST(TableLayout, TheHumansSeatIsAtTheBottomOverTheHand) {
    TableWorld w(3);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    const Vec2 you = w.N("player1Avatar").WorldPosition();
    EXPECT_FLOAT_EQ(you.x, 0);
    float handTop = -kDesignHeight / 2;
    for (const Quad& card : HandQuads(w))
        for (const Vec2 v : card.at)
            handTop = std::max(handTop, v.y);
    EXPECT_GT(you.y, handTop);
    for (int seat = 2; seat <= 4; ++seat)
        EXPECT_GT(w.N("player" + std::to_string(seat) + "Avatar").WorldPosition().y, you.y);
}

// The hint strips of the tutorial, and what they must leave in view.
TEST(TableLayout, TutorialHintsLeaveTheTopRowFreeAndTakeThePressesOnThem) {
    TableWorld w(3, /*tutorialDone=*/false);
    w.Open(GameMode::ClassicSolo);
    ASSERT_TRUE(w.game.TutorialMatch());
    w.Tap("TutorialContinue");
    w.Deal();
    ASSERT_TRUE(w.Shown("biddingHint"));
    w.BidByTap(1);
    ASSERT_TRUE(w.Shown("playHint"));
    const std::vector<Quad> kept{QuadOf(w.N("targetBox")), QuadOf(w.N("StatusButton")),
                                 QuadOf(w.N("PauseButton"))};
    for (const char* hint : {"biddingHint", "playHint"}) {
        SCOPED_TRACE(hint);
        Node& strip = *w.N(hint).Find("strip");
        for (const Quad& q : kept)
            EXPECT_FALSE(Overlap(QuadOf(strip), q)) << q.name;
        // A press anywhere on the strip reaches the strip, nothing under it.
        w.N("biddingHint").SetActive(std::string(hint) == "biddingHint");
        w.N("playHint").SetActive(std::string(hint) == "playHint");
        const Vec2 c = strip.WorldPosition();
        for (const float fx : {-0.45f, 0.0f, 0.45f})
            for (const float fy : {-0.45f, 0.0f, 0.45f}) {
                const Vec2 at{c.x + fx * strip.size.x, c.y + fy * strip.size.y};
                const Node* hit = w.scenes.ControlAt(at);
                EXPECT_EQ(hit, &strip)
                    << at.x << "," << at.y << " reaches " << (hit ? hit->name : "nothing");
                w.scenes.Tap(at);
                w.Advance(0);
                EXPECT_FALSE(w.Shown("statusPanel"));
            }
    }
    // The table's own buttons still work beside the hint.
    w.Tap("StatusButton");
    EXPECT_TRUE(w.Shown("statusPanel"));
}

}  // namespace
}  // namespace spades
