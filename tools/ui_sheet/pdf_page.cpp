// tools/ui_sheet/pdf_page.cpp: `ui-sheet pdf`, the canvas, display-list and
// SVG samplers as the three pages of one PDF file written by export_pdf, for a
// person to hold beside the PNG pages of `ui-sheet canvas`, `ui-sheet dlist`
// and `ui-sheet svg`. Every page has the largest sampler's size; the others
// keep their own size in the top-left corner of a page of the same ground.
#include <algorithm>
#include <cstdio>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/pdf/pdf_export.h"
#include "tools/ui_sheet/sheet.h"

using namespace quorin;
using namespace ui_sheet;

int run_pdf(int argc, char** argv)
{
    if (argc != 1) {
        std::fputs("usage: ui-sheet pdf OUT.pdf\n", stderr);
        return 2;
    }
    const char* out = argv[0];
    const double width =
        std::max({canvas_sampler_size.width, dlist_sampler_size.width, svg_sampler_size.width});
    const double height =
        std::max({canvas_sampler_size.height, dlist_sampler_size.height, svg_sampler_size.height});
    const bool written =
        export_pdf(Str(out), Str("ui-sheet: canvas, display lists and SVG"), width, height,
                   make_closure<void(double, double)>([](double w, double h) {
                       ground(0, 0, w, h);
                       draw_canvas_sampler(canvas_sampler_size.width, canvas_sampler_size.height);
                       canvas_end_page();
                       ground(0, 0, w, h);
                       draw_dlist_sampler(dlist_sampler_size.width, dlist_sampler_size.height);
                       canvas_end_page();
                       ground(0, 0, w, h);
                       draw_svg_sampler(svg_sampler_size.width, svg_sampler_size.height);
                   }));
    if (!written) {
        std::fprintf(stderr, "ui-sheet: can't write %s\n", out);
        return 1;
    }
    return 0;
}
