/*
 * Draws cards, tables, portraits and interface symbols from nothing but a name and a pixel size.
 * Parse splits the name into a kind and a slug, DesignSize gives the units the picture is laid out
 * in, and Draw sets up a canvas that maps those units to pixels and calls the painter of that
 * kind; tables are written straight into the SDL surface. Colours and patterns come from keywords
 * in the slug or from its hash, so a name looks the same on each run. The painters share the glyph
 * cache, reached through Ink. An unknown name gives a checkerboard and one warning.
 */
#include "app/sdl/Pictures.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

#include "app/sdl/CourtFigures.h"
#include "app/sdl/Raster.h"
#include "match/Cards.h"

namespace spades {

using raster::Canvas;
using raster::Mask;
using raster::Point;
using raster::Rgba;
using raster::SmoothStep;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kWhiteInk{1, 1, 1, 1};

// ---- names ----

enum class Kind { Face, Back, CardIcon, Board, BoardIcon, Avatar, Ui, Unknown };

enum class Ui {
    White,
    Panel,
    Button,
    Circle,
    Ring,
    Marker,
    Pointer,
    Coin,
    Crystal,
    Star,
    Pause,
    Spade,
    Shadow,
    Halo,
    Node,
    NodeLocked,
    Lock,
    Check,
    Chest,
    Bell,
    Ticket,
    Wheel,
    Spinner,
    Frame,
    CardEdge,
    Chip,
    Play
};

struct UiEntry {
    std::string_view name;
    Ui ui;
    PictureSize size;
};
// Ties each name to its enum value and design size. Parse searches it by name, DesignSize and
// DrawUi by value, so a new symbol needs an enum value, a row here and a case in DrawUi. The 27
// has to follow the number of rows: too many rows do not compile, too few leave blank entries at
// the end.
constexpr std::array<UiEntry, 27> kUi{{
    {"white", Ui::White, {8, 8}},          {"panel", Ui::Panel, {96, 96}},
    {"button", Ui::Button, {192, 64}},     {"circle", Ui::Circle, {64, 64}},
    {"ring", Ui::Ring, {128, 128}},        {"marker", Ui::Marker, {48, 48}},
    {"pointer", Ui::Pointer, {48, 64}},    {"coin", Ui::Coin, {48, 48}},
    {"crystal", Ui::Crystal, {48, 48}},    {"star", Ui::Star, {48, 48}},
    {"pause", Ui::Pause, {48, 48}},        {"spade", Ui::Spade, {128, 128}},
    {"shadow", Ui::Shadow, {128, 128}},    {"halo", Ui::Halo, {128, 128}},
    {"node", Ui::Node, {128, 128}},        {"node_locked", Ui::NodeLocked, {128, 128}},
    {"lock", Ui::Lock, {48, 48}},          {"check", Ui::Check, {48, 48}},
    {"chest", Ui::Chest, {48, 48}},        {"bell", Ui::Bell, {48, 48}},
    {"ticket", Ui::Ticket, {48, 48}},      {"wheel", Ui::Wheel, {256, 256}},
    {"spinner", Ui::Spinner, {48, 48}},    {"frame", Ui::Frame, {72, 68}},
    {"cardedge", Ui::CardEdge, {96, 134}}, {"chip", Ui::Chip, {48, 48}},
    {"play", Ui::Play, {48, 48}},
}};

// The slug is a view into the name given to Parse and is valid only as long as that string lives.
// `card` has a meaning for faces only, `ui` for interface symbols only.
struct Parsed {
    Kind kind = Kind::Unknown;
    std::string_view slug;
    int card = 0;
    Ui ui = Ui::White;
};

// Strictly longer, not equal: whatever is left after cutting the suffix is then never empty, and
// "cards/_back" does not count as a back. StartsWith keeps the same rule for prefixes.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() > prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Reads names such as "cards/blue_faces/12", which gives a face with slug "blue" and card 12, or
// "cards/blue_back", "boards/oak_icon", "avatar/anna_lee" and "ui/coin". A name that fits no form
// leaves the kind at Unknown, and that is the single signal Knows and Draw go by.
Parsed Parse(std::string_view name) {
    Parsed p;
    if (StartsWith(name, "cards/")) {
        const std::string_view rest = name.substr(6);
        const std::size_t slash = rest.find('/');
        if (slash != std::string_view::npos) {
            const std::string_view design = rest.substr(0, slash);
            const std::string_view number = rest.substr(slash + 1);
            // from_chars stops at the first character that is not part of the number and still
            // reports success, so "12x" is caught only by comparing `end` with the end of the
            // text. "0", "53" and "-3" parse well and are turned away by the range 1 to 52.
            int n = 0;
            const auto [end, err] =
                std::from_chars(number.data(), number.data() + number.size(), n);
            if (EndsWith(design, "_faces") && err == std::errc() &&
                end == number.data() + number.size() && n >= 1 && n <= 52) {
                p.kind = Kind::Face;
                // The lengths cut off are those of the suffixes just tested: 6 for "_faces", 5 for
                // "_back" and "_icon".
                p.slug = design.substr(0, design.size() - 6);
                p.card = n;
            }
        } else if (EndsWith(rest, "_back")) {
            p.kind = Kind::Back;
            p.slug = rest.substr(0, rest.size() - 5);
        } else if (EndsWith(rest, "_icon")) {
            p.kind = Kind::CardIcon;
            p.slug = rest.substr(0, rest.size() - 5);
        }
    } else if (StartsWith(name, "boards/")) {
        const std::string_view rest = name.substr(7);
        // A second slash makes the name unknown, so a slug never contains one.
        if (rest.find('/') == std::string_view::npos) {
            if (EndsWith(rest, "_icon")) {
                p.kind = Kind::BoardIcon;
                p.slug = rest.substr(0, rest.size() - 5);
            } else {
                p.kind = Kind::Board;
                p.slug = rest;
            }
        }
    } else if (StartsWith(name, "avatar/")) {
        const std::string_view rest = name.substr(7);
        if (rest.find('/') == std::string_view::npos) {
            p.kind = Kind::Avatar;
            p.slug = rest;
        }
    } else if (StartsWith(name, "ui/")) {
        for (const UiEntry& e : kUi) {
            if (name.substr(3) == e.name) {
                p.kind = Kind::Ui;
                p.ui = e.ui;
            }
        }
    }
    return p;
}

// The 32-bit FNV-1a hash. Multiplication is meant to wrap, which unsigned arithmetic defines, and
// the cast to an unsigned byte keeps characters above 127 from being sign-extended differently on
// different platforms. A change here would give new looks to decks, tables and portraits alike.
std::uint32_t Fnv(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (const char c : s) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}
// A second, independent number from the same name.
std::uint32_t Pick(std::string_view slug, std::uint32_t salt) {
    return raster::Hash32(Fnv(slug) + salt);
}
// Keeps the upper 24 bits and divides by 2 to the 24th. A float holds 24-bit integers exactly, so
// the result is at least 0 and always below 1, without rounding up to it.
float PickUnit(std::string_view slug, std::uint32_t salt) {
    return static_cast<float>(Pick(slug, salt) >> 8) * (1.0f / 16777216.0f);
}

// ---- card designs ----

struct DeckStyle {
    Rgba accent;   // face border and corner tint
    Rgba a, b, c;  // back: dark, bright, light
    int pattern = 0;
};

// The first key found anywhere in the slug wins, so "blue_garden" is blue because that row stands
// earlier. Only the colours come from the table; the pattern is picked by hash for each slug,
// listed or not.
DeckStyle StyleOfDeck(std::string_view slug) {
    struct Keyed {
        std::string_view key;
        Rgba accent, a, b, c;
    };
    static const Keyed kKeyed[] = {
        {"blue", {0.16f, 0.3f, 0.68f}, {0.1f, 0.2f, 0.52f}, {0.3f, 0.5f, 0.9f}, {0.86f, 0.9f, 1}},
        {"crimson",
         {0.52f, 0.06f, 0.13f},
         {0.5f, 0.04f, 0.1f},
         {0.86f, 0.3f, 0.38f},
         {1, 0.9f, 0.92f}},
        {"midnight",
         {0.72f, 0.57f, 0.2f},
         {0.05f, 0.06f, 0.14f},
         {0.86f, 0.69f, 0.26f},
         {0.28f, 0.3f, 0.46f}},
        {"garden",
         {0.22f, 0.5f, 0.25f},
         {0.14f, 0.4f, 0.2f},
         {0.56f, 0.76f, 0.34f},
         {0.96f, 0.94f, 0.8f}},
        {"harbor",
         {0.1f, 0.44f, 0.5f},
         {0.04f, 0.26f, 0.36f},
         {0.97f, 0.72f, 0.3f},
         {0.84f, 0.95f, 0.95f}},
        {"pine",
         {0.1f, 0.36f, 0.3f},
         {0.06f, 0.28f, 0.22f},
         {0.82f, 0.93f, 0.96f},
         {0.48f, 0.7f, 0.68f}},
        {"copper",
         {0.72f, 0.4f, 0.2f},
         {0.4f, 0.19f, 0.08f},
         {0.88f, 0.52f, 0.26f},
         {0.96f, 0.86f, 0.7f}},
    };
    DeckStyle s;
    bool found = false;
    for (const Keyed& k : kKeyed) {
        if (slug.find(k.key) != std::string_view::npos) {
            s = {k.accent, k.a, k.b, k.c, 0};
            found = true;
            break;
        }
    }
    // A slug without a keyword gets one random hue, used dark, pale and as accent, with the bright
    // colour moved 0.08 round the hue circle so that the pattern stands out from its ground.
    if (!found) {
        const float h = PickUnit(slug, 1);
        s.accent = raster::Hsv(h, 0.65f, 0.6f);
        s.a = raster::Hsv(h, 0.75f, 0.42f);
        s.b = raster::Hsv(h + 0.08f, 0.5f, 0.88f);
        s.c = raster::Hsv(h, 0.12f, 0.97f);
    }
    // This salt gives the seven catalogue designs seven different patterns.
    s.pattern = static_cast<int>(Pick(slug, 6044) % 8);
    // The remainder of 8 matches the seven numbered cases of BackPattern plus its default. Another
    // pattern needs both changed, and the new remainder would also deal the existing designs
    // different patterns.
    return s;
}

constexpr float kCardW = 96, kCardH = 134, kCardRadius = 7;
constexpr Rgba kRedInk{0.8f, 0.08f, 0.12f};
constexpr Rgba kBlackInk{0.09f, 0.09f, 0.11f};
constexpr Rgba kPaper{0.995f, 0.99f, 0.975f};

// Signed distance to the card's outline, negative inside. The outline lies half a unit within the
// canvas, which leaves room for a soft edge. The card edge symbol uses the same function, so the
// two outlines coincide.
float SdCard(float x, float y) {
    return raster::SdRoundRect(x, y, kCardW / 2, kCardH / 2, kCardW / 2 - 0.5f, kCardH / 2 - 0.5f,
                               kCardRadius);
}

// The card body in one pass: paper with a border band of `edge` colour.
void DrawCardBody(Canvas& c, Rgba paper, Rgba edge, float borderWidth) {
    // One pixel in design units. Blending over one pixel to either side keeps the border equally
    // crisp at any size: at 2 pixels per unit this is 0.5, and a 1.6 border turns to paper between
    // 1.1 and 2.1 units from the outline.
    const float pixel = 1.0f / c.PixelsPerUnit();
    c.Fill(0, 0, kCardW, kCardH, SdCard, [&](float x, float y) {
        const float inside = -SdCard(x, y);
        return raster::Mix(edge, paper,
                           SmoothStep(borderWidth - pixel, borderWidth + pixel, inside));
    });
}

// The spade is the default, so any value that is not one of the three named suits shows as a
// spade.
std::string_view SuitSymbol(CurrentCard suit) {
    switch (suit) {
        case CurrentCard::Heart:
            return "\u2665";
        case CurrentCard::Diamond:
            return "\u2666";
        case CurrentCard::Club:
            return "\u2663";
        default:
            return "\u2660";
    }
}

// Positions run from 1 for the two to 13 for the ace, not from 0. Position 10 is the jack, which
// is what DrawFace relies on when it sends 10 to 12 to the court figures.
std::string_view RankText(int position) {
    static constexpr std::array<std::string_view, 13> kRanks{"2", "3",  "4", "5", "6", "7", "8",
                                                             "9", "10", "J", "Q", "K", "A"};
    return kRanks[static_cast<std::size_t>(position - 1)];
}

// ---- card back patterns; x, y in card design units, px one pixel in design units ----

Rgba BackPattern(const DeckStyle& s, float x, float y, float px) {
    const auto band = [px](float distance, float halfWidth) {  // 1 on a line, 0 away
        return 1 - SmoothStep(halfWidth - px, halfWidth + px, distance);
    };
    const auto frac = raster::Frac;
    switch (s.pattern) {
        case 0: {  // lattice
            // Adding a half before Frac and taking it off afterwards gives the distance to the
            // nearest whole number, in periods. For x + y = 13 that is 0.3 of a period, or 3 units
            // along the sum, and 0.7071 turns it into the true distance across the slanted line,
            // 2.12.
            const float p = 10;
            const float da = std::abs(frac((x + y) / p + 0.5f) - 0.5f) * p * 0.7071f;
            const float db = std::abs(frac((x - y) / p + 0.5f) - 0.5f) * p * 0.7071f;
            Rgba c = raster::Mix(s.a, s.b, band(std::min(da, db), 0.7f));
            const float dot =
                raster::Length(frac(x / (p * 1.4142f)) - 0.5f, frac(y / (p * 1.4142f)) - 0.5f) * p *
                1.4142f;
            return raster::Mix(c, s.c, band(dot, 1.1f));
        }
        case 1: {  // diagonal stripes with a pin line
            const float p = 9;
            // The 0.6 sets the slant. Within 2.25 units of mid-stripe the colour is the bright
            // one, which makes bright and dark equally wide in the 9-unit period, and the pin line
            // runs down the bright stripe's middle.
            const float t = frac((x + y * 0.6f) / p);
            const float edge = std::abs(t - 0.5f) * p;  // 0 mid-stripe, p/2 at the seams
            Rgba c = raster::Mix(s.b, s.a, SmoothStep(p * 0.25f - px, p * 0.25f + px, edge));
            return raster::Mix(c, s.c, band(std::abs(t - 0.5f) * p, 0.45f));
        }
        case 2: {  // polka dots, rows offset
            const float p = 9;
            const float row = raster::Floor(y / p);
            // Half the row number has no fraction on even rows and 0.5 on odd ones, so each second
            // row moves by half a period. The last line adds a thin ring at radius 3.4 round the
            // 2.4 dot.
            const float shift = raster::Frac(row * 0.5f) == 0 ? 0 : 0.5f;
            const float dx = (frac(x / p + shift) - 0.5f) * p, dy = (frac(y / p) - 0.5f) * p;
            const float d = raster::Length(dx, dy);
            Rgba c = raster::Mix(s.a, s.c, band(d, 2.4f));
            return raster::Mix(c, s.b, band(std::abs(d - 3.4f), 0.5f));
        }
        case 3: {  // chevrons
            const float p = 12;
            // Adding a triangle wave of x to y bends level stripes into zigzags 6 units high. From
            // there on it is a plain stripe pattern in v with a period of 7: bright where t is
            // below 1.75, with a thin line where t peaks at 3.5, the middle of the dark part.
            const float v = y + std::abs(frac(x / p) - 0.5f) * p;
            const float t = std::abs(frac(v / 7) - 0.5f) * 7;
            Rgba c = raster::Mix(s.a, s.b, 1 - SmoothStep(1.75f - px, 1.75f + px, t));
            return raster::Mix(c, s.c, band(std::abs(t - 3.5f), 0.4f));
        }
        case 4: {  // argyle diamonds with a thread
            const float cw = 16, ch = 22;
            const float ix = raster::Floor(x / cw), iy = raster::Floor(y / ch);
            // Both are 0 at the cell's centre and 1 on its sides, so lx + ly = 1 draws the diamond
            // that touches the middle of each side. The sum of the cell numbers alternates the two
            // diamond colours like a chessboard.
            const float lx = std::abs(x - (ix + 0.5f) * cw) / (cw / 2);
            const float ly = std::abs(y - (iy + 0.5f) * ch) / (ch / 2);
            const float inside = (lx + ly - 1) * cw * 0.35f;  // negative in the diamond
            const bool odd = raster::Frac((ix + iy) * 0.5f) != 0;
            Rgba c = raster::Mix(odd ? s.b : s.a, s.c, SmoothStep(-px, px, inside) * 0.85f);
            // Threads follow the cell diagonals on which the sum or the difference of x / cw and y
            // / ch is odd. Each cell's centre satisfies just one of the two, so one thread crosses
            // each diamond, leaning the other way in the next.
            const float thread = std::min(std::abs(frac((x / cw + y / ch) * 0.5f) - 0.5f),
                                          std::abs(frac((x / cw - y / ch) * 0.5f) - 0.5f)) *
                                 cw * 1.2f;
            return raster::Mix(c, s.a, band(thread, 0.35f) * 0.8f);
        }
        case 5: {  // waves in three colours
            // The sine shifts whole stripes up and down. Of each 10-unit period the dark colour
            // takes 4.5, the bright one 3.5 and the light one 2. The period's own start and end
            // count as the third seam, which is why t and 1 - t appear in the minimum below.
            const float v = y + 2.6f * std::sin(x * 0.45f);
            const float t = frac(v / 10);
            const Rgba c = t < 0.45f ? s.a : (t < 0.8f ? s.b : s.c);
            // soften the three seams
            const float seam = std::min({std::abs(t - 0.45f), std::abs(t - 0.8f), t, 1 - t}) * 10;
            return raster::Mix(raster::Shade(c, 0.85f), c, SmoothStep(0, 1.0f + px, seam));
        }
        case 6: {  // sunburst from the middle
            const float dx = x - kCardW / 2, dy = y - kCardH / 2;
            const float r = raster::Length(dx, dy);
            // A whole number of rays, 28, so the jump of atan2 from one half-turn to the other
            // falls between two rays and leaves no visible cut.
            const float turns = (std::atan2(dy, dx) / (2 * kPi) + 0.5f) * 28;
            // The distance from the ray's middle line as a length of arc. Its largest value is
            // 0.112 r, and the threshold below is half of that, so bright and dark rays stay
            // equally wide at any radius while the blend between them remains one pixel to each
            // side.
            const float edge = std::abs(frac(turns) - 0.5f) * (2 * kPi * r / 28);
            Rgba c = raster::Mix(s.b, s.a, SmoothStep(r * 0.056f - px, r * 0.056f + px, edge));
            return raster::Mix(c, s.c, (1 - SmoothStep(10, 30, r)) * 0.6f);
        }
        default: {  // concentric rings, like gear teeth at the edge
            const float dx = x - kCardW / 2, dy = y - kCardH / 2;
            // The radius wobbles by 1.2 units twelve times in a turn. Twelve is whole, so the wave
            // closes on itself where the angle jumps. Rings then repeat every 8 units.
            const float r = raster::Length(dx, dy) + 1.2f * std::sin(std::atan2(dy, dx) * 12);
            const float t = std::abs(frac(r / 8) - 0.5f) * 8;
            Rgba c = raster::Mix(s.b, s.a, SmoothStep(2 - px, 2 + px, t));
            return raster::Mix(c, s.c, band(std::abs(t - 4), 0.45f));
        }
    }
}

// ---- tables ----

enum class Material { Felt, Wood, Planks, Velvet, Tiles };

struct BoardStyle {
    Material material = Material::Felt;
    Rgba base, alt;
    bool frost = false, stars = false;
    std::uint32_t seed = 0;
};

// Keywords work as for decks: the first row whose key occurs in the slug decides. A slug without
// one gets a random material, a hue used twice in two depths, and neither frost nor stars.
BoardStyle StyleOfBoard(std::string_view slug) {
    BoardStyle s;
    // Set before the search because the early return below needs it too: the noise, the plank
    // shades and the stars are all seeded from it, so two slugs with the same keyword still differ
    // in detail.
    s.seed = Fnv(slug);
    struct Keyed {
        std::string_view key;
        Material material;
        Rgba base, alt;
        bool frost, stars;
    };
    static const Keyed kKeyed[] = {
        {"felt", Material::Felt, {0.08f, 0.42f, 0.22f}, {0.05f, 0.3f, 0.16f}, false, false},
        {"oak", Material::Wood, {0.58f, 0.38f, 0.2f}, {0.42f, 0.25f, 0.12f}, false, false},
        {"river", Material::Planks, {0.34f, 0.2f, 0.12f}, {0.22f, 0.12f, 0.07f}, false, false},
        {"velvet", Material::Velvet, {0.46f, 0.06f, 0.15f}, {0.3f, 0.03f, 0.1f}, false, false},
        {"lighthouse", Material::Planks, {0.44f, 0.52f, 0.57f}, {0.3f, 0.38f, 0.45f}, false, false},
        {"snow", Material::Wood, {0.66f, 0.56f, 0.46f}, {0.5f, 0.4f, 0.32f}, true, false},
        {"starlit", Material::Tiles, {0.1f, 0.12f, 0.26f}, {0.06f, 0.07f, 0.17f}, false, true},
    };
    for (const Keyed& k : kKeyed) {
        if (slug.find(k.key) != std::string_view::npos) {
            s.material = k.material;
            s.base = k.base;
            s.alt = k.alt;
            s.frost = k.frost;
            s.stars = k.stars;
            return s;
        }
    }
    const float h = PickUnit(slug, 2);
    // The 5 is the number of materials. A new one has to be counted here and given a case in
    // BoardColor.
    s.material = static_cast<Material>(Pick(slug, 3) % 5);
    s.base = raster::Hsv(h, 0.6f, 0.45f);
    s.alt = raster::Hsv(h, 0.65f, 0.3f);
    return s;
}

// The table at design point (x, y) of the 540 x 960 screen, lighting included. `grain` is a
// per-pixel random number for fine texture.
Rgba BoardColor(const BoardStyle& s, const raster::NoiseTable& noise, float x, float y,
                float grain) {
    Rgba c;
    switch (s.material) {
        case Material::Felt: {
            // Two scales of noise: blotches of about 7 units for the cloth's nap and of about 60
            // for slow changes across the table. The per-pixel grain is added as brightness, not
            // as colour.
            const float n =
                0.55f * noise.Smooth(x / 7, y / 7) + 0.45f * noise.Smooth(x / 60, y / 60, 1);
            c = raster::Mix(s.alt, s.base, 0.55f + 0.45f * n);
            c = raster::Shade(c, 0.96f + 0.08f * grain);
            break;
        }
        case Material::Wood:
        case Material::Planks: {
            // Both wooden tables share this code with the axes swapped. Upright boards are 108
            // wide, five to the 540 of the screen; level planks are 80 high, twelve to its 960.
            const bool across = s.material == Material::Planks;
            const float u = across ? y : x;  // across the planks
            const float v = across ? x : y;  // along the grain
            const float width = across ? 80 : 108;
            const float plank = raster::Floor(u / width);
            const float local = u - plank * width;
            // Planks laid across have staggered butt joints.
            const float joint =
                across ? raster::HashUnit(static_cast<int>(plank), 7, s.seed) * 400 : 0;
            // Each level plank is pushed along by its own offset of up to 400 units, taken from
            // the plank number and the seed. Joints repeat every 400 units along a plank, and
            // without the offset they would line up from one plank to the next.
            const float along = v + joint;
            const float seamU = std::min(local, width - local);
            const float m = raster::Frac(along / 400) * 400;
            const float seamV = std::min(m, 400 - m);
            // The noise bends the sine of the growth rings into wavy grain. Adding five times the
            // plank number reads another part of the noise for each plank, so the grain breaks off
            // at the seams as it does between real boards.
            const float warp = noise.Smooth(u / 28, along / 140 + plank * 5) * 7;
            const float ring = 0.5f + 0.5f * std::sin(u * 0.32f + warp);
            const float fine = noise.Smooth(u / 2.5f, along / 40, 5);
            c = raster::Mix(s.base, s.alt, 0.55f * ring + 0.25f * fine);
            const float plankShade =
                0.88f + 0.24f * raster::HashUnit(static_cast<int>(plank), 3, s.seed);
            // Falls to 0 on a seam and is back at 1 three units away, which darkens the wood to 55
            // percent in the gap. Butt joints are cut in only for level planks; upright boards run
            // unbroken.
            const float seam = SmoothStep(0, 3, seamU) * (across ? SmoothStep(0, 2, seamV) : 1);
            c = raster::Shade(c, plankShade * (0.55f + 0.45f * seam) * (0.97f + 0.06f * grain));
            break;
        }
        case Material::Velvet: {
            const float p = 70;
            const float a = (x + y * 0.58f) / p, b = (x - y * 0.58f) / p;
            // Two families of slanted lines divide the cloth into cushions. fa and fb are the
            // distances from those lines in periods: 0 on a seam and 0.5 in the middle of a
            // cushion, where the button sits.
            const float fa = std::abs(a - raster::Floor(a) - 0.5f),
                        fb = std::abs(b - raster::Floor(b) - 0.5f);
            const float puff = std::min(fa, fb) * 2;  // 0 on a seam, 1 in a cushion's middle
            const float tuft = raster::Length(0.5f - fa, 0.5f - fb);  // 0 at a button
            // The square root lifts the colour steeply beside a seam and flattens it towards the
            // middle: a quarter of the way in, the mix is already at one half. This is what makes
            // the cushion look round.
            c = raster::Mix(s.alt, s.base, std::sqrt(puff));
            c = raster::Shade(c, (0.8f + 0.35f * puff) * (0.97f + 0.06f * grain));
            c = raster::Mix(raster::Shade(s.alt, 0.6f), c, SmoothStep(0.035f, 0.06f, tuft));
            break;
        }
        case Material::Tiles: {
            const float p = 90;
            const float ix = raster::Floor(x / p), iy = raster::Floor(y / p);
            // The distance to the nearer of the tile's two upright sides, and below to the nearer
            // of its level ones. The smaller of the two decides the joint: dark up to 1.2 units,
            // full tile from 2.6. Tiles are 90 units, six across the screen.
            const float gx = std::min(x - ix * p, (ix + 1) * p - x);
            const float gy = std::min(y - iy * p, (iy + 1) * p - y);
            const float tileShade =
                0.85f + 0.3f * raster::HashUnit(static_cast<int>(ix), static_cast<int>(iy), s.seed);
            const float n = noise.Smooth(x / 9, y / 9, 9);
            c = raster::Mix(s.alt, s.base, 0.5f + 0.5f * n);
            c = raster::Shade(c, tileShade * (0.96f + 0.08f * grain));
            c = raster::Mix(raster::Shade(s.alt, 0.6f), c,
                            SmoothStep(1.2f, 2.6f, std::min(gx, gy)));
            break;
        }
    }
    if (s.stars) {
        // The table is cut into cells of 14 units, and a cell holds a star when its hash is below
        // 0.06. Three different offsets to the seed give the choice, the x and the y numbers of
        // their own.
        const float cell = 14;
        const int cx = static_cast<int>(raster::Floor(x / cell)),
                  cy = static_cast<int>(raster::Floor(y / cell));
        if (raster::HashUnit(cx, cy, s.seed + 11) < 0.06f) {
            // Keeps the star's centre between 0.2 and 0.8 of the cell, at least 2.8 units from its
            // sides. The star fades out at 1.6, so it never reaches into a neighbour and only the
            // pixel's own cell has to be looked at.
            const float sx =
                (static_cast<float>(cx) + 0.2f + 0.6f * raster::HashUnit(cx, cy, s.seed + 12)) *
                cell;
            const float sy =
                (static_cast<float>(cy) + 0.2f + 0.6f * raster::HashUnit(cx, cy, s.seed + 13)) *
                cell;
            const float d = raster::Length(x - sx, y - sy);
            c = raster::Mix(c, {0.95f, 0.93f, 0.8f}, (1 - SmoothStep(0.4f, 1.6f, d)) * 0.85f);
        }
    }
    // A light over the middle of the table, darker edges.
    const float rx = (x - 270) / 330, ry = (y - 480) / 560;
    // 0 in the middle of the screen, 0.82 at the middle of the left and right sides and about 1.19
    // in the corners. Brightness is 1.2 at the centre; darkening starts at 0.55 and would be
    // complete only at 1.3, beyond the corners.
    const float r = std::sqrt(rx * rx + ry * ry);
    c = raster::Shade(
        c, (1.0f + 0.2f * (1 - SmoothStep(0, 0.8f, r))) * (1 - 0.55f * SmoothStep(0.55f, 1.3f, r)));
    // Frost comes after the light so the dark edges do not dull it. It grows with the distance r,
    // and the noise moves its border in and out by up to a seventh or so, giving a ragged rim and
    // a clear middle.
    if (s.frost) {
        // Two octaves on turned axes, so the lattice of the noise does not show.
        const float drift = 0.65f * noise.Smooth((x + 0.5f * y) / 40, (y - 0.5f * x) / 40, 21) +
                            0.35f * noise.Smooth((x - 0.4f * y) / 9, (y + 0.4f * x) / 9, 22);
        c = raster::Mix(c, {0.93f, 0.96f, 1.0f},
                        SmoothStep(0.75f, 1.2f, r + 0.3f * (drift - 0.5f)) * 0.92f);
    }
    c.a = 1;
    return c;
}

// ---- portraits ----

std::string Initials(std::string_view slug) {
    // First letters of the first and last words: "anna_maria_lee" gives "AL" and "bob" gives "B".
    // Doubled or outer underscores make no empty words. At most eight words are read, so in a
    // longer slug the eighth counts as the last. A slug of underscores alone gives an empty text,
    // and the portrait then has no badge.
    std::string words[8];
    int count = 0;
    std::size_t start = 0;
    while (start <= slug.size() && count < 8) {
        std::size_t end = slug.find('_', start);
        if (end == std::string_view::npos) end = slug.size();
        if (end > start) words[count++] = std::string(slug.substr(start, end - start));
        start = end + 1;
    }
    std::string out;
    const auto upper = [](char ch) {
        return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    };
    if (count >= 1) out.push_back(upper(words[0][0]));
    if (count >= 2) out.push_back(upper(words[count - 1][0]));
    return out;
}

// ---- fallback ----

void DrawChecker(SDL_Surface* s) {
    // About eight squares along the shorter side, but never below 2 pixels, so that even a tiny
    // picture divides without a zero and still shows as a checker.
    const int cell = std::max(2, std::min(s->w, s->h) / 8);
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            std::uint8_t* p = row + x * 4;
            p[0] = magenta ? 255 : 128;
            p[1] = magenta ? 0 : 128;
            p[2] = magenta ? 255 : 128;
            p[3] = 255;
        }
    }
}

