/*
 * Paints the picture of a court card: a tinted frame, a half-length figure and the same figure
 * turned upside down below it. DrawCourtFigure fills the frame straight onto the card, has
 * DrawHalf paint one upright half on a canvas of its own, then stamps that canvas twice and rules
 * a line across the join. The half is built from signed distance shapes, negative inside, which
 * Paint passes to Canvas::Fill with a colour or a shading function. Painting runs from back to
 * front, so the order of calls decides what hides what.
 */
#include "app/sdl/CourtFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace spades {

using raster::Canvas;
using raster::Point;
using raster::Rgba;
using raster::SmoothStep;

namespace {

// One half of the figure, in its own units: 54 wide (narrowed into the frame), 55 tall, the
// card's middle at y = 55.
constexpr float kHalfW = 54;
// Vertical units are the card's own, while the 54 across are scaled to the frame's width. The
// fixed y positions below count on this being 55, so a change to the frame's height would move the
// cut line through the body.
constexpr float kHalfH = (kCourtBottom - kCourtTop) / 2;
// The axis of symmetry, x = 27. The crown and tiara outlines have it written in as a plain number.
constexpr float kMid = kHalfW / 2;

constexpr Rgba kGold{0.95f, 0.74f, 0.2f};
constexpr Rgba kSkin{0.99f, 0.87f, 0.75f};
constexpr Rgba kLine{0.14f, 0.1f, 0.1f};
constexpr Rgba kErmine{0.99f, 0.99f, 0.97f};
constexpr Rgba kLips{0.78f, 0.22f, 0.22f};

struct Palette {
    Rgba robe, trim, hair;
};

// Ink and accent pass straight through, so only the hair depends on the court.
Palette PaletteOf(Court court, Rgba ink, Rgba accent) {
    switch (court) {
        case Court::King:
            return {ink, accent, {0.56f, 0.4f, 0.22f}};
        case Court::Queen:
            return {ink, accent, {0.86f, 0.63f, 0.2f}};
        default:
            return {ink, accent, {0.33f, 0.19f, 0.09f}};
    }
}

// A shape with the box it lies in, so painting it visits only those pixels.
template <class Sd>
struct Shape {
    // Corners in the units of the half, with y growing downwards. The box must hold the whole
    // shape, since whatever lies outside is not painted.
    float x0, y0, x1, y1;
    Sd sd;
};
template <class Sd>
Shape<Sd> Within(float x0, float y0, float x1, float y1, Sd sd) {
    return {x0, y0, x1, y1, sd};
}

template <class Sd, class Shading>
void Paint(Canvas& c, const Shape<Sd>& s, Shading shading) {
    // One spare unit on each side leaves room for edge pixels just outside the exact outline.
    c.Fill(s.x0 - 1, s.y0 - 1, s.x1 + 1, s.y1 + 1, s.sd, shading);
}

auto Circle(float x, float y, float r) {
    return Within(x - r, y - r, x + r, y + r,
                  [=](float px, float py) { return raster::SdCircle(px, py, x, y, r); });
}
auto Ellipse(float x, float y, float rx, float ry) {
    return Within(x - rx, y - ry, x + rx, y + ry,
                  [=](float px, float py) { return raster::SdEllipse(px, py, x, y, rx, ry); });
}
// The part of an ellipse above the line y = cut, or below it when `keepBelow`.
auto CutEllipse(float x, float y, float rx, float ry, float cut, bool keepBelow) {
    return Within(x - rx, keepBelow ? cut : y - ry, x + rx, keepBelow ? y + ry : cut,
                  [=](float px, float py) {
                      // Negative on the kept side, so the larger of the two distances is negative
                      // only where both hold. For the king's beard, cut at 28.3, a point at y = 30
                      // gives -1.7 and stays, while y = 26 gives 2.3 and drops out.
                      const float side = keepBelow ? cut - py : py - cut;
                      return std::max(raster::SdEllipse(px, py, x, y, rx, ry), side);
                  });
}
auto Box(float x, float y, float hw, float hh, float r) {
    return Within(x - hw, y - hh, x + hw, y + hh,
                  [=](float px, float py) { return raster::SdRoundRect(px, py, x, y, hw, hh, r); });
}
// Here r is half the thickness, and the ends may come in either order.
auto Stroke(float ax, float ay, float bx, float by, float r) {
    return Within(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r,
                  std::max(ay, by) + r,
                  [=](float px, float py) { return raster::SdSegment(px, py, ax, ay, bx, by, r); });
}
// The shape keeps the span, not the points, so the array must outlive the painting; the callers
// pass static arrays.
auto Polygon(std::span<const Point> points) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Point q : points) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return Within(x0, y0, x1, y1,
                  [points](float px, float py) { return raster::SdPolygon(px, py, points); });
}

