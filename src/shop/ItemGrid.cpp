/*
 * Lays cells out in rows from the top of the view and scrolls by moving their common holder, not
 * the cells. The holder's y is the scroll offset and the only scroll state; y grows upwards, so a
 * larger offset brings later rows into view. Both adding a cell and scrolling end in ShowVisible,
 * which decides what is shown.
 */
#include "shop/ItemGrid.h"

#include <algorithm>

namespace spades {

namespace {
constexpr float kGap = 8;
constexpr float kSlack = 0.5f;  // rounding of a cell that just fits
}  // namespace

// A row of n cells has n - 1 gaps, so one gap is added to the width before dividing: for cells 168
// wide, a view of 520 gives 528 / 176 = 3 columns. A view narrower than a cell still gets one.
ItemGrid::ItemGrid(Node& parent, std::string name, Vec2 at, Vec2 viewSize, Vec2 cellSize)
    : viewSize_(viewSize),
      cellSize_(cellSize),
      columns_(std::max(1, static_cast<int>((viewSize.x + kGap) / (cellSize.x + kGap)))) {
    view = &parent.AddChild(std::move(name));
    view->layer = Layer::Control;
    view->position = at;
    view->size = viewSize;
    view->drag = DragState{[this](Vec2 delta) { Scroll(delta.y); }};
    itemParent = &view->AddChild("itemParent");
    itemParent->layer = Layer::Control;
}

// Columns are centred on x = 0: three with a pitch of 176 stand at -176, 0 and 176. A last row
// that is not full starts at the left.
Vec2 ItemGrid::Place(std::size_t index) const {
    const auto column = static_cast<float>(index % static_cast<std::size_t>(columns_));
    const auto row = static_cast<float>(index / static_cast<std::size_t>(columns_));
    const float pitchX = cellSize_.x + kGap, pitchY = cellSize_.y + kGap;
    return {(column - static_cast<float>(columns_ - 1) / 2) * pitchX,
            viewSize_.y / 2 - cellSize_.y / 2 - row * pitchY};
}

Node& ItemGrid::Add(const Node& cellTemplate) {
    // Counted before the copy is adopted, so it is the new cell's own index.
    const std::size_t index = Count();
    Node& cell = itemParent->Adopt(cellTemplate.Clone());
    cell.name = "Cell" + std::to_string(index);
    cell.position = Place(index);
    cell.SetActive(true);
    ShowVisible();
    return cell;
}

float ItemGrid::MaxOffset() const {
    const std::size_t n = Count();
    if (n == 0) return 0;
    // Rows are rounded up: 7 cells in 3 columns make 3 rows. At a height of 250 they take 3 * 258
    // - 8 = 766, so a view of 600 scrolls by at most 166.
    const auto rows = static_cast<float>((n + static_cast<std::size_t>(columns_) - 1) /
                                         static_cast<std::size_t>(columns_));
    return std::max(0.0f, rows * (cellSize_.y + kGap) - kGap - viewSize_.y);
}

void ItemGrid::Scroll(float dy) {
    ScrollTo(Offset() + dy);
}

void ItemGrid::ScrollTo(float offset) {
    itemParent->position.y = std::clamp(offset, 0.0f, MaxOffset());
    ShowVisible();
}

void ItemGrid::ShowVisible() {
    const float top = viewSize_.y / 2 + kSlack, bottom = -viewSize_.y / 2 - kSlack;
    for (const auto& cell : itemParent->Children()) {
        const float y = cell->position.y + Offset();
        cell->SetActive(y + cellSize_.y / 2 <= top && y - cellSize_.y / 2 >= bottom);
    }
}

}  // namespace spades
