// geo/lem/slices.h: a slip circle cut into vertical slices, each carrying every
// force the limit-equilibrium methods need. This is the one place where the
// ground, the water, the loads and the reinforcement of the model become forces;
// the methods of analysis read nothing but the slices and the circle.
//
// Units: metres, kN and kPa per metre run of slope; moments in kN·m per metre,
// clockwise positive about the circle's centre. x grows to the right, y upward.
// Walls are not read here: whether a circle may cross one is decided by the
// callers (see circle_cuts_wall.h).
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "geo/element/element_grid.h"
#include "geo/geometry/section.h"
#include "geo/lem/lem_circle.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/seepage/pore_result.h"
#include "quorin-runtime/lib/array.h"

namespace geo {

// One vertical slice. `fx`, `down` and `moment` hold the soil's own weight as
// well as every other load, so a method never adds `weight` again; `weight`
// serves only to find the direction of sliding.
struct Slice {
    double x = 0;       // the slice's centre line
    double width = 0;   // the same for every slice of one arc
    double top = 0;     // ground surface at x
    double base = 0;    // y of the arc at x, limited to the ground
    double weight = 0;  // soil above the base, kN/m
    double u = 0;       // pore pressure at the centre of the base, kPa
    double c = 0;       // effective cohesion at the base, kPa
    double tanPhi = 0;  // tan φ′ at the base
    double fx = 0;      // resultant horizontal force, toward +x
    double down = 0;    // resultant vertical force, downward
    double moment = 0;  // moment of all the forces about the centre, clockwise
    double normal = 0;  // effective normal force on the base; written by Bishop's method
    // The push toward +x of the standing water's pressure at the slice's top
    // acting on both its sides, down to the base taken as its tangent at x: a
    // pressure the same all round the slice, so its forces add up to nothing, but
    // the ordinary method leaves out the forces on the sides and must add it back.
    // 0 where no water stands over the slice's centre.
    double sideWater = 0;
    friend bool operator==(const Slice&, const Slice&) = default;
};

// The element grids through which the slices look pore pressures up: that of the
// run's mesh, and that of the pore result's cut mesh (the mesh with nodes doubled
// along tight walls), which is empty when the cut mesh has no nodes. Build them
// once per analysis and pass them to every make_slices call.
//
// Beyond water_xmin and water_xmax the slices take the water as it stands on the
// line at the nearer of the two: ground that the search carries on beyond an end
// of the ground drawn lies outside the mesh, and its pore pressures and standing
// water are those of the end's line. Unbounded as built.
struct SliceGrids {
    ElementGrid mesh;
    ElementGrid cut;
    double water_xmin = -INFINITY;
    double water_xmax = INFINITY;
};
SliceGrids build_slice_grids(const Mesh& mesh, const PoreResult& pore);

// The `count` slices of equal width of the arc of `circle` between its ends xa and
// xb, from left to right; nothing when the arc cannot be sliced:
// xb <= xa or count < 1, a slice centre at or beyond the circle's horizontal
// extent, no ground under a slice centre, the arc below the ground's lowest point
// (by more than 1e-9) or more than 0.02·r above the ground surface, a base in a
// gap between regions, or, when minDepth > 0, an arc that nowhere reaches that
// far below the surface. Where regions overlap, each depth of a slice counts
// once, with the soil of the first region in list order that holds it.
//
// `barForces` holds one entry per bar of the model; each entry is raised to the
// largest pull the arc mobilises in that bar, and left alone for an index past
// its end (an empty list records nothing). It is changed only when slices are
// returned.
std::optional<quorin::Array<Slice>> make_slices(const BuiltModel& model, const Mesh& mesh,
                                                const PoreResult& pore, const SliceGrids& grid,
                                                LemCircle circle, int64_t count, double minDepth,
                                                quorin::Array<double>& barForces);

// What make_slices reuses from one arc to the next: a search hands the same
// buffers to every trial circle, so that once their lists have grown to fit,
// slicing a circle allocates nothing.
struct SliceBuffers {
    SectionBuffer section;        // the ground under one slice centre at a time
    std::vector<double> sides;    // the surface at the slices' sides, under standing water
    quorin::Array<Slice> slices;  // the slices of the last arc sliced
    // How far the arc runs above the ground at each slice centre (below it where
    // negative), kept only where there is a water line.
    std::vector<double> above;
    // The last arc was refused only for reaching nowhere as deep as minDepth.
    bool too_shallow = false;
    // The most the last arc sliced runs above the ground at the centre of a slice
    // over which water stands, m; 0 where it runs above no standing water.
    double above_water = 0;
};

// make_slices into buffers.slices: true with the same slices, false where
// make_slices gives nothing (the list then holds nothing of use). The list is
// written in place; one that another holder shares is copied first.
bool make_slices(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                 const SliceGrids& grid, LemCircle circle, int64_t count, double minDepth,
                 quorin::Array<double>& barForces, SliceBuffers& buffers);

// The direction of sliding d of a circle centred at xc: +1 when Σ (x − xc)·weight
// over the slices is not negative (also for no slices, or a sum that is not a
// number), the ground then moving toward −x; −1 otherwise.
double sliding_direction(const quorin::Array<Slice>& slices, double xc);

}  // namespace geo
