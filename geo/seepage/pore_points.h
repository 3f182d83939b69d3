// geo/seepage/pore_points.h: water, soil and overburden at a single point of the
// ground. The pore pressures of a run use these, and the slip circles evaluate
// them along their slices; nothing here solves anything over the mesh.
//
// Levels and heads are elevations in metres, pore pressures in kPa (the unit
// weight of water times metres of water). A quantity that cannot be negative is
// clamped with max(v, 0), which gives 0 when v is not a number.
#pragma once
#include <cstdint>
#include <source_location>

#include "geo/element/element_grid.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/seepage/pore_result.h"

namespace geo {

// The height of free water above (x, y), in metres; 0 at or above the water.
// Table mode: the table's level at x, lowered to `drawdownLevel` when `after`
// and the model's `drawdown` are both on (a table that gives no number at x is
// lowered too); a table of fewer than two points gives 0. Seepage mode: the
// highest level (`after` when lowered, else `head`) among the water levels whose
// x range, widened by 1e-9 m either side, covers x. Other modes: 0.
double pressure_head_at(const BuiltModel& model, double x, double y, bool after);

// The pore pressure at (x, y) with the water as it stands after a rapid
// drawdown, in kPa; the caller asks only when there is one. Table mode: from
// the table lowered to `drawdownLevel`, whatever the drawdown switch says. Any
// other mode: from the heads after the drawdown, `pore.headAfter`, interpolated
// on `pore.cut` when that has nodes, else on `mesh`; 0 when there are no such
// heads or no element holds the point. `grid` is always that of `mesh`, the
// run's mesh: `cut` keeps its element numbers. Fatal when the heads do not
// cover the nodes of the element that holds the point.
double pore_pressure_at(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                        const ElementGrid& grid, double x, double y,
                        std::source_location where = std::source_location::current());

// The index into the model's soils of the region holding (x, y), the first in
// list order where regions overlap; -1 outside the ground.
int64_t soil_at(const BuiltModel& model, double x, double y);

// The pore pressure just after a rapid drawdown, in kPa, from the pressure
// `before` it and the pressure `after` a free-draining soil would settle to.
// Outside the ground (soil < 0): `before`. A soil that drains: the smaller of the
// two (`after` when `before` is no number). An undrained soil: `before` less
// `bbar` times the weight of the free water that left the ground top at x, never
// below 0; `before` where no ground lies at x. Fatal when `soil` is past the
// end of the model's soils.
double drawdown_pore_pressure(const BuiltModel& model, int64_t soil, double x, double before,
                              double after,
                              std::source_location where = std::source_location::current());

// The weight of the ground above (x, y) per unit area, in kPa, from the bulk
// unit weight `gamma` of each soil interval on the vertical at x; gaps between
// regions add nothing, and a point above the ground gets 0. Where regions
// overlap, each depth counts once, with the first region's soil.
double overburden_at(const BuiltModel& model, double x, double y);

}  // namespace geo
