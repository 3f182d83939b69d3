// app/model_panel/soils_tab.h: the model panel's Soils tab: the list of soils,
// each with its colour in the picture and a summary of its strength, the add
// button, and the editor of every property of the selected soil.
//
// The selected soil is the first whose id is the picture's `soil` (two soils
// with one id are both drawn selected); a `soil` that names no soil leaves the
// editor out. A swatch takes the colour of the soil's position, as the picture
// does, so removing a soil shifts the colours of those after it.
#pragma once
#include "app/model_panel/item_actions.h"
#include "app/widgets/field_place.h"

namespace app {

// Declares the tab into the innermost open container. Taps on a row select its
// soil; the add and remove buttons are the panel's list actions.
void soils_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit);

}  // namespace app
