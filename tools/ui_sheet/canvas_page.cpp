// tools/ui_sheet/canvas_page.cpp: `ui-sheet canvas`, a sampler of the canvas
// builtins: the nine text anchors, text turned about its anchor, dashed strokes,
// and polylines that reach far outside the drawing and are clipped at the guard
// band on their way in.
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "tools/ui_sheet/sheet.h"

using namespace quorin;
using namespace ui_sheet;

namespace {

const ThemeColour text_colour = entry_colour(ThemeEntry::text);
const ThemeColour red = colour(rgba32(220, 50, 47, 255));
const ThemeColour blue = colour(rgba32(38, 110, 210, 255));
const ThemeColour green = colour(rgba32(40, 160, 80, 255));
const ThemeColour white = colour(rgba32(255, 255, 255, 255));

void cross(double x, double y)
{
    canvas_line(x - 8, y, x + 8, y, red, 1);
    canvas_line(x, y - 8, x, y + 8, red, 1);
}

void anchors(double x, double y)
{
    heading("Anchors", x, y);
    caption("each text's named point lies on its red cross; each text points outwards", x, y + 20);
    static const char* const names[] = {"leading",      "centre",         "trailing",
                                        "top",          "bottom",         "top leading",
                                        "top trailing", "bottom leading", "bottom trailing"};
    // Row by row, the anchor whose text reaches away from the middle of the grid.
    constexpr int placed[9] = {8, 4, 7, 2, 1, 0, 6, 3, 5};
    for (int cell = 0; cell < 9; ++cell) {
        const int i = placed[cell];
        const double px = x + 125 + (cell % 3) * 150, py = y + 85 + (cell / 3) * 80;
        cross(px, py);
        canvas_text(Str(std::to_string(i) + " " + names[i]), px, py, 13, text_colour, 1, i, 0,
                    white, 0);
    }
}

void turned_text(double x, double y)
{
    heading("Turned text", x, y);
    caption("leading anchor at the end of each spoke; positive angles turn clockwise", x, y + 20);
    const double cx = x + 200, cy = y + 150;
    for (const int degrees : {0, 45, 90, 135, 180, -135, -90, -45}) {
        const double a = degrees * std::numbers::pi / 180;
        const double ax = cx + 40 * std::cos(a), ay = cy + 40 * std::sin(a);
        canvas_line(cx, cy, ax, ay, green, 1);
        canvas_text(Str(std::to_string(degrees) + "°"), ax, ay, 14, text_colour, 2, 0, a, white, 0);
    }
    const double hx = x + 430, hy = y + 150;
    canvas_text(Str("halo 3, bottom trailing, −20°"), hx, hy, 14, blue, 3, 8,
                -20 * std::numbers::pi / 180, colour(rgba32(250, 220, 120, 255)), 3);
    cross(hx, hy);
}

void dashed(double x, double y)
{
    heading("Dashes", x, y);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Sample {
        const char* what;
        Array<double> dashes;
        double width;
    };
    const Sample samples[] = {
        {"[12, 6]: butt caps", Array<double>{12, 6}, 3},
        {"[2, 6]", Array<double>{2, 6}, 3},
        {"[4, -1, NaN, 2] keeps 4, 2", Array<double>{4, -1, nan, 2}, 3},
        {"[0] keeps nothing: solid, round caps", Array<double>{0}, 8},
    };
    double ly = y + 45;
    for (const Sample& s : samples) {
        canvas_begin_path();
        canvas_move_to(x + 10, ly);
        canvas_line_to(x + 230, ly);
        canvas_stroke_path(text_colour, s.width, s.dashes);
        caption(s.what, x + 250, ly - 7);
        ly += 34;
    }
    canvas_begin_path();
    canvas_polyline(
        Array<double>{x + 10, ly + 40, x + 60, ly, x + 110, ly + 40, x + 160, ly, x + 210, ly + 40},
        false);
    canvas_stroke_path(green, 4, Array<double>{14, 6});
    caption("a dashed polyline: round joins", x + 250, ly + 13);
}

void guard_band(double x, double y, double w, double h)
{
    heading("Polylines clipped at the guard band", x, y);
    caption("inside the clip: a wedge whose far points lie 10⁸ units out; red: out 10⁷ and 10⁹", x,
            y + 20);
    caption("units and back; green: 20 000 points, 50 000 units each way; blue: translated", x,
            y + 34);
    const double top = y + 55, left = x + 10, pw = w - 20, ph = h - 65;
    canvas_save();
    canvas_clip_rect(left, top, pw, ph);
    canvas_fill_rounded_rect(left, top, pw, ph, colour(rgba32(235, 238, 245, 255)), 0);
    const double cx = left + pw / 2, cy = top + ph / 2;
    // A wedge from two points far above to the centre: its tip must meet the
    // centre, its sides stay straight.
    canvas_begin_path();
    canvas_polyline(Array<double>{cx - 1e8, cy - 1e8, cx + 1e8, cy - 1e8, cx, cy}, true);
    canvas_fill_path(colour(rgba32(38, 110, 210, 90)), false);
    // Out to the right and back, then out to the left and back: each visit
    // outside leaves as a straight line towards the far point.
    canvas_begin_path();
    canvas_polyline(Array<double>{cx, cy + 20, cx + 1e7, cy + 20 + 1e5, cx, cy + 60, cx - 1e9,
                                  cy + 60, cx, cy + 100},
                    false);
    canvas_stroke_path(red, 3, {});
    // A sine of 20 000 points, mostly far outside, thinned on the way in.
    Array<double> sine;
    sine.reserve(40000);
    for (int i = 0; i < 20000; ++i) {
        const double sx = cx + (i - 10000) * 5.0;
        sine.push(sx);
        sine.push(cy + 130 + 20 * std::sin(sx / 15));
    }
    canvas_begin_path();
    canvas_polyline(sine, false);
    canvas_stroke_path(green, 2, {});
    // The same clipping after a translation of the canvas.
    canvas_translate(-pw / 4, 0);
    canvas_begin_path();
    canvas_polyline(Array<double>{cx, cy - 40, cx, cy - 1e9}, false);
    canvas_stroke_path(blue, 3, Array<double>{10, 5});
    canvas_restore();
    cross(cx, cy);
}

}  // namespace

void ui_sheet::draw_canvas_sampler(double w, double h)
{
    ground(0, 0, w, h);
    anchors(20, 20);
    turned_text(520, 20);
    dashed(20, 330);
    guard_band(520, 330, w - 540, h - 350);
}

int run_canvas(int argc, char** argv)
{
    const char* out = output_argument(argc, argv, "canvas");
    if (!out)
        return 2;
    return write_sheet(
        out, canvas_sampler_size.width, canvas_sampler_size.height,
        make_closure<void(double, double)>([](double w, double h) { draw_canvas_sampler(w, h); }));
}
