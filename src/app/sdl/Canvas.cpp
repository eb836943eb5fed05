#include "app/sdl/Canvas.h"

#include <algorithm>
#include <cmath>

namespace spades {

void Canvas::SetArea(SDL_Rect area) {
    area_ = area;
    pixelsPerUnit_ = static_cast<float>(area.w) / kDesignWidth;
}

void Canvas::Begin() {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &area_);
}

void Canvas::End() {
    SDL_RenderSetViewport(renderer_, nullptr);
}

SDL_FPoint Canvas::ToPixels(Vec2 design) const {
    return {(design.x + kDesignWidth / 2) * pixelsPerUnit_,
            (kDesignHeight / 2 - design.y) * pixelsPerUnit_};
}

void Canvas::Texture(const CachedTexture& texture, const Transform2D& world, Vec2 centre, Vec2 size,
                     Color tint, float fill, SDL_BlendMode blend) {
    if (!texture.texture || tint.a <= 0 || fill <= 0) return;
    fill = std::min(fill, 1.0f);
    // The world transform is a rotation times a scale; a negative determinant is a mirror.
    const float sx = std::hypot(world.a, world.b);
    if (sx < 1e-6f) return;
    const float sy = (world.a * world.d - world.b * world.c) / sx;
    if (std::fabs(sy) < 1e-6f) return;

    SDL_Rect src{0, 0, texture.w, texture.h};
    // The kept share starts at the left edge, so its centre moves left.
    if (fill < 1) {
        src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(src.w) * fill)));
        centre.x -= size.x * (1 - fill) / 2;
        size.x *= fill;
    }
    const SDL_FPoint c = ToPixels(world.Apply(centre));
    const float w = size.x * sx * pixelsPerUnit_;
    const float h = size.y * std::fabs(sy) * pixelsPerUnit_;
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    // Design angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
    const double angle = -std::atan2(world.b, world.a) * 180.0 / 3.14159265358979323846;

    // Software blending costs more than the copy itself; a full, unturned, untinted-alpha
    // picture (the board) skips it. Turned copies keep it for their transparent corners.
    const Uint8 alpha = ColorByte(tint.a);
    if (blend == SDL_BLENDMODE_BLEND && texture.opaque && alpha == 255 && angle == 0)
        blend = SDL_BLENDMODE_NONE;
    SDL_SetTextureColorMod(texture.texture, ColorByte(tint.r), ColorByte(tint.g),
                           ColorByte(tint.b));
    SDL_SetTextureAlphaMod(texture.texture, alpha);
    SDL_SetTextureBlendMode(texture.texture, blend);
    SDL_RenderCopyExF(renderer_, texture.texture, &src, &dst, angle, nullptr,
                      sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Canvas::Rect(Vec2 centre, Vec2 size, Color color) {
    if (color.a <= 0) return;
    const SDL_FPoint c = ToPixels(centre);
    const float w = size.x * pixelsPerUnit_, h = size.y * pixelsPerUnit_;
    const SDL_FRect r{c.x - w / 2, c.y - h / 2, w, h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                           ColorByte(color.a));
    SDL_RenderFillRectF(renderer_, &r);
}

}  // namespace spades
