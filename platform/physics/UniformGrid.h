// The broad phase: a uniform grid of square cells over the field, each listing the static
// shapes whose bounding box touches it. Rebuilt in one pass (a counting sort) whenever a static
// shape changes; the game has ~100 of them, so a rebuild costs about a microsecond.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Vec2.h"
#include "platform/physics/StaticShape.h"

namespace bb::phys {

class UniformGrid {
public:
    /// A shape as a cell lists it: its bounds ride along so a query rejects it without a lookup.
    struct Item {
        Vec2 boundsMin;
        Vec2 boundsMax;
        uint32_t shape;
    };

    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1; ///< inclusive; empty when x1 < x0
    };

    /// Cell counts are capped so a tiny cell size cannot ask for an absurd grid.
    void Configure(Vec2 boundsMin, Vec2 boundsMax, float cellSize, uint32_t shapeCapacity);

    /// Lists every shape in the cells its bounds touch, in shape order within each cell. Counts
    /// into `growths` each time a buffer reserved by Configure had to grow.
    void Rebuild(const std::vector<StaticShape>& shapes, uint64_t& growths);

    /// Cells touched by a box; anything outside the grid clamps to the border cells.
    CellRange Cells(Vec2 min, Vec2 max) const;

    const Item* CellBegin(int x, int y) const { return items_.data() + start_[Cell(x, y)]; }
    const Item* CellEnd(int x, int y) const { return items_.data() + start_[Cell(x, y) + 1]; }

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    Vec2 CellMin(int x, int y) const;
    float CellSize() const { return cellSize_; }

private:
    int ColumnOf(float x) const;
    int RowOf(float y) const;
    uint32_t Cell(int x, int y) const { return static_cast<uint32_t>(y * columns_ + x); }

    Vec2 origin_;
    float cellSize_ = 1.0f;
    float invCellSize_ = 1.0f;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<uint32_t> start_;  ///< per cell, into items_; one extra at the end
    std::vector<uint32_t> cursor_; ///< scratch of Rebuild
    std::vector<Item> items_;      ///< cell after cell
};

} // namespace bb::phys
