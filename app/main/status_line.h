// app/main/status_line.h: the status bar's message cut to the room the bar
// leaves it, so that a long message (a path that couldn't be opened) never
// pushes the model's summary and the document's name out of the window.
#pragma once

#include "quorin-runtime/lib/str.h"

namespace app {

// The size of the status bar's texts, px.
constexpr double status_text_size = 12;

// The message as it fits in `room` pixels at the status bar's font: whole
// when it fits, else its longest beginning (whole characters, trailing spaces
// dropped) that fits with "…" after it, or "…" alone when nothing more does. A
// room that isn't a number above 0 (the window's size isn't known yet) keeps
// the message whole.
quorin::Str fitted_status(const quorin::Str& message, double room);

// The width of a text at the status bar's font, px.
double status_text_width(const quorin::Str& text);

}  // namespace app
