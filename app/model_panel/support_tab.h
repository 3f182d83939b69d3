// app/model_panel/support_tab.h: the model panel's Support tab: one list of the
// bars (soil nails, ground anchors, geogrids) and then the sheet pile walls, the
// four add buttons, and the editor of the selected bar or wall.
//
// The selection is the picture's `bar` and `wall`; selecting one clears the
// other. Every bar with the selected id is drawn selected and the first of them
// is edited; a selection that names nothing leaves the editor out (removing the
// selected item does that). The bar editor shows the fields of the bar's kind at
// each build: the texts typed for another kind stay in the bar.
#pragma once
#include <cstdint>

#include "app/doc/document.h"
#include "app/model_panel/item_actions.h"
#include "app/state/picture_state.h"
#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/array.h"

namespace app {

// The kinds and the sides in the order of their drop-downs.
quorin::Array<BarKind> bar_kind_options();
quorin::Array<BarSide> bar_side_options();

// Declares the tab into the innermost open container.
void support_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit);

// A tap on a row: selects the bar (or wall) with the id and no wall (or bar).
// Commits nothing.
void select_bar(PictureState& picture, int64_t id);
void select_wall(PictureState& picture, int64_t id);

// The drop-downs' choices: write option `index` into the place and commit
// nothing (the shell's timer does); an index outside the options does nothing.
void set_bar_kind(const FieldPlace<BarKind>& place, int64_t index);
void set_bar_side(const FieldPlace<BarSide>& place, int64_t index);

}  // namespace app
