// app/viewport/contour_legend.h: the legend of the contour bands, in the
// picture's top right corner: a panel with the field's title, one swatch per
// band, the lowest at the bottom, and the value at every second band boundary.
// The results layer draws it last, over everything else, and only when it drew
// the bands.
#pragma once

#include "app/viewport/contour_levels.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The legend's panel on a picture `width` px wide: its right edge 12 px inside
// the picture's, its top at 18; 112 px wide, or wider when `title` needs it (8 px
// of panel either side of the title), and s·n + 40 px high with the swatches
// s = min(200/n, 16) px high.
struct LegendBox {
    double x = 0, y = 0;           // top-left corner, px
    double width = 0, height = 0;  // px
};
LegendBox legend_box(const ContourLevels& levels, const quorin::Str& title, double width);

// With the panel of legend_box and x0 = its left edge + 8: the panel, rounded by
// 8, on the background surface and outlined 1 px in theme colour 16; `title` (the
// field's name and unit) with its bottom-left corner at (x0, 36); swatch i,
// 18 × s, at (x0, 44 + (n − 1 − i)·s) in band i's colour; and at the boundaries
// k = 0, 2, 4, … up to n the value lo + k·Δ (0 when its magnitude is below 1e-6·Δ)
// with label_decimals decimals, its left end at (x0 + 24, 44 + (n − k)·s),
// centred on the boundary. No text has a halo: the panel is its background.
void draw_legend(const ContourLevels& levels, const quorin::Str& title, double width);

}  // namespace app
