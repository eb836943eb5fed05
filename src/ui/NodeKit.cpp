/*
 * Each builder adds a child to the given parent, fills in its fields and returns a reference for
 * further changes. The larger ones call the smaller ones and then adjust the result, so a change
 * to AddPicture, AddText or AddButton reaches buttons, windows, rows and modal panels alike.
 * CentreShown instead lays out nodes that already exist.
 */
#include "ui/NodeKit.h"

#include <algorithm>

namespace spades {

Node& AddPicture(Node& parent, std::string name, std::string picture, Vec2 at, Vec2 size,
                 Layer layer) {
    Node& n = parent.AddChild(std::move(name));
    n.layer = layer;
    n.picture = std::move(picture);
    n.position = at;
    n.size = size;
    return n;
}

Node& AddText(Node& parent, std::string name, std::string value, Vec2 at, Vec2 size, float fontSize,
              TextAlign align) {
    Node& n = parent.AddChild(std::move(name));
    n.layer = Layer::Control;
    n.position = at;
    n.size = size;
    n.text = TextContent{std::move(value), fontSize, false, align};
    return n;
}

Node& AddButton(Node& parent, std::string name, std::string label, Vec2 at, Vec2 size,
                std::function<void()> onClick) {
    Node& b = AddPicture(parent, std::move(name), "ui/button", at, size);
    b.button = ButtonState{true, std::move(onClick)};
    // Long captions shrink so they stay inside the pill's straight part.
    const float fit = label.empty() ? size.y : 1.1f * size.x / static_cast<float>(label.size());
    Node& text = AddText(b, "label", std::move(label), {0, 0}, size, std::min(size.y * 0.45f, fit));
    text.text->bold = true;
    text.color = kButtonText;
    return b;
}

Node& AddTintedButton(Node& parent, std::string name, std::string label, Vec2 at, Vec2 size,
                      Color tint, float fontSize, std::function<void()> onClick) {
    Node& b = AddButton(parent, std::move(name), std::move(label), at, size, std::move(onClick));
    b.color = tint;
    // Relies on the child name AddButton gives. The size set below replaces the fitted one, so the
    // caller has to pick a size its caption fits in.
    Node& text = *b.Find("label");
    text.color = kWhite;
    text.text->fontSize = fontSize;
    return b;
}

Node& AddPrizeLine(Node& parent, std::string name, std::string icon, Color tint) {
    Node& line = parent.AddChild(name + "Line");
    line.layer = Layer::Control;
    // Positions are centres: the icon spans -54 to -14 and the text -6 to 86, which leaves a gap
    // of 8 between them.
    AddPicture(line, "icon", std::move(icon), {-34, 0}, {40, 40}).color = tint;
    return Bold(AddText(line, std::move(name), "", {40, 0}, {92, 40}, 26, TextAlign::Left));
}

Node& Bold(Node& text) {
    // The node must already carry text content, as those from AddText do.
    text.text->bold = true;
    return text;
}

Node& AddWindow(Node& parent, std::string name, Vec2 at, Vec2 size) {
    Node& n = AddPicture(parent, std::move(name), "ui/panel", at, size);
    n.color = kWindowTint;
    return n;
}

Node& AddRow(Node& parent, std::string name, float y, float height, std::span<const float> cellX,
             std::span<const float> cellWidth, float nameSize) {
    Node& row = parent.AddChild(std::move(name));
    row.layer = Layer::Control;
    row.position = {0, y};
    // The count comes from cellX alone, so cellWidth needs at least as many entries.
    for (std::size_t i = 0; i < cellX.size(); ++i)
        AddText(row, "cell" + std::to_string(i), "", {cellX[i], 0}, {cellWidth[i], height},
                i == 0 ? nameSize : 20);
    return row;
}

Node& AddBackdrop(Node& parent, std::string name, Color tint) {
    // Centred on the parent's origin, so it covers the screen only if the parent itself sits at
    // the screen's centre.
    Node& n =
        AddPicture(parent, std::move(name), "ui/white", {0, 0}, {kDesignWidth, kDesignHeight});
    n.color = tint;
    n.raycastTarget = true;
    return n;
}

std::size_t CentreShown(std::initializer_list<Node*> row, float gap) {
    const auto shown = static_cast<std::size_t>(
        std::count_if(row.begin(), row.end(), [](const Node* n) { return n->active(); }));
    // The count has to come first, since the start depends on it: three nodes 100 apart go to
    // -100, 0 and 100, two to -50 and 50. Hidden nodes take no slot and keep their old x, so the
    // row needs laying out again when one is shown or hidden.
    float x = -gap * (static_cast<float>(shown) - 1) / 2;
    for (Node* n : row)
        if (n->active()) {
            n->position.x = x;
            x += gap;
        }
    return shown;
}

Node& AddModalPanel(Node& parent, std::string name, float dim, Vec2 windowAt, Vec2 windowSize) {
    Node& panel = parent.AddChild(std::move(name));
    panel.layer = Layer::Control;
    panel.SetActive(false);
    AddBackdrop(panel, "backdrop", {0, 0, 0, dim});
    // Opaque: the table under a modal panel must not show through its rows.
    AddWindow(panel, "window", windowAt, windowSize).color.a = 1;
    return panel;
}

}  // namespace spades
