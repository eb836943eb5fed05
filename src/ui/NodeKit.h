#pragma once
// Small builders for screen nodes: pictures, texts, buttons with a label and full-screen
// backdrops. Used by the table and menu scene builders and the popups; everything they make
// is a plain scene node.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/Scene.h"
#include "ui/Palette.h"

namespace spades {

// The size of the menu's popups' window.
inline constexpr Vec2 kPopupWindow{500, 860};

Node& AddPicture(Node& parent, std::string name, std::string picture, Vec2 at, Vec2 size,
                 Layer layer = Layer::Control);
Node& AddText(Node& parent, std::string name, std::string value, Vec2 at, Vec2 size, float fontSize,
              TextAlign align = TextAlign::Center);
// A "ui/button" picture with its label as child 0.
Node& AddButton(Node& parent, std::string name, std::string label, Vec2 at, Vec2 size,
                std::function<void()> onClick);
// A "ui/button" tinted `tint`, its label white and `fontSize` high.
Node& AddTintedButton(Node& parent, std::string name, std::string label, Vec2 at, Vec2 size,
                      Color tint, float fontSize, std::function<void()> onClick);
// A prize line "<name>Line" under `parent`: the icon tinted `tint` and, beside it, the amount's
// text node `name`, which is returned (its parent is the line).
Node& AddPrizeLine(Node& parent, std::string name, std::string icon, Color tint);
// The text node made bold, for chaining on an AddText.
Node& Bold(Node& text);
// A full-screen popup's title bar at the top and its row of tabs under it (the shop, the
// seasonal event).
inline constexpr float kPopupBarY = 416, kPopupBarHeight = 128;
inline constexpr float kPopupTabRowY = 323, kPopupTabRowHeight = 58;
// A dark bar across the screen that takes the presses landing on it.
Node& AddBar(Node& parent, std::string name, float y, float height);
// A dark, slightly see-through "ui/panel" window, so white texts read on it.
Node& AddWindow(Node& parent, std::string name, Vec2 at, Vec2 size);
// A row of text cells of a score table: cell i at x = cellX[i], cellWidth[i] wide, named
// "cell<i>"; the first cell (the name) in `nameSize`, the others in 20.
Node& AddRow(Node& parent, std::string name, float y, float height, std::span<const float> cellX,
             std::span<const float> cellWidth, float nameSize = 20);
// A tinted full-screen control that swallows the presses meant for what lies under it.
Node& AddBackdrop(Node& parent, std::string name, Color tint);
// Spreads the shown nodes of a row evenly about its middle, `gap` apart; how many are shown.
std::size_t CentreShown(std::initializer_list<Node*> row, float gap);
// A hidden modal panel: a "backdrop" dimming the screen to `dim` black and a "window" over it.
Node& AddModalPanel(Node& parent, std::string name, float dim, Vec2 windowAt, Vec2 windowSize);

}  // namespace spades