// RGBA32 means red, green, blue, alpha in byte order on any machine, which is what the code
// writing p[0] to p[3] counts on. Null when SDL cannot make the surface, so the callers test it
// before touching the pixels.
SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

SDL_Surface* ToSurface(const Canvas& c) {
    SDL_Surface* s = NewSurface(c.Width(), c.Height());
    if (s) c.WriteRgba8(static_cast<std::uint8_t*>(s->pixels), s->pitch);
    return s;
}

}  // namespace

// ---- the factory ----

Pictures::Pictures(std::string fontFolder) : fonts_(std::move(fontFolder), "pictures") {}

Pictures::~Pictures() = default;

// The size of the layout, not of the result: Draw may stretch it to any number of pixels. An
// unknown name answers 64 x 64, so a caller still gets a usable size for the checkerboard.
PictureSize Pictures::DesignSize(std::string_view name) {
    const Parsed p = Parse(name);
    switch (p.kind) {
        case Kind::Face:
        case Kind::Back:
            return {96, 134};
        case Kind::CardIcon:
        case Kind::BoardIcon:
            return {64, 64};
        case Kind::Board:
            return {540, 960};
        case Kind::Avatar:
            return {128, 128};
        case Kind::Ui:
            for (const UiEntry& e : kUi) {
                if (e.ui == p.ui) return e.size;
            }
            break;
        case Kind::Unknown:
            break;
    }
    return {64, 64};
}

