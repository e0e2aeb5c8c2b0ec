/*
 * Turns positions into cells of a square grid and packs each cell's shape list into one shared
 * array. Configure must run first: it fixes the origin, the cell size and the table lengths that
 * everything else indexes with. Rebuild then counts, sums and writes. It finds cells through the
 * same Cells function that queries use, so a shape and a query that meet at a point share a cell,
 * even where both were clamped to the border.
 */
#include "platform/physics/UniformGrid.h"

#include <algorithm>
#include <cmath>

namespace bb::phys {

namespace {

constexpr int kMaxCellsPerAxis = 1024;

int CellCount(float extent, float cellSize) {
    float cells = std::ceil(extent / cellSize);
    if (!(cells >= 1.0f)) return 1; // also catches NaN
    return cells > static_cast<float>(kMaxCellsPerAxis) ? kMaxCellsPerAxis : static_cast<int>(cells);
}

template <typename T> void ResizeCounted(std::vector<T>& v, size_t size, uint64_t& growths) {
    // Checked before the resize, since the capacity afterwards no longer shows that the buffer
    // grew.
    if (size > v.capacity()) ++growths;
    v.resize(size);
}

} // namespace

void UniformGrid::Configure(Vec2 boundsMin, Vec2 boundsMax, float cellSize, uint32_t shapeCapacity) {
    origin_ = boundsMin;
    float width = boundsMax.x - boundsMin.x;
    float height = boundsMax.y - boundsMin.y;
    cellSize_ = cellSize > 0.0f ? cellSize : 1.0f;
    // With a width of 2000 and cell size 1, the cap gives 1024 columns, and the cell size below
    // grows to about 1.95 so they still span the width.
    columns_ = CellCount(width, cellSize_);
    rows_ = CellCount(height, cellSize_);
    // Keep the cells square: a capped axis gets bigger cells on both axes.
    cellSize_ =
        std::max({cellSize_, width / static_cast<float>(columns_), height / static_cast<float>(rows_)});
    invCellSize_ = 1.0f / cellSize_;
    size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    start_.assign(cells + 1, 0);
    cursor_.assign(cells, 0);
    // A shape of the game's size touches up to four cells; walls touch a row or a column.
    items_.reserve(static_cast<size_t>(shapeCapacity) * 4 + 4 * static_cast<size_t>(columns_ + rows_));
}

int UniformGrid::ColumnOf(float x) const {
    // Truncation is the floor here: negatives (and NaN) were clamped first.
    float c = (x - origin_.x) * invCellSize_;
    if (!(c >= 0.0f)) return 0;
    // The far edge itself gives c == columns_, so it belongs to the last cell.
    return c >= static_cast<float>(columns_) ? columns_ - 1 : static_cast<int>(c);
}

int UniformGrid::RowOf(float y) const {
    float r = (y - origin_.y) * invCellSize_;
    if (!(r >= 0.0f)) return 0;
    return r >= static_cast<float>(rows_) ? rows_ - 1 : static_cast<int>(r);
}

UniformGrid::CellRange UniformGrid::Cells(Vec2 min, Vec2 max) const {
    return {ColumnOf(min.x), RowOf(min.y), ColumnOf(max.x), RowOf(max.y)};
}

Vec2 UniformGrid::CellMin(int x, int y) const {
    return {origin_.x + static_cast<float>(x) * cellSize_, origin_.y + static_cast<float>(y) * cellSize_};
}

void UniformGrid::Rebuild(const std::vector<StaticShape>& shapes, uint64_t& growths) {
    std::fill(start_.begin(), start_.end(), 0u);
    for (const StaticShape& s : shapes) {
        CellRange r = Cells(s.boundsMin, s.boundsMax);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                ++start_[Cell(x, y) + 1];
    }
    size_t cells = cursor_.size();
    // Turns counts into offsets: counts 2, 0, 3 become starts 0, 2, 2, 5. The cursors begin as a
    // copy because the fill advances them while start_ must stay intact for CellBegin and CellEnd.
    for (size_t c = 0; c < cells; ++c) {
        start_[c + 1] += start_[c];
        cursor_[c] = start_[c];
    }
    ResizeCounted(items_, start_[cells], growths);
    for (uint32_t i = 0; i < shapes.size(); ++i) {
        CellRange r = Cells(shapes[i].boundsMin, shapes[i].boundsMax);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                items_[cursor_[Cell(x, y)]++] = {shapes[i].boundsMin, shapes[i].boundsMax, i};
    }
}

} // namespace bb::phys
