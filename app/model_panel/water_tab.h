// app/model_panel/water_tab.h: the model panel's Water tab: the choice of how
// the pore pressures are found, and the inputs of the chosen way. The inputs of
// the other ways stay in the document as they are.
#pragma once
#include "app/model_panel/item_actions.h"
#include "app/widgets/field_place.h"

namespace app {

// Declares the tab into the innermost open container.
void water_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit);

}  // namespace app
