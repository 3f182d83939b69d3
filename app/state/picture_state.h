// app/state/picture_state.h: the picture's part of the application state: the
// canvas size and the stored view, the model panel's tab, the region being drawn,
// the pointer and its snap, the selection, the drag, and the result field with its
// display switches. The picture, the pointer and key handlers, both side panels,
// the report figures and the picture export all read and write this one record;
// the operations on it live with their modules (app/viewport, the panels, the shell).
//
// Some design notes name the members otherwise; their names, and the member each
// one is here:
//
// | other name                                     | member                              |
// |------------------------------------------------|-------------------------------------|
// | canvasWidth, canvasHeight                      | width, height                       |
// | fitRequest                                     | fitRequested                        |
// | pickedCorners                                  | picked                              |
// | previewX, previewY, previewShown               | hoverX, hoverY, hovering            |
// | cursorX, cursorY, hoverShown                   | pointerX, pointerY, pointerInside   |
// | snapSpacing                                    | snapStep                            |
// | selectedRegion, activeCorner, selectedSoil,    | region, corner, soil,               |
// | selectedBar, selectedWall                      | bar, wall                           |
// | dragKind, dragItems                            | drag, selected                      |
// | resultField                                    | field                               |
// | showMesh, showDeformed, showArrows,            | mesh, deformed, arrows,             |
// | showSlipCircle, showSlices, showWallMoments,   | slipCircle, slices, wallMoments,    |
// | showYielding                                   | yielding                            |
// | movementScale                                  | moveScale                           |
//
// All others (scale, centreX, centreY, modelTab, drawing, snapOn, snapKind, snapX,
// snapY, dragDistance, atFailure) are the same. Beware the two hover pairs:
// hoverShown elsewhere (the pointer is inside the canvas) is pointerInside here,
// while hovering here is previewShown elsewhere (the next corner's point is shown).
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

struct Document;

// The model panel's tabs, as `modelTab` holds them.
namespace ModelTab {
constexpr uint32_t geometry = 0;
constexpr uint32_t soils = 1;
constexpr uint32_t water = 2;
constexpr uint32_t loads = 3;
constexpr uint32_t support = 4;
constexpr uint32_t analysis = 5;
}  // namespace ModelTab

// Whether a region is being drawn, as `drawing` holds it. The panel harness's
// state dump prints the code, so it keeps these values.
namespace Drawing {
constexpr uint32_t none = 0;
constexpr uint32_t region = 1;  // a new region, by picking its corners in the picture
}  // namespace Drawing
static_assert(Drawing::none == 0 && Drawing::region == 1);

// What a drag on the picture moves, as `drag` holds it.
namespace DragKind {
constexpr int64_t view = 0;         // the view: the picture pans
constexpr int64_t corners = 1;      // the selected corners
constexpr int64_t water_point = 2;  // a point of the water table
}  // namespace DragKind

// How a pointer position snapped, as `snapKind` holds it.
namespace SnapKind {
constexpr int64_t none = 0;    // only rounded
constexpr int64_t grid = 1;    // onto the grid of the snap step
constexpr int64_t corner = 2;  // onto a region corner or a water-table point
constexpr int64_t middle = 3;  // onto the middle of a side
constexpr int64_t side = 4;    // onto a point of a side
}  // namespace SnapKind

// The field a run's picture shows, as `field` holds it.
namespace ResultField {
constexpr uint32_t soils = 0;  // the ground by soil, no field
constexpr uint32_t displacement = 1;
constexpr uint32_t shear_strain = 2;
constexpr uint32_t sigma_x = 3;  // σ′x
constexpr uint32_t sigma_y = 4;  // σ′y
constexpr uint32_t tau_xy = 5;   // τxy
constexpr uint32_t p = 6;        // p′
constexpr uint32_t q = 7;
constexpr uint32_t pore_pressure = 8;
constexpr uint32_t total_head = 9;
}  // namespace ResultField

// The default member values are the first pass's. World coordinates are metres
// with y upwards; canvas sizes and distances are pixels.
struct PictureState {
    double width = 800;                // the canvas as last laid out, px
    double height = 600;               // px
    bool fitRequested = true;          // the picture shows the fitted view until navigated
    double scale = 20;                 // px per m
    double centreX = 0;                // world point at the canvas centre, m
    double centreY = 0;                // m
    uint32_t modelTab = 0;             // a ModelTab code
    uint32_t drawing = Drawing::none;  // a Drawing code
    quorin::Array<double> picked;      // the corners picked so far, x, y, x, y, ... m
    double hoverX = 0;                 // where the next picked corner would go, m
    double hoverY = 0;                 // m
    bool hovering = false;             // hoverX and hoverY hold that point
    double pointerX = 0;               // world point under the pointer, or its snap, m
    double pointerY = 0;               // m
    bool pointerInside = false;        // the pointer is inside the canvas
    quorin::Str snapStep = "0.5"_s;    // snap spacing as typed, m; blank for none
    bool snapOn = true;                // snap to corners, middles of sides and sides
    int64_t snapKind = 0;              // a SnapKind code: what the last snap found
    double snapX = 0;                  // the snapped point, m
    double snapY = 0;                  // m
    int64_t region = 0;                // id of the selected region; 0 for none
    int64_t corner = -1;               // index of the selected corner in it; -1 for none
    int64_t soil = 1;                  // id of the soil the Soils tab shows
    int64_t bar = 0;                   // id of the selected bar; 0 for none
    int64_t wall = 0;                  // id of the selected wall; 0 for none
    int64_t drag = DragKind::view;     // a DragKind code: what a drag moves
    quorin::Array<int64_t> selected;   // what it moves: (region, corner) pairs, or a point index
    double dragDistance = 0;           // |dx| + |dy| summed since the last press, px
    uint32_t field = 2;                // a ResultField code
    bool atFailure = true;             // the fields at failure, not at full strength
    bool mesh = false;                 // draw the mesh
    bool deformed = true;              // draw the mesh deformed
    bool arrows = false;               // draw displacement arrows
    bool slipCircle = true;            // draw the critical slip circle
    bool slices = false;               // draw its slices
    bool wallMoments = true;           // draw the walls' moment diagrams
    bool yielding = false;             // mark the yielding sampling points
    double moveScale = 1.0;            // scale of the drawn displacements
    // A drag of corners or a water-table point began on the fitted view: the
    // view is held still until the release, which asks for the fit again.
    bool fitAfterDrag = false;

    friend bool operator==(const PictureState&, const PictureState&) = default;
};

// The picture as loading `document` leaves it: the canvas size and the snap
// settings stay; everything else takes its first-pass value (a fit requested, the
// Geometry tab, nothing drawn, hovered, dragged or selected), and then the first
// region, the first soil (id 1 when there is none) and the first bar are
// selected, and the first wall only when there are no bars.
void reset_picture_for_load(PictureState& picture, const Document& document);

}  // namespace app
