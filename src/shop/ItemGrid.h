#pragma once
// The cells of a shop tab or a selection panel: rows of as many cells as the view is wide
// for, under a holder (`itemParent`) that scrolls up and down when the view is dragged. Only
// the cells lying wholly inside the view are shown, as nothing clips a picture to the view.
#include <memory>
#include <string>

#include "platform/Scene.h"

namespace spades {

class ItemGrid {
  public:
    ItemGrid(Node& parent, std::string name, Vec2 at, Vec2 viewSize, Vec2 cellSize);
    ItemGrid(const ItemGrid&) = delete;
    ItemGrid& operator=(const ItemGrid&) = delete;

    // A copy of the template, shown, in the next place.
    Node& Add(const Node& cellTemplate);
    std::size_t Count() const { return itemParent->ChildCount(); }

    // Moves the cells up (positive) or down, within the ends of the list.
    void Scroll(float dy);
    void ScrollTo(float offset);
    float Offset() const { return itemParent->position.y; }
    // How far the list scrolls at most.
    float MaxOffset() const;

    Node* view = nullptr;  // takes the drags
    Node* itemParent = nullptr;

  private:
    Vec2 Place(std::size_t index) const;
    void ShowVisible();

    Vec2 viewSize_, cellSize_;
    int columns_;
};

}  // namespace spades
