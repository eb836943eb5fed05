/*
 * Turns text with colour tags into lines of coloured spans, and spans back into plain text. The
 * parser walks the text once: a line break opens a new line, a recognised tag changes a stack of
 * open colours, and anything else is appended as literal text in the colour on top of that stack.
 * Tag and colour names are compared without regard to ASCII case.
 */
#include "platform/RichText.h"

#include <array>
#include <utility>

namespace spades {
namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Gives 0 to 15, or -1 for a character that is no hex digit, which the colour parser takes as a
// failed parse.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Extends the last span when the colour is unchanged, so text cut up by a stray '<' or a redundant
// tag still ends up as one span.
void Append(RichLine& line, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!line.empty() && line.back().color == color) {
        line.back().text.append(text);
    } else {
        line.push_back({std::string(text), color});
    }
}

}  // namespace

std::optional<Color> ParseColorName(std::string_view name) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 11> kNames{{
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
    }};
    for (const Named& n : kNames) {
        if (EqualsIgnoreCase(name, n.name)) return n.color;
    }
    // The length test comes first, so the reads of name[0] and of both digits of each pair stay in
    // range.
    if (name.size() != 7 && name.size() != 9) return std::nullopt;
    if (name[0] != '#') return std::nullopt;
    std::array<float, 4> c{1, 1, 1, 1};
    // Each step reads one digit pair. "#FF8000" has 7 characters, so i runs over 0, 1 and 2,
    // giving 1, 128/255 and 0, and alpha keeps its preset 1; with 9 characters a fourth step sets
    // alpha.
    for (std::size_t i = 0; i * 2 + 1 < name.size(); ++i) {
        const int hi = HexDigit(name[1 + 2 * i]);
        const int lo = HexDigit(name[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

std::vector<RichLine> ParseRichText(std::string_view text, Color base) {
    // Starting with one line means empty text still yields a line, and a trailing '\n' yields an
    // empty last one.
    std::vector<RichLine> lines(1);
    // Open colours, innermost last. A line break leaves the stack alone, so a colour can span
    // several lines.
    std::vector<Color> stack;
    const auto current = [&] { return stack.empty() ? base : stack.back(); };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        if (c == '<') {
            const std::string_view rest = text.substr(i);
            if (StartsWithIgnoreCase(rest, kClose)) {
                if (!stack.empty()) stack.pop_back();
                i += kClose.size();
                continue;
            }
            if (StartsWithIgnoreCase(rest, kOpen)) {
                // `end` counts from the '<', not from the start of the text. In "<color=red>" it
                // is 10, the name is the 3 characters from 7, and i moves on by 11.
                const std::size_t end = rest.find('>', kOpen.size());
                if (end != std::string_view::npos) {
                    std::string_view name = rest.substr(kOpen.size(), end - kOpen.size());
                    // Quoted names are common in hand-written texts.
                    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
                        name = name.substr(1, name.size() - 2);
                    }
                    if (const auto color = ParseColorName(name)) {
                        stack.push_back(*color);
                        i += end + 1;
                        continue;
                    }
                }
            }
        }
        // Literal run up to the next tag start or line break.
        std::size_t j = i + 1;
        // The scan starts one past i, so a '<' that proved to be no tag is taken as text and the
        // outer loop always advances.
        while (j < text.size() && text[j] != '<' && text[j] != '\n')
            ++j;
        Append(lines.back(), text.substr(i, j - i), current());
        i = j;
    }
    return lines;
}

std::string PlainText(const std::vector<RichLine>& lines) {
    std::string out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // The break goes before every line but the first, so two lines give one '\n'.
        if (l > 0) out.push_back('\n');
        for (const RichSpan& s : lines[l])
            out += s.text;
    }
    return out;
}

}  // namespace spades
