// Editing regions in the picture with the pointer and the keys, on one small
// model with a fixed view: taps, drags, corner removal and insertion, drawing a
// new region, the water table, panning, and indices left stale by a replaced
// document.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/doc/numbers.h"
#include "app/doc/shapes.h"
#include "app/examples/example_documents.h"
#include "app/main/picture_editing.h"
#include "app/state/model_changes.h"
#include "app/viewport/fitting.h"
#include "app/viewport/view_transform.h"

namespace app {
namespace {

using quorin::PointerEvent;
using quorin::PointerKind;
using quorin::Str;

using Corners = std::vector<std::pair<std::string, std::string>>;

Region region(int64_t id, const Corners& corners)
{
    Region r;
    r.id = id;
    r.soil = 1;
    r.name = Str("R");
    for (const auto& [x, y] : corners)
        r.points.push(Point{Str(x), Str(y)});
    return r;
}

Corners corners_of(const Region& r)
{
    Corners c;
    for (const Point& p : r.points)
        c.emplace_back(std::string(p.x.view()), std::string(p.y.view()));
    return c;
}

// Soils 1 and 2; regions 1, 5 and 3 (two squares side by side and a roof on
// the first); a water table; the view 800 × 600 at 20 px/m centred on (10, 7),
// so a model point (x, y) lies at (400 + 20 (x − 10), 300 − 20 (y − 7)).
class ShellEditing : public ::testing::Test {
  protected:
    AppState s = first_pass_state();
    double px = 0, py = 0;

    // Also run again inside a test, to start a case afresh.
    void SetUp() override
    {
        s = first_pass_state();
        Document& d = s.doc;
        Soil soil = d.soils.at(0);
        d.soils = {};
        soil.id = 1;
        d.soils.push(soil);
        soil.id = 2;
        d.soils.push(soil);
        d.regions = {};
        d.regions.push(region(1, {{"0", "0"}, {"10", "0"}, {"10", "10"}, {"0", "10"}}));
        d.regions.push(region(5, {{"10", "0"}, {"20", "0"}, {"20", "10"}, {"10", "10"}}));
        d.regions.push(region(3, {{"0", "10"}, {"10", "10"}, {"5", "14"}}));
        d.water = WaterMode::table;
        d.table = {Point{Str("-5"), Str("8")}, Point{Str("25"), Str("8")}};
        s.committedDoc = d;
        PictureState& p = s.picture;
        p.width = 800;
        p.height = 600;
        p.scale = 20;
        p.centreX = 10;
        p.centreY = 7;
        p.fitRequested = false;
        p.snapStep = Str("0.5");
        p.snapOn = true;
        p.region = 0;
        p.corner = -1;
        p.soil = 1;
    }

