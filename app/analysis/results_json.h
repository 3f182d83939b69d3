// app/analysis/results_json.h: the results of a run as a JSON tree, the form in
// which they cross from the analysis worker to the UI thread. The tree is handed
// over whole and never turned into text on that road, so every number arrives as
// it left: NaN and the infinities included.
//
// Each record is an object whose keys are its field names in field order; an f64
// is a JSON float, an integer a JSON integer, a list an array, a nested record an
// object (the slip circle's centre, radius and ends are gathered under "circle").
// The water mode is written as its word ("none", "table", "seepage", "ru").
//
// Reading is lenient about what is missing and strict about what is there: a
// missing key takes its default (mostly false, empty and 0; the few others are
// named where the fields are listed in results_json.cpp), a present key whose
// JSON kind its field does not accept refuses the whole tree, and keys the reader
// does not know are ignored; of two entries with one key the first counts. An f64
// accepts a float, an integer, or null (read as NaN); an integer accepts an
// integer, or a float without fraction below 9.2e18 in magnitude; a bool and a
// text accept only their own kind. A refused tree gives no record at all, never a
// partly read one. Every reader only looks at the tree; the caller frees it.
#pragma once
#include <optional>

#include "app/analysis/results.h"
#include "quorin-runtime/lib/json.h"

namespace app {

// A new tree that the caller owns.
quorin::JsonRoot write_results_json(const Results& results);

// The results the tree describes, or nothing when it is refused. The root must
// be an object. A missing water unit weight reads as 9.81, a missing element
// size as 1.0, a missing trial factor as 1.0 and a missing sliding direction as
// 1.0; missing soil, bar and wall keys take the item's usual values; a water
// level, surcharge, line load, bar or wall that lacks one of its coordinates,
// loads or strengths refuses the tree.
std::optional<Results> read_results_json(const quorin::JsonValue* tree);

}  // namespace app
