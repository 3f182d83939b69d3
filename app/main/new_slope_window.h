// app/main/new_slope_window.h: the New Slope window, where the user sets the
// template section's parameters and creates a document from them. The
// parameters are the state's `template_`, so they keep their values between
// openings however the window was closed. A field whose text isn't a number
// shows red; a line under the fields names the first field that isn't a number
// or holds one that template_document would change (a height below 0.1 m, a
// negative slope …) and says what it takes, or says what is wrong with the
// section as the template stores it, and Create does nothing until every field
// is right: a slope is never built from a number other than the one the window
// shows, nor as an outline with a repeated corner or a face that the finite
// elements would hold. The line keeps its room while it is empty, so Create
// never moves under the pointer. Escape closes the window.
#pragma once
#include <optional>

#include "app/state/app_state.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// Declares the window while `newSlopeOpen` is set; nothing otherwise. Called
// after the main content, so its window keeps its place among the program's.
void new_slope_window(const quorin::Box<AppState>& state);

// The line that names the first field of the window, in its order, whose text
// isn't a number (parse_number) or is a number that template_document would
// read as another, and says why:
//   "The height of the slope isn't a number: write it in digits, with a point
//    for decimals, as 12.5."
//   "The height of the slope must be at least 0.1 m." (likewise the width of the
//    crest), "The slope can't be negative." (likewise the depth below the toe
//    and the width beyond the toe).
// When every field holds a number that the template keeps, the section is
// judged by the corners template_document stores, written to 4 decimals: a run
// of the face or a width beyond the toe that they write as 0 counts as 0,
// whatever was typed, and a depth that they write as 0 is built as no depth.
// In this order:
//   "The ground would be more than 1000 km wide or high: give smaller sizes."
//    when a corner lies farther out than the run allows, or isn't a number (a
//    product that overflows);
//   "A vertical face needs ground beyond its toe: give a depth below the toe and
//    a width beyond it." when the finite elements would hold the face as the
//    ground's side, held like a cut through ground beyond it, whichever way the
//    slope faces: geo::held_as_side of the stored toe and top of the face, the
//    ground reaching over the section's least to greatest x. That is a face
//    within about 8.1° of the vertical whose toe and top both lie within a
//    millionth of the section's width of its outermost x: a vertical face with
//    its toe at the side, or one whose run is below that (a run of 0.0001 at a
//    crest of 200 m).
// Nothing otherwise: a face that leans more may run down to the section's side
// free, which then holds the ground below the toe as a cut (the template lists
// the toe's corner once there).
std::optional<quorin::Str> template_field_problem(const TemplateParams& params);

// The Create button. While a field has a problem, nothing at all: the window
// stays open with the field's line. Otherwise closes the window, then
// asks for the template command, which runs at once on an unedited document and
// otherwise after the confirm bar.
void template_create(AppState& state);

// The window's key handler: Escape closes it, as it closes any dialog; the
// parameters keep their values. Every other key does nothing.
void on_new_slope_key(AppState& state, const quorin::Str& key);

}  // namespace app
