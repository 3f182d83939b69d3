// app/analysis/results_fit.h: whether results that come from outside a run of
// this program (a file that `clivo-tool analyse` printed) can stand for a run of
// a given document: their model is the document's, and their lists fit their
// mesh. A run's own results always pass both; what reads them (the picture, the
// report) guards every index anyway, but would draw a misfit as empty figures.
#pragma once
#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// Whether the results can be those of a finished run of `doc`. The shell goes
// by the document its run analysed (results_current: the run is done and that
// document equals the one shown); a file of results carries no document, only
// the model that the run's validation made of it, so here the document is
// validated and the two models compared, field by field, with the analyses
// that gave results against those the document asks for: neither gives results
// unasked; the slip circles may give none (no circle with a factor), and the
// finite elements none only in a run that ended with a problem. A document
// with validation errors has no results of its own.
bool results_of_document(const Results& results, const Document& doc);

// Empty when no list of the results is longer than a run of `doc` makes; else
// the first that is, by its key in the results' JSON tree, as a phrase:
// "stability.tried has 84 entries, and a search runs at most 83 trials",
// "lem.slices has 41 entries, and the document asks for 40 slices",
// "lem.barForce has 3 entries, and the document has 2 bars", "warnings has
// 100000 entries, and a run of the document gives at most 12 warnings".
// Checked: the search's trials (stability.tried, .moves, .settled) and the
// slip circle's slices, the lists whose entries a report draws one a row; the
// slip circle's bar forces, one a bar of the document; and the warnings, which
// a report shows one a paragraph. For results that results_of_document takes as
// the document's.
quorin::Str results_overlong(const Results& results, const Document& doc);

// Empty when no warning of the results is longer than a run of `doc` writes;
// else the first that is, as a phrase: "warnings[0] has 1048576 bytes, and a
// run of the document writes at most 271 bytes in one". A run's warnings are
// the program's own words with an id or a count in some, and the names of two
// regions in the one about their overlap. For results whose lists
// results_overlong takes.
quorin::Str results_overlong_warning(const Results& results, const Document& doc);

// Empty when every list of the results fits its mesh and model; else the first
// that doesn't, by its key in the results' JSON tree, as a phrase: "pore.node
// has 8 entries for 9 nodes", "mesh.tri names node 12 of 9", "wallOf names wall
// 1 of 1" (indices from 0). Checked: the node coordinates, the elements (six nodes each, one
// soil each, every node and soil one that exists), the boundary and the bars'
// and walls' nodes, the pore pressures (one a node; heads none, or one a node
// at least: a seepage past tight walls solves more nodes than the mesh has),
// and with finite-element results the fields of both trials (one a node), the
// displacements (two a node), the yielding flags (three an element), the bar
// and wall forces (one a bar or wall of the model), and the wall force points.
quorin::Str results_misfit(const Results& results);

}  // namespace app
