/*
 * Turns the name and elapsed seconds of a node's effect into motion, tint and extra drawing.
 * KindOf sorts the name, Adjust changes the look in place, and Overlay draws from that same look,
 * so Adjust has to run first: the riffle relies on the plain picture having been hidden. Nothing
 * is remembered between frames; positions and alphas are worked out afresh from the elapsed time.
 */
#include "app/sdl/EffectPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace spades {
namespace {

constexpr float kTau = 6.28318530717958647692f;

enum class Kind { Shuffle, Break, Bid, Error, Drop, Pulse };

// The match is exact and case-sensitive, so "Bid" or an empty name falls through to Pulse.
Kind KindOf(std::string_view name) {
    if (name == "Shuffle") return Kind::Shuffle;
    if (name == "Break") return Kind::Break;
    if (name == "bid") return Kind::Bid;
    if (name == "error") return Kind::Error;
    if (name == "Drop") return Kind::Drop;
    return Kind::Pulse;
}

// Cards in each half of the riffled deck, and the length of one riffle.
constexpr int kHalfCards = 6;
constexpr float kRifflePeriod = 0.7f;
constexpr float kFlashSeconds = 0.15f;

}  // namespace

void EffectPainter::Adjust(const Node& node, NodeLook& look) const {
    const auto t = static_cast<float>(node.effect.elapsed);
    switch (KindOf(node.effect.name)) {
        case Kind::Shuffle:
            look.drawPicture = false;  // the riffle draws the deck instead
            break;
        case Kind::Error: {
            // A looping shake keeps its full 7 units; a single one shrinks linearly to nothing at
            // its duration. The reddening below is not damped by this.
            const float decay =
                node.effect.loop
                    ? 1.0f
                    : std::max(0.0f, 1.0f - t / static_cast<float>(node.effect.duration));
            look.world.tx += 7.0f * decay * std::sin(kTau * 9.0f * t);
            const float red = 0.75f * std::fabs(std::sin(kTau * 3.0f * t));
            look.mod.g *= 1 - red;
            look.mod.b *= 1 - red;
            break;
        }
        case Kind::Pulse:
            look.mod.a *= 0.8f + 0.2f * std::cos(kTau * t / 1.2f);
            break;
        case Kind::Drop: {
            // Falls from above onto its place with a small bounce.
            const float p = std::clamp(
                t / std::max(static_cast<float>(node.effect.duration), 1e-3f), 0.0f, 1.0f);
            // Starts 90 units up and gathers speed: at p = 0.375 it is still 67.5 above its place.
            // From p = 0.75 half a sine wave lifts it by at most 10.8, and both branches are 0
            // where they meet.
            const float fall = p < 0.75f ? 1 - (p / 0.75f) * (p / 0.75f)
                                         : 0.12f * std::sin(kTau * 0.5f * (p - 0.75f) / 0.25f);
            look.world.ty += 90.0f * fall;
            break;
        }
        case Kind::Break:
        case Kind::Bid:
            break;
    }
}

void EffectPainter::Overlay(const Node& node, const NodeLook& look) {
    const auto t = static_cast<float>(node.effect.elapsed);
    switch (KindOf(node.effect.name)) {
        case Kind::Shuffle:
            Riffle(node, look, t);
            break;
        case Kind::Break:
            Emblem(look, t, static_cast<float>(node.effect.duration));
            break;
        case Kind::Bid:
            Glow(look, t);
            break;
        case Kind::Error:
        case Kind::Drop:
        case Kind::Pulse:
            break;
    }
}

void EffectPainter::Riffle(const Node& node, const NodeLook& look, float t) {
    if (node.picture.empty()) return;
    const CachedTexture& back =
        textures_.PictureFor(node.picture, look.size, canvas_.PixelsPerUnit());
    // At t = 0.42, u is 0.6 and 6.67 cards have dropped: six lie in the middle and the seventh is
    // two thirds through its fall.
    const float u = std::fmod(t, kRifflePeriod) / kRifflePeriod;
    // Split (halves slide apart), riffle (cards drop alternately onto the middle), square up.
    const float apart = u < 0.35f ? u / 0.35f : u < 0.8f ? 1.0f : 1.0f - (u - 0.8f) / 0.2f;
    const float dropped = std::clamp((u - 0.35f) / 0.45f, 0.0f, 1.0f) * 2 * kHalfCards;
    const int landed = static_cast<int>(dropped);
    const float falling = dropped - static_cast<float>(landed);
    const float step = look.size.y * 0.015f;  // thickness of one card in the stack
    const auto card = [&](Vec2 at, float degrees) {
        // Placed in the node's own space, so the riffle moves, turns and scales with the node.
        canvas_.Texture(back, look.world * Transform2D::Of(at, degrees, {1, 1}), {0, 0}, look.size,
                        look.Shown());
    };

    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        // Left drops first, so it has given up one more card on odd counts.
        const int gone = (landed + (side == 0 ? 1 : 0)) / 2;
        const Vec2 at{sign * 0.6f * look.size.x * apart, 0};
        const float tilt = -sign * 10.0f * apart;
        for (int k = 0; k < kHalfCards - gone; ++k)
            card({at.x, at.y + static_cast<float>(k) * step}, tilt);
    }
    for (int k = 0; k < landed; ++k)
        card({0, static_cast<float>(k) * step}, 0);
    // The sides take turns: after an even count the left one drops next. Squaring the progress
    // makes the card start slowly, and its offset and tilt reach zero as it lands.
    if (landed < 2 * kHalfCards && dropped > 0) {
        const float sign = landed % 2 == 0 ? -1.0f : 1.0f;
        const Vec2 from{sign * 0.6f * look.size.x * apart, 0};
        const float ease = falling * falling;
        card({from.x * (1 - ease), static_cast<float>(landed) * step * ease},
             -sign * 10.0f * apart * (1 - ease));
    }
}

void EffectPainter::Emblem(const NodeLook& look, float t, float duration) {
    const float p = std::clamp(t / std::max(duration, 1e-3f), 0.0f, 1.0f);
    if (t < kFlashSeconds)
        canvas_.Rect({0, 0}, {kDesignWidth, kDesignHeight},
                     {1, 1, 1, 0.5f * (1 - t / kFlashSeconds)});
    float side = std::min(look.size.x, look.size.y);
    if (side <= 0) side = 160;
    const CachedTexture& spade =
        textures_.PictureFor("ui/spade", {side, side}, canvas_.PixelsPerUnit());
    // The picture is requested at one size and stretched here from 0.6 to 2 times, so the request
    // stays the same from frame to frame.
    const float grow = 0.6f + 1.4f * p;
    Color tint = look.Shown();
    tint.a *= (1 - p) * (1 - p);
    canvas_.Texture(spade, look.world, {0, 0}, {side * grow, side * grow}, tint);
}

void EffectPainter::Glow(const NodeLook& look, float t) {
    float side = std::max(look.size.x, look.size.y) * 1.3f;
    if (side <= 0) side = 120;
    const CachedTexture& ring =
        textures_.PictureFor("ui/ring", {side, side}, canvas_.PixelsPerUnit());
    const float wave = std::sin(kTau * t / 0.9f);
    const float grow = 1 + 0.06f * wave;
    // Alpha swings between 0.25 and 0.85, times the node's own, so the glow fades with its node.
    const Color gold{1.0f, 0.85f, 0.35f, look.Shown().a * (0.55f + 0.3f * wave)};
    canvas_.Texture(ring, look.world, {0, 0}, {side * grow, side * grow}, gold, 1,
                    SDL_BLENDMODE_ADD);
}

}  // namespace spades
