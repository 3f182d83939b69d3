// tools/ui_sheet/sheet.h: what the pages of ui-sheet share: writing a page
// through the picture export at scale 2, and the headings and captions that
// say what each sample should look like.
#pragma once
#include <string_view>
#include <vector>

#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/display_list.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/rgba32.h"
#include "quorin-runtime/ui/stroke_style.h"
#include "quorin-runtime/ui/theme.h"

namespace ui_sheet {

// The output path of a page that takes only that; null after a usage message.
const char* output_argument(int argc, char** argv, const char* page);

// Every page is exported at twice its size in units, as the picture export is.
constexpr double sheet_scale = 2.0;

// Draws the page with export_image at sheet_scale into `out` (PNG, or JPEG for a
// .jpg name). Exit status 0, or 1 after "ui-sheet: can't write OUT".
int write_sheet(const char* out, double width, double height, const quorin::CanvasDraw& draw);

// A colour argument of the canvas builtins that carries the colour itself.
quorin::ThemeColour colour(quorin::Rgba32 rgba);

// The page's ground: the window background of the theme in force.
void ground(double x, double y, double w, double h);

// A heading (15 units, bold) and a caption (11 units, secondary colour), their
// top-left corner at (x, y), in the theme in force.
void heading(std::string_view text, double x, double y);
void caption(std::string_view text, double x, double y);

// A stroke style for the samples that the canvas builtins do not make.
quorin::StrokeStyle line_style(double width, quorin::StrokeCap cap = quorin::StrokeCap::butt,
                               quorin::StrokeJoin join = quorin::StrokeJoin::miter,
                               std::vector<double> dashes = {}, double dash_offset = 0.0);

// Appends a command to the recording that the page's closure is drawing, for
// the samples that the canvas builtins do not make (layers, images, lists).
void push_command(quorin::DrawCommand command);

// The samplers of `ui-sheet canvas`, `ui-sheet dlist` and `ui-sheet svg`, each
// drawn on a canvas of its own size; `ui-sheet pdf` draws them again as PDF
// pages.
constexpr quorin::Size canvas_sampler_size{1100, 760};
void draw_canvas_sampler(double width, double height);
constexpr quorin::Size dlist_sampler_size{1160, 800};
void draw_dlist_sampler(double width, double height);
// `ui-sheet svg`'s sampler, which `ui-sheet pdf` draws as its third page.
constexpr quorin::Size svg_sampler_size{1160, 470};
void draw_svg_sampler(double width, double height);

}  // namespace ui_sheet
