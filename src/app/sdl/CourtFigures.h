#pragma once
// The figures of the jack, queen and king: a crowned, capped or veiled bust with its robe in
// the suit's colour and a gold pattern, drawn with shapes in a frame and turned half a circle
// for the lower half, like a printed court card. The picture factory draws them on the card
// faces of ranks J, Q and K.
#include "app/sdl/Raster.h"

namespace spades {

enum class Court { Jack, Queen, King };

// The frame the figure fills, in the card's design units (a card is 96 x 134).
inline constexpr float kCourtLeft = 24, kCourtRight = 72, kCourtTop = 12, kCourtBottom = 122;

// Draws the framed figure on a card canvas. `pip` is the suit's symbol for the corner of each
// half; `ink` the suit's colour, `accent` the card design's.
void DrawCourtFigure(raster::Canvas& card, Court court, const raster::Mask& pip, raster::Rgba ink,
                     raster::Rgba accent);

}  // namespace spades
