#pragma once
// The scripted first round, as shipped in assets/tutorial.json: the four fixed hands, the card
// each seat plays in each of the 13 tricks, one hint per trick and the two overlay texts. The
// table builder loads it and hands it to the tutorial screen; a file that does not load or
// does not play out as a legal round is refused, and a normal match runs instead.
//
// The round is checked as the engine will play it: seat 0 leads trick 0, the winner of each
// trick leads the next, every seat bids 1, and the human must make that bid.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "match/Cards.h"

namespace spades {

inline constexpr int kTutorialTricks = 13;
inline constexpr int kTutorialBid = 1;

struct TutorialContent {
    std::array<std::vector<CardId>, 4> hands;
    std::array<std::vector<CardId>, 4> plays;  // plays[seat][t]: the card seat plays in trick t
    std::vector<std::string> hints;            // hints[t]: shown while trick t is played
    std::string openingText, biddingText;
};

// The first problem of the content in words, or nullopt when the round plays out legally.
std::optional<std::string> ValidateTutorial(const TutorialContent& content);

// nullopt, with one log line, when the file is unreadable, malformed or not valid.
std::optional<TutorialContent> LoadTutorialContent(const std::filesystem::path& file);

}  // namespace spades
