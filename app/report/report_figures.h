// app/report/report_figures.h: the report's figures. Each is the application's
// own picture (draw_picture) drawn for a fixed view that the figure selects: the
// model as entered, the mesh, the failing trial's shear strain on the deformed
// mesh, the slip circle with its slices, or the pore pressures.
//
// Every figure starts from a view made for it alone, never the user's: a report
// shows the same figures whatever the main window shows, and drawing one reads
// and changes no state. The PDF pages place a figure themselves (translate and
// clip); the HTML page renders each into a picture file through
// paint_report_figure.
#pragma once
#include <cstdint>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/report/report_blocks.h"
#include "app/state/picture_state.h"
#include "app/viewport/picture_frame.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/canvas/canvas.h"

namespace app {

// What draws the picture: draw_picture, or in the tests a stand-in that keeps
// the arguments it was handed.
using DrawPictureFn = void (*)(const Document& document,
                               const quorin::Array<geo::RegionPolygon>& polygons,
                               const PictureState& picture, uint32_t sideTab,
                               const Results& results, bool resultsCurrent, PictureFraming framing);

// Draws the figure for an area `width` × `height` whose top-left corner is the
// canvas's current origin, on whatever lies under it: the area is neither
// filled nor clipped. The picture is framed as a figure (figure_framing.h):
// fitted into the part of the area that its legend leaves free, every tick label
// inside the area. It shows the model view for `model` and the results view for
// the others (which falls back to the model view when the results carry a
// problem or no mesh, as the picture does).
void draw_report_picture(const Document& document, const Results& results, ReportFigure figure,
                         double width, double height, DrawPictureFn draw = draw_picture);

// What an HTML figure is drawn from.
struct ReportFigureContext {
    Document document;
    Results results;
    ReportFigure figure = ReportFigure::model;
};

// The drawing of one HTML figure: the rectangle (0, 0, width, height) filled in
// white, then the figure for an area of 900 × 520, whatever size was given (the
// page's pictures are always made at that size).
void paint_report_figure(const ReportFigureContext& context, double width, double height);

// What a report's writer tells while it works, on the thread it works on: the
// share done (0 to 1) and a short message in lower case ("figure 2 of 5",
// "writing the file"). The writers take none unless one is given.
using ReportProgress = quorin::Closure<void(double fraction, const quorin::Str& message)>;

// Tells `progress`, when given, "figure K of N" with the share k / (n + 1):
// the file's writing is the last step.
void report_figure_progress(const ReportProgress& progress, int64_t k, int64_t n);

// The size every HTML figure is drawn for, in canvas units.
constexpr double report_figure_width = 900;
constexpr double report_figure_height = 520;

}  // namespace app
