// app/main/picture_export.h: File › Export Picture…, the picture as a PNG file
// of 2400 × 1520 pixels (1200 × 760 units at scale 2). The export paints from
// copies taken when it starts, so nothing it does, a fit on a pending request
// included, reaches the picture the user sees; it changes only the status.
//
// The file is written through the runtime's image writer, which writes a new
// file beside the target and renames it over it, so a failed export leaves an
// existing picture as it was.
#pragma once
#include <cstdint>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/state/app_state.h"
#include "app/state/picture_state.h"
#include "quorin-runtime/lib/str.h"

namespace app {

constexpr double export_width = 1200;  // units
constexpr double export_height = 760;  // units
constexpr double export_pixel_scale = 2;

// What the export's paint reads: copies of the state as it stood when the
// export began, the picture resized to the export's canvas.
struct ExportPictureEnv {
    bool resultsCurrent = false;
    Document document;
    Results results;
    PictureState picture;  // the screen's, with width 1200 and height 760
    uint32_t sideTab = SideTab::model;
};

// The environment of an export of the state as it stands.
ExportPictureEnv export_picture_env(const AppState& state);

// The name the export dialog proposes: the display name of `path` with every
// ".clivo" removed, then ".png".
quorin::Str export_proposed_name(const quorin::Str& path);

// The export's paint: the canvas background (theme colour 17) over the whole
// canvas, then draw_picture from the copies, framed as a figure of its own
// (figure_framing.h): while the fit is pending the model is fitted clear of the
// legend, and every tick label lies inside the picture. No pointer readout.
void paint_export_picture(const ExportPictureEnv& env, double width, double height);

// File › Export Picture…: the save dialog "Export the picture" for .png files; a
// cancel changes nothing. Otherwise the status "Exported NAME", or, when the
// picture could not be written, export_failure_text ("Couldn't export NAME:
// the folder doesn't allow new files." …), held until the user acts
// (show_failure).
void export_picture(AppState& state);

}  // namespace app
