// app/model_panel/model_panel.h: the Model side of the side panel: a bar of six
// tabs (Geometry, Soils, Water, Loads, Support, Analysis) and under it the view
// of the chosen one, through which every input of the document is typed as
// text. The panel keeps nothing of its own: the chosen tab, the drawing and the
// selections live in the picture state, so they survive rebuilds and the
// panel's absence.
//
// It reaches the document and the picture state only through the places the
// shell hands in, and leaves undo steps to the shell: typed text goes into the
// document at once and the shell's timer commits it, while the list actions and
// a region's soil choice call `onCommit` themselves before they change anything.
#pragma once
#include <cstdint>

#include "app/model_panel/item_actions.h"
#include "app/state/picture_state.h"
#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The panel's props: the places of the current document and of the picture
// state, the explanation of the element size that the shell composes (the
// Analysis tab shows it), and the shell's commit of the document for undo.
struct ModelPanelProps {
    DocumentPlace documentPlace;
    PicturePlace picturePlace;
    quorin::Str meshHint;
    CommitClosure onCommit;
};

// Declares the panel into the innermost open container: a VStack (spacing 8,
// padded 12) of the tab bar and the chosen tab's view. The places handed to the
// tabs forward to the panel's own.
void model_panel(DocumentPlace documentPlace, PicturePlace picturePlace,
                 const quorin::Str& meshHint, CommitClosure onCommit);

// The tab buttons' actions. Geometry changes nothing but the tab, so a region
// being drawn stays in drawing; every other tab ends the drawing and drops the
// corners picked so far.
void select_geometry_tab(PictureState& picture);
void select_soils_tab(PictureState& picture);
void select_water_tab(PictureState& picture);
void select_loads_tab(PictureState& picture);
void select_support_tab(PictureState& picture);
void select_analysis_tab(PictureState& picture);

}  // namespace app
