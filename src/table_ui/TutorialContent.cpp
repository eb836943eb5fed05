/*
 * Reads the tutorial file and accepts it only if the round it describes can be played to the end.
 * LoadTutorialContent parses the JSON, checks its form and copies it into TutorialContent;
 * ValidateTutorial then checks the counts and the deal, and simulates the tricks one by one. The
 * order matters, because later checks rely on what earlier ones proved, such as list lengths
 * before indexing. The first problem found comes back as words for the log.
 */
#include "table_ui/TutorialContent.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "match/TrickRules.h"
#include "platform/JsonRecordText.h"
#include "platform/Storage.h"

namespace spades {

namespace {

// The file's form: plain lists, so a wrong number of hands is reported rather than cut off.
struct TutorialFile {
    std::vector<std::vector<CardId>> hands, plays;
    std::vector<std::string> hints;
    std::string openingText, biddingText;

    static constexpr auto Fields() {
        return std::tuple{
            Field("hands", &TutorialFile::hands), Field("plays", &TutorialFile::plays),
            Field("hints", &TutorialFile::hints), Field("openingText", &TutorialFile::openingText),
            Field("biddingText", &TutorialFile::biddingText)};
    }
};

using Hands = std::array<std::vector<CardId>, 4>;

std::string SuitWord(CurrentCard suit) {
    return std::string(SuitName(suit)) + "s";
}

// "the Queen of Diamonds (id 24)": authors think in cards, the file holds ids.
std::string CardName(CardId id) {
    static constexpr std::array<const char*, 13> kRanks = {
        "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King", "Ace"};
    // RankPosition has to lie between 1 and 13 here: position 11 reaches index 10, the Queen.
    // Callers pass ids already known to be in 1 to 52.
    return std::string("the ") + kRanks[static_cast<std::size_t>(RankPosition(id) - 1)] + " of " +
           SuitWord(SuitOf(id)) + " (id " + std::to_string(id) + ")";
}

std::string SeatWord(int seat) {
    return "seat " + std::to_string(seat);
}

bool Holds(const std::vector<CardId>& hand, CardId card) {
    return std::find(hand.begin(), hand.end(), card) != hand.end();
}

CardId Played(const TutorialContent& c, int seat, int trick) {
    return c.plays[static_cast<std::size_t>(seat)][static_cast<std::size_t>(trick)];
}

// Why trick `t` cannot be played with `leader` leading, or nullopt. Every card is known to
// be in its seat's remaining hand.
std::optional<std::string> TrickProblem(const TutorialContent& c, const Hands& left, int t,
                                        int leader, bool spadesBroken) {
    const CardId lead = Played(c, leader, t);
    // The leader has no suit to follow, hence Any, and the message blames a spade led too early.
    // The hand passed in still contains the card being tested.
    if (!TrickRules::IsLegal(CardMask(left[static_cast<std::size_t>(leader)]), CurrentCard::Any,
                             spadesBroken, lead))
        return SeatWord(leader) + " leads " + CardName(lead) +
               " but spades are not broken and it still holds other suits";
    const CurrentCard led = SuitOf(lead);
    for (int k = 1; k < 4; ++k) {
        // Seats play in rising order and wrap round: leader 2 is followed by 3, 0 and 1.
        const int seat = (leader + k) % 4;
        const CardId card = Played(c, seat, t);
        if (!TrickRules::IsLegal(CardMask(left[static_cast<std::size_t>(seat)]), led, spadesBroken,
                                 card))
            return SeatWord(seat) + " plays " + CardName(card) + " but must follow " +
                   SuitWord(led) + ", led by " + SeatWord(leader);
    }
    return std::nullopt;
}

// Indexed by seat, not by order of play, so TrickWinner is given the leader as well.
std::array<CardId, 4> TrickCards(const TutorialContent& c, int t) {
    std::array<CardId, 4> cards{};
    for (int seat = 0; seat < 4; ++seat)
        cards[static_cast<std::size_t>(seat)] = Played(c, seat, t);
    return cards;
}

// Later checks read plays[seat][t] for every t below 13 without a bounds check, so short lists
// have to be turned away here. Longer lists are refused too.
std::optional<std::string> CountProblem(const TutorialContent& c) {
    for (int seat = 0; seat < 4; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        if (c.hands[s].size() != kTutorialTricks)
            return "the hand of " + SeatWord(seat) + " holds " + std::to_string(c.hands[s].size()) +
                   " cards; every seat needs 13";
        if (c.plays[s].size() != kTutorialTricks)
            return "the play script of " + SeatWord(seat) + " has " +
                   std::to_string(c.plays[s].size()) + " entries; 13 tricks need 13";
    }
    if (c.hints.size() != kTutorialTricks)
        return "there are " + std::to_string(c.hints.size()) + " hints; one per trick needs 13";
    for (std::size_t t = 0; t < c.hints.size(); ++t)
        if (c.hints[t].empty()) return "the hint of trick " + std::to_string(t) + " is empty";
    if (c.openingText.empty()) return std::string("the opening text is empty");
    if (c.biddingText.empty()) return std::string("the bidding text is empty");
    return std::nullopt;
}

std::optional<std::string> DealProblem(const TutorialContent& c) {
    // Sized 53 so that ids 1 to 52 index it directly, once the range test below has passed. It is
    // filled with -1 because 0 is a real seat.
    std::array<int, 53> owner;
    owner.fill(-1);
    for (int seat = 0; seat < 4; ++seat)
        for (const CardId card : c.hands[static_cast<std::size_t>(seat)]) {
            if (card < 1 || card > 52)
                return "the hand of " + SeatWord(seat) + " holds id " + std::to_string(card) +
                       ", which is no card (ids run 1 to 52)";
            int& first = owner[static_cast<std::size_t>(card)];
            if (first >= 0)
                return CardName(card) + " is dealt twice (" + SeatWord(first) + " and " +
                       SeatWord(seat) + ")";
            first = seat;
        }
    // Four hands of 13 distinct ids between 1 and 52 use up the deck, so getting here after
    // CountProblem means every card has exactly one owner.
    return std::nullopt;
}

// A scripted card the seat does not hold at that trick.
std::optional<std::string> MissingCard(const TutorialContent& c, const Hands& left, int t) {
    for (int seat = 0; seat < 4; ++seat) {
        const CardId card = Played(c, seat, t);
        if (Holds(left[static_cast<std::size_t>(seat)], card)) continue;
        const std::string at = "trick " + std::to_string(t) + ": " + SeatWord(seat) + " plays ";
        // A card missing from the remaining hand was either never dealt to the seat or played in
        // an earlier trick; the full hand tells which. Script ids have had no range check yet, so
        // CardName is called just for 1 to 52.
        if (!Holds(c.hands[static_cast<std::size_t>(seat)], card))
            return at + (card >= 1 && card <= 52 ? CardName(card) : "id " + std::to_string(card)) +
                   ", which is not in its hand";
        return at + CardName(card) + " a second time";
    }
    return std::nullopt;
}

std::string LeaderText(int t, int leader) {
    if (t == 0) return SeatWord(0) + ", as the human always leads the first trick";
    return SeatWord(leader) + ", the winner of trick " + std::to_string(t - 1);
}

}  // namespace

std::optional<std::string> ValidateTutorial(const TutorialContent& c) {
    if (auto problem = CountProblem(c)) return problem;
    if (auto problem = DealProblem(c)) return problem;

    // Played cards are removed from this copy, so following suit is judged on what each seat still
    // holds, while the content itself stays unchanged.
    Hands left = c.hands;
    std::array<int, 4> tricks{};
    bool spadesBroken = false;
    int leader = 0;
    for (int t = 0; t < kTutorialTricks; ++t) {
        // Has to come before TrickProblem and the erase below, which both count on each card being
        // in its seat's remaining hand.
        if (auto problem = MissingCard(c, left, t)) return problem;
        if (auto problem = TrickProblem(c, left, t, leader, spadesBroken)) {
            // Legal with another leader: the script was written for the wrong order of seats.
            for (int other = 0; other < 4; ++other)
                if (other != leader && !TrickProblem(c, left, t, other, spadesBroken))
                    return "trick " + std::to_string(t) + " is led by " + LeaderText(t, leader) +
                           ", but its cards read as if " + SeatWord(other) + " led it";
            return "trick " + std::to_string(t) + ": " + *problem;
        }
        const CurrentCard led = SuitOf(Played(c, leader, t));
        for (int k = 0; k < 4; ++k) {
            const int seat = (leader + k) % 4;
            const CardId card = Played(c, seat, t);
            // The first card is tested against Any, as no suit has been led before it. Once set,
            // the flag stays set for the rest of the round.
            if (TrickRules::BreaksSpades(card, k == 0 ? CurrentCard::Any : led, spadesBroken))
                spadesBroken = true;
            auto& hand = left[static_cast<std::size_t>(seat)];
            hand.erase(std::find(hand.begin(), hand.end(), card));
        }
        // The winner both leads next and is credited: if seat 2 wins trick 4, tricks[2] rises and
        // trick 5 is checked with seat 2 leading.
        leader = TrickRules::TrickWinner(TrickCards(c, t), leader);
        ++tricks[static_cast<std::size_t>(leader)];
    }
    // Just the human's bid is tested; with a bid of 1 the failing case is zero tricks, as the
    // message says.
    if (tricks[0] < kTutorialBid)
        return SeatWord(0) + " takes no trick and misses its bid of " +
               std::to_string(kTutorialBid);
    return std::nullopt;
}

std::optional<TutorialContent> LoadTutorialContent(const std::filesystem::path& file) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok) {
        spdlog::error("tutorial file '{}' not readable: {}", file.string(),
                      read.status == ReadStatus::Missing ? "missing" : read.error);
        return std::nullopt;
    }
    JsonReadNotes notes;
    const std::optional<TutorialFile> parsed = ReadJsonRecord<TutorialFile>(read.text, &notes);
    if (!parsed) {
        spdlog::error("tutorial file '{}' is not a JSON object", file.string());
        return std::nullopt;
    }
    // One value of the wrong form refuses the whole file. When wrongField is null there is no
    // field to name, and the message points at the lists instead.
    if (notes.wrongForm > 0) {
        const std::string where = notes.wrongField ? std::string(" in '") + notes.wrongField + "'"
                                                   : std::string(" in its lists");
        spdlog::error("tutorial file '{}' refused: {} value(s) of the wrong form{}", file.string(),
                      notes.wrongForm, where);
        return std::nullopt;
    }
    // The copies below write into arrays of four, so a fifth list would run past the end and a
    // missing one would leave its seat empty.
    if (parsed->hands.size() != 4 || parsed->plays.size() != 4) {
        spdlog::error("tutorial file '{}' needs 4 hands and 4 play scripts, not {} and {}",
                      file.string(), parsed->hands.size(), parsed->plays.size());
        return std::nullopt;
    }
    TutorialContent content;
    std::copy(parsed->hands.begin(), parsed->hands.end(), content.hands.begin());
    std::copy(parsed->plays.begin(), parsed->plays.end(), content.plays.begin());
    content.hints = parsed->hints;
    content.openingText = parsed->openingText;
    content.biddingText = parsed->biddingText;
    if (const auto problem = ValidateTutorial(content)) {
        spdlog::error("tutorial file '{}' refused: {}", file.string(), *problem);
        return std::nullopt;
    }
    return content;
}

}  // namespace spades
