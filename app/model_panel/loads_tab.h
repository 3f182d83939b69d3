// app/model_panel/loads_tab.h: the model panel's Loads tab: the surcharges and
// line loads on the ground, and the pseudo-static earthquake coefficients.
#pragma once
#include "app/model_panel/item_actions.h"
#include "app/widgets/field_place.h"

namespace app {

// Declares the tab into the innermost open container.
void loads_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit);

}  // namespace app
