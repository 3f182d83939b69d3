// app/main/picture_export.cpp: the picture painted from copies into a PNG file.
#include "app/main/picture_export.h"

#include <optional>
#include <utility>

#include "app/doc/display_name.h"
#include "app/doc/shapes.h"
#include "app/main/documents.h"
#include "app/viewport/picture_frame.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/paths.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/image_export.h"
#include "quorin-runtime/ui/platform/file_dialog.h"
#include "quorin-runtime/ui/theme.h"

namespace app {

using quorin::Str;

namespace {
// The fill painted first over the whole export canvas. It comes from the theme's window-background
// entry and is fixed when the program is built, so every export uses that same entry.
constexpr quorin::ThemeColour canvas_background =
    quorin::entry_colour(quorin::ThemeEntry::window_background);
}  // namespace

// Whether the results are current is worked out from the live state before anything is copied. The
// snapshot then holds that answer together with the document, the results and the picture it
// belongs to.
ExportPictureEnv export_picture_env(const AppState& state)
{
    ExportPictureEnv env;
    env.resultsCurrent = results_current(state);
    env.document = state.doc;
    env.results = state.results;
    env.picture = state.picture;
    // Only the size of the copied picture is replaced. Its pan, zoom and other settings stay as on
    // screen, while the framing works to 1200 by 760 units.
    env.picture.width = export_width;
    env.picture.height = export_height;
    env.sideTab = state.sideTab;
    return env;
}

Str export_proposed_name(const Str& path)
{
    // A display name "dam.clivo" gives "dam.png", and one with no ".clivo" in it just gets ".png"
    // appended.
    return quorin::str_concat(
        {quorin::str_replace(display_name(path), ".clivo"_s, ""_s), ".png"_s});
}

void paint_export_picture(const ExportPictureEnv& env, double width, double height)
{
    // Radius 0 gives square corners, so the fill covers every pixel before the picture is drawn
    // over it.
    quorin::canvas_fill_rounded_rect(0, 0, width, height, canvas_background, 0);
    // The polygons are built from the copied document at paint time, so they always match the
    // document being drawn.
    draw_picture(env.document, region_polygons(env.document), env.picture, env.sideTab, env.results,
                 env.resultsCurrent, PictureFraming::figure);
}

void export_picture(AppState& state)
{
    const std::optional<Str> chosen =
        quorin::file_dialog(true, "Export the picture"_s, export_proposed_name(state.path),
                            quorin::Array<Str>{"png"_s});
    // A cancelled dialog returns before any copy is taken, and the status is left as it was.
    if (!chosen)
        return;
    // The closure owns its copies: a fit it carries out stays in them.
    const quorin::WriteFailure failure =
        quorin::export_image_file(*chosen, export_width, export_height, export_pixel_scale,
                                  quorin::make_closure<void(double, double)>(
                                      [env = export_picture_env(state)](double w, double h) {
                                          // The writer passes the canvas size it paints at. The
                                          // snapshot was captured by value when the closure was
                                          // made.
                                          paint_export_picture(env, w, h);
                                      }));
    // The status names the file alone, not its folder.
    const Str name = quorin::file_name(*chosen);
    if (failure == quorin::WriteFailure::none)
        state.status = quorin::str_concat({"Exported "_s, name});
    else
        show_failure(state, export_failure_text(name, failure));
}

}  // namespace app
