/*
 * Turns SDL events into scene input and the scene tree into a drawn frame. Each frame the tree is
 * flattened into two lists, world_ sorted by depth and controls_ in tree order, which are then
 * drawn one after the other through the texture cache and the canvas. A digest of those lists,
 * kept in shown_, lets DrawIfChanged skip a frame that matches the one on screen. viewport_ links
 * window and design coordinates and is worked out again on every size change, before pictures are
 * rasterised anew. A null renderer_ means the start failed, and the frame and event calls then
 * return early.
 */
#include "app/sdl/SdlClient.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace spades {
namespace {

// Packs the colour as 0xRRGGBB for the text cache key, and PaintText unpacks it. Alpha is left
// out, so a text that fades keeps one texture.
std::uint32_t Rgb(Color c) {
    return std::uint32_t{ColorByte(c.r)} << 16 | std::uint32_t{ColorByte(c.g)} << 8 |
           ColorByte(c.b);
}

// Sixteen steps a channel: a fade makes a handful of tinted copies, not one per frame.
std::uint32_t CoarseTint(Color c) {
    const auto step = [](float v) {
        // Multiplying by 17 spreads the steps 0..15 over 0..255 exactly: 0.5 * 15 rounds to 8,
        // which gives 136 (0x88), and 15 gives 255.
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 15.0f)) * 17;
    };
    return step(c.a) << 24 | step(c.r) << 16 | step(c.g) << 8 | step(c.b);
}

}  // namespace

bool SdlClient::Offscreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Called by the texture cache for a text it does not hold yet. Sizes in the key are already in
// pixels, and alpha is fixed at 1 because DrawText applies the node's alpha when it draws.
SDL_Surface* SdlClient::PaintText(const TextKeyView& key) {
    TextStyle style;
    style.pixelSize = key.pixelSize;
    style.bold = key.bold;
    style.align = key.align;
    style.color = {static_cast<float>(key.rgb >> 16 & 0xff) / 255.0f,
                   static_cast<float>(key.rgb >> 8 & 0xff) / 255.0f,
                   static_cast<float>(key.rgb & 0xff) / 255.0f, 1};
    style.maxWidth = key.boxWidth;
    return painter_->Paint(key.text, style).surface;
}

SdlClient::SdlClient(SceneManager& scenes, ClientOptions options)
    : scenes_(scenes), options_(std::move(options)) {
    // Subsystems count their starts, so a client ending does not stop SDL for another user.
    subsystems_ = SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS;
    if (SDL_InitSubSystem(subsystems_) != 0) {
        // A machine without sound still gets a window.
        spdlog::warn("SDL audio unavailable: {}", SDL_GetError());
        subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        if (SDL_InitSubSystem(subsystems_) != 0) {
            spdlog::error("SDL could not start: {}", SDL_GetError());
            // Zero tells the destructor that neither SDL nor the font library was started, so it
            // has nothing to stop.
            subsystems_ = 0;
            return;
        }
    }
    if (TTF_Init() != 0) spdlog::warn("fonts unavailable: {}", TTF_GetError());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        spdlog::warn("PNG support unavailable: {}", IMG_GetError());

    // Without a display the software renderer's frame would otherwise be copied through an
    // emulated GL texture, which costs most of a frame and some 80 MB.
    if (Offscreen()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    if (!window_) {
        spdlog::error("no window: {}", SDL_GetError());
        return;
    }
    // Drivers without a display only have the software renderer.
    if (!Offscreen())
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Also the fallback when the accelerated renderer could not be made.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        spdlog::error("no renderer: {}", SDL_GetError());
        return;
    }
    // Both must exist before the cache, whose callbacks reach them through this; the destructor
    // drops them after the cache for the same reason.
    pictures_ = std::make_unique<Pictures>();
    painter_ = std::make_unique<TextPainter>();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    bakeTints_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    canvas_ = std::make_unique<Canvas>(renderer_);
    textures_ = std::make_unique<TextureCache>(
        renderer_,
        [this](const std::string& name, int w, int h) { return pictures_->Draw(name, w, h); },
        [this](const TextKeyView& key) { return PaintText(key); });
    effects_ = std::make_unique<EffectPainter>(*canvas_, *textures_);
    // Typed text only while a field has the keyboard (a phone shows its keyboard then).
    SDL_StopTextInput();
    // Sets the first viewport and canvas area, without which nothing could be placed. prewarmed_
    // is still empty here, so no picture is rasterised yet.
    Resized();
}

