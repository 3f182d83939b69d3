// geo/lem/circle_search.h: the critical-circle search. It lays a grid of trial
// circles through pairs of points spread evenly along the ground surface, one
// circle per sagitta ratio, keeps those that have a factor of safety by Bishop's
// simplified method, refines the best few of them by a pattern search on the two
// ends and the ratio, and analyses the lowest circle found by Bishop's, the
// ordinary and Spencer's methods. Slicing and the methods are those of slices.h,
// bishop.h and spencer.h; a given circle is given_circle.h's.
//
// A trial circle is drawn through two points on the ground surface (xa, ya) and
// (xb, yb), xa < xb, bulging below the chord by ratio·chord: the sagitta ratio
// sets how deep the slip goes for its length. Trial circles that cut a sheet-pile
// wall are not allowed, so the critical circle never cuts one.
//
// Every circle keeps within the ground drawn. Where the surface is level near an
// end, the points and the refinement keep 0.05–0.1 % of the width short of it;
// where it is not (a face or a slope that runs to the end, a ledge narrower than
// that), they go on to the end itself, so that a toe there is reached, also at
// the foot of a face a hair off vertical. A critical circle that ends as far out
// as the search may go is flagged (atLeftEnd, atRightEnd): the end of the ground
// drawn, not the soil, may be what holds it; not so at a toe on the base, with
// nothing below it. Where the ground drawn ends at the top of a slope or face, or
// overhangs at its end, no circle can pass behind that end at all: the search
// says so (topAtLeftEnd, topAtRightEnd), wherever its circle lies.
#pragma once
#include <cstdint>
#include <optional>

#include "geo/lem/lem_result.h"
#include "geo/lem/slices.h"
#include "geo/mesh/mesh.h"
#include "geo/model/analysis_model.h"
#include "geo/model/progress.h"
#include "geo/seepage/pore_result.h"

namespace geo {

// Bishop's factor of one trial circle whose arc runs from its xa to its xb, cut
// into `count` slices. Nothing when the circle is not a valid trial: an end
// within 0.05 % of r of the circle's horizontal extent or beyond it, an end with
// no ground just inside the arc (a millionth of r in) or with the ground surface
// more than 0.01·r above the circle there, unless a face too steep for that rises
// straight from the end (a step in front of it is no face), a circle that cuts a
// wall, an arc that cannot be sliced (make_slices, with `minDepth`), or no Bishop
// factor. Records no bar forces.
std::optional<double> try_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                                 const SliceGrids& grid, LemCircle circle, int64_t count,
                                 double minDepth);

// try_circle slicing in `buffers`, which a search hands to every circle it tries.
std::optional<double> try_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                                 const SliceGrids& grid, LemCircle circle, int64_t count,
                                 double minDepth, SliceBuffers& buffers);

// What a critical-circle search is asked for: the model's slice count and least
// depth, the two settings of the grid that the document cannot change, and where
// it reports. The defaults are those of a new document.
struct CircleSearchOptions {
    int64_t slices = 40;     // of the refined and the final circles; the grid's get half
    int64_t divisions = 36;  // of the ground surface, taken as at least 6
    int64_t ratios = 12;     // sagitta ratios from 0.03 to 0.48
    double minDepth = 0;     // m, the least depth a trial slip must reach below the surface
    ProgressFn progress{};   // empty: reports nothing and never stops
};

// The critical circle of the model: the lowest Bishop factor over the trial
// circles through `divisions` + 1 points along the ground surface (at least 7)
// with `ratios` sagitta ratios from 0.03 to 0.48, refined from the best six
// distinct circles. The grid's circles get max(slices ÷ 2, 12) slices, the
// refined and the final circle `slices`. `tried` counts the circles evaluated,
// `valid` those with a factor. atLeftEnd (atRightEnd) is set when the critical
// circle's entry (exit) lies nearer than the refinement's last step to the
// furthest the search may go at that end, and the ground there is more than a
// toe on the base; topAtLeftEnd (topAtRightEnd) when the surface falls inward
// from the very end, or the ground's underside rises to the end more steeply
// than 45°, whether or not a circle is found.
//
// `progress` hears "Slip circles: N tried" with the fraction of the search done,
// before each entry point's circles and after each seed of the refinement is
// chosen; a true answer ends the search with `stopped` set, no problem and the
// counts kept as reached. Outcomes with `done` false and a problem, the counts
// kept as reached:
// - "There is no ground to analyse." when the ground has no width;
// - "No slip circle could be analysed: the ground may be level, or the smallest
//   depth too large." when no circle of the grid is valid (level ground tries
//   none); where the ground ends at a top, "No slip circle could be analysed:
//   the ground drawn ends at the top of a slope or face at its left end, so no
//   circle can pass behind it: draw more ground beyond that end." ("right", or
//   "left and right ends … behind them … those ends") instead;
// - "No slip circle could be analysed." when no seed gives a valid circle.
// When the critical circle cannot be sliced again with `slices`, the result is
// done with the search's best factor as `bishop` and no slices.
LemResult find_critical_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                               const CircleSearchOptions& options);

}  // namespace geo
