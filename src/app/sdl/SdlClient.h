#pragma once
// The window of the game: it opens SDL, turns mouse, touch, keyboard and window events into
// the scene manager's input, and draws the active scene tree (then the persistent nodes) into
// the 9:16 design area of the window each frame. The main program calls PumpEvents, runs a
// frame, then Draw and Present; tests and the render benchmark use it on the offscreen driver.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sdl/Canvas.h"
#include "app/sdl/EffectPainter.h"
#include "app/sdl/Pictures.h"
#include "app/sdl/TextPainter.h"
#include "app/sdl/TextureCache.h"
#include "platform/SceneManager.h"
#include "ui/CameraManager.h"

namespace spades {

struct ClientOptions {
    int width = 540, height = 960;
    bool hidden = false;
    std::string title = "Spades";
};

class SdlClient {
  public:
    SdlClient(SceneManager& scenes, ClientOptions options);
    ~SdlClient();
    SdlClient(const SdlClient&) = delete;
    SdlClient& operator=(const SdlClient&) = delete;

    // False when the window or its renderer could not be made; then nothing else does anything.
    bool Ok() const { return renderer_ != nullptr; }
    // The video driver has no display (offscreen or dummy): nothing is shown.
    static bool Offscreen();

    // Hands the waiting events to the scene manager; false once quitting was asked for.
    bool PumpEvents();
    // A press and release of the left button at the window pixel where a design point is
    // drawn, queued like a real click (the autoplay driver's pointer).
    void PushTap(Vec2 design);
    void Draw();
    // Draws and presents the frame unless it would look exactly like the last one presented
    // (nothing moved, nothing changed); true when it did. A still screen then costs no drawing.
    bool DrawIfChanged();
    void Present();
    // Frames a second of the window's display; 60 where it does not say (offscreen).
    int RefreshRate() const;
    // Draws the frame and saves it as a PNG of the window's size.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Rasterises pictures at their design size, so the first frames do not.
    void Prewarm(std::vector<std::string> names);

    // Textures held, and made since the start.
    std::size_t TextureCount() const { return textures_ ? textures_->Size() : 0; }
    std::size_t TexturesCreated() const { return textures_ ? textures_->Created() : 0; }
    // Window pixels the design area covers.
    SDL_Rect DesignArea() const { return canvas_ ? canvas_->Area() : SDL_Rect{}; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

  private:
    struct Item {
        Node* node;
        Transform2D world;
        std::uint32_t order;  // depth-first position, which breaks z ties
    };

    void Collect(Node& node, const Transform2D& parent);
    // The draw list of the active scene, back to front.
    void CollectFrame();
    // A digest of everything the draw list would put on screen; 0 while an effect plays (its
    // look changes with time).
    std::uint64_t Signature() const;
    void DrawCollected();
    void DrawNode(const Item& item);
    // Returns the right edge of the painted text, in the node's units.
    float DrawText(const Node& node, const NodeLook& look);
    // A picture of `size` centred at `centre` in the local units of `world`, in `shown`.
    void DrawPicture(std::string_view name, const Transform2D& world, Vec2 centre, Vec2 size,
                     Color shown, float fill);
    // The text field's caret, just right of `x`.
    void DrawCaret(const Node& node, const NodeLook& look, float x);
    void Key(const SDL_KeyboardEvent& key);
    Vec2 SizeOf(const Node& node) const;
    void Resized();
    void Pointer(bool down, int windowX, int windowY);
    Vec2 ToDesign(int windowX, int windowY) const;
    // The window point of a finger (SDL gives it in shares of the window).
    SDL_Point FingerAt(const SDL_TouchFingerEvent& finger) const;
    SDL_Surface* PaintText(const TextKeyView& key);

    SceneManager& scenes_;
    ClientOptions options_;
    Uint32 subsystems_ = 0;    // the SDL subsystems this client started
    bool bakeTints_ = false;   // the software renderer tints by making tinted copies
    std::uint64_t shown_ = 0;  // the signature of the frame on screen; 0: draw the next one
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Viewport viewport_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<TextPainter> painter_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<EffectPainter> effects_;
    std::vector<Item> world_, controls_;
    std::uint32_t order_ = 0;
    const Node* keyboardField_ = nullptr;  // drawn with a caret
    std::optional<SDL_FingerID> finger_;   // the first finger down; others are ignored
    std::vector<std::string> prewarmed_;
};

}  // namespace spades
