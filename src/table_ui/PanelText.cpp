/*
 * Turns match state into the short strings the table's panels show, keeping no state of its own.
 * Names pass through ShortName, which cuts at letter boundaries found by LettersEnd; the title and
 * the right to restart are both read from the level profile and the match kind. ShowTargetOrRound
 * alone changes nodes, switching two of them so that one is active and the other is not.
 */
#include "table_ui/PanelText.h"

#include "match/GameController.h"
#include "platform/Scene.h"

namespace spades {

namespace {
constexpr std::size_t kLongestShortName = 6;
constexpr std::size_t kCutName = 4;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Byte offset of the first `count` letters of UTF-8 text (continuation bytes follow a lead).
std::size_t LettersEnd(std::string_view text, std::size_t count) {
    std::size_t letters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a letter, so they are not counted and a cut never
        // splits a letter.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (letters == count) return i;
        ++letters;
    }
    // Reached when the text has `count` letters or fewer, which is how ShortName tells that a word
    // fits.
    return text.size();
}
}  // namespace

std::string ShortName(std::string_view displayName) {
    std::size_t begin = 0;
    while (begin < displayName.size() && IsSpace(displayName[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < displayName.size() && !IsSpace(displayName[end]))
        ++end;
    const std::string_view word = displayName.substr(begin, end - begin);
    // "Charlotte" has nine letters and becomes "Char...", while "Oliver" with six stays whole. A
    // blank name gives an empty word, returned as "".
    if (LettersEnd(word, kLongestShortName) == word.size()) return std::string(word);
    return std::string(word.substr(0, LettersEnd(word, kCutName))) + "...";
}

std::array<std::string, 3> BotShortNames(const GameController& game) {
    const LevelProfile& p = game.CurrentProfile();
    return {ShortName(p.bot1ID), ShortName(p.bot2ID), ShortName(p.bot3ID)};
}

std::string MatchTitle(const GameController& game) {
    const LevelProfile& p = game.CurrentProfile();
    // Level 0: a match of the menu's own, no campaign level.
    std::string title = p.isSecret    ? "SECRET"
                        : p.level > 0 ? "LEVEL " + std::to_string(p.level)
                                      : "QUICK MATCH";
    // Later tests win: an event overrides a course, a course the weekly challenge, and each of
    // them the profile's title.
    if (game.kind.isWeeklyChallenge) title = "WEEKLY CHALLENGE";
    if (game.kind.isPlayDailyCourse) title = "COURSE " + std::to_string(game.kind.courseLevel);
    if (game.kind.isEvent) title = "SPECIAL EVENT";
    return title;
}

bool RestartOffered(const GameController& game) {
    const bool secret = game.CurrentProfile().isSecret;
    return !(game.kind.isEvent || secret || game.kind.isPlayDailyCourse ||
             game.kind.isWeeklyChallenge);
}

std::string ChangeText(std::int32_t now, std::int32_t before) {
    // Widened to 64 bits because the difference of two 32-bit scores can overflow; 50 after 120
    // gives "-70".
    const std::int64_t change = static_cast<std::int64_t>(now) - before;
    std::string text = change >= 0 ? "+" : "";
    return text.append(std::to_string(change));
}

std::string TargetLine(std::int32_t target) {
    return std::to_string(target) + "\n<color=red>-200";
}

void ShowTargetOrRound(const GameController& game, Node& targetHolder, Node& roundCounter,
                       std::string roundText) {
    const bool flash = game.gameMode == GameMode::flashMode;
    roundCounter.SetActive(flash);
    targetHolder.SetActive(!flash);
    if (flash) roundCounter.SetText(std::move(roundText));
}

}  // namespace spades
