// geo/lem/ground_ends.h: the two ends of the ground drawn, as the slip circles
// see them. A steep run of the outline at an end that the finite elements hold as
// the ground's side (held_side_edges, edge_kind.h) is the side for the circles
// too: none ends on it, also where it leans a hair off vertical. And the ground
// drawn may stop where real ground goes on: the regions that meet an end's
// vertical line along such a side can be carried on level beyond it, each with
// its soil, between the heights it has on that line, so that the search can
// measure what more ground would do to its factor.
#pragma once
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

struct GroundEnd {
    // The x at which circles stop at this end: the end's own x, or where a face
    // that leans off the end's line is held as the side and its top is the
    // ground's surface, the x of that top.
    double stop = 0;
    // The ground carried on beyond the end: one region per edge of the outline
    // held as the side there, from that edge out to `width` beyond the end, level
    // at the heights of the edge's corners, with the edge's region's soil. Empty
    // where the outline meets the end's line in a point only (a toe on the base)
    // or along a side that leans too much to be held.
    quorin::Array<RegionPolygon> beyond;
    // The side leans out over its foot: a steep edge of the outline that isn't
    // held reaches the end's line at its top, its foot further in. The circles
    // read the ground from above, so the face is hidden under its top and no
    // circle can end on it.
    bool leans_out = false;
};

struct GroundEnds {
    GroundEnd left, right;
};

// The ends of the ground that `regions` draw, which reach from the least x of
// their points to the greatest; the ground beyond each end carried `width` m
// outward. Regions of fewer than three points, and edges of no length, hold no
// side. For ground of no width both ends stop where it lies and carry nothing.
GroundEnds ground_ends(const quorin::Array<RegionPolygon>& regions, double width);

}  // namespace geo