bool Pictures::Knows(std::string_view name) {
    return Parse(name).kind != Kind::Unknown;
}

namespace {

// The ink of a rendered text as a mask cropped to it; empty when nothing was drawn.
Mask RenderInk(TTF_Font* font, const std::string& text) {
    // Stays empty, with zero width and height, on each failure below: no font, a text that does
    // not render, or a conversion that fails. Glyph recognises this by the height.
    Mask mask;
    if (!font) return mask;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return mask;
    // A fixed 32-bit format puts alpha in the top 8 bits of each value whatever layout SDL_ttf
    // chose. The original is released before the result is checked, so neither path leaks it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return mask;
    const auto alphaAt = [argb](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) +
                          static_cast<std::ptrdiff_t>(y) * argb->pitch;
        std::uint32_t v;
        // Copied byte by byte because the row is only known as bytes; reading it through a 32-bit
        // pointer would break the aliasing rules.
        std::memcpy(&v, row + x * 4, 4);
        return static_cast<std::uint8_t>(v >> 24);
    };
    // The box starts inside out, so the first inked pixel sets all four sides, and maxX still at
    // -1 afterwards means there was no ink. Alpha up to 8 is treated as empty, which stops faint
    // fringes from widening the box. Ink in columns 3 to 10 gives a width of 8.
    int minX = argb->w, minY = argb->h, maxX = -1, maxY = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) > 8) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX >= 0) {
        mask.width = maxX - minX + 1;
        mask.height = maxY - minY + 1;
        mask.alpha.resize(static_cast<std::size_t>(mask.width) * mask.height);
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                mask.alpha[static_cast<std::size_t>(y) * mask.width + x] =
                    alphaAt(minX + x, minY + y);
            }
        }
    }
    SDL_FreeSurface(argb);
    return mask;
}

