/*
 * Renders scenes into a hidden SDL window and checks the client from outside, by pixels read back,
 * events pushed into SDL's own queue, and counts of textures and heap allocations. SdlWorld joins
 * a virtual clock, a frame loop and a scene manager to one client. Show loads a scene, Read draws
 * it and returns the window's pixels, and WindowPixel turns design points into places in that
 * image. Input takes two steps: PumpEvents takes it from SDL, then a loop frame lets the scene act
 * on it. The replaced new and delete hold for the whole program, but count only while the
 * steady-scene test has the flag up.
 */
#include "app/sdl/SdlClient.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>

#include "app_sdl/SdlTestSupport.h"
#include "platform/TempDir.h"

// Counts the program's heap allocations while a test asks, so a steady frame can show it makes
// none. SDL allocates through malloc and is not counted.
namespace {
// Off except around the measured frames, so scene set-up and the test framework do not add to the
// count. Both variables are atomic because operator new can be called from whichever thread
// allocates.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// GCC pairs the replaced delete's free() with the library's new after inlining and warns; the
// pair here is malloc/free throughout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Relaxed order is enough: the flag guards no other data, and the test sets it on the same
    // thread that draws the measured frames. The library's default array new calls this function,
    // so arrays are counted too.
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    // malloc(0) may return null, which would look like exhausted memory here, while new must give
    // a non-null pointer even for size 0. One byte is asked for instead.
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
// The library's temporary buffers come from the nothrow form and go back through the plain
// delete: both must be ours.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // Counted like the throwing form, but a failed malloc goes back to the caller as null, since
    // this form must not throw.
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    return std::malloc(n == 0 ? 1 : n);
}
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may pick this sized form when it knows the object's size. free needs no size, so
// the argument goes unused.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace spades {
namespace {

using testing::Pixel;
using testing::Surface;

// The sum leaves room for slight rounding in the renderer: (8, 8, 7) makes 23 and passes, (8, 8,
// 8) makes 24 and does not. Alpha plays no part.
bool Black(Pixel p) {
    return p.r + p.g + p.b < 24;
}
using testing::IsRed;
// The limits on red and green matter as much as the one on blue, since white also has full blue.
bool IsBlue(Pixel p) {
    return p.b > 170 && p.r < 80 && p.g < 80;
}

class SdlWorld {
  public:
    // Hidden is evaluated before the client's constructor begins, so the driver hints are set by
    // the time the client starts up.
    explicit SdlWorld(ClientOptions options = {}) : client(scenes, Hidden(options)) {}

    // Builds the scene and loads it; the next Draw shows it.
    void Show(SceneManager::Builder build) {
        scenes.Register("Test", std::move(build));
        scenes.LoadScene("Test");
        // The load is followed by a frame, so a test can draw or look up nodes as soon as Show
        // returns.
        loop.Frame();
    }
    // The name must be in the loaded scene, because the result is dereferenced as it comes.
    Node& Find(const char* name) { return *scenes.Find(name); }

    // The window's pixels after a drawn frame, as RGBA32.
    Surface Read() {
        // Each call draws afresh, so changes made to nodes since the last Read are in the image
        // without running a loop frame.
        client.Draw();
        int w = 0, h = 0;
        // The size is the renderer's, in pixels, which can differ from the window's size on
        // high-density displays. The surface must match it because the null rectangle below reads
        // the whole output.
        SDL_GetRendererOutputSize(client.Renderer(), &w, &h);
        Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        EXPECT_EQ(SDL_RenderReadPixels(client.Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                       s->pixels, s->pitch),
                  0)
            << SDL_GetError();
        return s;
    }
    // Window pixel of a design point.
    SDL_Point WindowPixel(Vec2 design) const {
        // Design space has its origin at the centre and y pointing up; window pixels start at the
        // top left with y pointing down. With a 600x960 window the area starts at x 30 and k is 1,
        // so (100, -200) becomes x = 30 + (100 + 270) = 400 and y = 480 + 200 = 680. One factor
        // serves both axes because the area keeps the design's proportions.
        const SDL_Rect a = client.DesignArea();
        const float k = static_cast<float>(a.w) / kDesignWidth;
        return {a.x + static_cast<int>((design.x + kDesignWidth / 2) * k),
                a.y + static_cast<int>((kDesignHeight / 2 - design.y) * k)};
    }
    Pixel At(const Surface& s, Vec2 design) const {
        const SDL_Point p = WindowPixel(design);
        return testing::At(s.get(), p.x, p.y);
    }

