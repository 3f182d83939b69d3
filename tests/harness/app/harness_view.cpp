// tests/harness/app/harness_view.cpp: the harness's window, its state lines and
// the canvas' navigation.
#include "tests/harness/app/harness_view.h"

#include <cstdio>
#include <limits>
#include <utility>

#include "app/doc/shapes.h"
#include "app/main/analysis_runs.h"
#include "app/model_panel/model_panel.h"
#include "app/results_panel/results_panel.h"
#include "app/state/app_state.h"
#include "app/viewport/fitting.h"
#include "app/viewport/picture_frame.h"
#include "app/viewport/view_transform.h"
#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace harness {
namespace {

using quorin::Box;
using quorin::Str;

// Passed as max_width and max_height below, so the frames set no upper limit and the canvas and
// rows take whatever space the window offers.
constexpr double unbounded = std::numeric_limits<double>::infinity();
// Computed at compile time from a fixed string, so every rebuild hands quorin::View the same salt
// and gets back the same state record instead of a fresh one.
constexpr uint64_t harness_salt = quorin::view_salt("panel harness");  // the root View's
constexpr double side_width = 470;

const char* on_off(bool flag)
{
    return flag ? "on" : "off";
}

Str number(double x)
{
    return quorin::format_float(x, 3);
}

// Recomputed from the current document on each call, so view_line and harness_pointer fit the view
// to the model as it stands after any edit.
quorin::Array<double> extent_of(const app::Document& doc)
{
    return app::model_extent(doc, app::region_polygons(doc));
}

void bar_button(const char* label, quorin::Closure<void()> action)
{
    quorin::Button(Str(label), std::move(action));
}

// The closure captures the Box by value and returns a reference into it, so the panels and the
// canvas read and write the live picture state, never a copy.
app::PicturePlace picture_place(const Box<HarnessState>& s)
{
    return quorin::make_closure<app::PictureState&()>(
        [s]() -> app::PictureState& { return s->shell.picture; });
}

// The results panel as the shell's view hands it its state: the picture's
// place, whether the results are current as of this rebuild, and the shell's
// own Run and Stop.
void results_page(const Box<HarnessState>& s)
{
    const app::AppState& a = s->shell;
    // `a` is a const reference used only to read; Run and Stop reach the shell through `s`, so
    // start_analysis and stop_analysis change the record that the next rebuild shows.
    app::results_panel(
        {.document = a.doc,
         .picture = picture_place(s),
         .results = a.results,
         .resultsCurrent = app::results_current(a),
         .running = a.running,
         .progress = a.progress,
         .progressText = a.progressText,
         .run = quorin::make_closure<void()>([s] { app::start_analysis(s->shell); }),
         .stop = quorin::make_closure<void()>([s] { app::stop_analysis(s->shell); })});
}

// The model panel with the places and the commit the shell would hand in.
void model_page(const Box<HarnessState>& s)
{
    // The panel writes its edits straight into s->shell.doc through the first closure; the commit
    // closure only counts and prints, so a commit triggers nothing else.
    app::model_panel(
        quorin::make_closure<app::Document&()>([s]() -> app::Document& { return s->shell.doc; }),
        picture_place(s), s->meshHint, quorin::make_closure<void()>([s] { harness_commit(*s); }));
}

// The side column: the page asked for, at its top. The model and results panels
// fill the column alone, as in the main window, so that their lists get the
// height left (the results panel's blocks end in a Spacer or a Scroll); the
// widgets page sits on a Spacer. The picture follows the side tab regardless.
void side_column(const Box<HarnessState>& s)
{
    // open_stack and the end() below bracket the column, and the frame after end() gives that
    // stack its fixed width and unbounded height.
    quorin::open_stack(0, 0, 3);
    if (s->page == HarnessPage::model) {
        model_page(s);
    } else if (s->page == HarnessPage::results) {
        results_page(s);
    } else {
        // The extra test means a page value outside the three named ones leaves the column with
        // only the Spacer.
        if (s->page == HarnessPage::widgets)
            widgets_page(s);
        quorin::Spacer();
    }
    quorin::end();
    quorin::frame({.width = side_width, .max_height = unbounded});
}

// The picture as the main window paints it, from the harness's own state: the
// polygons and whether the results are current as of this rebuild, the rest
// read at paint time.
app::PictureCanvasEnv picture_env(const Box<HarnessState>& s)
{
    app::PictureCanvasEnv env;
    env.resultsCurrent = app::results_current(s->shell);
    env.polygons = app::region_polygons(s->shell.doc);
    env.document =
        quorin::make_closure<app::Document&()>([s]() -> app::Document& { return s->shell.doc; });
    env.picture = picture_place(s);
    env.sideTab =
        quorin::make_closure<uint32_t&()>([s]() -> uint32_t& { return s->shell.sideTab; });
    env.results =
        quorin::make_closure<app::Results&()>([s]() -> app::Results& { return s->shell.results; });
    return env;
}

void picture_canvas(const Box<HarnessState>& s)
{
    quorin::Canvas(app::picture_canvas_draw(picture_env(s)), false, 0);
    quorin::frame({.max_width = unbounded, .max_height = unbounded});
    // Stores the canvas size in the picture state; fit_transform reads p.width and p.height, and
    // harness_pointer's inside test compares against them.
    quorin::onSizeChange([s](double w, double h) {
        s->shell.picture.width = w;
        s->shell.picture.height = h;
    });
    quorin::onPointer([s](const quorin::PointerEvent& e) { harness_pointer(*s, e); });
}

}  // namespace

