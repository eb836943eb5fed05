/*
 * Turns rich text into a transparent surface of coloured, wrapped and aligned lines. The text is
 * parsed into coloured spans, Layout breaks these into visual lines of measured runs, and Paint
 * renders each run in white and blends it in with its own colour. Measure goes through the same
 * Layout, so its size agrees with what Paint makes. Fonts are fetched by weight and pixel size for
 * each call.
 */
#include "app/sdl/TextPainter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/RichText.h"

namespace spades {
namespace {

// A piece of one visual line in one colour.
struct Run {
    std::string text;
    Color color;
    // Stays 0 until FinishLine measures the finished text.
    int width = 0;
};
struct VisualLine {
    std::vector<Run> runs;
    int width = 0;
};

int TextWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    // Text that cannot be measured counts as 0 wide, so it never causes a wrap.
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits text into words that keep their trailing spaces: "a bc  d" -> "a ", "bc  ", "d".
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        // Leading spaces form a piece of their own: " a" gives " " and "a". Each pass takes at
        // least one byte, so the loop ends.
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ')
            ++j;
        while (j < text.size() && text[j] == ' ')
            ++j;
        words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Length in bytes of the UTF-8 sequence starting with c.
std::size_t Utf8Length(unsigned char c) {
    // 0xC3 >> 5 is 6, so it starts a sequence of two bytes. A stray continuation byte counts as 1,
    // which keeps the caller moving forward.
    return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
}

void AddRun(VisualLine& line, const std::string& text, Color color) {
    if (text.empty()) return;
    // Neighbours of one colour are joined so that they are measured and rendered as one string.
    if (!line.runs.empty() && line.runs.back().color == color) {
        line.runs.back().text += text;
    } else {
        line.runs.push_back({text, color, 0});
    }
}

// Trims from the end, dropping runs that were only spaces, and then measures. Widths are taken per
// run because Paint advances by them, so the line's width is their sum.
void FinishLine(VisualLine& line, TTF_Font* font) {
    // Trailing spaces take no room at a wrap or line end.
    while (!line.runs.empty()) {
        line.runs.back().text = TrimRight(line.runs.back().text);
        if (!line.runs.back().text.empty()) break;
        line.runs.pop_back();
    }
    line.width = 0;
    for (Run& r : line.runs) {
        r.width = TextWidth(font, r.text);
        line.width += r.width;
    }
}

// Lays the rich text out in visual lines no wider than maxWidth (when it is positive).
std::vector<VisualLine> Layout(std::string_view richText, const TextStyle& style, TTF_Font* font) {
    std::vector<VisualLine> out;
    for (const RichLine& line : ParseRichText(richText, style.color)) {
        VisualLine current;
        // Without a limit each parsed line becomes one visual line.
        if (style.maxWidth <= 0) {
            for (const RichSpan& s : line)
                AddRun(current, s.text, s.color);
            FinishLine(current, font);
            out.push_back(std::move(current));
            continue;
        }
        std::string plain;  // the current line's text so far, to measure with kerning
        // Measures the line with the new piece but without trailing spaces, so "ab " still fits
        // where "ab" just fits.
        const auto fits = [&](const std::string& more) {
            return TextWidth(font, TrimRight(plain + more)) <= style.maxWidth;
        };
        const auto wrap = [&] {
            FinishLine(current, font);
            out.push_back(std::move(current));
            // current was moved from, so it is replaced before it is used again.
            current = VisualLine{};
            plain.clear();
        };
        for (const RichSpan& s : line) {
            // Words are cut within one span, so a change of colour inside a word is also a place
            // where the line may wrap.
            for (const std::string& word : Words(s.text)) {
                if (fits(word)) {
                    AddRun(current, word, s.color);
                    plain += word;
                    continue;
                }
                // The word gets a second try on an empty line; if the line was empty already, the
                // second check fails too and the word is split below.
                if (!plain.empty()) wrap();
                if (fits(word)) {
                    AddRun(current, word, s.color);
                    plain += word;
                    continue;
                }
                // A word wider than the whole width is broken between characters.
                std::size_t i = 0;
                while (i < word.size()) {
                    const std::size_t n = Utf8Length(static_cast<unsigned char>(word[i]));
                    const std::string ch = word.substr(i, n);
                    // The first character goes onto an empty line even when it is too wide, since
                    // wrapping again would not help and would only add empty lines.
                    if (!plain.empty() && !fits(ch)) wrap();
                    AddRun(current, ch, s.color);
                    plain += ch;
                    i += n;
                }
            }
        }
        // Runs for a parsed line without text too, so a blank line keeps its height.
        FinishLine(current, font);
        out.push_back(std::move(current));
    }
    return out;
}

std::uint8_t ToByte(float v) {
    // The added half rounds to the nearest step: 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Draws src (ARGB8888, white ink in its alpha) tinted by color over dst (RGBA32), straight
// alpha on both sides so the edges of letters keep their colour.
void Composite(SDL_Surface* dst, const SDL_Surface* src, int x0, int y0, Color color) {
    const float cr = std::clamp(color.r, 0.0f, 1.0f), cg = std::clamp(color.g, 0.0f, 1.0f),
                cb = std::clamp(color.b, 0.0f, 1.0f), ca = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = 0; y < src->h; ++y) {
        const int dy = y0 + y;
        // Rows and columns outside dst are skipped, so a run that renders larger than it measured
        // cannot write past the surface.
        if (dy < 0 || dy >= dst->h) continue;
        const auto* srow = static_cast<const std::uint8_t*>(src->pixels) +
                           static_cast<std::ptrdiff_t>(y) * src->pitch;
        auto* drow =
            static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(dy) * dst->pitch;
        for (int x = 0; x < src->w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            std::uint32_t v;
            // Read as a whole 32-bit value, ARGB8888 has alpha in its top byte whatever the byte
            // order; RGBA32 is defined by bytes, so d[3] is alpha.
            std::memcpy(&v, srow + x * 4, 4);
            const float sa = static_cast<float>(v >> 24) * (1.0f / 255.0f) * ca;
            // Leaves untouched pixels alone and keeps oa above 0 for the divisions below.
            if (sa <= 0) continue;
            std::uint8_t* d = drow + dx * 4;
            const float da = static_cast<float>(d[3]) * (1.0f / 255.0f);
            const float oa = sa + da * (1 - sa);
            // The weights add up to 1: ink and background both at 0.5 give oa 0.75, ks 2/3 and kd
            // 1/3. Over an empty pixel ks is 1, so a faint edge has the full letter colour.
            const float kd = da * (1 - sa) / oa, ks = sa / oa;
            d[0] = ToByte(cr * ks + static_cast<float>(d[0]) / 255.0f * kd);
            d[1] = ToByte(cg * ks + static_cast<float>(d[1]) / 255.0f * kd);
            d[2] = ToByte(cb * ks + static_cast<float>(d[2]) / 255.0f * kd);
            d[3] = ToByte(oa);
        }
    }
}

}  // namespace

TextPainter::TextPainter(std::string fontFolder) : fonts_(std::move(fontFolder), "text") {}

TTF_Font* TextPainter::Font(bool bold, int pixelSize) {
    return fonts_.Get(bold, std::max(1, pixelSize));
}

bool TextPainter::HasFonts() {
    return Font(false, 16) != nullptr && Font(true, 16) != nullptr;
}

std::pair<int, int> TextPainter::Measure(std::string_view richText, const TextStyle& style) {
    TTF_Font* font = Font(style.bold, style.pixelSize);
    // The same 1 by 1 size that Paint gives without a font.
    if (!font) return {1, 1};
    const std::vector<VisualLine> lines = Layout(richText, style, font);
    int width = 1;
    for (const VisualLine& l : lines)
        width = std::max(width, l.width);
    const int height = std::max(1, static_cast<int>(lines.size()) * TTF_FontLineSkip(font));
    return {width, height};
}

PaintedText TextPainter::Paint(std::string_view richText, const TextStyle& style) {
    PaintedText out;
    TTF_Font* font = Font(style.bold, style.pixelSize);
    // A missing font leaves no lines and so a transparent 1 by 1 surface, not a null one.
    const std::vector<VisualLine> lines =
        font ? Layout(richText, style, font) : std::vector<VisualLine>{};
    const int lineSkip = font ? TTF_FontLineSkip(font) : 1;
    int width = 1;
    for (const VisualLine& l : lines)
        width = std::max(width, l.width);
    const int height = std::max(1, static_cast<int>(lines.size()) * lineSkip);
    out.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out.surface) return out;
    SDL_FillRect(out.surface, nullptr, 0);
    out.width = width;
    out.height = height;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const VisualLine& line = lines[i];
        int x = 0;
        // Lines are aligned within the widest line, not within maxWidth: 80 in a width of 120
        // starts at 20 when centred and at 40 on the right.
        if (style.align == TextAlign::Center) x = (width - line.width) / 2;
        if (style.align == TextAlign::Right) x = width - line.width;
        const int y = static_cast<int>(i) * lineSkip;
        for (const Run& run : line.runs) {
            // Rendered in white because Composite uses only the alpha and supplies the colour.
            SDL_Surface* glyphs =
                TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (glyphs) {
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                if (argb) {
                    Composite(out.surface, argb, x, y, run.color);
                    SDL_FreeSurface(argb);
                }
                SDL_FreeSurface(glyphs);
            }
            // Advances even when a run failed to render, so the runs after it keep their places.
            x += run.width;
        }
    }
    // The surface passes to the caller; the painter neither keeps nor frees it.
    return out;
}

}  // namespace spades
