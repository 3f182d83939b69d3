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
// the foot of a face a hair off vertical. A face at an end that the finite
// elements hold as the ground's side is the side here too: no circle ends on it
// (ground_ends.h).
//
// The ground drawn may stop where real ground goes on, and hold the critical
// circle up. So the search measures it: at each end where the outline meets the
// end's line along a side, it searches again with the ground carried on level
// beyond that end, three times the ground's height, and keeps the lowest factor
// of the circles that pass beyond it (beyondLeft, beyondRight). The factor of
// the ground drawn is the one the search gives; the measure only tells whether
// more ground would lower it.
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
// straight from the end (a step in front of it is no face), an end where the
// ground at the end itself (a billionth of r in) stands more than 0.01·r above
// the circle (the end lies on the circle's upper half, up a face narrower than a
// millionth of r), a circle that cuts a wall, an arc that cannot be sliced
// (make_slices, with `minDepth`), an arc that runs more than a millionth of r
// above the ground at the centre of a slice over which water stands, or no
// Bishop factor. Records no bar forces.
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
// `valid` those with a factor; neither counts those of the measures beyond the
// ends. beyondLeft (beyondRight) is the lowest factor found of a circle that
// passes beyond the left (right) end with more ground carried on there, 0 where
// none has one or the end carries nothing on; both are measured whether or not
// the ground drawn gives a circle.
//
// `progress` hears "Slip circles: N tried", N the circles of the search itself
// (not those of the measures beyond the ends), with the fraction of the whole
// search done, the measures included, by the slices cut against those expected:
// first 0 before any circle, then each time a seed of a refinement is taken and
// every 2000 slices cut, in the grids, the refinements and the measures alike. A
// new fraction is told only where it has grown by a hundredth since the last
// one; in between, the last report is repeated, which only asks whether to stop.
// The fraction never goes back. A true answer ends the search with `stopped`
// set, no problem and the counts kept as reached.
// Outcomes with `done` false and a problem, the counts kept as reached:
// - "There is no ground to analyse." when the ground has no width;
// - when no circle of the grid, or none of the refinement, has a factor, a
//   problem that says what is known: with more ground beyond an end, "No slip
//   circle could be analysed on the ground drawn, but with more ground beyond
//   its left end one gives 0.506: draw more ground beyond that end." ("right";
//   "… its left end one gives F, and beyond its right end G: draw more ground
//   beyond those ends." where ends_to_name names both); else, where the grid had
//   no pair of points with sloping ground between them and both ends stop at a
//   side, "No slip circle could be analysed: the ground is level."; else, where
//   circles of the grid were refused for keeping shallower than `minDepth` and
//   none of the others may have reached it (refused before its depth was known,
//   its lowest point lies that far below the ground's highest), "No slip circle
//   could be analysed: the circles that meet the ground all keep shallower than
//   the smallest slip depth: give a smaller one."; else, where a side leans out
//   over its foot (GroundEnd::leans_out), "No slip circle could be analysed: the
//   right side of the ground leans out over its foot, so no circle can end on
//   it." ("left"; "… the left and right sides of the ground lean out over their
//   feet, so no circle can end on them." for both); else "No slip circle could
//   be analysed.".
// When the critical circle cannot be sliced again with `slices`, the result is
// done with the search's best factor as `bishop` and no slices.
LemResult find_critical_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                               const CircleSearchOptions& options);

// Whether more ground carried on beyond an end lowers `factor`, that of the
// ground drawn (infinite where it gives no circle): the lowest factor found
// beyond the end, `beyond` (0 for none), is more than 1 % below it, well clear of
// the measure's own precision (a few parts in a thousand). The run warns of such
// an end.
bool falls_beyond(double beyond, double factor);

// The ends that a text about more ground names: those beyond which the factor
// falls below `factor` (falls_beyond), but where both do, the higher one only
// where the lower does not fall more than 1 % below it (falls_beyond(lower,
// higher) is false). More ground beyond the lower end alone brings the factor down
// to that end's figure; the higher end matters next to it only where the two hold
// up failures of about the same figure, as at the two crests of a trench.
struct EndsNamed {
    bool left = false;
    bool right = false;
};
EndsNamed ends_to_name(double beyondLeft, double beyondRight, double factor);

// A factor of safety as the search's messages and the run's warnings write it:
// three significant figures, and every digit before the point from 1000 up
// (0.506, 1.84, 16.4, 895, 1432; 0.9996 as 1.00).
quorin::Str factor_text(double factor);

}  // namespace geo
