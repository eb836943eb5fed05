/*
 * A centred viewport is worked out in fractions of the window, and both mappings turn it into
 * pixels through the same helper, so a press and a drawn point agree and each mapping undoes the
 * other.
 */
#include "ui/CameraManager.h"

namespace spades {

Viewport FitViewport(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    // The window's aspect over the design's: 1080 x 2400 gives 0.45 / 0.5625 = 0.8, so the view
    // takes 0.8 of the height and starts 0.1 down.
    const float a =
        (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / kDesignAspect;
    if (a < 1) return {0, (1 - a) / 2, 1, a};
    return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

namespace {
struct PixelRect {
    float left, top, width, height;
};

PixelRect Pixels(Viewport v, int w, int h) {
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    return {v.x * fw, v.y * fh, v.width * fw, v.height * fh};
}
}  // namespace

Vec2 WindowToDesign(Viewport view, int screenWidth, int screenHeight, float px, float py) {
    const PixelRect r = Pixels(view, screenWidth, screenHeight);
    if (r.width <= 0 || r.height <= 0) return {};
    // Not clamped: a press in a band comes out beyond the design's edges.
    return {((px - r.left) / r.width - 0.5f) * kDesignWidth,
            (0.5f - (py - r.top) / r.height) * kDesignHeight};
}

Vec2 DesignToWindow(Viewport view, int screenWidth, int screenHeight, Vec2 design) {
    const PixelRect r = Pixels(view, screenWidth, screenHeight);
    return {r.left + (design.x / kDesignWidth + 0.5f) * r.width,
            r.top + (0.5f - design.y / kDesignHeight) * r.height};
}

}  // namespace spades