// Letters and digits are sized by the height of a capital, so "Q" and "J" keep the size of
// "K"; symbols by their own ink.
bool IsText(std::string_view s) {
    // ASCII letters and digits only. The bytes of a suit symbol fall outside all three ranges, so
    // symbols are not text, and neither is the empty string. "10" is.
    for (const char c : s) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum) return false;
    }
    return !s.empty();
}

}  // namespace

// Returns a mask whose reference letter is about `pixelHeight` tall, drawn once and kept for the
// life of this object. The masks sit behind unique_ptr, so a returned reference stays good while
// later calls add more; DrawFace holds two while it asks for a third.
const Mask& Pictures::Glyph(std::string_view utf8, bool bold, int pixelHeight) {
    pixelHeight = std::max(3, pixelHeight);
    // The key joins text, weight and height, as in "K|b|34", so one letter is stored separately
    // for each size it is drawn at.
    std::string key(utf8);
    key += bold ? "|b|" : "|r|";
    key += std::to_string(pixelHeight);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return *it->second;

    const std::string text(utf8);
    const std::string reference = IsText(utf8) ? std::string("H") : text;
    // Guess a point size, measure the reference's ink, and correct the guess once.
    int pointSize = std::max(4, static_cast<int>(std::lround(pixelHeight * 1.36)));
    // Measures the reference rather than the text itself: "Q" is sized by "H", and its tail then
    // hangs below without shrinking the letter.
    const Mask probe = RenderInk(fonts_.Get(bold, pointSize), reference);
    // A height of 0 means nothing was drawn, and dividing by it must be avoided. A miss of one
    // pixel is accepted. For 20 pixels the guess is 27 points; should that come out 22 tall, the
    // size becomes 27 x 20 / 22, rounded to 25.
    if (probe.height > 0 && std::abs(probe.height - pixelHeight) > 1) {
        pointSize = std::max(4, static_cast<int>(std::lround(
                                    pointSize * static_cast<double>(pixelHeight) / probe.height)));
    }
    // The probe is already the answer when the text is its own reference and the size was not
    // corrected, which saves a second rendering. A failed rendering is stored as an empty mask
    // like any other, so it is not tried again.
    auto mask = std::make_unique<Mask>(
        (reference == text &&
         pointSize == std::max(4, static_cast<int>(std::lround(pixelHeight * 1.36))))
            ? probe
            : RenderInk(fonts_.Get(bold, pointSize), text));
    // Taken before the pointer is moved into the cache. The move hands over ownership but leaves
    // the mask at the same address.
    const Mask& ref = *mask;
    glyphs_.emplace(std::move(key), std::move(mask));
    return ref;
}

namespace {

// Glyphs sized in design units of the canvas they are drawn on.
struct Ink {
    // Painters think in design units, the glyph cache in pixels. This converts: a symbol 13 units
    // high on a canvas of 2 pixels per unit is asked for at 26 pixels. It holds only a reference,
    // so the painters can take it by value.
    Pictures& pictures;
    const Mask& Get(std::string_view text, bool bold, float designHeight, const Canvas& c) {
        return pictures.Glyph(text, bold,
                              static_cast<int>(std::lround(designHeight * c.PixelsPerUnit())));
    }
};

// Where the suit symbols of a number card lie, as on printed cards: three columns, symbols
// in the lower half turned upside down.
struct Pip {
    float x, y;
};
std::vector<Pip> PipLayout(int rank) {
    constexpr float l = 32, m = 48, r = 64;
    // The middle row falls at 67, exactly half the card's height, and a third of the span is
    // 27.33. The four-row columns of the nine and ten therefore lie at 26, 53.33, 80.67 and 108.
    constexpr float top = 26, bottom = 108, mid = (top + bottom) / 2;
    constexpr float third = (bottom - top) / 3;
    // Only the y values are used; `sides` supplies the two x positions.
    const Pip column[] = {{0, top}, {0, top + third}, {0, bottom - third}, {0, bottom}};
    std::vector<Pip> pips;
    const auto sides = [&](std::initializer_list<float> ys) {
        for (const float y : ys) {
            pips.push_back({l, y});
            pips.push_back({r, y});
        }
    };
    switch (rank) {
        case 2:
            pips = {{m, top}, {m, bottom}};
            break;
        case 3:
            pips = {{m, top}, {m, mid}, {m, bottom}};
            break;
        case 4:
        case 5:
            sides({top, bottom});
            if (rank == 5) pips.push_back({m, mid});
            break;
        case 6:
        case 7:
        case 8:
            sides({top, mid, bottom});
            // The seven adds one symbol halfway between the upper rows, at 46.5, and the eight
            // another at 87.5, its mirror image below the middle.
            if (rank >= 7) pips.push_back({m, (top + mid) / 2});
            if (rank == 8) pips.push_back({m, (mid + bottom) / 2});
            break;
        default:  // 9 and 10: two columns of four
            for (const Pip& p : column)
                sides({p.y});
            if (rank == 9) pips.push_back({m, mid});
            if (rank == 10) {
                // The ten's two middle symbols lie halfway between the outer rows, at 39.67 and
                // 94.33, which together with the eight at the sides makes ten.
                pips.push_back({m, (column[0].y + column[1].y) / 2});
                pips.push_back({m, (column[2].y + column[3].y) / 2});
            }
            break;
    }
    return pips;
}

// Paints from the back forwards: body, corner tints, the two indexes, then the middle, chosen by
// rank. `card` is the number from 1 to 52 that Parse let through. The deck's slug gives only the
// border, tint and accent; the ink depends on the suit alone.
void DrawFace(Canvas& c, Ink ink, std::string_view slug, int card) {
    const DeckStyle style = StyleOfDeck(slug);
    const CurrentCard suit = SuitOf(card);
    const int position = RankPosition(card);
    const Rgba inkColor =
        (suit == CurrentCard::Heart || suit == CurrentCard::Diamond) ? kRedInk : kBlackInk;

    DrawCardBody(c, kPaper, raster::Shade(style.accent, 0.9f), 1.6f);
    // Corner tint behind each index.
    const Rgba tint = WithAlpha(style.accent, 0.13f);
    // Captures the centre, so one shape serves both corners. The lower right one is the upper left
    // turned half a circle about the card's middle: 25 and 47 become 96 - 25 = 71 and 134 - 47 =
    // 87.
    const auto patch = [](float cx, float cy) {
        return
            [cx, cy](float x, float y) { return raster::SdRoundRect(x, y, cx, cy, 10.5f, 21, 4); };
    };
    c.Fill(1, 1, 25, 47, patch(12.5f, 23.5f), tint);
    c.Fill(71, 87, 95, 133, patch(kCardW - 12.5f, kCardH - 23.5f), tint);

    // The index is what a fanned hand shows: large and bold.
    const std::string_view rank = RankText(position);
    const std::string_view symbol = SuitSymbol(suit);
    // "10" is the one rank with two characters and is set smaller, 12.5 units against 17, to fit
    // the width of the corner tint.
    const Mask& rankMask = ink.Get(rank, true, rank.size() > 1 ? 12.5f : 17, c);
    const Mask& smallSuit = ink.Get(symbol, false, 13, c);
    c.DrawMaskCentred(rankMask, 12.5f, 14.5f, inkColor);
    c.DrawMaskCentred(smallSuit, 12.5f, 34, inkColor);
    // The same two masks once more, at mirrored positions and with the last argument turning them
    // upside down, so the card reads from either end.
    c.DrawMaskCentred(rankMask, kCardW - 12.5f, kCardH - 14.5f, inkColor, true);
    c.DrawMaskCentred(smallSuit, kCardW - 12.5f, kCardH - 34, inkColor, true);

    // Positions 10 to 12 are jack, queen and king, 13 is the ace, and the number cards below them
    // have one symbol more than their position: position 1 is the two.
    if (position >= 10 && position <= 12) {
        const Court court = position == 10   ? Court::Jack
                            : position == 11 ? Court::Queen
                                             : Court::King;
        DrawCourtFigure(c, court, ink.Get(symbol, false, 9, c), inkColor, style.accent);
    } else if (position == 13) {  // ace: one big suit, the ace of spades in a ring
        if (suit == CurrentCard::Spade) {
            c.Fill(
                12, 31, 84, 103,
                [](float x, float y) {
                    return std::abs(raster::SdCircle(x, y, kCardW / 2, kCardH / 2, 33)) - 1.2f;
                },
                raster::Shade(style.accent, 0.9f));
        }
        c.DrawMaskCentred(ink.Get(symbol, false, 52, c), kCardW / 2, kCardH / 2, inkColor);
    } else {
        const int pips = position + 1;
        // Symbols shrink as they multiply: 20 units up to three of them, 17 up to eight, 15 for
        // the nine and ten, whose rows lie closer together.
        const float size = pips <= 3 ? 20 : pips <= 8 ? 17 : 15;
        const Mask& pip = ink.Get(symbol, false, size, c);
        // The extra unit past the middle keeps symbols on the centre row upright: their y is 67,
        // equal to half the height, and a rounding error must not flip them.
        for (const Pip& p : PipLayout(pips))
            c.DrawMaskCentred(pip, p.x, p.y, inkColor, p.y > kCardH / 2 + 1);
    }
}

void DrawBack(Canvas& c, Ink ink, std::string_view slug) {
    const DeckStyle style = StyleOfDeck(slug);
    DrawCardBody(c, kPaper, raster::Shade(style.a, 0.8f), 1.2f);
    const float pixel = 1.0f / c.PixelsPerUnit();
    const auto panel = [](float x, float y) {
        // Half sizes of 40 and 59 round the card's centre leave 8 units of paper on each side, so
        // the pattern never touches the border.
        return raster::SdRoundRect(x, y, kCardW / 2, kCardH / 2, 40, 59, 4);
    };
    c.Fill(7, 7, 89, 127, panel, [&](float x, float y) { return BackPattern(style, x, y, pixel); });
    // A medallion with a spade in the middle.
    const auto medal = [](float x, float y) {
        return raster::SdCircle(x, y, kCardW / 2, kCardH / 2, 15);
    };
    // Distance into the disc is the negated signed distance. The outer 1.6 units take the bright
    // colour as a rim, the rest the light one, on which the dark spade is then set.
    c.Fill(32, 51, 64, 83, medal, [&](float x, float y) {
        return raster::Mix(style.b, style.c, SmoothStep(1.6f - pixel, 1.6f + pixel, -medal(x, y)));
    });
    c.DrawMaskCentred(ink.Get("\u2660", false, 16, c), kCardW / 2, kCardH / 2, style.a);
}

void DrawCardIcon(Canvas& c, Ink ink, std::string_view slug) {
    // Three small backs fanned from a point below their middle.
    const int bw = std::max(4, static_cast<int>(std::lround(34 * c.ScaleX())));
    const int bh = std::max(6, static_cast<int>(std::lround(48 * c.ScaleY())));
    // A canvas with few pixels but the full card's design units, so DrawBack works on it
    // unchanged. The back is drawn once and then stamped three times.
    Canvas back(bw, bh, kCardW, kCardH);
    DrawBack(back, ink, slug);
    // The pivot is the middle of the small back, 92 percent of the way down, and it is laid on the
    // point (32, 58) of the icon. The angles are in radians, about 24 degrees to each side, and
    // the right-hand card comes last and lies on top.
    const float ax = static_cast<float>(bw) * 0.5f, ay = static_cast<float>(bh) * 0.92f;
    const float bx = 32 * c.ScaleX(), by = 58 * c.ScaleY();
    for (const float angle : {-0.42f, 0.0f, 0.42f})
        c.DrawRotated(back, ax, ay, bx, by, angle);
}

// Computes each pixel from its position alone and writes it straight into the surface, without a
// Canvas. The surface has to be in the byte order that NewSurface asks for.
void DrawBoard(SDL_Surface* s, std::string_view slug) {
    const BoardStyle style = StyleOfBoard(slug);
    const raster::NoiseTable noise(style.seed);
    const float sx = static_cast<float>(s->w) / 540, sy = static_cast<float>(s->h) / 960;
    const auto rows = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            // The half takes the pixel's centre. Width and height are scaled separately, so a
            // surface of other proportions shows the whole table stretched instead of cropping it.
            const float y = (static_cast<float>(j) + 0.5f) / sy;
            auto* row =
                static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(j) * s->pitch;
            for (int i = 0; i < s->w; ++i) {
                const float x = (static_cast<float>(i) + 0.5f) / sx;
                // Grain is looked up by pixel, not by design point, so it stays one pixel fine at
                // any resolution.
                const Rgba c = BoardColor(style, noise, x, y, noise.At(i, j * 3 + 1));
                std::uint8_t* p = row + i * 4;
                p[0] = static_cast<std::uint8_t>(raster::Clamp01(c.r) * 255 + 0.5f);
                p[1] = static_cast<std::uint8_t>(raster::Clamp01(c.g) * 255 + 0.5f);
                p[2] = static_cast<std::uint8_t>(raster::Clamp01(c.b) * 255 + 0.5f);
                p[3] = 255;
            }
        }
    };
    // A full-screen table is the one big picture: share its rows among the cores, each
    // pixel computed the same way whichever thread does it.
    const int pixels = s->w * s->h;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // One thread for each 65536 pixels, within 1 and the smaller of the core count and eight. A
    // 540 x 960 table has 518400 pixels and gets seven where the cores allow it; a small one is
    // drawn without helpers. The core count may be reported as 0, hence the minimum of one, which
    // also keeps the clamp's limits in order.
    const int threads = std::clamp(pixels / 65536, 1, std::min(cores, 8));
    std::vector<std::thread> helpers;
    // Rounded up, so that the bands cover all the rows. Seven threads on 960 rows take 138 each
    // and the last one stops at 960 with 132; the minimum with the height also leaves surplus
    // threads an empty range.
    const int band = (s->h + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        helpers.emplace_back(rows, std::min(s->h, t * band), std::min(s->h, (t + 1) * band));
    }
    // The calling thread does the first band itself. Bands share no row and the style and noise
    // are only read, so no lock is needed.
    rows(0, std::min(s->h, band));
    // The helpers use this function's locals by reference, so all of them must finish before it
    // returns.
    for (std::thread& t : helpers)
        t.join();
}