    void send(PointerKind kind, double dx = 0, double dy = 0, int32_t button = 0,
              uint64_t clicks = 0, uint8_t shift = 0)
    {
        PointerEvent e;
        e.kind = uint32_t(kind);
        e.x = px;
        e.y = py;
        e.dx = dx;
        e.dy = dy;
        e.button = button;
        e.clicks = clicks;
        e.shift = shift;
        on_picture_pointer(s, e);
    }
    void press(double x, double y, int32_t button = 0, uint64_t clicks = 1, uint8_t shift = 0)
    {
        px = x;
        py = y;
        send(PointerKind::down, 0, 0, button, clicks, shift);
    }
    void move(double dx, double dy)
    {
        px += dx;
        py += dy;
        send(PointerKind::drag, dx, dy);
    }
    void release(int32_t button = 0, uint64_t clicks = 1)
    {
        send(PointerKind::up, 0, 0, button, clicks);
    }
    void tap(double x, double y, uint64_t clicks = 1, int32_t button = 0, uint8_t shift = 0)
    {
        press(x, y, button, clicks, shift);
        release(button, clicks);
    }
    void double_tap(double x, double y)
    {
        tap(x, y, 1);
        tap(x, y, 2);
    }
    void hover(double x, double y)
    {
        px = x;
        py = y;
        send(PointerKind::hover);
    }
    void draw(std::vector<std::pair<double, double>> taps)
    {
        s.picture.drawing = 1;
        for (auto [x, y] : taps)
            tap(x, y);
    }
    Corners corners(int64_t index) const { return corners_of(s.doc.regions.at(index)); }
};

TEST_F(ShellEditing, a_tap_selects_and_a_longer_move_pans)
{
    press(300, 380);
    move(1.5, 2);
    release();
    EXPECT_EQ(s.picture.region, 1);
    EXPECT_EQ(s.picture.corner, -1);
    EXPECT_NEAR(s.picture.centreX, 10 - 0.075, 1e-12);
    EXPECT_NEAR(s.picture.centreY, 7 + 0.1, 1e-12);

    SetUp();
    press(300, 380);
    move(2, 2);
    release();
    EXPECT_EQ(s.picture.region, 0);
    EXPECT_NEAR(s.picture.centreX, 10 - 0.1, 1e-12);
    EXPECT_NEAR(s.picture.centreY, 7 + 0.1, 1e-12);

    SetUp();  // shift pans and still taps
    press(300, 380, 0, 1, 1);
    move(10, 0);
    release();
    EXPECT_EQ(s.doc, s.committedDoc);
    EXPECT_NEAR(s.picture.centreX, 9.5, 1e-12);
    SetUp();
    tap(300, 380, 1, 0, 1);
    EXPECT_EQ(s.picture.region, 1);

    s.picture.corner = 2;  // a tap outside every region clears the selection
    tap(700, 500);
    EXPECT_EQ(s.picture.region, 0);
    EXPECT_EQ(s.picture.corner, -1);
}

TEST_F(ShellEditing, drawing_a_region)
{
    s.picture.soil = 2;
    draw({{480, 180}, {560, 180}});
    double_tap(520, 120);
    EXPECT_EQ(s.status, "Region 6 added");
    const Region& r = s.doc.regions.back();
    EXPECT_EQ(r.id, 6);
    EXPECT_EQ(r.name, "Region 6");
    EXPECT_EQ(r.soil, 2);
    EXPECT_EQ(corners_of(r), (Corners{{"14", "13"}, {"18", "13"}, {"16", "16"}}));
    EXPECT_EQ(s.picture.region, 6);
    EXPECT_EQ(s.picture.corner, -1);
    EXPECT_EQ(s.picture.drawing, 0u);
    EXPECT_TRUE(s.picture.picked.empty());
    undo_model_change(s);
    EXPECT_EQ(s.doc.regions.size(), 3);

    // A double tap on the first or the last corner closes without a repeat.
    for (double last : {480.0, 520.0}) {
        SetUp();
        draw({{480, 180}, {560, 180}, {520, 120}});
        double_tap(last, last == 480 ? 180 : 120);
        EXPECT_EQ(corners_of(s.doc.regions.back()),
                  (Corners{{"14", "13"}, {"18", "13"}, {"16", "16"}}));
    }

    // Too few corners, or none that enclose anything, keep drawing.
    for (auto taps : std::vector<std::vector<std::pair<double, double>>>{
             {{480, 180}, {500, 180}, {520, 180}}, {{480, 180}, {500, 180}}}) {
        SetUp();
        draw(taps);
        on_key(s, Str("enter"));
        EXPECT_EQ(s.status, "A region needs three corners or more");
        EXPECT_TRUE(s.picture.picked.empty());
        EXPECT_EQ(s.picture.drawing, 1u);
        EXPECT_EQ(s.doc, s.committedDoc);
        EXPECT_TRUE(s.undo.empty());
    }

    // A soil that no soil has gives the first; no soils at all give 1.
    for (bool soils : {true, false}) {
        SetUp();
        if (!soils)
            s.doc.soils = {};
        s.picture.soil = 9;
        draw({{480, 180}, {560, 180}, {520, 120}});
        on_key(s, Str("enter"));
        EXPECT_EQ(s.doc.regions.back().soil, 1);
    }

    // A new corner on region 5's right side is shared with it.
    SetUp();
    draw({{600, 340}, {640, 340}, {640, 300}});
    on_key(s, Str("enter"));
    EXPECT_EQ(corners(1),
              (Corners{{"10", "0"}, {"20", "0"}, {"20", "5"}, {"20", "10"}, {"10", "10"}}));
}

TEST_F(ShellEditing, removing_and_adding_corners)
{
    press(400, 440, 1);
    release(1);
    EXPECT_EQ(corners(0), (Corners{{"0", "0"}, {"10", "10"}, {"0", "10"}}));
    EXPECT_EQ(corners(1), (Corners{{"20", "0"}, {"20", "10"}, {"10", "10"}}));
    EXPECT_EQ(s.status, "Corner removed");
    EXPECT_EQ(s.picture.corner, -1);

    SetUp();
    press(400, 240, 1);
    EXPECT_EQ(s.doc.regions.at(0).points.size(), 3);
    EXPECT_EQ(s.doc.regions.at(1).points.size(), 3);
    EXPECT_EQ(s.doc.regions.at(2).points.size(), 3);

    SetUp();  // the apex of a three-cornered region stays, the message too
    press(300, 160, 1);
    EXPECT_EQ(s.doc, s.committedDoc);
    EXPECT_EQ(s.status, "Corner removed");

    SetUp();  // a double click on a corner grabs it and adds nothing
    double_tap(200, 440);
    EXPECT_EQ(s.doc, s.committedDoc);
    EXPECT_NE(s.status, "Corner added");
    EXPECT_EQ(s.picture.region, 1);
    EXPECT_EQ(s.picture.corner, 0);

    SetUp();  // a double click on a side adds a corner
    s.picture.modelTab = ModelTab::water;
    double_tap(200, 340);
    EXPECT_EQ(corners(0),
              (Corners{{"0", "0"}, {"10", "0"}, {"10", "10"}, {"0", "10"}, {"0", "5"}}));
    EXPECT_EQ(s.picture.modelTab, ModelTab::geometry);
    EXPECT_EQ(s.status, "Corner added");
    EXPECT_EQ(s.picture.region, 1);
    EXPECT_EQ(s.picture.corner, 4);
}

TEST_F(ShellEditing, dragging_corners_and_table_points)
{
    press(400, 240);
    EXPECT_EQ(s.picture.drag, 1);
    EXPECT_EQ(s.picture.selected, (quorin::Array<int64_t>{0, 2, 1, 3, 2, 1}));
    move(0, -20);
    release();
    EXPECT_EQ(corners(0).at(2), (std::pair<std::string, std::string>{"10", "11"}));
    EXPECT_EQ(corners(1).at(3), (std::pair<std::string, std::string>{"10", "11"}));
    EXPECT_EQ(corners(2).at(1), (std::pair<std::string, std::string>{"10", "11"}));
    undo_model_change(s);
    EXPECT_EQ(corners(0).at(2), (std::pair<std::string, std::string>{"10", "10"}));

    SetUp();  // the apex dropped on the middle of region 5's top side
    press(300, 160);
    move(200, 80);
    release();
    EXPECT_EQ(corners(1),
              (Corners{{"10", "0"}, {"20", "0"}, {"20", "10"}, {"15", "10"}, {"10", "10"}}));

    SetUp();  // an undo in the middle ends the drag
    press(400, 240);
    move(0, -20);
    undo_model_change(s);
    EXPECT_EQ(s.status, "Undone");
    EXPECT_EQ(s.picture.drag, 0);
    EXPECT_TRUE(s.picture.selected.empty());
    EXPECT_EQ(corners(0).at(2), (std::pair<std::string, std::string>{"10", "10"}));
    move(20, 0);
    release();
    EXPECT_NEAR(s.picture.centreX, 9, 1e-12);
    EXPECT_EQ(corners(0).at(2), (std::pair<std::string, std::string>{"10", "10"}));
    redo_model_change(s);
    EXPECT_EQ(corners(0).at(2), (std::pair<std::string, std::string>{"10", "11"}));

    SetUp();  // a water-table point on the Water tab
    s.picture.modelTab = ModelTab::water;
    press(105, 283);
    EXPECT_EQ(s.picture.drag, 2);
    EXPECT_EQ(s.picture.selected, (quorin::Array<int64_t>{0}));
    move(-5, -23);
    EXPECT_EQ(s.doc.table.at(0), (Point{Str("-5"), Str("9")}));

    SetUp();  // not on another tab, and never one that is no number
    press(105, 283);
    EXPECT_EQ(s.picture.drag, 0);
    SetUp();
    s.doc.table.mut(0).x = Str("x");
    s.picture.modelTab = ModelTab::water;
    press(105, 283);
    EXPECT_EQ(s.picture.drag, 0);

    SetUp();  // stale indices are skipped
    s.picture.drag = 1;
    s.picture.selected = {7, 0, 0, 9};
    move(5, 5);
    s.picture.drag = 2;
    s.picture.selected = {5};
    move(5, 5);
    EXPECT_EQ(s.doc, s.committedDoc);
}

TEST_F(ShellEditing, hovering_leaving_and_the_results_side)
{
    s.picture.drawing = 1;
    hover(481, 181);
    EXPECT_TRUE(s.picture.hovering);
    EXPECT_EQ(s.picture.snapKind, SnapKind::grid);
    EXPECT_EQ(s.picture.hoverX, 14);
    EXPECT_EQ(s.picture.hoverY, 13);
    EXPECT_EQ(s.picture.pointerX, 14);
    EXPECT_EQ(s.picture.pointerY, 13);
    send(PointerKind::leave);
    EXPECT_FALSE(s.picture.pointerInside);
    EXPECT_FALSE(s.picture.hovering);
    EXPECT_EQ(s.picture.snapKind, 0);
    s.picture.drawing = 0;
    hover(481, 181);
    EXPECT_EQ(s.picture.snapKind, 0);

    s.sideTab = SideTab::results;
    const PictureState before = s.picture;
    press(300, 380);
    move(20, 0);
    release();
    EXPECT_EQ(s.doc, s.committedDoc);
    EXPECT_TRUE(s.undo.empty());
    EXPECT_EQ(s.picture.region, before.region);
    EXPECT_NEAR(s.picture.centreX, 9, 1e-12);

    SetUp();
    s.sideTab = SideTab::results;
    px = 300;
    py = 380;
    send(PointerKind::wheel, 0, 120);
    EXPECT_NEAR(s.picture.scale, 20 * std::exp(-0.48), 1e-12);
    const double x = (5 - s.picture.centreX) * s.picture.scale + 400;
    const double y = 300 - (3 - s.picture.centreY) * s.picture.scale;
    EXPECT_NEAR(x, 300, 1e-9);
    EXPECT_NEAR(y, 380, 1e-9);
}

// A corner dragged on the fitted view of the graded slope, 45 × 15 px in 30
// small moves and in one: the view holds still from the press to the release,
// so both end at the same corner, under the pointer; the release asks for the
// fit again.
TEST_F(ShellEditing, fitted_view_holds_still_while_a_corner_is_dragged)
{
    const Document graded = build_example("graded"_s);
    const quorin::Array<double> extent = model_extent(graded, region_polygons(graded));
    struct Result {
        Corners corners;
        ViewTransform view;  // the one the drag moved in
    };
    const auto drag = [&](int steps) {
        SetUp();
        s.doc = graded;
        s.committedDoc = graded;
        reset_picture_for_load(s.picture, graded);  // keeps the 800 × 600 canvas, asks to fit
        const ViewTransform fitted = fit_transform(s.picture, extent);
        const Point& corner = graded.regions.at(0).points.at(2);
        const CanvasPoint at =
            to_canvas(fitted, parse_number(corner.x).value, parse_number(corner.y).value);
        press(at.x, at.y);
        EXPECT_EQ(s.picture.drag, 1);
        for (int i = 0; i < steps; ++i) {
            move(45.0 / steps, 15.0 / steps);
            const ViewTransform now = fit_transform(s.picture, extent);
            EXPECT_EQ(now.scale, fitted.scale);
            EXPECT_EQ(now.centreX, fitted.centreX);
            EXPECT_EQ(now.centreY, fitted.centreY);
        }
        release();
        EXPECT_TRUE(s.picture.fitRequested);
        EXPECT_FALSE(s.picture.fitAfterDrag);
        return Result{corners(0), fitted};
    };
    const Result one = drag(1);
    const Result thirty = drag(30);
    EXPECT_EQ(thirty.corners, one.corners);
    // Where the pointer let go, within the half-metre snap.
    const Point& start = graded.regions.at(0).points.at(2);
    const CanvasPoint at =
        to_canvas(one.view, parse_number(start.x).value, parse_number(start.y).value);
    const WorldPoint under = to_world(one.view, at.x + 45, at.y + 15);
    EXPECT_NEAR(std::stod(one.corners.at(2).first), under.x, 0.5);
    EXPECT_NEAR(std::stod(one.corners.at(2).second), under.y, 0.5);

    SetUp();  // a stored view stays stored after a drag
    press(400 + 20 * (10 - 10), 300 - 20 * (10 - 7));
    move(20, 0);
    release();
    EXPECT_FALSE(s.picture.fitRequested);
    EXPECT_EQ(s.picture.scale, 20);
}

// The keys, on the same model.
class ShellKeys : public ShellEditing {};

TEST_F(ShellKeys, keys)
{
    s.sideTab = SideTab::results;
    s.picture.drawing = 1;
    s.picture.region = 1;
    s.picture.corner = 1;
    for (const char* key : {"enter", "escape", "delete"})
        on_key(s, Str(key));
    EXPECT_EQ(s.picture.drawing, 1u);
    EXPECT_EQ(s.doc, s.committedDoc);

    SetUp();
    on_key(s, Str("enter"));
    EXPECT_EQ(s.doc, s.committedDoc);
    EXPECT_EQ(s.status, "Ready");

    draw({{480, 180}});
    on_key(s, Str("escape"));
    EXPECT_TRUE(s.picture.picked.empty());
    EXPECT_EQ(s.picture.drawing, 0u);
    EXPECT_EQ(s.doc, s.committedDoc);

    SetUp();
    s.picture.region = 1;
    s.picture.corner = 1;
    on_key(s, Str("delete"));
    EXPECT_EQ(corners(0), (Corners{{"0", "0"}, {"10", "10"}, {"0", "10"}}));
    EXPECT_EQ(corners(1), (Corners{{"20", "0"}, {"20", "10"}, {"10", "10"}}));
    EXPECT_EQ(s.picture.corner, -1);
    undo_model_change(s);
    EXPECT_EQ(s.doc.regions.at(0).points.size(), 4);
    EXPECT_EQ(s.doc.regions.at(1).points.size(), 4);

    SetUp();
    s.picture.region = 3;
    s.picture.corner = 2;
    on_key(s, Str("backspace"));
    EXPECT_EQ(s.doc.regions.at(2).points.size(), 3);
    EXPECT_EQ(s.picture.corner, -1);

    struct Case {
        int64_t corner;
        uint32_t drawing, tab;
        const char* key;
    };
    for (Case c : {Case{-1, 0, 0, "delete"}, Case{1, 1, 0, "delete"}, Case{1, 0, 2, "delete"},
                   Case{7, 0, 0, "delete"}, Case{1, 0, 0, "a"}}) {
        SetUp();
        s.doc.regions.mut(0).name = Str("edited");  // uncommitted: a commit would show
        s.picture.region = 1;
        s.picture.corner = c.corner;
        s.picture.drawing = c.drawing;
        s.picture.modelTab = c.tab;
        on_key(s, Str(c.key));
        EXPECT_EQ(s.doc.regions.at(0).points.size(), 4) << c.key << c.corner;
        EXPECT_TRUE(s.undo.empty()) << c.key << c.corner;
    }
}

}  // namespace
}  // namespace app
