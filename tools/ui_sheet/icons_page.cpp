// tools/ui_sheet/icons_page.cpp: `ui-sheet icons`, the built-in icons in the
// light and the dark theme, each icon in the theme's text colour and beside it in
// its accent colour, with its name and index below.
#include <cstdio>
#include <string>

#include "quorin-runtime/ui/icons/icon_set.h"
#include "quorin-runtime/ui/svg/render_svg.h"
#include "tools/ui_sheet/sheet.h"

using namespace quorin;
using namespace ui_sheet;

namespace {

constexpr int columns = 10;
constexpr double cell_w = 100, cell_h = 62, margin = 20, heading_h = 30;
constexpr int rows = (icon_count + columns - 1) / columns;
constexpr double panel_h = heading_h + rows * cell_h + margin;

void draw_icon(std::string_view svg, Rgba32 foreground, double x, double y)
{
    const Box<Picture> picture = render_svg(svg, foreground);
    if (picture)
        push_command(DrawPicture{picture, affine_translation(x, y)});
}

// One theme's panel, its top at y.
void panel(bool dark, double y, double width)
{
    set_dark(dark);
    ground(0, y, width, panel_h);
    heading(dark ? "Dark theme: text colour, then accent colour"
                 : "Light theme: text colour, then accent colour",
            margin, y + 8);
    const Rgba32 text = theme_colour(ThemeEntry::text);
    const Rgba32 accent = theme_colour(ThemeEntry::accent);
    for (int i = 0; i < icon_count; ++i) {
        const IconEntry& icon = icon_set()[size_t(i)];
        const double cx = margin + (i % columns) * cell_w;
        const double cy = y + heading_h + (i / columns) * cell_h;
        draw_icon(icon.svg, text, cx + 10, cy + 8);
        draw_icon(icon.svg, accent, cx + 44, cy + 8);
        caption(std::to_string(i) + " " + std::string(icon.name), cx + 4, cy + 38);
    }
}

}  // namespace

int run_icons(int argc, char** argv)
{
    const char* out = output_argument(argc, argv, "icons");
    if (!out)
        return 2;
    const double width = 2 * margin + columns * cell_w;
    const bool was_dark = is_dark();
    const int status = write_sheet(out, width, 2 * panel_h,
                                   make_closure<void(double, double)>([](double w, double) {
                                       panel(false, 0, w);
                                       panel(true, panel_h, w);
                                   }));
    set_dark(was_dark);
    return status;
}
