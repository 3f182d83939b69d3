// app/plot/srf_chart.h: the chart of a strength-reduction search, drawn under
// the results panel's picture options after a finite-element run. Each trial is
// a point at its factor across and its run's largest displacement up (in mm);
// the runs that came to rest are joined by a line, the failed ones are crosses
// in a row under the top of the box, and a dashed line marks the factor of
// safety when the search found one inside its range.
//
// The chart reads nothing but the run's `stability` record and recomputes
// everything at each paint: its canvas is not cached.
#pragma once
#include <cstdint>
#include <source_location>

#include "app/analysis/results.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/ui/canvas/canvas.h"

namespace app {

// Whether trial i goes before trial j: tried[j] > tried[i]. The "less than" of
// the stable sort that gives the chart's run order, so that trials at equal
// factors stay in the order they ran. An index outside `tried` is fatal at the
// caller's location.
bool compare_trial_factors(const quorin::Array<double>& tried, int64_t i, int64_t j,
                           std::source_location where = std::source_location::current());

// Draws the chart of the results' trials on a canvas w × h px with the canvas
// builtins: axes with round ticks around the factors tried and up to 1.6 times
// the largest displacement of a run that came to rest (of any run when none
// moved, 1 mm when nothing moved at all), the curve, points, crosses, marker,
// titles and legend. Without trials only "No runs", centred. A canvas smaller
// than 88 × 84 still gets a plot box of at least 10 × 10.
void paint_srf_plot(const Results& results, double w, double h);

// The results panel's draw closure of the chart: paint_srf_plot over a copy of
// the results taken now.
quorin::CanvasDraw srf_plot_draw(const Results& results);

}  // namespace app
