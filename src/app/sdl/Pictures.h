#pragma once
// Every picture of the game drawn from its name at run time: card faces, backs and icons,
// tables, portraits and the white interface pieces that screen nodes tint. Nothing is read
// from image files; only the fonts come from disk (for ranks and suit symbols).
//
//   cards/<slug>_faces/<1..52>  96x134   cards/<slug>_back  96x134   cards/<slug>_icon  64x64
//   boards/<slug>              540x960   boards/<slug>_icon  64x64
//   avatar/<slug>              128x128
//   ui/white ui/panel ui/button ui/circle ui/ring ui/marker ui/pointer ui/coin ui/crystal
//   ui/star ui/pause ui/spade ui/shadow ui/halo ui/node ui/node_locked ui/lock ui/check
//   ui/chest
//
// Any other name draws a grey and magenta checker and logs once.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <SDL.h>

#include "app/sdl/FontCache.h"

namespace spades {

namespace raster {
struct Mask;
}

struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};

class Pictures {
  public:
    // fontFolder holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    explicit Pictures(std::string fontFolder = "/usr/share/fonts/truetype/dejavu");
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // A new RGBA32 surface of exactly pixelWidth x pixelHeight (at least 1x1) showing the
    // picture; the caller frees it with SDL_FreeSurface. Nothing is cached but glyphs.
    SDL_Surface* Draw(std::string_view name, int pixelWidth, int pixelHeight);

    // The picture's natural size in design units (the screen is 540 x 960).
    static PictureSize DesignSize(std::string_view name);

    // Whether the name is one this factory draws (rather than the checker).
    static bool Knows(std::string_view name);

    // Names drawn as the checker so far, each logged once.
    const std::set<std::string, std::less<>>& UnknownNames() const { return unknown_; }

    // A glyph's ink as an alpha mask, about `pixelHeight` pixels tall; empty without fonts.
    const raster::Mask& Glyph(std::string_view utf8, bool bold, int pixelHeight);

  private:
    FontCache fonts_;
    std::map<std::string, std::unique_ptr<raster::Mask>, std::less<>> glyphs_;
    std::set<std::string, std::less<>> unknown_;
};

}  // namespace spades
