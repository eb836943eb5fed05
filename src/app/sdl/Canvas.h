#pragma once
// Draws textures and flat rectangles placed in design units onto the renderer, inside the
// aspect-fit area of the window. SdlClient and the effect painter place everything through
// it, so the design-to-pixel mapping and the y flip live in one place.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/sdl/TextureCache.h"
#include "platform/Color.h"
#include "platform/Scene.h"

namespace spades {

// A colour component 0..1 as the 0..255 SDL wants.
inline Uint8 ColorByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

class Canvas {
  public:
    explicit Canvas(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The window pixels the 540 x 960 design area covers.
    void SetArea(SDL_Rect area);
    const SDL_Rect& Area() const { return area_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    // Clears the window to black and limits drawing to the design area.
    void Begin();
    // Lifts the limit again, so a read of the pixels sees the whole window.
    void End();

    // A texture filling the rectangle of `size` centred at `centre`, both in the local units
    // of `world`; `fill` keeps only that share from the left.
    void Texture(const CachedTexture& texture, const Transform2D& world, Vec2 centre, Vec2 size,
                 Color tint, float fill = 1, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // An unrotated rectangle in design units.
    void Rect(Vec2 centre, Vec2 size, Color color);

  private:
    SDL_FPoint ToPixels(Vec2 design) const;

    SDL_Renderer* renderer_;
    SDL_Rect area_{0, 0, 540, 960};
    float pixelsPerUnit_ = 1;
};

}  // namespace spades
