/*
 * Opens each weight and size of font on first request and keeps it until the cache is destroyed,
 * so callers borrow the pointers and must not close them.
 */
#include "app/sdl/FontCache.h"

#include <spdlog/spdlog.h>

namespace spades {

FontCache::FontCache(std::string folder, std::string user)
    : folder_(std::move(folder)), user_(std::move(user)) {
    if (TTF_Init() == 0) {
        started_ = true;
    } else {
        spdlog::warn("{}: SDL_ttf did not start: {}", user_, TTF_GetError());
    }
}

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    // Last, because TTF_CloseFont needs SDL_ttf still running.
    if (started_) TTF_Quit();
}

TTF_Font* FontCache::Get(bool bold, int size) {
    const auto key = std::make_pair(bold, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    if (started_) {
        const std::string path = folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
        font = TTF_OpenFont(path.c_str(), size);
        if (!font && !warned_) {
            spdlog::warn("{}: cannot open font {}: {}", user_, path, TTF_GetError());
            warned_ = true;
        }
    }
    // A null is stored too, so a size that failed is not opened again.
    fonts_[key] = font;
    return font;
}

}  // namespace spades
