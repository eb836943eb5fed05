#pragma once
// Draws the named animations of nodes from their name and elapsed time: the deck riffle
// ("Shuffle"), the spade emblem when spades are broken ("Break"), the glow round a seat that
// is bidding ("bid"), the shake of a refused move ("error"), and a gentle pulse for any other
// name. SdlClient asks it how a node with a playing effect looks, then what goes over it.
#include "app/sdl/Canvas.h"
#include "app/sdl/TextureCache.h"

namespace spades {

// How a node is drawn this frame, after its effect had its say.
struct NodeLook {
    Transform2D world;
    Vec2 size;
    Color tint;          // the node's colour
    Color mod = kWhite;  // what the effect multiplies it by
    bool drawPicture = true;

    Color Shown() const { return {tint.r * mod.r, tint.g * mod.g, tint.b * mod.b, tint.a * mod.a}; }
};

class EffectPainter {
  public:
    EffectPainter(Canvas& canvas, TextureCache& textures) : canvas_(canvas), textures_(textures) {}

    // Shakes, tints or hides the node's own picture.
    void Adjust(const Node& node, NodeLook& look) const;
    // Draws what the effect adds after the node's own picture and text.
    void Overlay(const Node& node, const NodeLook& look);

  private:
    void Riffle(const Node& node, const NodeLook& look, float t);
    void Emblem(const NodeLook& look, float t, float duration);
    void Glow(const NodeLook& look, float t);

    Canvas& canvas_;
    TextureCache& textures_;
};

}  // namespace spades
