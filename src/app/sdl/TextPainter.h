#pragma once
// Texts of the interface drawn with SDL_ttf: rich text colours (<color=...>), '\n' breaks,
// word wrap to a width and per-line alignment.
#include <string>
#include <string_view>
#include <utility>

#include <SDL.h>

#include "app/sdl/FontCache.h"
#include "platform/Color.h"
#include "platform/Scene.h"  // TextAlign

namespace spades {

struct TextStyle {
    int pixelSize = 24;  // font size in pixels
    bool bold = false;
    TextAlign align = TextAlign::Left;
    Color color = kWhite;  // base colour; tags override it per span
    int maxWidth = 0;      // wrap lines longer than this many pixels; 0 never wraps
};

struct PaintedText {
    SDL_Surface* surface = nullptr;  // RGBA32, caller frees; null only if SDL fails
    int width = 0, height = 0;
};

class TextPainter {
  public:
    // fontFolder holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    explicit TextPainter(std::string fontFolder = "/usr/share/fonts/truetype/dejavu");
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    PaintedText Paint(std::string_view richText, const TextStyle& style);
    // The size Paint would give, without drawing.
    std::pair<int, int> Measure(std::string_view richText, const TextStyle& style);

    bool HasFonts();  // false when the font files could not be opened

  private:
    TTF_Font* Font(bool bold, int pixelSize);

    FontCache fonts_;
};

}  // namespace spades
