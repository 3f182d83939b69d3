// app/main/picture_editing.h: what the pointer and the keys do in the picture on
// the Model side: select a region or a corner, drag corners and water-table
// points, add a corner on a side, remove one, draw a new region; and on both
// sides pan and zoom. Each gesture that changes the document commits what came
// before it first, so it forms an undo step of its own.
//
// The handlers work out the view from the picture and the document at every
// event and store none. Every index kept in the picture state between events
// (the dragged corners, the dragged table point, the selected corner, a region
// found by id) is checked against the document of the moment, which an undo or
// an edit in the panel may have replaced: one outside its list is skipped.
#pragma once
#include "app/state/app_state.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/pointer_event.h"

namespace app {

// The picture canvas's pointer handler.
void on_picture_pointer(AppState& state, const quorin::PointerEvent& event);

// Ends the drawing of a new region from the picked corners: repeated last
// corners and a last corner on the first are dropped; fewer than three corners
// or no area keeps drawing with a message; otherwise the region is added with
// the Soils tab's soil, shares its corners with the regions they touch, and is
// selected.
void close_region(AppState& state);

// The main content's key handler. While the confirm bar asks, Escape answers
// Cancel, on either side, and does nothing else. Otherwise, only on the Model
// side: Enter closes the region being drawn, Escape stops drawing, Backspace and
// Delete remove the selected corner on the Geometry tab.
void on_key(AppState& state, const quorin::Str& key);

}  // namespace app
