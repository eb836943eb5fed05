/*
 * Computes a computer seat's bid, by counting cards of the hand or, in the blind modes, by a
 * weighted draw. A suit is a run of 13 identifiers with the ace on top, so one bit window for the
 * hearts, shifted by 13 a suit, counts high cards in any suit. The count strategies decide between
 * nil and a real bid from those counts and the spade length, with windows that depend on the
 * level. The blind bids choose a table by round, score and level, and one draw from 1 to 100 picks
 * the row.
 */
#include "ai/AIBid.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "match/MatchView.h"
#include "platform/Random.h"
#include "vocab/ExtensionForNumber.h"

namespace spades {

namespace EFN = ExtensionForNumber;

namespace {
constexpr int kSpade = 3;

// The top k of the hearts (identifiers 14-k-offset .. 13), the window lowered by `offset` in
// No Face. Every suit's window is this one moved up 13 identifiers a suit.
std::uint64_t HeartWindow(int k, int offset) {
    // Both bounds are exclusive: k = 2 with offset 0 gives Between(11, 14), the cards 12 and 13.
    // With offset 3 it gives 9 to 13, of which a deck without 10 to 12 can hold just 9 and 13.
    return CardMask::Between(13 - k - offset, 14).Bits();
}
// Cards of the hand among the top k of suit (0..3).
int Top(CardMask hand, int suit, int k, int offset = 0) {
    return static_cast<int>(
        (hand & CardMask::FromBits(HeartWindow(k, offset) << (13 * suit))).size());
}
// The same over the three side suits, and over all four: one mask of their windows, counted once.
int TopSide(CardMask hand, int k, int offset = 0) {
    const std::uint64_t w = HeartWindow(k, offset);
    return static_cast<int>((hand & CardMask::FromBits(w | w << 13 | w << 26)).size());
}
int TopAll(CardMask hand, int k, int offset = 0) {
    const std::uint64_t w = HeartWindow(k, offset);
    return static_cast<int>((hand & CardMask::FromBits(w | w << 13 | w << 26 | w << 39)).size());
}

// A bid drawn from a table: the first row whose upper r bound is not below r gives the bid.
struct Row {
    // Inclusive and cumulative: a row's chance in percent is its bound minus the bound of the row
    // before, so the rows must ascend.
    int upTo;
    int bid;
};
template <std::size_t N>
int Pick(const std::array<Row, N>& rows, int r) {
    for (const Row& row : rows)
        if (r <= row.upTo) return row.bid;
    // A draw of 1 to 100 does not get here, since each table ends at 100.
    return rows.back().bid;
}

using L = AILevel;

// Tables for the first round, one per level or pair of levels. The last row at level 5 is a nil: r
// from 97 to 100, a 4% chance.
constexpr std::array<Row, 8> kFirstLv5{
    {{10, 1}, {30, 2}, {50, 3}, {65, 4}, {80, 5}, {90, 6}, {96, 7}, {100, 0}}};
constexpr std::array<Row, 5> kFirstLv4{{{10, 1}, {40, 2}, {70, 3}, {90, 4}, {100, 5}}};
constexpr std::array<Row, 4> kFirstLv23{{{10, 1}, {50, 2}, {80, 3}, {100, 4}}};
constexpr std::array<Row, 3> kFirstLv1{{{20, 1}, {70, 2}, {100, 3}}};

// Later rounds: kA for a leader less than 20 ahead, kB for one further ahead, kC for a team 100 or
// more behind, kD for the other trailing teams, and kE at any level once the target is less than
// 100 points away.
constexpr std::array<Row, 5> kALv5{{{10, 2}, {30, 3}, {50, 4}, {80, 5}, {100, 6}}};
constexpr std::array<Row, 4> kALv34{{{20, 2}, {50, 3}, {80, 4}, {100, 5}}};
constexpr std::array<Row, 5> kALv12{{{20, 1}, {50, 2}, {80, 3}, {90, 4}, {100, 5}}};
constexpr std::array<Row, 4> kBLv45{{{20, 2}, {50, 3}, {90, 4}, {100, 5}}};
constexpr std::array<Row, 4> kBLv3{{{10, 1}, {60, 2}, {95, 3}, {100, 4}}};
constexpr std::array<Row, 3> kBLv12{{{40, 1}, {80, 2}, {100, 3}}};
constexpr std::array<Row, 7> kCLv5{{{5, 0}, {15, 1}, {30, 2}, {50, 3}, {75, 4}, {95, 5}, {100, 6}}};
constexpr std::array<Row, 5> kCLv4{{{10, 2}, {35, 3}, {65, 4}, {90, 5}, {100, 6}}};
constexpr std::array<Row, 4> kCLv23{{{15, 2}, {40, 3}, {75, 4}, {100, 5}}};
constexpr std::array<Row, 4> kCLv1{{{25, 1}, {55, 2}, {85, 3}, {100, 4}}};
constexpr std::array<Row, 6> kDLv5{{{1, 0}, {15, 1}, {35, 2}, {60, 3}, {85, 4}, {100, 5}}};
constexpr std::array<Row, 5> kDLv4{{{5, 1}, {25, 2}, {50, 3}, {75, 4}, {100, 5}}};
constexpr std::array<Row, 4> kDLv23{{{30, 2}, {60, 3}, {90, 4}, {100, 5}}};
constexpr std::array<Row, 3> kDLv1{{{30, 1}, {75, 2}, {100, 4}}};
constexpr std::array<Row, 5> kE{{{20, 1}, {40, 2}, {60, 3}, {80, 4}, {100, 5}}};
}  // namespace

int AIBid::Draw(int lo, int hiInclusive) const {
    return random_->Int(lo, hiInclusive + 1);
}

int AIBid::BidByCount(const MatchView& view, int offset) const {
    const CardMask hand = view.Hand();
    const L level = view.Level();
    const int s = view.Hand().CountIn(CurrentCard::Spade);
    // A card in the top 3 is also in the top 4 and top 5, so for each level only the first test
    // that applies to it can fire. Levels 1 and 2 skip all three and go nil just for a lack of
    // spades.
    if (level == L::Lv5 && TopAll(hand, 3, offset) == 0) return 0;
    if (AtLeast(level, L::Lv4) && TopAll(hand, 4, offset) == 0) return 0;
    if (AtLeast(level, L::Lv3) && TopAll(hand, 5, offset) == 0) return 0;
    if (s == 0) return 0;

    // Levels 3 to 5 count length from four spades and subtract 3; the lower levels count from five
    // and subtract 4. Either way the shortest strong suit adds 1.
    const bool strong = s >= (AtLeast(level, L::Lv3) ? 4 : 5);
    int bid = 0;
    switch (level) {
        case L::Lv5:
            // High spades count by rank and again within the length. Two side cards in the top 2
            // and five spades, one of them in the top 4, make 2 + 1 + 2 = 5.
            bid = TopSide(hand, 2, offset) + Top(hand, kSpade, 4, offset) + (strong ? s - 3 : 0);
            break;
        case L::Lv4:
            bid = TopSide(hand, 2, offset) + Top(hand, kSpade, 3, offset) + (strong ? s - 3 : 0);
            break;
        case L::Lv3:
            bid = TopSide(hand, 2, offset) + Top(hand, kSpade, 2, offset) + (strong ? s - 3 : 0);
            break;
        case L::Lv2:
            bid = strong ? TopSide(hand, 2, offset) + Top(hand, kSpade, 2, offset) + s - 4
                         : TopSide(hand, 2, offset) + Top(hand, kSpade, 3, offset);
            break;
        case L::Lv1:
            bid = TopSide(hand, 1, offset) + Top(hand, kSpade, 2, offset) + (strong ? s - 4 : 0);
            break;
    }
    // Aces are the top 1 of every deck, No Face included.
    if (!strong && TopAll(hand, 1) == 0) return Draw(1, 3);
    return bid;
}

int AIBid::BidSolo(const MatchView& view) const {
    return BidByCount(view, 0);
}

int AIBid::BidNoface(const MatchView& view) const {
    return BidByCount(view, _nofaceOffsetBid);
}

int AIBid::BidSuicide(const MatchView& view) const {
    const CardMask hand = view.Hand();
    const L level = view.Level();
    const int s = view.Hand().CountIn(CurrentCard::Spade);
    int side = 0, spade = 0;
    if (level == L::Lv5) {
        side = TopSide(hand, 2);
        spade = Top(hand, kSpade, 4);
    } else if (AtLeast(level, L::Lv3)) {
        side = TopSide(hand, 1);
        spade = Top(hand, kSpade, 3);
    } else {
        side = TopSide(hand, 1);
        spade = Top(hand, kSpade, 2);
    }
    // Decides between nil and a real bid, and the real bid is at least 4. Without the ace of
    // spades, one side card and one spade counted in a two-spade hand give 1 + 1 + 2 - 3 = 1, a
    // nil; a third low spade makes it 2, and the bid is 4.
    const int x = side + spade + s - 3;
    const bool aceOfSpades = view.Hand().Has(kAceOfSpades);
    if (!aceOfSpades && x < 2) return 0;
    return std::max(x, 4);
}

int AIBid::BidWhiz(const MatchView& view) const {
    const CardMask hand = view.Hand();
    const L level = view.Level();
    const int s = view.Hand().CountIn(CurrentCard::Spade);
    int side = 0, spade = 0;
    switch (level) {
        case L::Lv5:
            side = TopSide(hand, 3), spade = Top(hand, kSpade, 4);
            break;
        case L::Lv4:
            side = TopSide(hand, 2), spade = Top(hand, kSpade, 4);
            break;
        case L::Lv3:
        case L::Lv2:
            side = TopSide(hand, 2), spade = Top(hand, kSpade, 3);
            break;
        case L::Lv1:
            side = TopSide(hand, 2), spade = Top(hand, kSpade, 2);
            break;
    }
    // The ace of spades rules out nil, so this test has to come before the weak-hand test.
    if (view.Hand().Has(kAceOfSpades)) return s;
    // Nil needs both conditions. With four spades, side = 1 and spade = 1 bid nil, while spade = 2
    // bids 4. With no spades the first condition fails, but the count returned is 0 anyway.
    if (side < s && side + spade < 3) return 0;
    return s;
}

int AIBid::BlindBid(const MatchView& view) const {
    return view.IsFirstRound() ? BlindBidFirstRound(view) : BlindBidOthersRound(view);
}

int AIBid::BlindBidFirstRound(const MatchView& view) const {
    const int r = Draw(1, 100);
    switch (view.Level()) {
        case L::Lv5:
            return Pick(kFirstLv5, r);
        case L::Lv4:
            return Pick(kFirstLv4, r);
        case L::Lv3:
        case L::Lv2:
            return Pick(kFirstLv23, r);
        case L::Lv1:
            return Pick(kFirstLv1, r);
    }
    return 1;
}

int AIBid::FindSecondPlacePoint(const MatchView& view) const {
    auto sorted = view.TeamPoint();
    std::sort(sorted.begin(), sorted.end());
    // After the ascending sort of the copy, index 2 is the second highest of four entries: 50,
    // 120, 90, 70 give 90. Two teams sharing the top score give that score, so the lead comes out
    // as 0.
    return sorted[2];
}

int AIBid::NeededPointLessThan100(int r) const {
    return Pick(kE, r);
}

int AIBid::BlindBidOthersRound(const MatchView& view) const {
    const auto& teamPoint = view.TeamPoint();
    const L level = view.Level();
    const int p = view.Point();
    const int second = FindSecondPlacePoint(view);
    const int highest = *std::max_element(teamPoint.begin(), teamPoint.end());
    const int toTarget = view.TargetPoint() - p;
    const int behind = highest - p;
    // The first index with the top score counts as the leader. Another team tied with it is
    // handled as trailing with behind = 0 and draws from a kD table.
    const bool leading = EFN::FindFirstIndexOfItem(teamPoint, highest) == view.Team();
    const int r = Draw(1, 100);

    // Nearness to the target comes before rank. With a target of 500, a leader at 300 whose
    // runner-up has 290 passes this test (200 to go) and draws from a kA table; at 410 the same
    // lead would draw from kE.
    if (toTarget < 100) return NeededPointLessThan100(r);
    if (leading && p - second < 20) {
        if (level == L::Lv5) return Pick(kALv5, r);
        if (AtLeast(level, L::Lv3)) return Pick(kALv34, r);
        return Pick(kALv12, r);
    }
    if (leading) {
        if (AtLeast(level, L::Lv4)) return Pick(kBLv45, r);
        if (level == L::Lv3) return Pick(kBLv3, r);
        return Pick(kBLv12, r);
    }
    if (behind >= 100) {
        if (level == L::Lv5) return Pick(kCLv5, r);
        if (level == L::Lv4) return Pick(kCLv4, r);
        if (AtLeast(level, L::Lv2)) return Pick(kCLv23, r);
        return Pick(kCLv1, r);
    }
    if (level == L::Lv5) return Pick(kDLv5, r);
    if (level == L::Lv4) return Pick(kDLv4, r);
    if (AtLeast(level, L::Lv2)) return Pick(kDLv23, r);
    return Pick(kDLv1, r);
}

}  // namespace spades
