/*
 * Turns surfaces from the two sources into SDL textures and keeps them in two maps, so a repeated
 * lookup only stamps its entry with the current frame. A miss inserts the key first, asks the
 * source for a surface, tints it if wanted and passes it to Upload, which consumes it. Failed
 * results are stored too, so the source is not asked again while the entry lives. EndFrame
 * advances the counter the stamps are measured against and sweeps out old entries.
 */
#include "app/sdl/TextureCache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace spades {
namespace {

// A text or tinted copy unseen for this many frames is dropped; the sweep runs every
// kSweepEvery frames.
constexpr std::uint64_t kStaleFrames = 120;
constexpr std::uint64_t kSweepEvery = 60;

std::size_t Mix(std::size_t seed, std::size_t v) {
    return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// No alpha mask means no pixel can be transparent. Formats this loop cannot read directly count as
// not opaque, which costs only an unneeded blend.
bool Opaque(const SDL_Surface& s) {
    const Uint32 mask = s.format->Amask;
    if (mask == 0) return true;
    if (s.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&s)) return false;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// The surface as ARGB8888 with every channel multiplied by the tint's.
SDL_Surface* Tinted(SDL_Surface* surface, std::uint32_t tint) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The input is consumed even if the conversion failed, so the caller may go on only with the
    // result.
    SDL_FreeSurface(surface);
    if (!out || SDL_MUSTLOCK(out)) return out;
    // Alpha, red, green, blue: the order in which the shifts 24, 16, 8, 0 below pick channels from
    // an ARGB8888 pixel.
    const Uint32 k[4] = {tint >> 24 & 0xff, tint >> 16 & 0xff, tint >> 8 & 0xff, tint & 0xff};
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            Uint32 p = 0;
            for (int c = 0; c < 4; ++c) {
                const int shift = 24 - 8 * c;
                // Adding 127 rounds to nearest: 100 times 130 gives 13127 / 255 = 51, where plain
                // division would give 50. A factor of 255 leaves the channel unchanged.
                p |= ((row[x] >> shift & 0xff) * k[c] + 127) / 255 << shift;
            }
            row[x] = p;
        }
    }
    return out;
}

}  // namespace

std::size_t TextureCache::Hash::operator()(const PictureKeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.name);
    h = Mix(h, static_cast<std::size_t>(k.w));
    h = Mix(h, static_cast<std::size_t>(k.h));
    return Mix(h, k.tint);
}

std::size_t TextureCache::Hash::operator()(const TextKeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h = Mix(h, static_cast<std::size_t>(k.pixelSize));
    // Bold takes bit 0 and the alignment the bits above it, so the two cannot overlap.
    h = Mix(h, static_cast<std::size_t>(k.bold) | static_cast<std::size_t>(k.align) << 1);
    h = Mix(h, k.rgb);
    return Mix(h, static_cast<std::size_t>(k.boxWidth));
}

TextureCache::TextureCache(SDL_Renderer* renderer, PictureSource pictures, TextSource texts)
    : renderer_(renderer), pictureSource_(std::move(pictures)), textSource_(std::move(texts)) {}

// The renderer must still exist here, because destroying an SDL renderer frees its textures as
// well.
TextureCache::~TextureCache() {
    DropPictures();
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

CachedTexture TextureCache::Upload(SDL_Surface* surface) {
    CachedTexture out;
    out.lastUsed = frame_;
    if (!surface) return out;
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        out.w = surface->w;
        out.h = surface->h;
        // Reads the surface's pixels, so it has to come before the surface is freed below.
        out.opaque = Opaque(*surface);
        ++created_;
    } else {
        spdlog::warn("texture upload failed: {}", SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return out;
}

const CachedTexture& TextureCache::Picture(std::string_view name, int w, int h,
                                           std::uint32_t tint) {
    const PictureKeyView view{name, w, h, tint};
    if (auto it = pictures_.find(view); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    // The key is built in place and copies the name, so the caller's view need not outlive the
    // call. Map nodes do not move on a rehash, so a returned reference holds until its entry is
    // erased.
    auto [it, added] = pictures_.emplace(std::piecewise_construct, std::forward_as_tuple(view),
                                         std::forward_as_tuple());
    SDL_Surface* surface = pictureSource_(it->first.chars, w, h);
    if (surface && tint != kUntinted) surface = Tinted(surface, tint);
    it->second = Upload(surface);
    if (!it->second.texture) spdlog::warn("picture '{}' could not be drawn at {}x{}", name, w, h);
    return it->second;
}

const CachedTexture& TextureCache::PictureFor(std::string_view name, Vec2 size, float pixelsPerUnit,
                                              std::uint32_t tint) {
    const auto px = [&](float units) {
        // A size that rounds to nothing still gets one pixel: 0.2 units at scale 1 gives 1, 40
        // units at 1.5 give 60.
        return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
    };
    return Picture(name, px(std::fabs(size.x)), px(std::fabs(size.y)), tint);
}

const CachedTexture& TextureCache::Text(const TextKeyView& key) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    auto [it, added] = texts_.emplace(std::piecewise_construct, std::forward_as_tuple(key),
                                      std::forward_as_tuple());
    it->second = Upload(textSource_(it->first.view));
    return it->second;
}

void TextureCache::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    // Destroys the texture as it answers, so ask only about an entry that will be erased on a true
    // result. With a sweep every 60 frames an entry goes 121 to 180 frames after its last use.
    const auto stale = [this](const CachedTexture& e) {
        if (frame_ - e.lastUsed <= kStaleFrames) return false;
        if (e.texture) SDL_DestroyTexture(e.texture);
        return true;
    };
    std::erase_if(texts_, [&](const auto& item) { return stale(item.second); });
    std::erase_if(pictures_, [&](const auto& item) {
        // The tint test must stay first: it keeps the predicate from destroying the texture of a
        // plain picture that remains in the map.
        return item.first.view.tint != kUntinted && stale(item.second);
    });
}

void TextureCache::DropPictures() {
    for (auto& [key, entry] : pictures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    pictures_.clear();
}

}  // namespace spades
