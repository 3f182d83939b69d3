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

// Whether the results are those of a finished run of `doc`. The shell goes by
// the document its run analysed (results_current: the run is done and that
// document equals the one shown); a file of results carries no document, only
// the model that the run's validation made of it, so here the document is
// validated and the two models compared, field by field, with the analyses the
// document asks for (finite elements, slip circles) against those that gave
// results. A document with validation errors has no results of its own.
bool results_of_document(const Results& results, const Document& doc);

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