void DrawBoardIcon(Canvas& c, std::string_view slug) {
    const BoardStyle style = StyleOfBoard(slug);
    const raster::NoiseTable noise(style.seed);
    const auto tile = [](float x, float y) {
        return raster::SdRoundRect(x, y, 32, 32, 31, 31, 10);
    };
    const float pixel = 1.0f / c.PixelsPerUnit();
    // The middle square of the table, edge to edge, so its light and edges show.
    c.Fill(0, 0, 64, 64, tile, [&](float x, float y) {
        // 64 icon units stand for the table's full 540, and y starts at 210, so rows 210 to 750
        // are shown, the centred square of the 960.
        const float bx = x * (540.0f / 64), by = 210 + y * (540.0f / 64);
        const Rgba t = BoardColor(style, noise, bx, by,
                                  noise.At(static_cast<int>(x * 8), static_cast<int>(y * 8)));
        // A white rim 1.5 units wide, blended over one pixel to each side into the table colour.
        return raster::Mix({1, 1, 1, 1}, t, SmoothStep(1.5f - pixel, 1.5f + pixel, -tile(x, y)));
    });
}

// Builds the portrait in layers from back to front, and the order is what hides the joins: long
// hair lies under the shoulders and head, the neck under the head, hats over hair, glasses over
// eyes. All choices come from the slug's hash, so a name keeps its face.
void DrawAvatar(Canvas& c, Ink ink, std::string_view slug) {
    const float hue = PickUnit(slug, 10);
    // This salt gives every catalogue portrait its own hair, hair style and backdrop.
    const std::uint32_t look = Pick(slug, 76433);
    static const Rgba kSkins[] = {{0.99f, 0.85f, 0.72f}, {0.94f, 0.76f, 0.6f},
                                  {0.82f, 0.6f, 0.44f},  {0.66f, 0.45f, 0.3f},
                                  {0.48f, 0.32f, 0.22f}, {0.97f, 0.8f, 0.68f}};
    static const Rgba kHair[] = {{0.12f, 0.09f, 0.07f}, {0.36f, 0.22f, 0.12f}, {0.72f, 0.5f, 0.22f},
                                 {0.85f, 0.72f, 0.42f}, {0.62f, 0.18f, 0.08f}, {0.6f, 0.6f, 0.62f},
                                 {0.2f, 0.2f, 0.3f}};
    // One hash is read like a number with mixed digits: six skins, seven hairs, six styles, four
    // backdrops, three cases for glasses. Each divisor is the product of the counts before it, 6,
    // 42, 252 and 1008. A hash of 1000 gives skin 4, hair 5, style 5, backdrop 3 and glasses. A
    // longer table shifts the divisors after it.
    const Rgba skin = kSkins[look % 6];
    const Rgba hair = kHair[(look / 6) % 7];
    const int style = static_cast<int>((look / 42) % 6);
    const int backdrop = static_cast<int>((look / 252) % 4);
    const bool glasses = (look / 1008) % 3 == 0;
    const Rgba back = raster::Hsv(hue, 0.45f, 0.85f);
    const Rgba shirt = raster::Hsv(hue + 0.45f + 0.1f * PickUnit(slug, 12), 0.6f, 0.62f);
    const Rgba dark{0.15f, 0.1f, 0.1f};

    // Backdrop: a lit gradient, a two-tone split, rings or rays.
    const Rgba second = raster::Hsv(hue + 0.12f, 0.5f, 0.7f);
    c.Fill(
        0, 0, 128, 128, [](float x, float y) { return raster::SdCircle(x, y, 64, 64, 63); },
        [&](float x, float y) {
            // Lighter at the top and darker towards the bottom, with a slight lean to the right.
            // The switch below sets t, how much of the second colour is laid over this, at most 55
            // percent.
            const Rgba lit = raster::Mix(raster::Shade(back, 1.15f), raster::Shade(back, 0.8f),
                                         raster::Clamp01((y + 0.3f * x) / 150));
            const float dx = x - 64, dy = y - 64;
            float t = 0;
            switch (backdrop) {
                case 1:
                    t = SmoothStep(-1, 1, x - y * 0.6f - 26);
                    break;
                case 2:
                    // The distance from the middle in periods of 16 units, folded to a triangle
                    // wave and cut with a soft threshold, gives rings of equal width.
                    t = SmoothStep(0.4f, 0.6f,
                                   std::abs(raster::Frac(raster::Length(dx, dy) / 16) - 0.5f) * 2);
                    break;
                case 3:
                    // Twelve whole periods in a turn, so the rays meet without a break where atan2
                    // jumps.
                    t = SmoothStep(
                        0.4f, 0.6f,
                        std::abs(raster::Frac(std::atan2(dy, dx) / (2 * kPi) * 12) - 0.5f) * 2);
                    break;
                default:
                    break;
            }
            return raster::Mix(lit, second, t * 0.55f);
        });
    // Long hair falls behind the head and shoulders.
    if (style == 1) {
        // Drawn before the shoulders and head, which then cover its middle and leave hair showing
        // at the sides.
        c.Fill(
            30, 28, 98, 108,
            [](float x, float y) { return raster::SdRoundRect(x, y, 64, 68, 31, 40, 24); }, hair);
    }
    // Shoulders and neck.
    c.Fill(
        14, 92, 114, 128, [](float x, float y) { return raster::SdEllipse(x, y, 64, 132, 48, 36); },
        shirt);
    // The neck is a little darker than the face, as if in the chin's shade, and reaches up behind
    // the head drawn next.
    c.Fill(
        54, 72, 74, 102,
        [](float x, float y) { return raster::SdRoundRect(x, y, 64, 90, 9, 14, 5); },
        raster::Shade(skin, 0.88f));
    // Head and ears.
    c.Fill(
        36, 30, 92, 90, [](float x, float y) { return raster::SdEllipse(x, y, 64, 60, 23, 28); },
        skin);
    for (const float ex : {40.5f, 87.5f}) {
        c.Fill(
            ex - 6, 54, ex + 6, 70,
            [ex](float x, float y) { return raster::SdEllipse(x, y, ex, 62, 4.5f, 6.5f); },
            raster::Shade(skin, 0.93f));
    }
    // Hair or hat on top.
    const auto cap = [](float x, float y) {
        // The larger of two distances is the overlap of both shapes: here an ellipse and the
        // half-plane above y = 48, which gives a cap with a straight hairline.
        return std::max(raster::SdEllipse(x, y, 64, 54, 25, 25), y - 48);
    };
    switch (style) {
        case 0:  // short
        case 1:  // long (back part drawn above)
            c.Fill(36, 26, 92, 52, cap, hair);
            break;
        case 2:  // bun
            c.Fill(36, 26, 92, 52, cap, hair);
            c.Fill(
                52, 14, 76, 36, [](float x, float y) { return raster::SdCircle(x, y, 64, 25, 10); },
                hair);
            break;
        case 3: {  // spiky
            c.Fill(36, 26, 92, 52, cap, hair);
            // Static, so the lambda below can use it without a capture. The zigzag rises above the
            // cap, whose hair fills the part beneath.
            static const Point kSpikes[] = {{40, 40}, {44, 22}, {52, 34}, {58, 18}, {64, 32},
                                            {72, 18}, {76, 34}, {84, 22}, {88, 40}};
            c.Fill(
                38, 16, 90, 42, [](float x, float y) { return raster::SdPolygon(x, y, kSpikes); },
                hair);
            break;
        }
        case 4: {  // hat with a brim over short hair; the hat's colour follows the hair's
            // Two short tufts beside the face, put down first so that they show from under the
            // brim.
            for (const float hx : {41.5f, 86.5f}) {
                c.Fill(
                    hx - 5, 40, hx + 5, 62,
                    [hx](float x, float y) {
                        return raster::SdRoundRect(x, y, hx, 50, 3.5f, 9, 3);
                    },
                    hair);
            }
            c.Fill(36, 26, 92, 52, cap, hair);
            const Rgba hat =
                raster::Hsv(0.13f * static_cast<float>((look / 6) % 7) + 0.05f, 0.55f, 0.4f);
            c.Fill(
                44, 12, 84, 44,
                [](float x, float y) { return raster::SdRoundRect(x, y, 64, 29, 19, 15, 6); }, hat);
            c.Fill(
                30, 38, 98, 50,
                [](float x, float y) { return raster::SdRoundRect(x, y, 64, 44, 33, 4, 4); },
                raster::Shade(hat, 0.8f));
            c.Fill(
                44, 34, 84, 40,
                [](float x, float y) { return raster::SdRoundRect(x, y, 64, 37, 19, 2.2f, 1); },
                raster::Hsv(hue, 0.7f, 0.8f));
            break;
        }
        default:  // curly: a crown of curls
            for (int k = 0; k < 7; ++k) {
                // Seven curls from 9 to 171 degrees along an ellipse round the top of the head,
                // evenly spaced. The sine is subtracted because y grows downwards here.
                const float a = kPi * (0.05f + 0.9f * static_cast<float>(k) / 6);
                const float cx = 64 - 24 * std::cos(a), cy = 52 - 20 * std::sin(a);
                c.Fill(
                    cx - 10, cy - 10, cx + 10, cy + 10,
                    [cx, cy](float x, float y) { return raster::SdCircle(x, y, cx, cy, 9); }, hair);
            }
            break;
    }
    // Eyes, brows and a smile.
    for (const float ex : {55.0f, 73.0f}) {
        // An eye, then a brow above it in a darker tone of the hair.
        c.Fill(
            ex - 4, 58, ex + 4, 66,
            [ex](float x, float y) { return raster::SdCircle(x, y, ex, 62, 2.8f); }, dark);
        c.Fill(
            ex - 7, 51, ex + 7, 57,
            [ex](float x, float y) {
                return raster::SdSegment(x, y, ex - 4.5f, 55, ex + 4.5f, 54, 1.2f);
            },
            raster::Shade(hair, 0.8f));
    }
    if (glasses) {
        for (const float ex : {55.0f, 73.0f}) {
            c.Fill(
                ex - 9, 53, ex + 9, 71,
                [ex](float x, float y) {
                    // The absolute distance to a circle less a constant turns the disc into a
                    // stroke: here a lens frame 2.2 units wide.
                    return std::abs(raster::SdCircle(x, y, ex, 62, 6.5f)) - 1.1f;
                },
                dark);
        }
        c.Fill(
            60, 59, 68, 63,
            [](float x, float y) { return raster::SdSegment(x, y, 61.5f, 61, 66.5f, 61, 1.0f); },
            dark);
    }
    c.Fill(
        52, 68, 76, 82,
        [](float x, float y) {
            // A circle's stroke cut to the part below y = 72. The circle's centre is at 68, so
            // only its lower arc remains, which makes the smile.
            return std::max(std::abs(raster::SdCircle(x, y, 64, 68, 10)) - 1.6f, 72 - y);
        },
        raster::Shade(skin, 0.55f));
    // Initials on a badge at the bottom, wholly inside the round picture and its rim.
    const std::string initials = Initials(slug);
    if (!initials.empty()) {
        // Half the badge's width: 17 units for two letters, 12 for one.
        const float half = initials.size() > 1 ? 17 : 12;
        c.Fill(
            64 - half - 1, 96, 64 + half + 1, 116,
            [half](float x, float y) { return raster::SdRoundRect(x, y, 64, 106, half, 9, 9); },
            Rgba{0.08f, 0.08f, 0.12f, 0.72f});
        c.DrawMaskCentred(ink.Get(initials, true, 11, c), 64, 106, kWhiteInk);
    }
    // The shoulders and long hair run past the round outline and are cut off here. It has to come
    // before the rim, whose outer edge, 61.5 + 1.5, lies exactly on the clip's radius of 63 and
    // covers the cut.
    c.Clip([](float x, float y) { return raster::SdCircle(x, y, 64, 64, 63); });
    c.Fill(
        0, 0, 128, 128,
        [](float x, float y) { return std::abs(raster::SdCircle(x, y, 64, 64, 61.5f)) - 1.5f; },
        Rgba{1, 1, 1, 0.9f});
}

