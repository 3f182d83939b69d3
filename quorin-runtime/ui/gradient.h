// quorin-runtime/ui/gradient.h: a colour gradient as drawings describe it: a
// line or a circle along which the colour runs through a list of stops. The
// display list's GradientFill and GradientStroke carry one; the screen's player
// paints it as a cairo pattern, the PDF export as a shading
// (ui/pdf/pdf_gradient.h). Both pad: beyond its ends the gradient keeps the
// end stops' colours.
#pragma once
#include <vector>

#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/rgba32.h"

namespace quorin {

struct GradientStop {
    float offset = 0.0f;  // where along the gradient, meant to lie in 0..1
    Rgba32 colour = 0;
};

enum class GradientKind { linear, radial };

// Coordinates are in the gradient's own space; whoever paints it gives the
// transform to the page.
struct Gradient {
    GradientKind kind = GradientKind::linear;
    Point start, end;  // linear: offset 0 at start, 1 at end
    Point centre;      // radial: offset 0 at the centre, 1 at the radius
    double radius = 0.0;
    std::vector<GradientStop> stops;  // in the order given, not sorted
};

}  // namespace quorin
