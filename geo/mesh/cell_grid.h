// geo/mesh/cell_grid.h: items bucketed by the square cell they lie in, for the
// many nearness questions of meshing (fixed nodes, pieces, lattice points). It
// only narrows a search: the caller's own test decides.
#pragma once
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "quorin-runtime/lib/number_text.h"

namespace geo {

// Items bucketed by square cells of side `cell`. A query looks at the 3 x 3
// cells around a point, so it finds every item within half a cell in x and y
// (more, in fact: the rest is left to the caller's exact test). Cell indexes
// are clamped to ±2⁴⁰, which keeps that true for points however far out; a
// coordinate that is not a number must not be added or asked about.
class CellGrid {
  public:
    CellGrid() = default;  // no cells; add nothing before giving it a size
    CellGrid(double x0, double y0, double cell) : x0_(x0), y0_(y0), cell_(cell) {}

    void add(int64_t item, double x, double y)
    {
        const Cell c{coord(x, x0_), coord(y, y0_)};
        const auto [it, fresh] = head_.try_emplace(c, int64_t(next_.size()));
        next_.push_back(fresh ? -1 : it->second);
        item_.push_back(item);
        if (!fresh)
            it->second = int64_t(next_.size()) - 1;
    }

    // True when `near(item)` holds for an item in the cells around (x, y); the
    // items are offered in no particular order, and none after the first true.
    template <class Near> bool any(double x, double y, Near near) const
    {
        const int64_t cx = coord(x, x0_), cy = coord(y, y0_);
        for (int64_t i = cx - 1; i <= cx + 1; ++i) {
            for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto it = head_.find(Cell{i, j});
                if (it == head_.end())
                    continue;
                for (int64_t e = it->second; e >= 0; e = next_[size_t(e)]) {
                    if (near(item_[size_t(e)]))
                        return true;
                }
            }
        }
        return false;
    }

  private:
    struct Cell {
        int64_t i, j;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const
        {
            const uint64_t h = uint64_t(c.i) * 0x9E3779B97F4A7C15ull ^ uint64_t(c.j);
            return size_t(h ^ (h >> 29));
        }
    };

    // The cell index along one axis, kept far inside the integer range.
    int64_t coord(double v, double origin) const
    {
        constexpr double bound = 0x1p40;
        return int64_t(quorin::clamp_float(std::floor((v - origin) / cell_), -bound, bound));
    }

    double x0_ = 0, y0_ = 0, cell_ = 1;
    std::unordered_map<Cell, int64_t, CellHash> head_;  // looked up only, never iterated
    std::vector<int64_t> next_;                         // the cell's next entry, -1 at the end
    std::vector<int64_t> item_;
};

}  // namespace geo