// A padlock of `k` times its 48-unit size with its body centred at (cx, cy): the shackle's
// distance, then the body's.
float SdShackle(float x, float y, float cx, float cy, float k) {
    // The bow is a ring centred 12 k above the body's centre, 9 k in radius and 6 k thick, with
    // everything below its centre cut away by the second distance.
    const float arc = std::max(std::abs(raster::Length(x - cx, y - cy + 12 * k) - 9 * k) - 3 * k,
                               y - (cy - 12 * k));
    // Two straight legs lead from the bow's ends down to the body's centre line. Their lower parts
    // vanish because the body is filled after the shackle.
    const float legs =
        std::min(raster::SdSegment(x, y, cx - 9 * k, cy - 12 * k, cx - 9 * k, cy, 3 * k),
                 raster::SdSegment(x, y, cx + 9 * k, cy - 12 * k, cx + 9 * k, cy, 3 * k));
    return std::min(arc, legs);
}
float SdLockBody(float x, float y, float cx, float cy, float k) {
    return raster::SdRoundRect(x, y, cx, cy, 15 * k, 11 * k, 3 * k);
}
// The order matters: the body covers the shackle's legs, and the keyhole, a circle joined to a
// short stem, goes on top. At k = 1 the shackle rises 24 units above the centre, within the box of
// 26.
void DrawPadlock(Canvas& c, float cx, float cy, float k, Rgba shackle, Rgba body, Rgba hole) {
    c.Fill(
        cx - 16 * k, cy - 26 * k, cx + 16 * k, cy + 12 * k,
        [=](float x, float y) { return SdShackle(x, y, cx, cy, k); }, shackle);
    c.Fill(
        cx - 16 * k, cy - 12 * k, cx + 16 * k, cy + 12 * k,
        [=](float x, float y) { return SdLockBody(x, y, cx, cy, k); }, body);
    c.Fill(
        cx - 4 * k, cy - 5 * k, cx + 4 * k, cy + 7 * k,
        [=](float x, float y) {
            return std::min(raster::SdCircle(x, y, cx, cy - 1 * k, 3 * k),
                            raster::SdSegment(x, y, cx, cy, cx, cy + 5 * k, 1.4f * k));
        },
        hole);
}

