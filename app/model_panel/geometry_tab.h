// app/model_panel/geometry_tab.h: the model panel's Geometry tab: the drawing
// switch and the box of ground, the picture's snap settings, the regions with
// their names, soils and element sizes, and the corners of the selected region.
// Picking the corners of a region being drawn is the picture's pointer handling;
// the tab only switches the drawing on and off.
//
// The selected region is the first whose id is the picture's `region` (two
// regions with one id are both drawn selected); a `region` that names no region
// shows no corners table. The selected corner is held by its position.
#pragma once
#include <cstdint>

#include "app/doc/document.h"
#include "app/model_panel/item_actions.h"
#include "app/state/picture_state.h"
#include "app/widgets/field_place.h"

namespace app {

// Declares the tab into the innermost open container.
void geometry_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit);

// The drawing button: drawing on when it was off and off otherwise, the corners
// picked so far dropped either way. Commits nothing.
void toggle_drawing(PictureState& picture);

// A tap on region row `region`: selects that region, with no corner. The list
// is only read. Nothing for a position outside it.
void select_region(const Document& document, PictureState& picture, int64_t region);

// The soil drop-down of region row `region`: commits first, so that the edits
// before the choice form an undo step of their own, then gives the region the
// id of the soil at `soil` through an item place. After the commit, a position
// outside its list changes nothing.
void choose_region_soil(const DocumentPlace& documentPlace, const CommitClosure& onCommit,
                        int64_t region, int64_t soil);

// A tap on corner row `corner`: selects that corner.
void select_corner(PictureState& picture, int64_t corner);

}  // namespace app
