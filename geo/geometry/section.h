// geo/geometry/section.h: the soil intervals that the regions cut out of a vertical
// line. vertical_section lists the intervals of overlapping regions as they are,
// neither merged nor clipped; ground_section resolves them by list order, as
// region_at does.
#pragma once
#include <cstdint>
#include <vector>

#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

// Three lists of the same length, one entry per interval.
struct Section {
    quorin::Array<double> tops;     // upper ends, in descending order, m
    quorin::Array<double> bottoms;  // lower end of the same interval, m
    quorin::Array<int64_t> soils;   // `soil` of the polygon that gave the interval
};

// The intervals of every polygon on the line at x, by descending top; equal tops
// keep the order in which they were found (polygons in list order). A side counts
// as crossing when exactly one end has its x at or left of the line, so a vertex on
// the line belongs with the sides to its left: a region's left edge is inside its
// section, its right edge outside. Intervals 1e-9 m thick or less are dropped.
Section vertical_section(const quorin::Array<RegionPolygon>& polys, double x);

// The ground on the line at x, each depth counted once: the intervals of
// vertical_section with every part that an earlier polygon in list order also
// holds cut away, so that a depth has the soil of the first polygon holding it.
// Overlaps of 1e-9 m or less (where regions that share a side meet, by rounding)
// are not cut, and pieces 1e-9 m thick or less are dropped. Where no polygons
// overlap it equals vertical_section; its order is the same, by descending top.
Section ground_section(const quorin::Array<RegionPolygon>& polys, double x);

// A section in plain lists, with the lists the functions below work in: a caller
// that takes sections over and over (the slices of thousands of trial circles)
// keeps one and hands it in again, so that no section allocates once the lists
// have grown to fit.
struct SectionBuffer {
    std::vector<double> tops;                    // as Section's
    std::vector<double> bottoms;                 // as Section's
    std::vector<int64_t> soils;                  // as Section's
    std::vector<double> ys, held, pieces, left;  // working lists
};

// vertical_section and ground_section into `out`: the same intervals, from the
// same arithmetic.
void vertical_section(const quorin::Array<RegionPolygon>& polys, double x, SectionBuffer& out);
void ground_section(const quorin::Array<RegionPolygon>& polys, double x, SectionBuffer& out);

}  // namespace geo