// Draws one symbol in the design units of its table row. All but the wheel and the black shadow
// are white or grey, which leaves their colour to a tint: white takes the tint in full, and greys
// become its darker shades.
void DrawUi(Canvas& c, Ink ink, Ui ui) {
    const float pixel = 1.0f / c.PixelsPerUnit();
    const PictureSize size = [ui] {
        for (const UiEntry& e : kUi) {
            if (e.ui == ui) return e.size;
        }
        return PictureSize{64, 64};
    }();
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    const Rgba white{1, 1, 1, 1};
    switch (ui) {
        case Ui::White:
            // The distance is constantly far inside and the box reaches past the canvas, so each
            // pixel is fully white, the outermost ones too, with no softened edge when it is
            // stretched.
            c.Fill(
                -1, -1, w + 1, h + 1, [](float, float) { return -100.0f; }, white);
            break;
        case Ui::Panel: {
            const auto sd = [](float x, float y) {
                // To the very edge: stretched over a wide window, an inset would show what lies
                // under.
                return raster::SdRoundRect(x, y, 48, 48, 48, 48, 16);
            };
            c.Fill(0, 0, w, h, sd, [&](float x, float y) {
                return raster::Mix(white, Rgba{0.9f, 0.9f, 0.9f, 1},
                                   SmoothStep(3 - pixel, 3 + pixel, -sd(x, y)));
            });
            break;
        }
        case Ui::Button: {
            const auto sd = [](float x, float y) {
                return raster::SdRoundRect(x, y, 96, 32, 95.5f, 31.5f, 31.5f);
            };
            // The grey falls from 1 to 0.78 down the button, with a highlight on the upper half.
            // For the lip, 10 is added to the inner distance above y = 32, which puts the upper
            // edge past the 3-unit blend, so only the lower half gets the dark edge.
            c.Fill(0, 0, w, h, sd, [&](float x, float y) {
                const float shade = 1.0f - 0.22f * SmoothStep(8, 60, y);
                Rgba base{shade, shade, shade, 1};
                // Top highlight: a lighter band along the upper half.
                const float hi =
                    1 - SmoothStep(-2, 2, raster::SdRoundRect(x, y, 96, 17, 84, 11, 11));
                base = raster::Mix(base, white, hi * 0.7f);
                // A darker lip at the bottom edge.
                return raster::Mix(Rgba{0.68f, 0.68f, 0.68f, 1}, base,
                                   SmoothStep(0, 3, -sd(x, y) + (y < 32 ? 10 : 0)));
            });
            break;
        }
        case Ui::Circle:
            c.Fill(
                0, 0, w, h, [](float x, float y) { return raster::SdCircle(x, y, 32, 32, 31.5f); },
                white);
            break;
        case Ui::Ring:
            c.Fill(
                0, 0, w, h, [](float x, float y) { return raster::SdCircle(x, y, 64, 64, 63.5f); },
                [](float x, float y) {
                    // Measured from a circle of radius 48. The core is solid to 1.5 units on
                    // either side and gone at 3.5; the glow falls off as a bell curve on both
                    // sides and has sunk to about 0.1 at the picture's edge.
                    const float d = raster::Length(x - 64, y - 64) - 48;
                    const float glow = std::exp(-d * d / 120) * 0.75f;
                    const float core = 1 - SmoothStep(1.5f, 3.5f, std::abs(d));
                    return Rgba{1, 1, 1, std::max(glow, core)};
                });
            break;
        case Ui::Marker: {  // a crown
            // Static like the other outlines here, so that a lambda without captures can read it.
            // Taking 0.8 off the polygon's distance makes the crown that much larger and rounds
            // its corners.
            static const Point kCrown[] = {{8, 39},  {5, 13},  {16, 23}, {24, 8},
                                           {32, 23}, {43, 13}, {40, 39}};
            c.Fill(
                0, 0, w, h, [](float x, float y) { return raster::SdPolygon(x, y, kCrown) - 0.8f; },
                white);
            for (const Point p : {Point{6, 12}, Point{24, 7}, Point{42, 12}}) {
                c.Fill(
                    p.x - 5, p.y - 5, p.x + 5, p.y + 5,
                    [p](float x, float y) { return raster::SdCircle(x, y, p.x, p.y, 3.2f); },
                    white);
            }
            c.Fill(
                6, 38, 42, 45,
                [](float x, float y) { return raster::SdRoundRect(x, y, 24, 41.5f, 17, 3, 1.5f); },
                Rgba{0.85f, 0.85f, 0.85f, 1});
            break;
        }
        case Ui::Pointer: {  // an arrow pointing down, with a dark rim so it reads on white
            static const Point kArrow[] = {{16, 4},  {32, 4}, {32, 32}, {44, 32},
                                           {24, 60}, {4, 32}, {16, 32}};
            const auto sd = [](float x, float y) { return raster::SdPolygon(x, y, kArrow) - 1.5f; };
            c.Fill(0, 0, w, h, sd, [&](float x, float y) {
                return raster::Mix(Rgba{0.2f, 0.2f, 0.2f, 1}, white,
                                   SmoothStep(1.6f - pixel, 1.6f + pixel, -sd(x, y)));
            });
            break;
        }
        case Ui::Coin: {
            const auto sd = [](float x, float y) { return raster::SdCircle(x, y, 24, 24, 23); };
            c.Fill(0, 0, w, h, sd, [&](float x, float y) {
                const float r = raster::Length(x - 24, y - 24);
                // Full light up to x + y = 20 at the upper left, falling to 0.75 at x + y = 60.
                // The difference of two steps below is 1 only between radius 17.5 and 18.5, which
                // makes an engraved line.
                const float light = 1 - 0.25f * raster::Clamp01((x + y - 20) / 40);
                const float rim = SmoothStep(16.5f, 17.5f, r) - SmoothStep(18.5f, 19.5f, r);
                const float v = light * (1 - 0.22f * rim);
                return Rgba{v, v, v, 1};
            });
            c.DrawMaskCentred(ink.Get("\u2660", true, 16, c), 24, 24, Rgba{0.72f, 0.72f, 0.72f, 1});
            break;
        }
        case Ui::Crystal: {
            static const Point kGem[] = {{14, 8}, {34, 8}, {44, 19}, {24, 44}, {4, 19}};
            const auto sd = [](float x, float y) { return raster::SdPolygon(x, y, kGem); };
            c.Fill(0, 0, w, h, sd, [](float x, float y) {
                // Facets: the table on top, side planes shaded by which side of the point.
                float v;
                if (y < 19) {
                    v = (x > 17 && x < 31) ? 1.0f : 0.86f;
                } else {
                    v = x < 24 ? 0.78f : 0.64f;
                    // A brighter strip down the middle that narrows with the gem: 11.25 units to
                    // each side at y = 19, 4.5 at y = 34 and nothing at the point, y = 44.
                    if (std::abs(x - 24) < (44 - y) * 0.45f) v += 0.12f;
                }
                return Rgba{v, v, v, 1};
            });
            break;
        }
        case Ui::Star: {
            Point star[10];
            for (int k = 0; k < 10; ++k) {
                // Starts straight up and goes on in steps of 36 degrees, with outer points at even
                // numbers and inner ones at odd. Unlike the static outlines, this array is local,
                // so the lambda has to capture it.
                const float a = -kPi / 2 + static_cast<float>(k) * kPi / 5;
                const float r = (k % 2 == 0) ? 22.5f : 9.5f;
                star[k] = {24 + r * std::cos(a), 25.5f + r * std::sin(a)};
            }
            c.Fill(
                0, 0, w, h,
                [&star](float x, float y) { return raster::SdPolygon(x, y, star) - 0.5f; },
                [](float x, float y) {
                    const float v = 1 - 0.2f * raster::Clamp01((y - 8) / 36) - 0.05f * (x > 24);
                    return Rgba{v, v, v, 1};
                });
            break;
        }
        case Ui::Pause:
            for (const float cx : {16.0f, 32.0f}) {
                c.Fill(
                    cx - 7, 6, cx + 7, 42,
                    [cx](float x, float y) {
                        return raster::SdRoundRect(x, y, cx, 24, 5.5f, 17, 2.5f);
                    },
                    white);
            }
            break;
        case Ui::Spade:
            c.DrawMaskCentred(ink.Get("\u2660", false, 118, c), 64, 64, white);
            break;
        case Ui::Halo:  // a bright rim just outside a disc of radius 43, glowing outwards
            c.Fill(
                0, 0, w, h, [](float x, float y) { return raster::SdCircle(x, y, 64, 64, 63.5f); },
                [](float x, float y) {
                    // The rim is centred on radius 46 and half faded 3 units from it, which puts
                    // its inner border at 43. The glow is added only where d is positive, so the
                    // disc inside stays clear.
                    const float d = raster::Length(x - 64, y - 64) - 46;
                    const float rim = 1 - SmoothStep(2, 4, std::abs(d));
                    const float glow = d > 0 ? std::exp(-d * d / 90) : 0;
                    return Rgba{1, 1, 1, std::max(rim, 0.85f * glow)};
                });
            break;
        case Ui::Spinner:  // an open ring fading towards its tail; turned by its node
            c.Fill(
                0, 0, w, h,
                [](float x, float y) { return std::abs(raster::Length(x - 24, y - 24) - 17) - 3; },
                [](float x, float y) {
                    // The angle as a part of a turn from 0 to 1, beginning at the left. The first
                    // fifth is transparent and alpha then climbs to 1, so the bright end meets the
                    // gap abruptly and the other end fades into it.
                    const float turn = (std::atan2(y - 24, x - 24) + kPi) / (2 * kPi);
                    return Rgba{1, 1, 1, turn < 0.2f ? 0 : (turn - 0.2f) / 0.8f};
                });
            break;
        case Ui::Frame:  // a rounded outline around a button, glowing outwards
            c.Fill(
                0, 0, w, h,
                [](float x, float y) {
                    return raster::SdRoundRect(x, y, 36, 34, 35.5f, 33.5f, 16);
                },
                [](float x, float y) {
                    // The outline lies 6.5 units inside the picture on all sides, and that margin
                    // holds the glow. Inside the outline there is no glow, so the button's face
                    // stays free.
                    const float d = raster::SdRoundRect(x, y, 36, 34, 29, 27, 11);
                    const float rim = 1 - SmoothStep(1.5f, 3, std::abs(d));
                    const float glow = d > 0 ? std::exp(-d * d / 20) : 0;
                    return Rgba{1, 1, 1, std::max(rim, 0.8f * glow)};
                });
            break;
        case Ui::CardEdge:  // a band along a card's border, fading inwards; laid over the card
            c.Fill(0, 0, w, h, SdCard, [](float x, float y) {
                // The band is opaque for 4 units from the card's outline and then dies away as a
                // bell curve: 8 units in, alpha is about 0.2.
                const float in = -SdCard(x, y);
                return Rgba{1, 1, 1, in < 4 ? 1 : std::exp(-(in - 4) * (in - 4) / 10)};
            });
            break;
        case Ui::Node:
        case Ui::NodeLocked: {
            // A medallion lit from above: a darker rim, a bright edge inside it, the face.
            const auto sd = [](float x, float y) { return raster::SdCircle(x, y, 64, 64, 62); };
            c.Fill(0, 0, w, h, sd, [](float x, float y) {
                const float r = raster::Length(x - 64, y - 64);
                const float light = 1 - 0.2f * raster::Clamp01((y - 16) / 100);
                const float rim = SmoothStep(49, 51, r);
                const float edge = 1 - SmoothStep(1, 2.5f, std::abs(r - 47));
                // Three effects multiplied: the light falling from the top, the rim outside radius
                // 50 at 70 percent, and a slightly darker line round radius 47 where the rim meets
                // the face.
                const float v = light * (1 - 0.3f * rim) * (1 - 0.12f * edge);
                return Rgba{v, v, v, 1};
            });
            if (ui == Ui::NodeLocked) {
                // The locked form is the same medallion with a badge in the lower right corner;
                // the dark disc separates the padlock from it.
                c.Fill(
                    76, 76, 126, 126,
                    [](float x, float y) { return raster::SdCircle(x, y, 101, 101, 24); },
                    Rgba{0.16f, 0.16f, 0.16f, 1});
                DrawPadlock(c, 101, 106, 0.85f, Rgba{0.9f, 0.9f, 0.9f, 1}, white,
                            Rgba{0.16f, 0.16f, 0.16f, 1});
            }
            break;
        }
        case Ui::Lock:
            DrawPadlock(c, 24, 31, 1, Rgba{0.85f, 0.85f, 0.85f, 1}, white,
                        Rgba{0.35f, 0.35f, 0.35f, 1});
            break;
        case Ui::Check:
            c.Fill(
                0, 0, w, h,
                [](float x, float y) {
                    // The smaller of two distances joins the shapes: two round-ended strokes that
                    // share the point (19, 35) and so form one tick.
                    return std::min(raster::SdSegment(x, y, 9, 25, 19, 35, 4.5f),
                                    raster::SdSegment(x, y, 19, 35, 39, 12, 4.5f));
                },
                white);
            break;
        case Ui::Ticket: {
            // A ticket with a notch in each end and a perforation across it.
            const auto sd = [](float x, float y) {
                const float body = raster::SdRoundRect(x, y, 24, 24, 21, 14, 3);
                const float notch = std::min(raster::SdCircle(x, y, 3, 24, 5.5f),
                                             raster::SdCircle(x, y, 45, 24, 5.5f));
                // Taking the larger of the body and the negated notches cuts the two circles out
                // of the ticket's ends.
                return std::max(body, -notch);
            };
            c.Fill(0, 0, w, h, sd, [](float x, float y) {
                // Dashes in a line at x = 33, 2.5 units on and 2.5 off.
                const bool hole = std::abs(x - 33) < 1.2f && raster::Frac(y / 5) < 0.5f;
                const float v = hole ? 0.55f : 1 - 0.15f * raster::Clamp01((y - 10) / 28);
                return Rgba{v, v, v, 1};
            });
            c.DrawMaskCentred(ink.Get("\u2660", true, 14, c), 18, 24, Rgba{0.7f, 0.7f, 0.7f, 1});
            break;
        }
        case Ui::Wheel: {
            // Eight sectors, red and cream in turn from the top one clockwise, split by thin
            // lines, in a gold rim with a peg at each split. Drawn in colour: the node leaves it
            // untinted.
            const Rgba red{0.82f, 0.2f, 0.24f, 1}, cream{0.98f, 0.93f, 0.8f, 1};
            const Rgba gold{0.93f, 0.72f, 0.24f, 1}, line{0.62f, 0.44f, 0.12f, 1};
            c.Fill(
                0, 0, w, h, [](float x, float y) { return raster::SdCircle(x, y, 128, 128, 127); },
                [&](float x, float y) {
                    const float dx = x - 128, dy = 128 - y;  // y up, as the scene's angles
                    const float r = raster::Length(dx, dy);
                    if (r > 114) {
                        const float shade = 1 - 0.18f * raster::Clamp01((r - 114) / 13);
                        return Rgba{gold.r * shade, gold.g * shade, gold.b * shade, 1};
                    }
                    const float degrees = std::atan2(dy, dx) * 180 / kPi;
                    // Sector k is centred at 90 - 45 k degrees; splits lie halfway.
                    const float sector = (90 - degrees) / 45;
                    // Example: a point at 45 degrees, up and to the right, has sector 1 and is
                    // cream. Left of the centre the angle is 180 or -180, giving k = -2 or 6; both
                    // are even, so the jump of atan2 does not show.
                    const int k = static_cast<int>(raster::Floor(sector + 0.5f));
                    // 0 at a sector's centre, 0.5 on a split.
                    const float off = std::abs(raster::Frac(sector + 0.5f) - 0.5f);
                    // The distance to the nearest split line in units, from the radius and the
                    // angle left to it. Comparing a length rather than an angle keeps the lines
                    // equally thin from hub to rim.
                    const float split = r * std::sin((0.5f - off) * kPi / 4);
                    if (split < 1.3f || r > 110) return line;
                    // k can be negative and the remainder then is too, so 2 is added before the
                    // second remainder: k = -1 gives 1 and is cream like the other odd sectors.
                    return ((k % 2) + 2) % 2 == 0 ? red : cream;
                });
            for (int k = 0; k < 8; ++k) {
                // The splits lie at 22.5 degrees and each 45 after that, halfway between sector
                // centres, and the pegs are put there in the middle of the gold rim. The sine is
                // subtracted to turn the upward angle into the canvas's downward y.
                const float a = (22.5f + 45.0f * static_cast<float>(k)) * kPi / 180;
                const float px = 128 + 120.5f * std::cos(a), py = 128 - 120.5f * std::sin(a);
                c.Fill(
                    px - 5, py - 5, px + 5, py + 5,
                    [px, py](float x, float y) { return raster::SdCircle(x, y, px, py, 3.5f); },
                    Rgba{1, 0.96f, 0.84f, 1});
            }
            break;
        }
        case Ui::Chest: {
            // A lid over a box, two bands and a clasp.
            c.Fill(
                0, 0, w, h,
                [](float x, float y) { return raster::SdRoundRect(x, y, 24, 31, 20, 12, 2.5f); },
                [](float x, float) {
                    const bool band = std::abs(x - 13) < 2.5f || std::abs(x - 35) < 2.5f;
                    const float v = band ? 0.6f : 0.82f;
                    return Rgba{v, v, v, 1};
                });
            // The lid overlaps the top of the box, which is why it comes second. Its bands use the
            // same x positions so they run on from the box, in lighter greys, and the clasp then
            // covers the joint.
            c.Fill(
                0, 0, w, h,
                [](float x, float y) { return raster::SdRoundRect(x, y, 24, 15, 20, 7, 6); },
                [](float x, float) {
                    const bool band = std::abs(x - 13) < 2.5f || std::abs(x - 35) < 2.5f;
                    const float v = band ? 0.78f : 1.0f;
                    return Rgba{v, v, v, 1};
                });
            c.Fill(
                0, 0, w, h,
                [](float x, float y) { return raster::SdRoundRect(x, y, 24, 22, 4.5f, 5, 1.5f); },
                Rgba{0.45f, 0.45f, 0.45f, 1});
            break;
        }
        case Ui::Chip: {
            // A casino chip: a disc with six light notches round its edge and an inlaid ring.
            const auto sd = [](float x, float y) { return raster::SdCircle(x, y, 24, 24, 23); };
            c.Fill(0, 0, w, h, sd, [](float x, float y) {
                const float r = raster::Length(x - 24, y - 24);
                // The angle in steps of 60 degrees, so a notch is centred on each whole number. -3
                // and 3 are the same direction and both whole, so the count is six. A notch
                // reaches 10.8 degrees to either side.
                const float turn = std::atan2(y - 24, x - 24) / (kPi / 3);
                const bool notch = r > 17 && std::abs(turn - std::round(turn)) < 0.18f;
                const bool inlay = r > 12.5f && r < 14.5f;
                const float v = notch ? 1.0f : inlay ? 0.95f : 0.72f;
                return Rgba{v, v, v, 1};
            });
            break;
        }
        case Ui::Play: {
            // A video's play mark: a triangle pointing right in a disc.
            static const Point kTriangle[] = {{18, 13}, {36, 24}, {18, 35}};
            c.Fill(
                0, 0, w, h, [](float x, float y) { return raster::SdCircle(x, y, 24, 24, 23); },
                [](float x, float y) {
                    // Taking 1 off the distance enlarges the triangle by a unit and rounds its
                    // corners.
                    const float inside = raster::SdPolygon(x, y, kTriangle) - 1.0f;
                    const float v = inside < 0 ? 1.0f : 0.62f;
                    return Rgba{v, v, v, 1};
                });
            break;
        }
        case Ui::Bell: {
            // A dome flaring into its skirt over a rim, the knob on top, the clapper below.
            static const Point kSkirt[] = {{12, 20}, {36, 20}, {40, 34}, {8, 34}};
            c.Fill(
                0, 0, w, h,
                [](float x, float y) {
                    const float dome = raster::SdCircle(x, y, 24, 20, 12);
                    const float skirt = raster::SdPolygon(x, y, kSkirt);
                    const float rim = raster::SdRoundRect(x, y, 24, 35, 18, 2.5f, 2);
                    const float knob = raster::SdCircle(x, y, 24, 7.5f, 3);
                    // The smallest distance joins dome, skirt, rim and knob into one silhouette,
                    // so a single shading from top to bottom covers them without seams.
                    return std::min({dome, skirt, rim, knob});
                },
                [](float, float y) {
                    const float v = 1 - 0.22f * raster::Clamp01((y - 8) / 30);
                    return Rgba{v, v, v, 1};
                });
            c.Fill(
                16, 34, 32, 47,
                [](float x, float y) { return raster::SdCircle(x, y, 24, 40.5f, 4); }, white);
            break;
        }
        case Ui::Shadow:
            c.Fill(
                0, 0, w, h, [](float, float) { return -100.0f; },
                [](float x, float y) {
                    // Alpha is 0.55 well inside the rounded square and falls to 0 at 20 units
                    // outside it. The square's half size of 44 plus 20 is 64, so the shadow ends
                    // just at the picture's edge and is not cut off.
                    const float d = raster::SdRoundRect(x, y, 64, 64, 44, 44, 20);
                    return Rgba{0, 0, 0, 0.55f * (1 - SmoothStep(-18, 20, d))};
                });
            break;
    }
}

}  // namespace