void print_line(const Str& line)
{
    std::fwrite(line.view().data(), 1, line.view().size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

Str state_line(const HarnessState& s)
{
    const app::AppState& a = s.shell;
    const app::PictureState& p = a.picture;
    // p.picked holds two numbers per picked corner, so halving its size gives the count shown as
    // picked=N; 6 entries print picked=3.
    const std::pair<const char*, int64_t> fields[] = {
        {"side", a.sideTab},    {"tab", p.modelTab},
        {"drawing", p.drawing}, {"picked", p.picked.size() / 2},
        {"region", p.region},   {"corner", p.corner},
        {"soil", p.soil},       {"bar", p.bar},
        {"wall", p.wall},       {"field", p.field},
    };
    Str line("state:");
    // One buffer serves every field, since each number is appended to the line before the next
    // call writes the buffer again.
    char digits[quorin::int_text_capacity];
    for (const auto& [name, value] : fields) {
        line += " ";
        line += name;
        line += "=";
        line += quorin::int_to_text(value, digits);
    }
    line += a.running ? " run=running" : " run=idle";
    line += " results=";
    // A run that never finished shows none whatever the documents hold; a finished one shows stale
    // once the document differs from the one analysed, e.g. after "Edit the document".
    if (!a.results.done)
        line += "none";
    else
        line += results_current(a) ? "current" : "stale";
    return line;
}

Str view_line(const HarnessState& s)
{
    const app::PictureState& p = s.shell.picture;
    // fit_transform takes the picture state, so a pending fit shows the fitted numbers even before
    // any navigation has stored them.
    const app::ViewTransform v = app::fit_transform(p, extent_of(s.shell.doc));
    Str line("view: ");
    line += quorin::format_float(v.width, 0);
    line += "x";
    line += quorin::format_float(v.height, 0);
    line += " scale=";
    line += number(v.scale);
    line += " centre=";
    line += number(v.centreX);
    line += ",";
    line += number(v.centreY);
    line += " fit=";
    line += on_off(p.fitRequested);
    line += " pointer=";
    line += number(p.pointerX);
    line += ",";
    line += number(p.pointerY);
    line += " inside=";
    line += on_off(p.pointerInside);
    line += " snap=";
    // The snap kind is cast to double only to reuse format_float with no decimals.
    line += quorin::format_float(double(p.snapKind), 0);
    return line;
}

void harness_commit(HarnessState& s)
{
    // Counted from the state's own value, so the first commit after a start at 0 prints "commit
    // 1".
    ++s.commits;
    print_line(
        quorin::str_interpolate({quorin::interp_str("commit "_s), quorin::interp_int(s.commits)}));
}

void harness_pointer(HarnessState& s, const quorin::PointerEvent& e)
{
    app::PictureState& p = s.shell.picture;
    // A leave clears the pointer flags and snap but keeps pointerX and pointerY at the last world
    // point; its coordinates are never read.
    if (e.kind == uint32_t(quorin::PointerKind::leave)) {
        p.pointerInside = false;
        p.hovering = false;
        p.snapKind = app::SnapKind::none;
        return;
    }
    // The transform is taken before navigation, so pointerX and pointerY are the world point under
    // the pointer in the view as it was before this event moves it.
    const quorin::Array<double> extent = extent_of(s.shell.doc);
    const app::WorldPoint world = app::to_world(app::fit_transform(p, extent), e.x, e.y);
    p.pointerX = world.x;
    p.pointerY = world.y;
    // Half-open on both axes: with width 900, x = 899 is inside and x = 900 or 950 is outside.
    p.pointerInside = e.x >= 0 && e.x < p.width && e.y >= 0 && e.y < p.height;
    // Any other kind, such as a hover, only stores the point; no region is edited here.
    if (e.kind == uint32_t(quorin::PointerKind::drag) ||
        e.kind == uint32_t(quorin::PointerKind::wheel) ||
        e.kind == uint32_t(quorin::PointerKind::pinch))
        app::navigate_picture(p, extent, e.kind, e.x, e.y, e.dx, e.dy);
}

void harness_view(const HarnessState& initial)
{
    // Only the first build copies `initial` into the record; later rebuilds ignore it, so changes
    // to `initial` after that build never show.
    auto [state, is_new] = quorin::View<HarnessState>(harness_salt);
    if (is_new)
        *state = initial;
    // The Box shares the View's record, so every closure below writes back into the state that the
    // next rebuild reads.
    const Box<HarnessState> s = Box<HarnessState>::sharing(state);

    quorin::open_stack(0, 0, 0);
    quorin::open_stack(1, 8, 1);
    bar_button("Model side", quorin::make_closure<void()>([s] {
                   s->page = HarnessPage::model;
                   // The side tab changes with the page so the picture follows it; the Widgets
                   // button leaves sideTab alone, so the picture keeps the last side chosen.
                   s->shell.sideTab = app::SideTab::model;
               }));
    bar_button("Results side", quorin::make_closure<void()>([s] {
                   s->page = HarnessPage::results;
                   s->shell.sideTab = app::SideTab::results;
               }));
    bar_button("Widgets", quorin::make_closure<void()>([s] { s->page = HarnessPage::widgets; }));
    bar_button("Fit picture",
               quorin::make_closure<void()>([s] { s->shell.picture.fitRequested = true; }));
    bar_button("Edit the document",
               quorin::make_closure<void()>([s] { s->shell.doc.title += "+"; }));
    quorin::end();
    quorin::padding(6, 8, 6, 8);
    quorin::Text(state_line(*s));
    quorin::padding(0, 8, 0, 8);
    quorin::Text(view_line(*s));
    quorin::padding(0, 8, 4, 8);

    // A horizontal row: the fixed-width side column, a Divider and the canvas, which takes the
    // remaining width.
    quorin::open_stack(1, 0, 3);
    side_column(s);
    quorin::Divider();
    picture_canvas(s);
    quorin::end();
    quorin::frame({.max_width = unbounded, .max_height = unbounded});
    quorin::end();
    quorin::frame({.max_width = unbounded, .max_height = unbounded});
    quorin::end();
}

}  // namespace harness