    // The order of these four members matters: each of the later three is built from one above it,
    // and destruction runs backwards, so the client goes while the scene manager it was given
    // still exists.
    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    SdlClient client;

  private:
    static ClientOptions Hidden(ClientOptions o) {
        // These hints have normal priority, so a driver named in the environment still wins over
        // them.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        o.hidden = true;
        return o;
    }
};

// Tinting the white picture gives a solid block of the colour, so one sampled pixel tells which
// quad is on top. Position is relative to the parent, and the node is returned for a test to set
// depth, layer or rotation.
Node& Quad(Node& parent, const char* name, Vec2 at, Vec2 size, Color color) {
    Node& n = parent.AddChild(name);
    n.picture = "ui/white";
    n.position = at;
    n.size = size;
    n.color = color;
    return n;
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A table-like scene with one of each kind of node.
void TableScene(Scene& s) {
    Node& root = s.Root();
    Node& board = root.AddChild("board");
    board.picture = "boards/green_felt";
    board.size = {540, 960};
    // A smaller z is nearer, so the board lies behind the cards, whose z runs from 10 down to 6.
    board.z = 100;
    for (int i = 0; i < 5; ++i) {
        Node& card = root.AddChild("card" + std::to_string(i));
        // Gives the five different faces 1, 10, 19, 28 and 37. They fan out from x -160 to 160 and
        // from -20 to 20 degrees, each nearer than the one before.
        card.picture = "cards/classic_blue_faces/" + std::to_string(i * 9 + 1);
        card.size = {96, 134};
        card.position = {-160.0f + 80.0f * static_cast<float>(i), -300};
        card.rotation = -20.0f + 10.0f * static_cast<float>(i);
        card.z = static_cast<float>(10 - i);
    }
    Node& label = root.AddChild("label");
    label.layer = Layer::Control;
    label.position = {0, 300};
    label.size = {400, 60};
    label.SetText("Bid <color=red>NIL</color>");
    Node& button = root.AddChild("button");
    button.layer = Layer::Control;
    button.picture = "ui/button";
    button.size = {200, 70};
    button.position = {0, 0};
    button.button = ButtonState{};
    Node& bar = root.AddChild("bar");
    bar.layer = Layer::Control;
    bar.picture = "ui/white";
    bar.size = {300, 20};
    bar.position = {0, 400};
    bar.fillAmount = 0.5f;
    Node& deck = root.AddChild("deck");
    deck.picture = "cards/classic_blue_back";
    deck.size = {96, 134};
    deck.position = {0, 150};
    deck.PlayEffect("Shuffle", true);
}

TEST(SdlClient, ScreenshotIsAWindowSizedPngWithManyColours) {
    SdlWorld w;
    ASSERT_TRUE(w.client.Ok());
    w.Show(TableScene);
    const test::TempDir dir;
    const auto file = dir.path / "table.png";
    ASSERT_TRUE(w.client.SaveScreenshot(file));
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // A four-byte format lets each pixel be read as one 32-bit value, whatever layout the PNG was
    // loaded in. The pitch is in bytes, hence the division by 4 in the index.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < argb->h; y += 3)
        for (int x = 0; x < argb->w; x += 3)
            colours.insert(static_cast<const std::uint32_t*>(
                argb->pixels)[static_cast<std::size_t>(y * argb->pitch / 4 + x)]);
    // A blank picture or a few flat fills would stay far below this; sampling every third pixel
    // both ways still gives 180 x 320 points.
    EXPECT_GT(colours.size(), 200u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(png);
    EXPECT_FALSE(w.client.SaveScreenshot(dir.path / "no-such-folder" / "x.png"));
}

TEST(SdlClient, TextSpansKeepTheirColourAndNodeColourTints) {
    SdlWorld w;
    w.Show([](Scene& s) {
        Node& red = s.Root().AddChild("red");
        red.layer = Layer::Control;
        red.position = {0, 200};
        red.size = {500, 80};
        red.text = TextContent{"<color=red>HHHH</color>", 48, true, TextAlign::Center};
        Node& plain = s.Root().AddChild("plain");
        plain.layer = Layer::Control;
        plain.position = {0, -200};
        plain.size = {500, 80};
        plain.color = kBlue;
        plain.text = TextContent{"HHHH", 48, true, TextAlign::Center};
    });
    const Surface s = w.Read();
    // Counts matching pixels in a 500x80 box, the size of the text nodes. Design y points up, so
    // the top left corner adds 40 to y: centre (0, 200) gives window corners (20, 240) and (520,
    // 320).
    const auto count = [&](Vec2 centre, bool (*is)(Pixel)) {
        const SDL_Point a = w.WindowPixel({centre.x - 250, centre.y + 40});
        const SDL_Point b = w.WindowPixel({centre.x + 250, centre.y - 40});
        return testing::Count(s.get(), is, a.x, a.y, b.x, b.y);
    };
    // The bound is loose because the exact number of solid pixels depends on how the glyphs are
    // smoothed at their edges.
    EXPECT_GT(count({0, 200}, IsRed), 300);
    EXPECT_EQ(count({0, 200}, IsBlue), 0);
    EXPECT_GT(count({0, -200}, IsBlue), 300);
    EXPECT_EQ(count({0, -200}, IsRed), 0);
    EXPECT_EQ(count({0, 0}, IsRed) + count({0, 0}, IsBlue), 0);  // nothing between them
}

TEST(SdlClient, HiddenNodesAndTheirChildrenAreNotDrawn) {
    SdlWorld w;
    w.Show([](Scene& s) {
        Quad(s.Root(), "hidden", {-150, 0}, {100, 100}, kRed).SetActive(false);
        Node& parent = s.Root().AddChild("parent");
        parent.SetActive(false);
        // The child itself stays active; its parent alone keeps it off the screen. Activating the
        // parent below must therefore be enough to show it.
        Quad(parent, "child", {150, 0}, {100, 100}, kRed);
        Quad(s.Root(), "shown", {0, 300}, {100, 100}, kRed);
    });
    Surface s = w.Read();
    EXPECT_TRUE(Black(w.At(s, {-150, 0})));
    EXPECT_TRUE(Black(w.At(s, {150, 0})));
    EXPECT_TRUE(IsRed(w.At(s, {0, 300})));
    w.Find("parent").SetActive(true);
    s = w.Read();
    EXPECT_TRUE(IsRed(w.At(s, {150, 0})));
}

TEST(SdlClient, NearerWorldObjectsCoverFartherOnesAndControlsCoverTheWorld) {
    struct Case {
        const char* what;
        float firstZ, secondZ;
        Layer first, second;
        bool firstOnTop;
    };
    // The fourth case puts the world object at the smaller z, yet the control wins: layer decides
    // before depth. At equal depth in the same layer, tree order decides.
    const Case cases[] = {
        {"nearer first in tree", 1, 5, Layer::World, Layer::World, true},
        {"nearer second in tree", 5, 1, Layer::World, Layer::World, false},
        {"same depth: later in tree", 3, 3, Layer::World, Layer::World, false},
        {"control over a nearer world object", 0, -50, Layer::Control, Layer::World, true},
        {"later control over earlier control", 0, 0, Layer::Control, Layer::Control, false},
    };
    for (const Case& c : cases) {
        SdlWorld w;
        w.Show([&](Scene& s) {
            Node& a = Quad(s.Root(), "a", {0, 0}, {200, 200}, kRed);
            a.z = c.firstZ;
            a.layer = c.first;
            Node& b = Quad(s.Root(), "b", {50, 50}, {200, 200}, kBlue);
            b.z = c.secondZ;
            b.layer = c.second;
        });
        // The quads cover -100 to 100 and -50 to 150 on both axes, so they share -50 to 100, and
        // (25, 25) is the middle of that.
        const Pixel overlap = w.At(w.Read(), {25, 25});
        EXPECT_TRUE(c.firstOnTop ? IsRed(overlap) : IsBlue(overlap)) << c.what;
    }
}

TEST(SdlClient, TransformsRotateCounterClockwiseWithYUpAndFillCropsFromTheLeft) {
    SdlWorld w;
    w.Show([](Scene& s) {
        Node& arm = s.Root().AddChild("arm");
        arm.position = {0, 100};
        arm.rotation = 90;
        arm.scale = {2, 2};
        // 100 units along the arm's x axis: straight up the screen, twice as far.
        Quad(arm, "tip", {100, 0}, {20, 60}, kRed);
        Node& bar = Quad(s.Root(), "bar", {0, -300}, {200, 40}, kBlue);
        bar.fillAmount = 0.5f;
        // A counter-clockwise slope: its right end rises.
        Quad(s.Root(), "slope", {0, -100}, {300, 12}, kRed).rotation = 30;
    });
    const Surface s = w.Read();
    // The tip's offset (100, 0) doubles to (200, 0), turns to (0, 200) and is moved by the arm's
    // position to (0, 300). Its 20x60 size becomes 120 wide and 40 high on screen, so x 55 is
    // inside and y 360 is outside.
    EXPECT_TRUE(IsRed(w.At(s, {0, 300})));
    EXPECT_TRUE(IsRed(w.At(s, {55, 300})));  // the 60-unit side now lies along x, doubled
    EXPECT_FALSE(IsRed(w.At(s, {0, 360})));
    // The bar spans x -100 to 100 and half filled it ends at 0, so the samples at -10 and 10 sit
    // on either side of the cut.
    EXPECT_TRUE(IsBlue(w.At(s, {-90, -300})));
    EXPECT_TRUE(IsBlue(w.At(s, {-10, -300})));
    EXPECT_TRUE(Black(w.At(s, {10, -300})));
    EXPECT_TRUE(Black(w.At(s, {90, -300})));
    // A point 120 units along the slope lies at 120 cos 30 = 104 across and 120 sin 30 = 60 up,
    // from a centre at y -100. The last sample, (104, -160), is where a clockwise turn would have
    // put it.
    EXPECT_TRUE(IsRed(w.At(s, {104, -40})));
    EXPECT_TRUE(IsRed(w.At(s, {-104, -160})));
    EXPECT_TRUE(Black(w.At(s, {104, -160})));
}

TEST(SdlClient, AWideWindowHasBlackBandsOfEqualWidth) {
    SdlWorld w({600, 960});
    w.Show([](Scene& s) { Quad(s.Root(), "full", {0, 0}, {540, 960}, kRed); });
    const SDL_Rect area = w.client.DesignArea();
    // The spare width is 600 - 540 = 60, half on each side. The picture thus fills columns 30 to
    // 569, and the samples below test both columns at each edge.
    EXPECT_EQ(area.x, 30);
    EXPECT_EQ(area.w, 540);
    EXPECT_EQ(area.h, 960);
    const Surface s = w.Read();
    ASSERT_EQ(s->w, 600);
    for (int y : {0, 480, 959}) {
        for (int x : {0, 29, 570, 599})
            EXPECT_TRUE(Black(testing::At(s.get(), x, y))) << x << "," << y;
        for (int x : {30, 569})
            EXPECT_TRUE(IsRed(testing::At(s.get(), x, y))) << x << "," << y;
    }
}

TEST(SdlClient, ClicksReachTheButtonUnderTheMappedDesignPoint) {
    SdlWorld w({600, 960});
    int hits = 0, misses = 0;
    w.Show([&](Scene& s) {
        const auto button = [&](const char* name, Vec2 at, int& counter) {
            Node& b = s.Root().AddChild(name);
            b.layer = Layer::Control;
            b.position = at;
            b.size = {20, 20};
            b.button = ButtonState{true, [&counter] { ++counter; }};
        };
        button("target", {100, -200}, hits);
        // Where the click would land if the band were not taken off.
        button("decoy", {130, -200}, misses);
    });
    const auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEBUTTONDOWN, 30 + 370, 480 + 200);
    push(SDL_MOUSEBUTTONUP, 30 + 370, 480 + 200);
    EXPECT_TRUE(w.client.PumpEvents());
    w.loop.Frame();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(misses, 0);
    // Clicks are in whole pixels, so the mapped point may be off by a fraction of a unit.
    EXPECT_NEAR(w.scenes.PointerPosition().x, 100, 1);
    EXPECT_NEAR(w.scenes.PointerPosition().y, -200, 1);

    // The first finger taps the target; a second finger on the decoy meanwhile is ignored,
    // and so are the mouse copies SDL makes of touches.
    const auto finger = [](Uint32 type, SDL_FingerID id, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, so the pixels are divided by its
        // 600x960 size.
        e.tfinger.x = static_cast<float>(x) / 600.0f;
        e.tfinger.y = static_cast<float>(y) / 960.0f;
        SDL_PushEvent(&e);
    };
    const int decoyX = 30 + 400;
    // Finger 7 stays down while finger 8 comes and goes, so the target must still get its click
    // when 7 lifts at the end.
    finger(SDL_FINGERDOWN, 7, 30 + 370, 480 + 200);
    finger(SDL_FINGERDOWN, 8, decoyX, 480 + 200);
    finger(SDL_FINGERUP, 8, decoyX, 480 + 200);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.x = decoyX;
    copy.button.y = 480 + 200;
    SDL_PushEvent(&copy);
    finger(SDL_FINGERUP, 7, 30 + 370, 480 + 200);
    EXPECT_TRUE(w.client.PumpEvents());
    w.loop.Frame();
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(misses, 0);

    // A queued tap at a design point goes the same way round, through the window's pixels.
    w.client.PushTap({100, -200});
    EXPECT_TRUE(w.client.PumpEvents());
    w.loop.Frame();
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(misses, 0);
}

TEST(SdlClient, AResizedWindowRefitsTheDesignArea) {
    SdlWorld w;
    EXPECT_EQ(w.client.DesignArea().w, 540);
    SDL_SetWindowSize(w.client.Window(), 540, 1200);  // taller: bands above and below
    // SDL reports the new size as a window event, so the queue is pumped before the area is read.
    // The width still fits at 540, leaving (1200 - 960) / 2 = 120 above the picture.
    w.client.PumpEvents();
    const SDL_Rect area = w.client.DesignArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 120);
    EXPECT_EQ(area.h, 960);
}

TEST(SdlClient, PrewarmedPicturesAreNotRasterisedAgain) {
    SdlWorld w;
    w.client.Prewarm({"ui/panel", "avatar/maya"});
    const std::size_t made = w.client.TexturesCreated();
    EXPECT_EQ(made, 2u);
    w.Show([](Scene& s) {
        Node& portrait = s.Root().AddChild("portrait");
        portrait.picture = "avatar/maya";  // no size: drawn at its natural one
    });
    w.client.Draw();
    EXPECT_EQ(w.client.TexturesCreated(), made);
}

TEST(SdlClient, KeysAndWindowEventsReachTheSceneManager) {
    SdlWorld w;
    // Starts as true so that the false seen later can have come only from the callback.
    bool focused = true;
    w.scenes.AddFocusChanged([&](bool f) { focused = f; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&blur);
    EXPECT_TRUE(w.client.PumpEvents());
    w.loop.Frame();
    EXPECT_TRUE(w.scenes.BackPressedThisFrame());
    EXPECT_FALSE(focused);
    w.loop.Frame();
    EXPECT_FALSE(w.scenes.BackPressedThisFrame());  // one press, one frame
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A false return tells the caller to stop its loop. The scene manager knows of the quit at
    // once, without another frame.
    EXPECT_FALSE(w.client.PumpEvents());
    EXPECT_TRUE(w.scenes.QuitRequested());
}

// Typed text is asked for only while a field has the keyboard; it reaches that field, and the
// field shows a caret in its colour after the text.
TEST(SdlClient, TypedTextReachesTheFieldWithTheKeyboardWhichShowsACaret) {
    SdlWorld w;
    int submits = 0;
    w.Show([&submits](Scene& s) {
        Node& field = s.Root().AddChild("field");
        field.layer = Layer::Control;
        field.size = {300, 40};
        field.color = kRed;
        field.text = TextContent{"", 30, false, TextAlign::Left};
        field.textField = TextFieldState{20, [&submits] { ++submits; }, {}};
    });
    const auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    const auto typed = [](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event was zeroed and the copy stops one byte short of the buffer, so the text ends
        // in a null even when cut.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        return e;
    };
    const auto key = [](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        return e;
    };
    const auto redInField = [&w] {
        const Surface s = w.Read();
        const SDL_Point a = w.WindowPixel({-150, 20});
        const SDL_Point b = w.WindowPixel({150, -20});
        return testing::Count(s.get(), IsRed, a.x, a.y, b.x, b.y);
    };
    EXPECT_TRUE(w.client.PumpEvents());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(redInField(), 0);

    w.scenes.Tap({0, 0});
    w.loop.Frame();
    EXPECT_TRUE(w.client.PumpEvents());
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The field is still empty, so these red pixels are the caret's; the count is the baseline for
    // the checks below.
    const int caret = redInField();
    EXPECT_GT(caret, 30);  // the caret alone
    // One pump takes all four events in order: "ab" loses its b, c makes it "ac", and return
    // submits without adding to the text.
    push(typed("ab"));
    push(key(SDLK_BACKSPACE));
    push(typed("c"));
    push(key(SDLK_RETURN));
    EXPECT_TRUE(w.client.PumpEvents());
    w.loop.Frame();
    EXPECT_EQ(w.Find("field").Text(), "ac");
    EXPECT_EQ(submits, 1);
    const int withText = redInField();
    EXPECT_GT(withText, caret + 100);

    // A press elsewhere takes the keyboard, and its caret, away.
    w.scenes.Tap({0, 300});
    w.loop.Frame();
    EXPECT_TRUE(w.client.PumpEvents());
    EXPECT_FALSE(SDL_IsTextInputActive());
    // The text is still there, so the drop must come from the caret, shown above to be more than
    // 30 pixels.
    EXPECT_LT(redInField(), withText - 30);
    push(typed("x"));
    EXPECT_TRUE(w.client.PumpEvents());
    w.loop.Frame();
    EXPECT_EQ(w.Find("field").Text(), "ac");
}

TEST(SdlClient, ASteadySceneMakesNoTexturesAndAllocatesNothing) {
    SdlWorld w;
    w.Show(TableScene);
    // The first draw makes the textures, so it has to come before the counting starts.
    w.client.Draw();
    const std::size_t made = w.client.TexturesCreated();
    EXPECT_GT(made, 5u);
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 3; ++i) {
        // Moving the effect on gives each frame something new to draw, so the test covers more
        // than an identical repeat. Find runs inside the counted stretch too and must also do
        // without the heap.
        w.Find("deck").effect.elapsed += 0.1;
        w.client.Draw();
    }
    // Counting ends before the checks, as the test framework may allocate in them.
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_EQ(w.client.TexturesCreated(), made);
    // A changed text is painted once more; the unchanged rest is not.
    w.Find("label").SetText("Bid 4");
    // The first draw paints the new text; the second shows that the painted texture is kept, since
    // the total rises by one and not two.
    w.client.Draw();
    w.client.Draw();
    EXPECT_EQ(w.client.TexturesCreated(), made + 1);
}

}  // namespace
}  // namespace spades
