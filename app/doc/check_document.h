// app/doc/check_document.h: validation, the one road from the document's texts to
// the numeric model that every analysis reads. It reads every input, never stops
// at the first problem, and returns a complete model with one message per problem
// in `errors`; the model is fit for analysis only when that list is empty.
//
// Soils, water levels and line loads always enter the model. A region, surcharge,
// bar or wall with a problem of its shape or place is reported and left out (a
// region whose sides cross among them), and every later geometric test (bounding
// box, bar and wall placing) sees only the regions that entered. A value that is
// not a number enters as 0, one out of range as typed; a c or φ that is not a
// number says nothing of the soil's strength. A corner of a region, a bar, a
// wall, a point of the water table, a water level or the level of a drawdown,
// or a given circle's centre more than 1000 km from the origin is a problem of
// its own: nothing real lies that far, and the meshing and the seepage lose
// their footing there. Messages name soils and regions by name and
// every other item by its id, in the program's own words.
#pragma once
#include <string_view>

#include "app/doc/document.h"
#include "geo/model/analysis_model.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// How far from the origin, along x and along y, a point of the model may lie
// (1000 km), and how the messages say it.
inline constexpr double farthest = 1e6;
inline constexpr std::string_view farthest_text = "1000 km";

// Whether the point lies farther out than `farthest` along x or y; a coordinate
// that isn't finite lies too far.
bool too_far(double x, double y);

// The number `text` holds. When it is no number, appends `label` + " isn't a
// number." and gives 0; when it lies outside [lo, hi], appends `label` + " is out
// of range." and gives the value as typed. ±1e30 stands for no bound.
double check_number(quorin::Array<quorin::Str>& errors, const quorin::Str& text,
                    const quorin::Str& label, double lo, double hi);

// The analysis model of `doc` with its messages in the order found: soils,
// regions, water, loads, earthquake, element sizes, bars, walls, the trial
// settings, the slip depth and the given circle. Never fails; `doc` is only read.
geo::AnalysisModel check_document(const Document& doc);

}  // namespace app
