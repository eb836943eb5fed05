#pragma once
// Shape drawing for the picture factory: a premultiplied float canvas addressed in design
// units, shapes given as signed distance functions (negative inside) so every edge is
// anti-aliased from its distance to the pixel centre.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace spades::raster {

struct Rgba {  // straight (not premultiplied) colour, 0..1
    float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
inline Rgba Shade(Rgba c, float k) {  // k < 1 darkens, > 1 lightens
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
inline Rgba WithAlpha(Rgba c, float a) {
    return {c.r, c.g, c.b, a};
}
inline Rgba Hsv(float h, float s, float v, float a = 1) {
    h = h - std::floor(h);
    const float i = std::floor(h * 6);
    const float f = h * 6 - i;
    const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

// Plain versions of floor and hypot: the library calls cost more than the shading itself
// in per-pixel loops (no rounding instruction in the baseline x86-64 set).
inline float Floor(float v) {
    const float t = static_cast<float>(static_cast<int>(v));
    return t > v ? t - 1 : t;
}
inline float Frac(float v) {
    return v - Floor(v);
}
inline float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

inline float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}
inline float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// ---- signed distances, design units ----

inline float SdCircle(float x, float y, float cx, float cy, float r) {
    return Length(x - cx, y - cy) - r;
}
inline float SdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Not exact, but close near the edge, which is all anti-aliasing needs.
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    return (k - 1) * std::min(rx, ry);
}
inline float SdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - (hw - r);
    const float qy = std::abs(y - cy) - (hh - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float SdSegment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return Length(px - dx * t, py - dy * t) - r;
}
struct Point {
    float x, y;
};
// Any simple polygon, convex or not: distance to the nearest edge, negative inside.
inline float SdPolygon(float x, float y, std::span<const Point> p) {
    float best = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const float ex = p[j].x - p[i].x, ey = p[j].y - p[i].y;
        const float wx = x - p[i].x, wy = y - p[i].y;
        const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float dx = wx - ex * t, dy = wy - ey * t;
        best = std::min(best, dx * dx + dy * dy);
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
            inside = !inside;
        }
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

// ---- canvas ----

// An 8-bit alpha mask, such as a rendered glyph cropped to its ink.
struct Mask {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

class Canvas {
  public:
    // pixelWidth x pixelHeight pixels showing designWidth x designHeight design units.
    Canvas(int pixelWidth, int pixelHeight, float designWidth, float designHeight)
        : width_(std::max(1, pixelWidth)),
          height_(std::max(1, pixelHeight)),
          sx_(static_cast<float>(width_) / designWidth),
          sy_(static_cast<float>(height_) / designHeight),
          pixelsPerUnit_(0.5f * (sx_ + sy_)),
          px_(static_cast<std::size_t>(width_) * height_ * 4, 0.0f) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    float ScaleX() const { return sx_; }
    float ScaleY() const { return sy_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    float* Data() { return px_.data(); }
    const float* Data() const { return px_.data(); }

    // Paints paint(x, y) where sd(x, y) < 0, over the design box [x0,x1] x [y0,y1].
    template <class Sd, class Paint>
    void Fill(float x0, float y0, float x1, float y1, Sd sd, Paint paint) {
        const int i0 = std::max(0, static_cast<int>(std::floor(x0 * sx_)) - 1);
        const int i1 = std::min(width_, static_cast<int>(std::ceil(x1 * sx_)) + 1);
        const int j0 = std::max(0, static_cast<int>(std::floor(y0 * sy_)) - 1);
        const int j1 = std::min(height_, static_cast<int>(std::ceil(y1 * sy_)) + 1);
        for (int j = j0; j < j1; ++j) {
            const float y = (static_cast<float>(j) + 0.5f) / sy_;
            float* row = px_.data() + static_cast<std::size_t>(j) * width_ * 4;
            for (int i = i0; i < i1; ++i) {
                const float x = (static_cast<float>(i) + 0.5f) / sx_;
                const float cover = Clamp01(0.5f - sd(x, y) * pixelsPerUnit_);
                if (cover <= 0) continue;
                Blend(row + i * 4, paint(x, y), cover);
            }
        }
    }
    template <class Sd>
    void Fill(float x0, float y0, float x1, float y1, Sd sd, Rgba color) {
        Fill(x0, y0, x1, y1, sd, [color](float, float) { return color; });
    }

    // Multiplies everything drawn so far by the coverage of sd: clips to a shape.
    template <class Sd>
    void Clip(Sd sd) {
        for (int j = 0; j < height_; ++j) {
            const float y = (static_cast<float>(j) + 0.5f) / sy_;
            float* row = px_.data() + static_cast<std::size_t>(j) * width_ * 4;
            for (int i = 0; i < width_; ++i) {
                const float x = (static_cast<float>(i) + 0.5f) / sx_;
                const float cover = Clamp01(0.5f - sd(x, y) * pixelsPerUnit_);
                if (cover >= 1) continue;
                for (int c = 0; c < 4; ++c)
                    row[i * 4 + c] *= cover;
            }
        }
    }

    // Draws a mask in one colour with its top-left at pixel (px, py); turned half a circle
    // when flipped, as the lower corner of a card shows its index.
    void DrawMask(const Mask& m, int px, int py, Rgba color, bool flipped = false) {
        for (int j = 0; j < m.height; ++j) {
            const int y = py + j;
            if (y < 0 || y >= height_) continue;
            const int sj = flipped ? m.height - 1 - j : j;
            for (int i = 0; i < m.width; ++i) {
                const int x = px + i;
                if (x < 0 || x >= width_) continue;
                const int si = flipped ? m.width - 1 - i : i;
                const std::uint8_t a = m.alpha[static_cast<std::size_t>(sj) * m.width + si];
                if (a == 0) continue;
                Blend(px_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4, color,
                      static_cast<float>(a) * (1.0f / 255.0f));
            }
        }
    }
    // The mask centred on a design point.
    void DrawMaskCentred(const Mask& m, float cx, float cy, Rgba color, bool flipped = false) {
        const int px = static_cast<int>(std::lround(cx * sx_ - 0.5f * static_cast<float>(m.width)));
        const int py =
            static_cast<int>(std::lround(cy * sy_ - 0.5f * static_cast<float>(m.height)));
        DrawMask(m, px, py, color, flipped);
    }

    // Draws another canvas turned by `angle` radians about its pixel point (ax, ay), which
    // lands on this canvas's pixel point (bx, by). Bilinear sampling.
    void DrawRotated(const Canvas& src, float ax, float ay, float bx, float by, float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        // Bounding box of the turned source.
        const float cornersX[4] = {0, static_cast<float>(src.width_), 0,
                                   static_cast<float>(src.width_)};
        const float cornersY[4] = {0, 0, static_cast<float>(src.height_),
                                   static_cast<float>(src.height_)};
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int k = 0; k < 4; ++k) {
            const float dx = cornersX[k] - ax, dy = cornersY[k] - ay;
            const float x = bx + c * dx - s * dy, y = by + s * dx + c * dy;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        const int i0 = std::max(0, static_cast<int>(std::floor(minX)));
        const int i1 = std::min(width_, static_cast<int>(std::ceil(maxX)));
        const int j0 = std::max(0, static_cast<int>(std::floor(minY)));
        const int j1 = std::min(height_, static_cast<int>(std::ceil(maxY)));
        for (int j = j0; j < j1; ++j) {
            for (int i = i0; i < i1; ++i) {
                const float dx = static_cast<float>(i) + 0.5f - bx;
                const float dy = static_cast<float>(j) + 0.5f - by;
                const float sxp = ax + c * dx + s * dy - 0.5f;
                const float syp = ay - s * dx + c * dy - 0.5f;
                float sample[4];
                if (!src.Sample(sxp, syp, sample)) continue;
                float* d = px_.data() + (static_cast<std::size_t>(j) * width_ + i) * 4;
                const float k = 1 - sample[3];
                for (int ch = 0; ch < 4; ++ch)
                    d[ch] = sample[ch] + d[ch] * k;
            }
        }
    }

    // Straight-alpha RGBA bytes (R, G, B, A in memory), rows `pitch` bytes apart.
    void WriteRgba8(std::uint8_t* out, int pitch) const {
        for (int j = 0; j < height_; ++j) {
            const float* p = px_.data() + static_cast<std::size_t>(j) * width_ * 4;
            std::uint8_t* o = out + static_cast<std::ptrdiff_t>(j) * pitch;
            for (int i = 0; i < width_; ++i, p += 4, o += 4) {
                const float a = p[3];
                if (a <= 0.0f) {
                    o[0] = o[1] = o[2] = o[3] = 0;
                    continue;
                }
                const float inv = 255.0f / a;
                o[0] = static_cast<std::uint8_t>(std::min(255.0f, p[0] * inv + 0.5f));
                o[1] = static_cast<std::uint8_t>(std::min(255.0f, p[1] * inv + 0.5f));
                o[2] = static_cast<std::uint8_t>(std::min(255.0f, p[2] * inv + 0.5f));
                o[3] = static_cast<std::uint8_t>(std::min(255.0f, a * 255.0f + 0.5f));
            }
        }
    }

  private:
    static void Blend(float* d, Rgba c, float cover) {
        const float a = c.a * cover;
        const float k = 1 - a;
        d[0] = c.r * a + d[0] * k;
        d[1] = c.g * a + d[1] * k;
        d[2] = c.b * a + d[2] * k;
        d[3] = a + d[3] * k;
    }
    bool Sample(float x, float y, float out[4]) const {
        if (x < -1 || y < -1 || x > static_cast<float>(width_) || y > static_cast<float>(height_)) {
            return false;
        }
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        for (int ch = 0; ch < 4; ++ch)
            out[ch] = 0;
        const auto at = [&](int xi, int yi, float w) {
            if (xi < 0 || yi < 0 || xi >= width_ || yi >= height_ || w <= 0) return;
            const float* p = px_.data() + (static_cast<std::size_t>(yi) * width_ + xi) * 4;
            for (int ch = 0; ch < 4; ++ch)
                out[ch] += p[ch] * w;
        };
        at(x0, y0, (1 - fx) * (1 - fy));
        at(x0 + 1, y0, fx * (1 - fy));
        at(x0, y0 + 1, (1 - fx) * fy);
        at(x0 + 1, y0 + 1, fx * fy);
        return out[3] > 0;
    }

    int width_, height_;
    float sx_, sy_, pixelsPerUnit_;
    std::vector<float> px_;  // premultiplied RGBA
};

// ---- noise, for table textures ----

inline std::uint32_t Hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
inline float HashUnit(int x, int y, std::uint32_t seed) {  // 0..1
    const std::uint32_t h = Hash32(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^
                                   Hash32(static_cast<std::uint32_t>(y) ^ seed));
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}
// Smooth value noise, 0..1, one lattice cell per unit.
inline float ValueNoise(float x, float y, std::uint32_t seed) {
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const int xi = static_cast<int>(fx0), yi = static_cast<int>(fy0);
    float fx = x - fx0, fy = y - fy0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = HashUnit(xi, yi, seed), b = HashUnit(xi + 1, yi, seed);
    const float c = HashUnit(xi, yi + 1, seed), d = HashUnit(xi + 1, yi + 1, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Value noise from a table of 128 x 128 random lattice values: a few loads per sample
// instead of hashing, which matters for full-screen tables. Repeats every 128 cells.
class NoiseTable {
  public:
    explicit NoiseTable(std::uint32_t seed) : v_(kSize * kSize) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x)
                v_[y * kSize + x] = HashUnit(x, y, seed);
        }
    }
    // The lattice value itself: white noise for per-pixel grain.
    float At(int x, int y) const { return v_[(y & kMask) * kSize + (x & kMask)]; }
    // Smooth noise 0..1; `layer` shifts to an unrelated part of the table.
    float Smooth(float x, float y, int layer = 0) const {
        x += 37.0f * static_cast<float>(layer);
        y += 71.0f * static_cast<float>(layer);
        const float fx0 = Floor(x), fy0 = Floor(y);
        const int xi = static_cast<int>(fx0), yi = static_cast<int>(fy0);
        float fx = x - fx0, fy = y - fy0;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        const float a = At(xi, yi), b = At(xi + 1, yi), c = At(xi, yi + 1), d = At(xi + 1, yi + 1);
        return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
    }

  private:
    static constexpr int kSize = 128, kMask = kSize - 1;
    std::vector<float> v_;
};

}  // namespace spades::raster