// What the figure holds, behind the body.
void DrawHeld(Canvas& c, Court court, const Palette& p) {
    // The sceptre and the stem both run down to the cut line, where the sleeves painted later by
    // DrawBody cover their lower ends. A jack holds nothing.
    if (court == Court::King) {  // a sceptre with an orb
        Paint(c, Stroke(7, kHalfH, 9.2f, 18, 1.2f), raster::Shade(kGold, 0.85f));
        Paint(c, Circle(9.4f, 14.6f, 3.3f), kGold);
        Paint(c, Stroke(9.4f, 11.4f, 9.4f, 8, 0.8f), kGold);
        Paint(c, Stroke(7.8f, 9.4f, 11, 9.4f, 0.8f), kGold);
    } else if (court == Court::Queen) {  // a flower on a stem
        Paint(c, Stroke(46.5f, kHalfH, 45, 31, 0.8f), raster::Shade(kGold, 0.7f));
        Paint(c, Ellipse(47.8f, 39, 2.6f, 1.3f), raster::Shade(kGold, 0.7f));
        for (int k = 0; k < 5; ++k) {
            // Petals stand 72 degrees apart. The first has sine 0 and cosine 1, so it sits at (45,
            // 26.1), straight above the flower's centre.
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / 5;
            Paint(c, Circle(45 + 2.4f * std::sin(a), 28.5f - 2.4f * std::cos(a), 1.9f), p.robe);
        }
        Paint(c, Circle(45, 28.5f, 1.3f), kGold);
    }
}

void DrawBody(Canvas& c, Court court, const Palette& p) {
    if (court == Court::Queen)  // long hair falls behind the shoulders
        Paint(c, Box(kMid, 31, 12.5f, 15, 10), p.hair);
    // Sleeves in the design's colour, then the robe with its gold pattern.
    for (const float x : {5.5f, kHalfW - 5.5f})
        Paint(c, Ellipse(x, 53, 6.5f, 10), p.trim);
    // The ellipse reaches far below y = 55, so the edge of the canvas cuts the robe off flat at
    // the join.
    Paint(c, Ellipse(kMid, 65, 25, 25.5f), [&](float x, float y) {
        // Measuring along x + y and x - y turns the grid of dots by 45 degrees. A dot is centred
        // where u and v are both zero; x + y = 80.6, for instance, is 15.5 cells and gives u = 0.
        // Gold is strongest within 0.13 of a cell and gone by 0.2.
        const float u = raster::Frac((x + y) / 5.2f) - 0.5f;
        const float v = raster::Frac((x - y) / 5.2f) - 0.5f;
        const float dot = 1 - SmoothStep(0.13f, 0.2f, raster::Length(u, v));
        return raster::Mix(p.robe, kGold, dot * 0.9f);
    });
    // The robe's gold front with a jewel.
    Paint(c, Box(kMid, 49, 2.7f, 9, 1), kGold);
    Paint(c, Circle(kMid, 46.5f, 1.5f), p.trim);
    // Collar: ermine for the king, lace for the queen, a gold band for the jack.
    if (court == Court::King) {
        Paint(c, Ellipse(kMid, 41, 13.5f, 4.6f), kErmine);
        for (const float x : {18.0f, 23.0f, 28.5f, 34.0f})
            Paint(c, Ellipse(x, 41.4f, 0.8f, 1.4f), kLine);
    } else if (court == Court::Queen) {
        for (int k = 0; k < 7; ++k) {
            // Centres are 3.8 apart but the circles are 5.2 wide, so they merge into a scalloped
            // band. The middle one is at y = 41.5 and the outer two at 39.7, which makes the lace
            // sag.
            const float x = 15.5f + 3.8f * static_cast<float>(k);
            Paint(c, Circle(x, 41.5f - 0.6f * std::abs(static_cast<float>(k) - 3), 2.6f), kErmine);
        }
    } else {
        Paint(c, Ellipse(kMid, 40.6f, 10.5f, 3.3f), kGold);
    }
    // Covers y 32 to 40, over the collar; the face painted next reaches down to 35 and hides the
    // top.
    Paint(c, Box(kMid, 36, 3.8f, 4, 1.5f), raster::Shade(kSkin, 0.86f));  // neck
}

