// quorin-runtime/ui/render/small_fills.h: fills of many small polygons (the
// marks and arrows of a large result picture, thousands of a few pixels each)
// turned into an 8-bit coverage mask here, for the renderer to paint through
// in one go. cairo spends some microseconds of set-up on each fill, far more
// than a few pixels cost; the renderer paints a run of such fills through one
// mask instead.
//
// The coverage is the one cairo gives a fill with grayscale antialiasing: each
// pixel row is sampled along 15 lines (at the middle of each fifteenth); a
// polygon's corners are first rounded to 1/256 px and their heights to the
// nearest line; an edge's crossing of a line is rounded to 1/256 px; along
// each line the spans inside the fill by the non-zero rule are taken, and a
// pixel's coverage is the part of its width that they hold, averaged over the
// 15 lines. Shapes of one fill that may share a pixel are taken together, so
// that their overlaps count once. cairo takes a pixel row that no corner of
// the whole fill enters by its area at once rather than along its lines: there
// the two differ along long edges, by up to some 15 levels of 255 (and by a
// level of rounding elsewhere).
//
// Each fill of a run adds its coverage over what the mask holds as painting
// it over would (m + a − m·a), so that a run painted through the mask is the
// fills painted one after the other.
#pragma once
#include <cstdint>
#include <vector>

#include "quorin-runtime/ui/affine.h"
#include "quorin-runtime/ui/path.h"

namespace quorin {

// The largest side of a shape taken here, in whole pixels, and the most shapes
// of one fill: a fill with a larger shape, or with more (whose set-up cairo
// spreads thin), is left to cairo.
constexpr int64_t max_small_shape_side = 64;
constexpr int64_t max_small_fill_shapes = 256;

// The shapes of a run of fills in device pixels, in cairo's fixed point
// (1/256 px), fill after fill.
struct SmallShapes {
    std::vector<int64_t> x, y;     // the corners, subpath after subpath
    std::vector<uint32_t> starts;  // each subpath's first corner
    std::vector<uint32_t> fills;   // each fill's first subpath
    // The whole pixels each subpath may touch: columns left..right and rows
    // top..bottom, both inclusive.
    std::vector<int64_t> left, top, right, bottom;
};

// The number of subpaths of the run.
inline int64_t shape_count(const SmallShapes& s)
{
    return int64_t(s.starts.size());
}

// Empties the run, keeping the room its lists have grown (a player keeps one
// run for all the fills it meets).
void clear_small_shapes(SmallShapes& run);

// Adds the fill's path, mapped by `m` into device pixels, as the run's next
// fill, when every subpath is a polygon (a MoveTo, LineTos, at most one
// ClosePath at its end) whose corners are finite and within a million pixels
// of the origin and whose extent is at most max_small_shape_side whole pixels
// a side. False, with the run as it was, otherwise: the fill is cairo's to
// draw. An empty path adds a fill of no shapes.
bool add_small_shapes(SmallShapes& run, const Path& path, const Affine& m);

// An 8-bit coverage mask over the pixels (left, top) to (left + width,
// top + height), rows `stride` bytes apart (a multiple of 4, as cairo's A8
// surfaces have them).
struct CoverageMask {
    int64_t left = 0, top = 0, width = 0, height = 0, stride = 0;
    std::vector<uint8_t> alpha;
};

// A clear mask over the rectangle; sides of 0 or less give an empty one.
CoverageMask coverage_mask(int64_t left, int64_t top, int64_t width, int64_t height);

// Adds each fill's coverage, times `opacity` (0..255), over what the mask
// holds, fill after fill: m + a − m·a at each pixel, a being the coverage
// times the opacity. What lies outside the mask is left out.
void add_coverage(CoverageMask& mask, const SmallShapes& run, uint8_t opacity);

}  // namespace quorin
