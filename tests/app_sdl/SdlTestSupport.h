#pragma once
// Shared by the SDL tests: SDL started once with the offscreen video and dummy audio
// drivers, and pixel access to RGBA32 surfaces.
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace spades::testing {

inline void StartSdlOnce() {
    static const bool started = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0;
    }();
    (void)started;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Pixel {
    std::uint8_t r, g, b, a;
};

inline Pixel At(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) +
                    static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool IsRed(Pixel p) {
    return p.a > 128 && p.r > 170 && p.g < 80 && p.b < 80;
}

template <class Pred>
int Count(const SDL_Surface* s, Pred pred, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = s->w;
    if (y1 < 0) y1 = s->h;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            n += pred(At(s, x, y)) ? 1 : 0;
    }
    return n;
}

// Mean absolute difference per channel over two surfaces of one size, 0..255.
inline double MeanDifference(const SDL_Surface* a, const SDL_Surface* b) {
    double sum = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const Pixel p = At(a, x, y), q = At(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) +
                   std::abs(p.a - q.a);
        }
    }
    return sum / (4.0 * a->w * a->h);
}

}  // namespace spades::testing