void DrawHead(Canvas& c, Court court, const Palette& p) {
    // The king's side hair goes under the face, while the fringes of the others go over it further
    // down.
    if (court == Court::King)
        for (const float x : {18.8f, kHalfW - 18.8f})
            Paint(c, Ellipse(x, 27, 3, 7), p.hair);
    Paint(c, Ellipse(kMid, 25, 8.3f, 10), kSkin);
    // Eyes, brows and nose.
    for (const float side : {-1.0f, 1.0f}) {
        Paint(c, Circle(kMid + 3.2f * side, 24, 1.05f), kLine);
        Paint(c, Stroke(kMid + 1.7f * side, 20.9f, kMid + 4.6f * side, 21.3f, 0.45f),
              raster::Shade(p.hair, 0.7f));
    }
    Paint(c, Stroke(kMid, 24.6f, kMid - 0.7f, 28, 0.45f), raster::Shade(kSkin, 0.72f));
    switch (court) {
        case Court::King:  // a beard and moustache
            // The flat top of the beard at y = 28.3 lies just under the nose, and the moustache
            // overlaps it.
            Paint(c, CutEllipse(kMid, 31.5f, 8.4f, 6.8f, 28.3f, true), p.hair);
            for (const float side : {-1.0f, 1.0f})
                Paint(c, Ellipse(kMid + 2.5f * side, 29.4f, 2.9f, 1.1f),
                      raster::Shade(p.hair, 0.8f));
            break;
        case Court::Queen:
            // The fringe stops at y = 19.2, clear of the brows; the tiara later covers its upper
            // part.
            Paint(c, CutEllipse(kMid, 17, 9, 4.6f, 19.2f, false), p.hair);
            for (const float side : {-1.0f, 1.0f})
                Paint(c, Circle(kMid + 5 * side, 28, 1.8f), raster::WithAlpha(kLips, 0.25f));
            Paint(c, Stroke(kMid - 1.6f, 31, kMid + 1.6f, 31, 0.6f), kLips);
            break;
        default:
            Paint(c, CutEllipse(kMid, 18, 8.9f, 5, 20.5f, false), p.hair);
            for (const float x : {19.2f, kHalfW - 19.2f})
                Paint(c, Ellipse(x, 24.5f, 1.9f, 4.2f), p.hair);
            Paint(c, Stroke(kMid - 1.6f, 31, kMid + 1.6f, 30.7f, 0.55f), kLips);
            break;
    }
}

void DrawHeadwear(Canvas& c, Court court, const Palette& p) {
    switch (court) {
        case Court::King: {
            // The points run in order round the outline, and the base ends behind the band painted
            // next.
            static const Point kCrown[] = {{17.5f, 15.5f}, {18.5f, 5}, {22, 10},      {27, 3},
                                           {32, 10},       {35.5f, 5}, {36.5f, 15.5f}};
            Paint(c, Polygon(kCrown), kGold);
            Paint(c, Box(kMid, 15.4f, 9.6f, 2.1f, 0.6f), raster::Shade(kGold, 0.85f));
            // These repeat the three peaks of kCrown and must move with them.
            for (const Point q : {Point{18.5f, 5}, Point{27, 3}, Point{35.5f, 5}})
                Paint(c, Circle(q.x, q.y, 1.35f), p.trim);
            Paint(c, Circle(kMid, 15.4f, 1.2f), p.robe);
            break;
        }
        case Court::Queen: {
            static const Point kTiara[] = {{19, 15.6f}, {21, 9}, {24, 13},   {27, 6.5f},
                                           {30, 13},    {33, 9}, {35, 15.6f}};
            Paint(c, Polygon(kTiara), kGold);
            Paint(c, Box(kMid, 15.6f, 8.6f, 1.5f, 0.5f), raster::Shade(kGold, 0.85f));
            // These repeat the peaks of kTiara.
            for (const Point q : {Point{21, 9}, Point{27, 6.5f}, Point{33, 9}})
                Paint(c, Circle(q.x, q.y, 1.15f), kErmine);
            break;
        }
        default: {  // a cap in the suit's colour with a feather
            static const Point kFeather[] = {
                {21, 13.5f}, {13, 5}, {6.5f, 2.2f}, {9.5f, 7.2f}, {18.5f, 15.5f}};
            // Painted before the cap so that its root is tucked underneath.
            Paint(c, Polygon(kFeather), p.trim);
            Paint(c, CutEllipse(kMid, 14, 11.6f, 5.2f, 16.6f, false), p.robe);
            Paint(c, Box(kMid, 16.2f, 9.6f, 1.3f, 0.6f), kGold);
            break;
        }
    }
}

