// app/main/picture_editing.cpp: the picture's pointer and key handlers.
#include "app/main/picture_editing.h"

#include <cmath>

#include "app/doc/ids.h"
#include "app/doc/numbers.h"
#include "app/doc/points.h"
#include "app/doc/shapes.h"
#include "app/main/pending_commands.h"
#include "app/state/model_changes.h"
#include "app/viewport/fitting.h"
#include "app/viewport/region_editing.h"
#include "app/viewport/view_transform.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/number_text.h"

namespace app {
namespace {

using quorin::Array;
using quorin::PointerKind;
using quorin::Str;

// tap_limit is compared with the summed |dx| + |dy| of a drag. same_pick is the per-axis distance
// under which two picked points count as one. least_area is the smallest absolute area a drawn
// region may have. unreadable places a table point whose text is not a number so far away that it
// can never be grabbed.
constexpr int32_t left_button = 0, right_button = 1;
constexpr double table_grab_radius = 8;  // px
constexpr double tap_limit = 4;          // px of movement that still make a tap
constexpr double same_pick = 1e-9;       // m
constexpr double least_area = 1e-9;      // m²
constexpr double unreadable = 1e30;      // where a table point that is no number lies

bool is(uint32_t kind, PointerKind k)
{
    return kind == uint32_t(k);
}

bool on_model_side(const AppState& s)
{
    return s.sideTab == SideTab::model;
}

bool drawing(const AppState& s)
{
    return on_model_side(s) && s.picture.drawing == Drawing::region;
}

// A text that doesn't parse reads as `unreadable` (1e30), not 0, so the point lands far off the
// canvas rather than at the origin.
double coordinate(const Str& text)
{
    const ParsedNumber n = parse_number(text);
    return n.ok ? n.value : unreadable;
}

// Checks both indices against the document as it is now, because selections hold indices that an
// edit may have made stale.
bool corner_exists(const Document& doc, int64_t region, int64_t corner)
{
    return region >= 0 && region < doc.regions.size() && corner >= 0 &&
           corner < doc.regions.at(region).points.size();
}

// The index of the first region with the id; -1 when none has it.
int64_t region_index(const Document& doc, int64_t id)
{
    for (int64_t i = 0; i < doc.regions.size(); ++i)
        if (doc.regions.at(i).id == id)
            return i;
    return -1;
}

// The pointer readout jumps to the snapped position only while a snap applies; otherwise it keeps
// the raw pointer.
void show_snap(PictureState& p, const SnapResult& snap)
{
    p.snapKind = snap.kind;
    p.snapX = snap.x;
    p.snapY = snap.y;
    if (snap.kind != SnapKind::none) {
        p.pointerX = snap.x;
        p.pointerY = snap.y;
    }
}

// Outside region drawing, hovering only clears the snap marker. While drawing, it snaps with
// nothing excluded and records the hover point.
void hover(AppState& s, ViewTransform view, WorldPoint m)
{
    PictureState& p = s.picture;
    if (!drawing(s)) {
        p.snapKind = SnapKind::none;
        return;
    }
    const SnapResult snap = snap_point(s.doc, p, view, m.x, m.y, {});
    p.hoverX = snap.x;
    p.hoverY = snap.y;
    p.hovering = true;
    show_snap(p, snap);
}

// A left press on the Water tab grabs the first water-table point within reach.
bool grab_table_point(AppState& s, ViewTransform view, double x, double y)
{
    PictureState& p = s.picture;
    if (p.modelTab != ModelTab::water || s.doc.water != WaterMode::table)
        return false;
    // Distances are measured in canvas pixels, so the 8 px reach is the same at any zoom. The
    // first point in table order within reach wins.
    for (int64_t i = 0; i < s.doc.table.size(); ++i) {
        const Point& point = s.doc.table.at(i);
        const CanvasPoint c = to_canvas(view, coordinate(point.x), coordinate(point.y));
        if (std::hypot(c.x - x, c.y - y) < table_grab_radius) {
            p.drag = DragKind::water_point;
            p.selected = {i};
            return true;
        }
    }
    return false;
}

// A fitted view follows the model at every paint, so a corner dragged outward
// would zoom the view out under the pointer and run away from it: the view is
// held where it is while the drag lasts, and fitted again at its release.
void hold_view_for_drag(PictureState& p, const Array<double>& extent)
{
    // Only a view that is still fitted needs holding. apply_pending_fit fixes it at the current
    // extent, and fitAfterDrag asks release to fit it again.
    if (!p.fitRequested)
        return;
    apply_pending_fit(p, extent);
    p.fitAfterDrag = true;
}

void press(AppState& s, ViewTransform view, const Array<double>& extent,
           const quorin::PointerEvent& e)
{
    PictureState& p = s.picture;
    // Every press starts as a pan with zero movement, so a press that grabs nothing pans the view.
    p.dragDistance = 0;
    p.drag = DragKind::view;
    // fitAfterDrag still set means the last drag never got its release; the fit it held back is
    // asked for again here.
    if (p.fitAfterDrag) {  // a drag whose release never came
        p.fitRequested = true;
        p.fitAfterDrag = false;
    }
    // While a region is being drawn, presses do nothing; points are picked at release, where a tap
    // can be told from a drag.
    if (!on_model_side(s) || p.drawing == Drawing::region)
        return;
    // commit_model_change runs before any branch below that can change the document.
    commit_model_change(s);
    if (e.button == right_button) {
        const CornerHit hit = hit_corner(s.doc, p, view, e.x, e.y);
        if (hit.found) {
            delete_selected_corners(s.doc, hit.region, hit.corner);
            p.corner = -1;
            s.status = "Corner removed"_s;
        }
        return;
    }
    if (e.button != left_button || e.shift)  // the middle button does nothing either
        return;
    if (grab_table_point(s, view, e.x, e.y)) {
        hold_view_for_drag(p, extent);
        return;
    }
    const CornerHit hit = hit_corner(s.doc, p, view, e.x, e.y);
    // A double click on a side with no corner under it switches to the Geometry tab when hit_side
    // reports a side, and the status reads "Corner added".
    if (e.clicks == 2) {
        if (!hit.found && hit_side(s.doc, p, view, e.x, e.y)) {
            p.modelTab = ModelTab::geometry;
            s.status = "Corner added"_s;
        }
        return;
    }
    if (!hit.found)
        return;
    // `selected` holds (region, corner) pairs for every corner at the hit point, so a shared
    // corner is dragged in all its regions together.
    p.selected = coincident_corners(s.doc, hit.region, hit.corner);
    p.region = s.doc.regions.at(hit.region).id;
    p.corner = hit.corner;
    p.drag = DragKind::corners;
    hold_view_for_drag(p, extent);
}

void move_corners(AppState& s, ViewTransform view, WorldPoint m)
{
    PictureState& p = s.picture;
    const SnapResult snap = snap_point(s.doc, p, view, m.x, m.y, p.selected);
    // The snapped position is formatted once, to 4 decimals (12.345678 gives "12.3457"), and that
    // same text goes to every selected corner, so coincident corners stay textually equal.
    const Str x = format_number(snap.x, 4), y = format_number(snap.y, 4);
    for (int64_t i = 0; i + 1 < p.selected.size(); i += 2) {
        const int64_t r = p.selected.at(i), c = p.selected.at(i + 1);
        // A pair whose region or corner no longer exists is skipped rather than written.
        if (!corner_exists(s.doc, r, c))
            continue;
        s.doc.regions.mut(r).points.set(c, Point{x, y});
    }
    show_snap(p, snap);
}

void move_table_point(AppState& s, ViewTransform view, WorldPoint m)
{
    PictureState& p = s.picture;
    const SnapResult snap = snap_point(s.doc, p, view, m.x, m.y, {});
    if (!p.selected.empty()) {
        const int64_t i = p.selected.at(0);
        if (i >= 0 && i < s.doc.table.size())
            s.doc.table.set(i, Point{format_number(snap.x, 4), format_number(snap.y, 4)});
    }
    show_snap(p, snap);
}

void drag_move(AppState& s, ViewTransform view, const Array<double>& extent, WorldPoint m,
               const quorin::PointerEvent& e)
{
    PictureState& p = s.picture;
    // Movement adds up over the whole drag. A step of dx 3 and dy −2 adds 5, which already exceeds
    // tap_limit, so the release is not a tap.
    p.dragDistance += std::fabs(e.dx) + std::fabs(e.dy);
    if (p.drag == DragKind::corners)
        move_corners(s, view, m);
    else if (p.drag == DragKind::water_point)
        move_table_point(s, view, m);
    else
        navigate_picture(p, extent, e.kind, e.x, e.y, e.dx, e.dy);
}

// The first region, in document order, whose corners all read and enclose m.
int64_t region_under(const Document& doc, WorldPoint m)
{
    for (const Region& r : doc.regions) {
        const ReadCoords read = region_coords(r);
        if (read.ok && read.coords.size() >= 6 && geo::point_in_polygon(read.coords, m.x, m.y))
            return r.id;
    }
    return 0;
}

void release(AppState& s, ViewTransform view, WorldPoint m, const quorin::PointerEvent& e)
{
    PictureState& p = s.picture;
    const bool tap = p.dragDistance < tap_limit;
    const bool left_tap = tap && e.button == left_button;
    if (drawing(s)) {
        // While drawing, a left double tap closes the region; a single left tap appends the
        // snapped point as an x, y pair to `picked`.
        if (left_tap && e.clicks >= 2) {
            close_region(s);
        } else if (left_tap) {
            const SnapResult snap = snap_point(s.doc, p, view, m.x, m.y, {});
            p.picked.push(snap.x);
            p.picked.push(snap.y);
        }
    } else if (on_model_side(s) && left_tap && p.drag == DragKind::view && e.clicks < 2) {
        const int64_t id = region_under(s.doc, m);
        if (id != p.region) {
            p.region = id;
            p.corner = -1;
        }
    }
    // After a corner drag, share_corner runs at the snapped point only when the snap was to a side
    // or its middle and at least one (region, corner) pair was dragged.
    if (p.drag == DragKind::corners &&
        (p.snapKind == SnapKind::middle || p.snapKind == SnapKind::side) && p.selected.size() >= 2)
        share_corner(s.doc, p.snapX, p.snapY);
    p.drag = DragKind::view;
    p.selected = {};
    if (p.fitAfterDrag) {
        p.fitRequested = true;
        p.fitAfterDrag = false;
    }
    // While drawing, the snap marker stays up after the release; in every other case it is
    // cleared.
    if (p.drawing != Drawing::region)
        p.snapKind = SnapKind::none;
}

// Points i and j are the i-th and j-th x, y pairs of the flat array, and they count as the same
// when both axes differ by less than same_pick.
bool same_point(const Array<double>& c, int64_t i, int64_t j)
{
    return std::fabs(c.at(2 * i) - c.at(2 * j)) < same_pick &&
           std::fabs(c.at(2 * i + 1) - c.at(2 * j + 1)) < same_pick;
}

Str numbered(const char* before, int64_t n, const char* after)
{
    char buf[quorin::int_text_capacity];
    Str t(before);
    t += quorin::int_to_text(n, buf);
    t += after;
    return t;
}

// Keeps the wanted soil id if a soil has it, else the first soil's id, else 1 when there are no
// soils.
int64_t soil_of_new_region(const Document& doc, int64_t wanted)
{
    for (const Soil& soil : doc.soils)
        if (soil.id == wanted)
            return wanted;
    return doc.soils.empty() ? 1 : doc.soils.at(0).id;
}

}  // namespace

void on_picture_pointer(AppState& state, const quorin::PointerEvent& e)
{
    PictureState& p = state.picture;
    // The extent and view transform are recomputed from the document on every event, the same way
    // for every kind of event.
    const Array<double> extent = model_extent(state.doc, region_polygons(state.doc));
    const ViewTransform view = fit_transform(p, extent);
    if (is(e.kind, PointerKind::leave)) {
        p.pointerInside = false;
        p.hovering = false;
        p.snapKind = SnapKind::none;
        return;
    }
    const WorldPoint m = to_world(view, e.x, e.y);
    p.pointerX = m.x;
    p.pointerY = m.y;
    // The bounds are inclusive, so a pointer exactly on the canvas edge counts as inside.
    p.pointerInside = e.x >= 0 && e.x <= p.width && e.y >= 0 && e.y <= p.height;
    if (is(e.kind, PointerKind::wheel) || is(e.kind, PointerKind::pinch))
        navigate_picture(p, extent, e.kind, e.x, e.y, e.dx, e.dy);
    else if (is(e.kind, PointerKind::hover))
        hover(state, view, m);
    else if (is(e.kind, PointerKind::down))
        press(state, view, extent, e);
    else if (is(e.kind, PointerKind::drag))
        drag_move(state, view, extent, m, e);
    else if (is(e.kind, PointerKind::up))
        release(state, view, m, e);
}

void close_region(AppState& state)
{
    PictureState& p = state.picture;
    Array<double> c = p.picked;
    int64_t n = c.size() / 2;
    // A double click picks its point twice, so trailing repeats are dropped before the last point
    // is compared with the first. Picks A, B, C, C, C keep n = 3, and A, B, C, A keep A, B, C.
    while (n >= 2 && same_point(c, n - 1, n - 2))
        --n;
    if (n >= 2 && same_point(c, n - 1, 0))
        --n;
    while (c.size() > 2 * n)
        c.remove(c.size() - 1);
    p.picked = {};
    // Written as !(area >= least_area) so that a NaN area is refused too. The picks are cleared
    // before this test, so a refused outline must be drawn again.
    if (n < 3 || !(std::fabs(geo::signed_area(c)) >= least_area)) {
        state.status = "A region needs three corners or more"_s;
        return;
    }
    commit_model_change(state);
    Document& doc = state.doc;
    Array<int64_t> ids;
    for (const Region& r : doc.regions)
        ids.push(r.id);
    Region region;
    // The new id comes from next_id over every existing region id.
    region.id = next_id(ids);
    region.soil = soil_of_new_region(doc, p.soil);
    region.name = numbered("Region ", region.id, "");
    region.points = coords_to_points(c);
    doc.regions.push(region);
    // Each corner of the new region is passed to share_corner at its own coordinates, after the
    // region has been added.
    for (int64_t i = 0; i < n; ++i)
        share_corner(doc, c.at(2 * i), c.at(2 * i + 1));
    p.region = region.id;
    p.corner = -1;
    p.drawing = Drawing::none;
    state.status = numbered("Region ", region.id, " added");
}

void on_key(AppState& state, const Str& key)
{
    // Escape answers the confirm bar first, as its Cancel does, on either side.
    if (key == "escape" && state.pending.kind != PendingKind::none) {
        confirm_cancel(state);
        return;
    }
    if (!on_model_side(state))
        return;
    PictureState& p = state.picture;
    if (key == "enter") {
        if (p.drawing == Drawing::region)
            close_region(state);
    } else if (key == "escape") {
        p.picked = {};
        p.drawing = Drawing::none;
    } else if ((key == "backspace" || key == "delete") && p.drawing == Drawing::none &&
               p.modelTab == ModelTab::geometry) {
        // The selected region is held by id; an id no region has gives -1, which corner_exists
        // rejects.
        const int64_t r = region_index(state.doc, p.region);
        if (!corner_exists(state.doc, r, p.corner))
            return;
        commit_model_change(state);
        delete_selected_corners(state.doc, r, p.corner);
        p.corner = -1;
    }
}

}  // namespace app
