#pragma once
// DejaVu Sans, regular and bold, opened once per size through SDL_ttf and closed with the
// cache. SDL_ttf sizes are points at 72 dpi, which is one pixel per point.
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace spades {

class FontCache {
  public:
    // `folder` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf; `user` names the owner in logs.
    FontCache(std::string folder, std::string user);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the file cannot be opened; the first failure is logged.
    TTF_Font* Get(bool bold, int size);

  private:
    std::string folder_;
    std::string user_;
    bool started_ = false;
    bool warned_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace spades