SdlClient::~SdlClient() {
    // Textures go before their renderer.
    effects_.reset();
    textures_.reset();
    pictures_.reset();
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (subsystems_ == 0) return;
    // IMG_Init does not count its starts; PNG support stays loaded until the process ends.
    TTF_Quit();
    SDL_QuitSubSystem(subsystems_);
}

void SdlClient::Resized() {
    int w = 0, h = 0;
    // The output size is in pixels, which can be more than the window's points on a high-density
    // screen. The viewport's shares are turned into pixels of it: 0.25 of 1080 is 270.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_ = FitViewport(w, h);
    const auto px = [](float share, int whole) {
        return static_cast<int>(std::lround(share * static_cast<float>(whole)));
    };
    canvas_->SetArea(
        {px(viewport_.x, w), px(viewport_.y, h), px(viewport_.width, w), px(viewport_.height, h)});
    // Pictures were rasterised for the old scale.
    textures_->DropPictures();
    // The by-value parameter takes the list out of the member before Prewarm stores it back, so
    // the names survive each resize. It has to follow SetArea and DropPictures, or the pictures
    // would be made for the old scale or thrown away again.
    Prewarm(std::move(prewarmed_));
    shown_ = 0;
}

void SdlClient::Prewarm(std::vector<std::string> names) {
    // Replaces the earlier list rather than adding to it, and keeps the names for the next resize.
    prewarmed_ = std::move(names);
    if (!Ok()) return;
    for (const std::string& name : prewarmed_) {
        const PictureSize size = Pictures::DesignSize(name);
        textures_->PictureFor(name,
                              {static_cast<float>(size.width), static_cast<float>(size.height)},
                              canvas_->PixelsPerUnit());
    }
}

Vec2 SdlClient::ToDesign(int windowX, int windowY) const {
    // The viewport is in shares of the window, so window points (which differ from pixels on
    // high-density screens) map as well as pixels do.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return WindowToDesign(viewport_, w, h, static_cast<float>(windowX),
                          static_cast<float>(windowY));
}

void SdlClient::Pointer(bool down, int windowX, int windowY) {
    const Vec2 at = ToDesign(windowX, windowY);
    if (down)
        scenes_.PointerDown(at);
    else
        scenes_.PointerUp(at);
}

SDL_Point SdlClient::FingerAt(const SDL_TouchFingerEvent& finger) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<int>(std::lround(finger.x * static_cast<float>(w))),
            static_cast<int>(std::lround(finger.y * static_cast<float>(h)))};
}

// The inverse of ToDesign, in window points. The two events only wait in SDL's queue; the scenes
// see them at the next PumpEvents. The zeroed event leaves the mouse id at 0, so the filter for
// touch copies lets it through.
void SdlClient::PushTap(Vec2 design) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Vec2 at = DesignToWindow(viewport_, w, h, design);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window_);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(at.x));
        e.button.y = static_cast<Sint32>(std::lround(at.y));
        SDL_PushEvent(&e);
    }
}

