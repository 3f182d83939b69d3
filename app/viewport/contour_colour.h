// app/viewport/contour_colour.h: the colours of the result bands and of the
// legend's swatches. Two scales of seven evenly spaced stops: a sequential one
// from light to dark blue for every field but one, and a diverging one from dark
// blue through a light grey to dark red for the shear stress τxy, whose levels
// are symmetric about zero, so that zero falls on the grey middle stop.
#pragma once

#include "quorin-runtime/ui/theme.h"

namespace app {

// The opaque rgb colour at position t of the diverging scale when `diverging` is
// set, else of the sequential one. t is clamped to 0..1 (a NaN t counts as 0);
// each channel is interpolated linearly between the two neighbouring stops and
// truncated, never rounded, so t = 0 and t = 1 give the end stops exactly.
quorin::ThemeColour contour_colour(double t, bool diverging);

}  // namespace app
