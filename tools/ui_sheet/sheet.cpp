// tools/ui_sheet/sheet.cpp: the pages' shared helpers.
#include "tools/ui_sheet/sheet.h"

#include <cstdio>
#include <utility>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "quorin-runtime/ui/canvas/image_export.h"

namespace ui_sheet {

using namespace quorin;

// The page's own arguments exclude its name, so argc must be exactly 1. For example, `ui-sheet
// icons a.png b.png` arrives with argc 2, prints the usage line and yields null, and the caller
// then exits with status 2.
const char* output_argument(int argc, char** argv, const char* page)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: ui-sheet %s OUT.png\n", page);
        return nullptr;
    }
    return argv[0];
}

// The closure runs under export_image, so push_command inside it reaches the active canvas. A
// false result from the export becomes exit status 1.
int write_sheet(const char* out, double width, double height, const CanvasDraw& draw)
{
    if (!export_image(Str(out), width, height, sheet_scale, draw)) {
        std::fprintf(stderr, "ui-sheet: can't write %s\n", out);
        return 1;
    }
    return 0;
}

// The single cap is used for both ends of every stroke, and the miter limit is fixed at 4.
StrokeStyle line_style(double width, StrokeCap cap, StrokeJoin join, std::vector<double> dashes,
                       double dash_offset)
{
    return StrokeStyle{width, join, cap, cap, 4.0, std::move(dashes), dash_offset};
}

// The lowest byte goes first in the record, then the next two bytes. The top byte becomes the
// fourth field as a fraction: 255 gives 1.0 and 128 gives about 0.502.
ThemeColour colour(Rgba32 rgba)
{
    return ThemeColour{
        colour_tag_rgba,
        ColourRecord{rgba & 0xff, rgba >> 8 & 0xff, rgba >> 16 & 0xff, double(rgba >> 24) / 255.0}};
}

void ground(double x, double y, double w, double h)
{
    canvas_fill_rounded_rect(x, y, w, h, entry_colour(ThemeEntry::window_background), 0);
}

void heading(std::string_view text, double x, double y)
{
    canvas_text(Str(text), x, y, 15, entry_colour(ThemeEntry::text), FontWeight::bold,
                Alignment::top_leading, 0, ThemeColour{}, 0);
}

void caption(std::string_view text, double x, double y)
{
    canvas_text(Str(text), x, y, 11, entry_colour(ThemeEntry::secondary), FontWeight::regular,
                Alignment::top_leading, 0, ThemeColour{}, 0);
}

// Outside a drawing closure there is no active canvas, and the command is dropped without a
// message.
void push_command(DrawCommand command)
{
    if (CanvasState* canvas = active_canvas())
        push(canvas->commands, std::move(command));
}

}  // namespace ui_sheet
