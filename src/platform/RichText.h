#pragma once
// Texts the game shows may colour parts of themselves: "250\n<color=red>-200</color>". The
// parser turns such a text into lines of coloured spans; the painter draws them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace spades {

struct RichSpan {
    std::string text;
    Color color;
    bool operator==(const RichSpan&) const = default;
};

using RichLine = std::vector<RichSpan>;

// A colour name (red, green, blue, white, black, yellow, orange, grey/gray, cyan, magenta) or
// #RRGGBB / #RRGGBBAA; nothing for anything else.
std::optional<Color> ParseColorName(std::string_view name);

// Lines split at '\n'; every line is present even when empty (then it has no spans).
// Neighbouring text of one colour forms one span. A tag that is not well formed stays literal
// text; a closing tag with nothing open is dropped.
std::vector<RichLine> ParseRichText(std::string_view text, Color base);

// The text without its tags, lines joined with '\n'.
std::string PlainText(const std::vector<RichLine>& lines);

}  // namespace spades
