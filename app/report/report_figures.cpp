// app/report/report_figures.cpp: the fixed view of each report figure, and the
// drawing of an HTML figure.
#include "app/report/report_figures.h"

#include <iterator>
#include <source_location>

#include "app/doc/shapes.h"
#include "app/state/app_state.h"
#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/theme.h"

namespace app {

namespace {

// What a figure shows beyond the view all figures share.
struct FigureView {
    uint32_t sideTab;
    uint32_t field;
    bool mesh, deformed, slipCircle, slices;
};

// By ReportFigure. The slip circle is drawn over the soils, not over a field.
constexpr FigureView figure_views[] = {
    /* model         */ {SideTab::model, ResultField::soils, false, false, false, false},
    /* mesh          */ {SideTab::results, ResultField::soils, true, false, false, false},
    /* shear_strain  */ {SideTab::results, ResultField::shear_strain, false, true, false, false},
    /* slip_circle   */ {SideTab::results, ResultField::soils, false, false, true, true},
    /* pore_pressure */ {SideTab::results, ResultField::pore_pressure, false, false, false, false},
};
static_assert(std::size(figure_views) == size_t(ReportFigure::pore_pressure) + 1);

}  // namespace

void draw_report_picture(const Document& document, const Results& results, ReportFigure figure,
                         double width, double height, DrawPictureFn draw)
{
    // A figure outside the enumeration is a programming error.
    quorin::check_index(int64_t(figure), int64_t(std::size(figure_views)),
                        std::source_location::current());
    const FigureView& view = figure_views[size_t(figure)];

    // A new view, so nothing of the user's picture (zoom, pan, selection, the
    // field shown) reaches the report. The fit replaces the scale and centre.
    PictureState picture;
    picture.width = width;
    picture.height = height;
    picture.fitRequested = true;
    picture.scale = 20;
    picture.centreX = 0;
    picture.centreY = 0;
    picture.modelTab = ModelTab::analysis;
    picture.drawing = Drawing::none;
    picture.picked = {};
    picture.selected = {};
    picture.snapStep = "0.5"_s;
    picture.snapOn = true;
    picture.atFailure = true;
    picture.arrows = false;
    picture.wallMoments = true;
    picture.yielding = false;
    picture.moveScale = 1.0;
    picture.field = view.field;
    picture.mesh = view.mesh;
    picture.deformed = view.deformed;
    picture.slipCircle = view.slipCircle;
    picture.slices = view.slices;

    draw(document, region_polygons(document), picture, view.sideTab, results, true,
         PictureFraming::figure);
}

void paint_report_figure(const ReportFigureContext& context, double width, double height)
{
    quorin::canvas_fill_rounded_rect(0, 0, width, height,
                                     quorin::entry_colour(quorin::ThemeEntry::white), 0);
    draw_report_picture(context.document, context.results, context.figure, report_figure_width,
                        report_figure_height);
}

void report_figure_progress(const ReportProgress& progress, int64_t k, int64_t n)
{
    if (!progress)
        return;
    progress(double(k) / double(n + 1),
             quorin::str_interpolate({quorin::interp_str("figure "_s), quorin::interp_int(k),
                                      quorin::interp_str(" of "_s), quorin::interp_int(n)}));
}

}  // namespace app
