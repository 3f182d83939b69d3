// app/viewport/contour_legend.cpp: the legend panel.
#include "app/viewport/contour_legend.h"

#include <cmath>

#include "app/viewport/contour_colour.h"
#include "app/viewport/picture_style.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
using quorin::Alignment;
using quorin::FontWeight;

namespace {

constexpr quorin::ThemeColour theme_outline = quorin::entry_colour(quorin::ThemeEntry::separator);

constexpr double title_size = 11.0;
constexpr FontWeight title_weight = FontWeight::medium;
constexpr double panel_width = 112.0;  // px, unless the title needs more
constexpr double panel_inset = 8.0;    // px of panel left and right of the title

double swatch_height(const ContourLevels& levels)
{
    return std::fmin(200.0 / double(levels.bands), 16.0);
}

}  // namespace

LegendBox legend_box(const ContourLevels& levels, const quorin::Str& title, double width)
{
    const double needed =
        quorin::canvas_measure_text(title, title_size, title_weight) + 2 * panel_inset;
    // The right edge stays put: a wider panel grows to the left.
    const double w = std::fmax(panel_width, needed);
    return {width - 12.0 - w, 18.0, w, swatch_height(levels) * double(levels.bands) + 40.0};
}

void draw_legend(const ContourLevels& levels, const quorin::Str& title, double width)
{
    const int64_t n = levels.bands;
    const LegendBox box = legend_box(levels, title, width);
    const double x0 = box.x + panel_inset;
    const double s = swatch_height(levels);
    quorin::canvas_fill_rounded_rect(box.x, box.y, box.width, box.height, theme_background, 8.0);
    quorin::canvas_stroke_rounded_rect(box.x, box.y, box.width, box.height, theme_outline, 1.0,
                                       8.0);
    // Anchor 7: the text's bottom-left corner.
    draw_plain_text(title, x0, 36.0, title_size, theme_secondary, title_weight,
                    Alignment::bottom_leading);
    for (int64_t i = 0; i < n; ++i) {
        const quorin::ThemeColour colour =
            contour_colour((double(i) + 0.5) / double(n), levels.diverging);
        quorin::canvas_fill_rounded_rect(x0, 44.0 + double(n - 1 - i) * s, 18.0, s, colour, 0.0);
    }
    const int64_t decimals = label_decimals(levels);
    for (int64_t k = 0; k <= n; k += 2) {
        double value = levels.lo + double(k) * levels.width;
        // A boundary that should be zero can come out as a rounding residue.
        if (std::fabs(value) < 1e-6 * levels.width)
            value = 0.0;
        // Anchor 0: the left end, centred vertically.
        draw_plain_text(quorin::format_float(value, decimals), x0 + 24.0, 44.0 + double(n - k) * s,
                        10.0, theme_text, FontWeight::regular, Alignment::leading);
    }
}

}  // namespace app
