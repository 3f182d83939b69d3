// app/model_panel/analysis_tab.h: the model panel's Analysis tab: the report's
// title and the settings of the finite element and slip circle analyses. It has
// no actions of its own.
#pragma once
#include "app/model_panel/item_actions.h"
#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// Declares the tab into the innermost open container; `meshHint` is shown as
// given under the element size.
void analysis_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit,
                  const quorin::Str& meshHint);

}  // namespace app
