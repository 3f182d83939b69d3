// geo/seepage/pore_pressures.h: the pore pressures of one run over the whole
// mesh, by the model's water mode, with a rapid drawdown applied after them. The
// steady seepage itself is solved elsewhere (solve_seepage); the point functions
// that the slip circles also use are in pore_points.h.
//
// What the drawdown does, by water mode and soil:
// - a soil that drains takes the smaller of its pressure before the drawdown and
//   that of the water after it: the lowered table, or in seepage mode a second
//   steady seepage with every level at its `after`;
// - an undrained soil keeps its pressure less `bbar` times the weight of the
//   free water that left the ground top above it;
// - ru mode and no water have no drawdown.
// When that second seepage fails, the draining soils count as dry after the
// drawdown; when it does not settle, its last state stands. Either way the
// factor of safety may come out too high, so the outcome carries a warning of
// its own beside the record.
#pragma once
#include <source_location>

#include "geo/element/sampling_points.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/model/progress.h"
#include "geo/seepage/pore_result.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

struct PoreOutcome {
    PoreResult pore;
    // Empty, or why the draining soils' pressures after the drawdown are not
    // those of a settled second seepage. The run adds it to its warnings right
    // after `pore.warning`. Kept out of PoreResult, whose field names are the
    // keys of the results.
    quorin::Str drawdown_warning;
};

// The pore pressures of `mesh` and its sampling points `points` (made from that
// mesh) for `model`. A `pore.problem` that is not empty ends the run: a water
// table of fewer than two points, or the seepage's own failures; the lists are
// then empty but for the seepage's `cut`. In seepage mode `progress` is asked
// before each round of either seepage whether to stop (solve_seepage); a stop
// comes back with `pore.stopped` set and nothing more done. Fatal when the
// sampling points, the elements' nodes or their soils do not match the mesh and
// the model.
PoreOutcome pore_pressures(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                           const ProgressFn& progress = {},
                           std::source_location where = std::source_location::current());

}  // namespace geo
