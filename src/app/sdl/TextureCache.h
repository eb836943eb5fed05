#pragma once
// Textures the client draws from, made once and looked up every frame: pictures by name and
// pixel size, texts by everything that changes their pixels. Lookups take views, so a frame
// that draws what the previous one drew allocates nothing. Texts no frame has asked for in a
// while are dropped (a countdown makes a new one each second), and so are tinted copies of
// pictures; plain pictures stay until the window scale changes. Used by SdlClient and its
// effect painter.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Scene.h"

namespace spades {

struct TextKeyView {
    std::string_view text;
    int pixelSize = 0;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    std::uint32_t rgb = 0xffffff;  // base colour of the text; alpha is applied when drawing
    int boxWidth = 0;              // pixels; 0 for no wrapping
    bool operator==(const TextKeyView&) const = default;
};

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // null when the source could not draw it
    int w = 0, h = 0;
    bool opaque = false;  // every pixel fully covered, so an unturned copy need not blend
    std::uint64_t lastUsed = 0;
};

// A tint as 0xAARRGGBB; white, opaque is no tint at all.
inline constexpr std::uint32_t kUntinted = 0xffffffff;

class TextureCache {
  public:
    // Sources hand over a new surface (freed by the cache) or null.
    using PictureSource = std::function<SDL_Surface*(const std::string& name, int w, int h)>;
    using TextSource = std::function<SDL_Surface*(const TextKeyView&)>;

    TextureCache(SDL_Renderer* renderer, PictureSource pictures, TextSource texts);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `tint` is multiplied into the pixels: the software renderer blends a tinted copy far
    // faster than it tints while copying.
    const CachedTexture& Picture(std::string_view name, int w, int h,
                                 std::uint32_t tint = kUntinted);
    // The picture rasterised for a rectangle of design units at that window scale.
    const CachedTexture& PictureFor(std::string_view name, Vec2 size, float pixelsPerUnit,
                                    std::uint32_t tint = kUntinted);
    const CachedTexture& Text(const TextKeyView& key);

    // Called once per drawn frame: ages the texts.
    void EndFrame();
    void DropPictures();

    std::size_t Size() const { return pictures_.size() + texts_.size(); }
    // Every texture ever made, so a test can see a frame that made none.
    std::size_t Created() const { return created_; }

  private:
    struct PictureKeyView {
        std::string_view name;
        int w = 0, h = 0;
        std::uint32_t tint = kUntinted;
        bool operator==(const PictureKeyView&) const = default;
    };
    // A map key that owns the characters its view points at.
    template <class V, std::string_view V::*Chars>
    struct Owned {
        std::string chars;
        V view;
        explicit Owned(const V& v) : chars(v.*Chars), view(v) { view.*Chars = chars; }
        Owned(const Owned& o) : Owned(o.view) {}
        Owned& operator=(const Owned&) = delete;
    };
    using PictureKey = Owned<PictureKeyView, &PictureKeyView::name>;
    using TextKey = Owned<TextKeyView, &TextKeyView::text>;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const PictureKeyView& k) const;
        std::size_t operator()(const TextKeyView& k) const;
        template <class V, std::string_view V::*C>
        std::size_t operator()(const Owned<V, C>& k) const {
            return (*this)(k.view);
        }
    };
    struct Equal {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) == View(b);
        }
    };
    template <class V>
    static const V& View(const V& v) {
        return v;
    }
    template <class V, std::string_view V::*C>
    static const V& View(const Owned<V, C>& k) {
        return k.view;
    }

    CachedTexture Upload(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    PictureSource pictureSource_;
    TextSource textSource_;
    std::unordered_map<PictureKey, CachedTexture, Hash, Equal> pictures_;
    std::unordered_map<TextKey, CachedTexture, Hash, Equal> texts_;
    std::uint64_t frame_ = 1;
    std::size_t created_ = 0;
};

}  // namespace spades
