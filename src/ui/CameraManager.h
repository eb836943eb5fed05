#pragma once
// Fitting the 540 x 960 portrait design into any window: the design keeps its 9:16 shape and
// is letterboxed (bands above and below) on taller windows or pillarboxed (bands at the
// sides) on wider ones. The window client sets its drawing viewport from FitViewport and maps
// pointer presses with WindowToDesign; DesignToWindow goes the other way for drawing.
#include "platform/Scene.h"

namespace spades {

// Fractions of the window, 0..1, y from the top.
struct Viewport {
    float x = 0, y = 0, width = 1, height = 1;
};

inline constexpr float kDesignAspect = kDesignWidth / kDesignHeight;  // 0.5625

// The whole window for an empty one.
Viewport FitViewport(int screenWidth, int screenHeight);

// Window pixels (origin top left, y down) to design units (origin at the centre, y up).
Vec2 WindowToDesign(Viewport view, int screenWidth, int screenHeight, float px, float py);
Vec2 DesignToWindow(Viewport view, int screenWidth, int screenHeight, Vec2 design);

}  // namespace spades
