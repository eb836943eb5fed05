#pragma once
// The colours the screens share, named by what they mean there. White pictures are tinted by
// their node, so a button or a window takes its colour from here.
#include "platform/Color.h"

namespace spades {

// Light buttons with dark labels; dark windows.
inline constexpr Color kButtonText{0.09f, 0.15f, 0.27f, 1};
inline constexpr Color kWindowTint{0.07f, 0.11f, 0.17f, 0.9f};
// The shade behind a portrait or a bar, the colour of a caption.
inline constexpr Color kFrameShade{0.05f, 0.07f, 0.1f, 1};
inline constexpr Color kCaptionTint{0.75f, 0.8f, 0.88f, 1};
// A button that plays, spins, takes or confirms.
inline constexpr Color kGoGreen{0.18f, 0.62f, 0.3f, 1};
// A picked tab, a prize waiting to be claimed, a doubled prize.
inline constexpr Color kAmber{0.95f, 0.62f, 0.12f, 1};
// Coins, a won heading, a filling bar, a star earned.
inline constexpr Color kGold{0.98f, 0.78f, 0.2f, 1};
inline constexpr Color kCrystalBlue{0.45f, 0.85f, 1, 1};
// A cell of a grid or a menu tile; a tab not picked.
inline constexpr Color kCellBlue{0.13f, 0.27f, 0.45f, 1};
inline constexpr Color kIdleTab{0.16f, 0.32f, 0.52f, 1};
// What is not lit or not earned yet.
inline constexpr Color kDim{0.3f, 0.33f, 0.38f, 1};
// The seasonal event's three chips, wherever they show.
inline constexpr Color kRedChip{0.92f, 0.26f, 0.24f, 1};
inline constexpr Color kBlueChip{0.3f, 0.5f, 0.98f, 1};
inline constexpr Color kGreenChip{0.25f, 0.78f, 0.38f, 1};

}  // namespace spades
