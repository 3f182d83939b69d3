// app/viewport/results_layer.h: the picture of the last run: the ground by the
// chosen result field (or by soil), over the field's bands the lines where two
// regions meet, the mesh, the outline of the meshed ground,
// the yielding sampling points, movement arrows, the water, the loads, the
// reinforcement with its tensions, the walls with their moment diagrams, the slip
// circle with its slices and factor, and the field's legend.
//
// The layer trusts nothing about the lengths of the record's lists: a record read
// back from a JSON tree can be anything, so the lengths are checked once, before
// the loops, and only what is consistent is drawn. An element naming a node
// outside the node lists is left out wherever elements are visited (there are
// min(soil count, tri/6) of them); displacements short of two per node give no
// deformation and no arrows; yielding flags and wall forces are read only where
// they exist; a boundary triple or a wall naming a missing node is left out.
#pragma once
#include <cstdint>
#include <span>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/state/picture_state.h"
#include "app/viewport/view_transform.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The deformed ground is drawn with its largest movement (the largest
// displacement component) this share of the model's size out of place, at a
// movement scale of 1.
constexpr double deformation_share = 0.04;

// The nodal values that the ResultField `field` shows of `results`: the fields
// of the failing trial with `at_failure`, else of the trial at factor 1 (1 to 7,
// empty without finite-element results); the pore pressures (8); the first
// min(node count, length) total heads (9). Field 0, or one outside the table,
// gives none.
std::span<const double> result_field_values(const Results& results, uint32_t field,
                                            bool at_failure);

// The legend's title of the field, "name (unit)"; empty for field 0 or one
// outside the table.
quorin::Str result_field_title(uint32_t field);

// Draws the results over the picture, each part over the earlier, in the order
// listed at the top. The picture frame calls it only for results of the current
// document that have no problem and a mesh of at least one node; it draws
// whatever of the record is consistent all the same.
void draw_results(ViewTransform view, const Document& document, const Results& results,
                  const PictureState& picture);

}  // namespace app
