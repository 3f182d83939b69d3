// quorin-runtime/ui/platform/window_scale.h: how a window's scale is made, and
// the sizes that follow from it, for a backend whose window system scales by a
// whole number (GTK's 1 or 2) and states the desktop's text size apart (its
// font resolution). The host knows one scale per window, physical pixels per
// logical pixel; a backend makes it the system's whole-number scale times the
// desktop's text scale, so that the whole window grows with the text and its
// layout in logical pixels is what it is at 96 dpi.
//
// The window system's own units (GTK's logical pixels) are physical pixels over
// its whole-number scale; a logical pixel is `text_scale` of them. Nothing here
// knows a window library: the GTK backend calls it, and its tests run without
// a display.
#pragma once
#include <optional>

#include "quorin-runtime/ui/rect.h"

namespace quorin {

// The desktop's text scale for its font resolution in dots per inch: dpi / 96
// (1.25 at 120 dpi, 1.5 at 144), kept within 0.5 to 4, the range of any real
// desktop's setting; 1 where the resolution is no number of dots above 0.
double desktop_text_scale(double dpi);

// The window's scale: the system's whole-number scale (at least 1) times the
// text scale.
double window_scale(int system_scale, double text_scale);

// A length in logical pixels as a whole number of the system's units: times
// the text scale, rounded, within 1 to 100 000; 1 for what is no length.
int system_units(double logical, double text_scale);

// A rectangle of whole units of the window system.
struct UnitRect {
    int x = 0, y = 0;
    int width = 1, height = 1;
    bool operator==(const UnitRect&) const = default;
};

// The whole units of the window system that cover a rectangle of logical
// pixels (the input method's area): its edges times the text scale, the left
// and top rounded down, the right and bottom up, each side at least one unit,
// every edge within ±1 000 000. Nothing for a rectangle with a coordinate that
// is no number.
std::optional<UnitRect> covering_units(const Rect& area, double text_scale);

// The first size of a window, in the system's units: the size asked for where
// it fits the work area, else, on each side that doesn't, the area's side (the
// largest that fits). An area side of 0 or less is no limit (a screen that
// told none).
Size fit_work_area(Size size, Size work_area);

}  // namespace quorin