bool SdlClient::PumpEvents() {
    if (!Ok()) return false;
    // Text input is matched to the field once per call, before the events are read. A field that
    // gains the keyboard during this call therefore gets typed text from the next call on.
    const bool typing = scenes_.KeyboardField() != nullptr;
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop still empties the queue after a quit request; the result is read once
                // at the end.
                scenes_.RequestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events too; their mouse copies would press twice.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Pointer(e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                    scenes_.PointerMove(ToDesign(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERMOTION:
                // An empty finger_ equals no id, so motion without a tracked finger is dropped.
                if (finger_ == e.tfinger.fingerId) {
                    const SDL_Point at = FingerAt(e.tfinger);
                    scenes_.PointerMove(ToDesign(at.x, at.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                const bool down = e.type == SDL_FINGERDOWN;
                // One finger acts as the pointer. If A goes down and then B, B is ignored; A's
                // release clears finger_, and B's later release is ignored too, so presses and
                // releases stay paired.
                if (down && finger_) break;
                if (!down && finger_ != e.tfinger.fingerId) break;
                finger_ = down ? std::optional<SDL_FingerID>(e.tfinger.fingerId) : std::nullopt;
                const SDL_Point at = FingerAt(e.tfinger);
                Pointer(down, at.x, at.y);
                break;
            }
            case SDL_KEYDOWN:
                Key(e.key);
                break;
            case SDL_TEXTINPUT:
                scenes_.TypeText(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        scenes_.SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        scenes_.SetFocus(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        scenes_.RequestQuit();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        Resized();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        shown_ = 0;  // the window's pixels may be gone
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return !scenes_.QuitRequested();
}

void SdlClient::Key(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    // Tested before the repeat check so that a held Backspace keeps deleting, while a held Enter
    // or Escape acts once.
    if (sym == SDLK_BACKSPACE) return scenes_.TypeKey(SceneManager::TypedKey::Backspace);
    if (key.repeat) return;
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
        scenes_.TypeKey(SceneManager::TypedKey::Enter);
    else if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK)
        scenes_.PressBack();
}

// Walks depth first and carries the combined transform down. An inactive node hides its whole
// subtree, but an active node with nothing to show still passes its transform to its children. The
// items point at live nodes, so they hold only as long as the tree stays unchanged; CollectFrame
// rebuilds them before each drawing.
void SdlClient::Collect(Node& node, const Transform2D& parent) {
    if (!node.active()) return;
    const Transform2D world = parent * Transform2D::Of(node.position, node.rotation, node.scale);
    // An empty text field counts as visible because its caret may have to be drawn, and a playing
    // effect because Signature must see it.
    const bool shows = !node.picture.empty() || (node.text && !node.text->value.empty()) ||
                       node.effect.playing || node.textField;
    if (shows) (node.layer == Layer::World ? world_ : controls_).push_back({&node, world, order_});
    ++order_;
    for (const auto& child : node.Children())
        Collect(*child, world);
}

Vec2 SdlClient::SizeOf(const Node& node) const {
    // If either side is 0 a picture falls back to its design size on both sides: a size of {100,
    // 0} does not keep the 100.
    if ((node.size.x != 0 && node.size.y != 0) || node.picture.empty()) return node.size;
    const PictureSize natural = Pictures::DesignSize(node.picture);
    return {static_cast<float>(natural.width), static_cast<float>(natural.height)};
}

void SdlClient::CollectFrame() {
    world_.clear();
    controls_.clear();
    order_ = 0;
    keyboardField_ = scenes_.KeyboardField();
    if (Scene* scene = scenes_.Active()) Collect(scene->Root(), Transform2D{});
    // Persistent nodes come second, so their controls are drawn over those of the scene; their
    // world nodes are sorted together with the scene's.
    Collect(scenes_.PersistentRoot(), Transform2D{});
    // Far to near; equal depths keep their tree order.
    std::sort(world_.begin(), world_.end(), [](const Item& x, const Item& y) {
        // A node at z 5 is drawn before one at z 1, which then covers it. std::sort does not keep
        // the order of equals by itself, hence the second comparison.
        if (x.node->z != y.node->z) return x.node->z > y.node->z;
        return x.order < y.order;
    });
}

// Each value is xored in and the sum multiplied, so order counts as well as content. Whatever
// affects a node's look must be mixed in here; a property left out could change without
// DrawIfChanged drawing it.
std::uint64_t SdlClient::Signature() const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
    const auto real = [&mix](float f) {
        // Compares floats by their bits: 0 and -0 count as different, which costs one extra
        // drawing at most.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    };
    const auto text = [&mix](const std::string& s) { mix(std::hash<std::string>{}(s)); };
    mix(reinterpret_cast<std::uintptr_t>(keyboardField_));  // its caret
    for (const auto* list : {&world_, &controls_}) {
        // The length marks where one list ends, so a node that moves between the lists changes the
        // digest.
        mix(list->size());
        for (const Item& item : *list) {
            const Node& n = *item.node;
            if (n.effect.playing) return 0;
            mix(reinterpret_cast<std::uintptr_t>(&n));
            for (const float f : {item.world.a, item.world.b, item.world.c, item.world.d,
                                  item.world.tx, item.world.ty, n.size.x, n.size.y, n.color.r,
                                  n.color.g, n.color.b, n.color.a, n.fillAmount})
                real(f);
            text(n.picture);
            if (n.text) {
                text(n.text->value);
                real(n.text->fontSize);
                mix(static_cast<std::uint64_t>(n.text->bold) << 8 |
                    static_cast<std::uint64_t>(n.text->align));
            }
        }
    }
    // 0 is reserved for "always draw", so a digest that happens to be 0 becomes 1.
    return h == 0 ? 1 : h;
}

// A rate under 30, including the 0 SDL gives for an unknown one, is answered with 60 as well.
int SdlClient::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (!Offscreen() && window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 &&
        mode.refresh_rate >= 30)
        return mode.refresh_rate;
    return 60;
}

bool SdlClient::DrawIfChanged() {
    if (!Ok()) return false;
    CollectFrame();
    const std::uint64_t signature = Signature();
    // A signature of 0 never matches, not even a stored 0, so a playing effect is drawn every
    // time.
    if (signature != 0 && signature == shown_) return false;
    DrawCollected();
    Present();
    shown_ = signature;
    return true;
}

void SdlClient::Draw() {
    if (!Ok()) return;
    CollectFrame();
    DrawCollected();
    // What was drawn here has not been presented, so the next DrawIfChanged must not take it for
    // the frame on screen.
    shown_ = 0;
}

void SdlClient::DrawCollected() {
    canvas_->Begin();
    for (const Item& item : world_)
        DrawNode(item);
    for (const Item& item : controls_)
        DrawNode(item);
    canvas_->End();
    textures_->EndFrame();
}

// The effect first alters a copy of the look, then picture, text and caret are drawn with it, and
// the overlay goes on top. The node itself stays unchanged.
void SdlClient::DrawNode(const Item& item) {
    const Node& node = *item.node;
    NodeLook look{item.world, SizeOf(node), node.color};
    const bool animated = node.effect.playing && !node.effect.name.empty();
    if (animated) effects_->Adjust(node, look);
    if (look.drawPicture && !node.picture.empty())
        DrawPicture(node.picture, look.world, {0, 0}, look.size, look.Shown(), node.fillAmount);
    // Starts at the left edge, where the caret of an empty field belongs; a width of 200 gives
    // -100.
    float textEnd = -look.size.x / 2;
    if (node.text && !node.text->value.empty()) textEnd = DrawText(node, look);
    if (&node == keyboardField_) DrawCaret(node, look, textEnd);
    if (animated) effects_->Overlay(node, look);
}

void SdlClient::DrawPicture(std::string_view name, const Transform2D& world, Vec2 centre, Vec2 size,
                            Color shown, float fill) {
    if (shown.a <= 0) return;
    std::uint32_t tint = kUntinted;
    // The tint, alpha included, goes into the cached copy, and shown becomes white so that it is
    // not applied twice. White at half alpha asks for the copy 0x88ffffff.
    if (bakeTints_) {
        tint = CoarseTint(shown);
        shown = kWhite;
    }
    const CachedTexture& picture =
        textures_->PictureFor(name, size, canvas_->PixelsPerUnit(), tint);
    canvas_->Texture(picture, world, centre, size, shown, fill);
}

void SdlClient::DrawCaret(const Node& node, const NodeLook& look, float x) {
    const float height = (node.text ? node.text->fontSize : 24) * 1.1f;
    // Two units wide and centred 3 past x, so it covers x + 2 to x + 4.
    DrawPicture("ui/white", look.world, {x + 3, 0}, {2, height}, look.Shown(), 1);
}

float SdlClient::DrawText(const Node& node, const NodeLook& look) {
    const TextContent& text = *node.text;
    const float k = canvas_->PixelsPerUnit();
    // The key is in pixels so that glyphs are painted at their final size: font size 24 at 2
    // pixels per unit asks for 48. A node without width gives a box of 0, which turns wrapping
    // off.
    const TextKeyView key{
        text.value,      std::max(1, static_cast<int>(std::lround(text.fontSize * k))),
        text.bold,       text.align,
        Rgb(node.color), std::max(0, static_cast<int>(std::lround(look.size.x * k)))};
    const CachedTexture& painted = textures_->Text(key);
    if (!painted.texture) return -look.size.x / 2;
    // The colour is in the pixels already; the effect's change and the alpha are applied here.
    const Vec2 size{static_cast<float>(painted.w) / k, static_cast<float>(painted.h) / k};
    float x = 0;
    // Positions are centres relative to the node's centre. Text 80 wide in a box of 200 gets x =
    // -60 on the left, covering -100 to -20, and 60 on the right; centred text stays at 0.
    if (text.align == TextAlign::Left) x = (size.x - look.size.x) / 2;
    if (text.align == TextAlign::Right) x = (look.size.x - size.x) / 2;
    if (look.size.x <= 0) x = 0;
    Color mod = look.mod;
    mod.a *= node.color.a;
    canvas_->Texture(painted, look.world, {x, 0}, size, mod);
    return x + size.x / 2;
}

void SdlClient::Present() {
    if (Ok()) SDL_RenderPresent(renderer_);
}

bool SdlClient::SaveScreenshot(const std::filesystem::path& file) {
    if (!Ok()) return false;
    // Draws without presenting, because the pixels are read back from the renderer and its
    // contents are not dependable after a present.
    Draw();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each step runs only if the one before worked, so a failed surface is never read into and a
    // failed read writes no file.
    bool saved = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                              shot->pixels, shot->pitch) == 0;
    saved = saved && IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!saved) spdlog::warn("screenshot {} not saved: {}", file.string(), SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return saved;
}

}  // namespace spades