// The four calls must stay in this order, as the later parts cover the unfinished edges of the
// earlier ones.
void DrawHalf(Canvas& c, Court court, const raster::Mask& pip, const Palette& p) {
    DrawHeld(c, court, p);
    DrawBody(c, court, p);
    DrawHead(c, court, p);
    DrawHeadwear(c, court, p);
    // The suit beside the head, on the side the held thing leaves free.
    const float pipX = court == Court::Queen ? 6.5f : kHalfW - 6.5f;
    // The queen's flower is on the right, so her pip goes to x = 6.5. The sceptre and the jack's
    // feather are on the left, which puts theirs at 47.5.
    c.DrawMaskCentred(pip, pipX, 7, p.robe);
}

}  // namespace

void DrawCourtFigure(Canvas& card, Court court, const raster::Mask& pip, Rgba ink, Rgba accent) {
    const float sx = card.ScaleX(), sy = card.ScaleY();
    // The size of one pixel in card units.
    const float pixel = 1.0f / card.PixelsPerUnit();
    // The frame: a pale ground of the design's colour inside a thin border.
    const auto frame = [](float x, float y) {
        return raster::SdRoundRect(x, y, (kCourtLeft + kCourtRight) / 2,
                                   (kCourtTop + kCourtBottom) / 2, (kCourtRight - kCourtLeft) / 2,
                                   kHalfH, 3);
    };
    card.Fill(kCourtLeft - 1, kCourtTop - 1, kCourtRight + 1, kCourtBottom + 1, frame,
              [&](float x, float y) {
                  // Depth below the frame's edge. Down to about 0.9 units it is border, deeper it
                  // is ground, blended over two pixels: at 4 pixels per unit, from 0.65 to 1.15.
                  const float inside = -frame(x, y);
                  return raster::Mix(raster::WithAlpha(accent, 0.9f),
                                     raster::WithAlpha(accent, 0.1f),
                                     SmoothStep(0.9f - pixel, 0.9f + pixel, inside));
              });
    // Whole pixels, so the upright half and the turned one copy without blurring.
    const float x0 = std::round(kCourtLeft * sx), x1 = std::round(kCourtRight * sx);
    const float y0 = std::round(kCourtTop * sy), y1 = std::round(kCourtBottom * sy);
    const int w = static_cast<int>(x1 - x0);
    const int h = static_cast<int>(std::round((kCourtTop + kHalfH) * sy) - y0);
    // Sized in real pixels but addressed as 54 by kHalfH units, so the drawing code never deals
    // with the card's resolution.
    Canvas half(w, h, kHalfW, kHalfH);
    DrawHalf(half, court, pip, PaletteOf(court, ink, accent));
    card.DrawRotated(half, 0, 0, x0, y0, 0);
    // The half's top left corner is pinned to the frame's bottom right one, and the half turn
    // makes it extend left and up from there.
    card.DrawRotated(half, 0, 0, x1, y1, std::numbers::pi_v<float>);
    // The line between the halves.
    const float mid = (kCourtTop + kCourtBottom) / 2;
    // Drawn last so that it covers the seam.
    card.Fill(
        kCourtLeft, mid - 1, kCourtRight, mid + 1,
        [mid](float x, float y) {
            return raster::SdSegment(x, y, kCourtLeft + 1, mid, kCourtRight - 1, mid, 0.45f);
        },
        raster::WithAlpha(accent, 0.8f));
}

}  // namespace spades
