// app/viewport/model_layer.h: the picture of the document itself, shown whenever
// the picture shows no run: the regions in their soils' colours, the water, the
// loads, the reinforcement and walls, the earthquake note and, beside the model
// panel, the editing aids (the selected region's numbered corners, the
// water-table points, the region being drawn and the snap hint). Also the soil
// palette, which the results layer and the soil list share.
//
// The layer draws from its arguments at each paint and keeps nothing: what is
// selected, previewed or snapped is decided by the pointer handling and the
// panels and reaches it only through the PictureState and `editing`.
#pragma once
#include <cstdint>

#include "app/doc/document.h"
#include "app/state/picture_state.h"
#include "app/viewport/view_transform.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/ui/theme.h"

namespace app {

// The colour of the soil at position n (from 0) of the document's soil list: one
// of eight, by n's low three bits, so a ninth soil takes the first one's colour
// and a negative n also lands on one of the eight.
quorin::ThemeColour soil_colour(int64_t n);

// Draws the model onto the canvas being recorded, each layer over the earlier:
// the regions (each finished, handles included, before the next), the water by
// the document's mode, the loads, the bars, the walls, the earthquake note, the
// region being drawn and the snap hint. `polygons` are region_polygons of the
// document, computed once per paint by the caller. `editing` is true while the
// picture stands beside the model panel: every highlight and editing aid needs
// it. A selection of 0 (region, bar or wall) selects nothing. An item whose
// texts are not numbers is left out; nothing is reported.
void draw_model(ViewTransform view, const Document& document,
                const quorin::Array<geo::RegionPolygon>& polygons, const PictureState& picture,
                bool editing);

// The two parts of draw_model, for a picture that keeps the first while the
// pointer moves and draws only the second again: everything up to the
// earthquake note, then what follows the pointer (the region being drawn, to
// the point the pointer would pick, and the snap hint), which reads nothing of
// the document.
void draw_model_under_pointer(ViewTransform view, const Document& document,
                              const quorin::Array<geo::RegionPolygon>& polygons,
                              const PictureState& picture, bool editing);
void draw_pointer_aids(ViewTransform view, const PictureState& picture, bool editing);

}  // namespace app