// Returns a new surface that the caller owns, or null when SDL cannot make one. Sizes below 1 are
// raised to 1. The pixel size need not keep the design's proportions, and the name must stay alive
// during the call because the parsed slug points into it.
SDL_Surface* Pictures::Draw(std::string_view name, int pixelWidth, int pixelHeight) {
    pixelWidth = std::max(1, pixelWidth);
    pixelHeight = std::max(1, pixelHeight);
    const Parsed p = Parse(name);
    const PictureSize design = DesignSize(name);
    const auto fw = static_cast<float>(design.width), fh = static_cast<float>(design.height);
    Ink ink{*this};
    switch (p.kind) {
        case Kind::Face: {
            Canvas c(pixelWidth, pixelHeight, fw, fh);
            DrawFace(c, ink, p.slug, p.card);
            return ToSurface(c);
        }
        case Kind::Back: {
            Canvas c(pixelWidth, pixelHeight, fw, fh);
            DrawBack(c, ink, p.slug);
            return ToSurface(c);
        }
        case Kind::CardIcon: {
            Canvas c(pixelWidth, pixelHeight, fw, fh);
            DrawCardIcon(c, ink, p.slug);
            return ToSurface(c);
        }
        case Kind::Board: {
            // The table has no canvas step: the surface is made first, and the painter is skipped
            // when that fails.
            SDL_Surface* s = NewSurface(pixelWidth, pixelHeight);
            if (s) DrawBoard(s, p.slug);
            return s;
        }
        case Kind::BoardIcon: {
            Canvas c(pixelWidth, pixelHeight, fw, fh);
            DrawBoardIcon(c, p.slug);
            return ToSurface(c);
        }
        case Kind::Avatar: {
            Canvas c(pixelWidth, pixelHeight, fw, fh);
            DrawAvatar(c, ink, p.slug);
            return ToSurface(c);
        }
        case Kind::Ui: {
            Canvas c(pixelWidth, pixelHeight, fw, fh);
            DrawUi(c, ink, p.ui);
            return ToSurface(c);
        }
        case Kind::Unknown:
            break;
    }
    // insert reports true only for a name not seen before, so a picture asked for again and again
    // is logged once.
    if (unknown_.insert(std::string(name)).second) {
        spdlog::warn("pictures: no picture named '{}', drawing a checker", name);
    }
    SDL_Surface* s = NewSurface(pixelWidth, pixelHeight);
    if (s) DrawChecker(s);
    return s;
}

}  // namespace spades
