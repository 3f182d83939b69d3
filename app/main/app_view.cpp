// app/main/app_view.cpp: the main window, top to bottom, and the closures its
// views hold.
#include "app/main/app_view.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "app/doc/display_name.h"
#include "app/doc/shapes.h"
#include "app/guide/guide_window.h"
#include "app/main/analysis_runs.h"
#include "app/main/main_menus.h"
#include "app/main/model_notes.h"
#include "app/main/new_slope_window.h"
#include "app/main/pending_commands.h"
#include "app/main/picture_editing.h"
#include "app/main/start_up.h"
#include "app/main/status_line.h"
#include "app/model_panel/model_panel.h"
#include "app/results_panel/results_panel.h"
#include "app/state/model_changes.h"
#include "app/viewport/picture_frame.h"
#include "app/widgets/field_place.h"
#include "app/widgets/shortcuts.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/widgets.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/theme.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::CursorKind;
using quorin::entry_colour;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeEntry;

constexpr quorin::ThemeColour bar_surface = entry_colour(ThemeEntry::surface3);
constexpr double side_width = 470;

// What a rebuild works out once and hands to several views.
struct Derived {
    quorin::Array<geo::RegionPolygon> polygons;
    bool resultsCurrent = false;
    bool running = false;
};

Derived derive(const AppState& s)
{
    Derived d;
    d.polygons = region_polygons(s.doc);
    d.resultsCurrent = results_current(s);
    d.running = s.running;
    return d;
}

quorin::Closure<void()> action(const Box<AppState>& s, void (*f)(AppState&))
{
    return quorin::make_closure<void()>([s, f] { f(*s); });
}

DocumentPlace document_place(const Box<AppState>& s)
{
    return quorin::make_closure<Document&()>([s]() -> Document& { return s->doc; });
}

PicturePlace picture_place(const Box<AppState>& s)
{
    return quorin::make_closure<PictureState&()>([s]() -> PictureState& { return s->picture; });
}

// ---- The confirm bar ----

void confirm_bar(const Box<AppState>& s)
{
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    quorin::Icon("warning");
    quorin::foreground(entry_colour(ThemeEntry::orange));
    Str question("Save the changes to ");
    question += display_name(s->path);
    question += "?";
    quorin::Text(question);
    quorin::Spacer();
    quorin::Button(Str("Don't Save"), action(s, confirm_dont_save));
    quorin::Button(Str("Cancel"), action(s, confirm_cancel));
    quorin::Button(Str("Save"), action(s, confirm_save));
    quorin::end();
    quorin::padding(8, 12, 8, 12);
    quorin::background(bar_surface, 0);
    quorin::Divider();
}

// ---- The toolbar ----

void toolbar(const Box<AppState>& s, const Derived& d)
{
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    quorin::Picker([s]() -> uint32_t& { return s->sideTab; });
    quorin::Text(Str("Model"));
    quorin::tag(SideTab::model);
    quorin::Text(Str("Results"));
    quorin::tag(SideTab::results);
    quorin::end();
    quorin::frame({.width = 200});
    quorin::Spacer();
    tool_button(ToolDrawing::fit,
                quorin::str_concat(
                    {"Fit the ground in the picture ("_s, shortcut_label(fit_shortcut), ")"_s}),
                false, action(s, menu_fit));
    quorin::Divider();
    quorin::frame({.height = 20});
    if (d.running)
        tool_button(ToolDrawing::stop, Str("Stop the analysis"), true, action(s, stop_analysis));
    else
        tool_button(ToolDrawing::run,
                    quorin::str_concat({"Run: find the factor of safety ("_s,
                                        shortcut_label(run_shortcut), ")"_s}),
                    false, action(s, start_analysis));
    quorin::end();
    quorin::padding(7, 12, 7, 12);
    quorin::Divider();
}

// ---- The side column ----

// The model panel over the places of the document and the picture; its list
// actions commit what was typed first, so each forms an undo step of its own.
void side_model_panel(const Box<AppState>& s, const Str& note)
{
    model_panel(document_place(s), picture_place(s), note,
                quorin::make_closure<void()>([s] { commit_model_change(*s); }));
}

// The panel inside a View whose salt follows `resultsPanelKey`: a new key gives
// every view of the panel a new identity, so its scroll starts at the top again
// (a document loaded, results of another model arrived) and stays put otherwise.
void side_results_panel(const Box<AppState>& s, const Derived& d)
{
    bool is_new = false;
    quorin::View(view_salt_of("side results panel") + s->resultsPanelKey, nullptr, 0, is_new);
    results_panel({.document = s->doc,
                   .picture = picture_place(s),
                   .results = s->results,
                   .resultsCurrent = d.resultsCurrent,
                   .running = d.running,
                   .progress = s->progress,
                   .progressText = s->progressText,
                   .run = action(s, start_analysis),
                   .stop = action(s, stop_analysis)});
    quorin::end();
}

void side_column(const Box<AppState>& s, const Derived& d)
{
    quorin::open_stack(StackKind::vstack, 0, Alignment::centre);
    if (s->sideTab == SideTab::model)
        side_model_panel(s, element_size_note(s->doc, d.polygons));
    else
        side_results_panel(s, d);
    quorin::end();
    quorin::frame(
        {.width = side_width, .max_height = unbounded, .alignment = int32_t(Alignment::top)});
}

// ---- The picture ----

// The canvas paints from the state as it is at paint time; only the polygons
// and whether the results are current are this rebuild's.
PictureCanvasEnv picture_env(const Box<AppState>& s, const Derived& d)
{
    PictureCanvasEnv env;
    env.resultsCurrent = d.resultsCurrent;
    env.polygons = d.polygons;
    env.document = document_place(s);
    env.picture = picture_place(s);
    env.sideTab = quorin::make_closure<uint32_t&()>([s]() -> uint32_t& { return s->sideTab; });
    env.results = quorin::make_closure<Results&()>([s]() -> Results& { return s->results; });
    return env;
}

// Two canvases, one over the other: the picture, kept as a cached drawing under
// a key that changes only with what it shows, and over it what follows the
// pointer (the readout, the snap hint, the region being drawn), drawn anew each
// frame. A pointer move then costs the small overlay and a copy of the kept
// picture's pixels. The lower canvas takes the pointer and the size: the
// overlay has no handler, so the pointer passes through it.
void picture_canvas(const Box<AppState>& s, const Derived& d)
{
    const PictureCanvasEnv env = picture_env(s, d);
    quorin::open_stack(StackKind::zstack, 0, Alignment::centre);
    quorin::Canvas(picture_under_pointer_draw(env), true,
                   picture_cache_key(s->doc, s->picture, s->sideTab, s->results, d.resultsCurrent));
    quorin::frame({.max_width = unbounded, .max_height = unbounded});
    quorin::onSizeChange([s](double w, double h) { on_picture_resize(*s, w, h); });
    quorin::onPointer([s](const quorin::PointerEvent& e) { on_picture_pointer(*s, e); });
    const bool drawing = s->sideTab == SideTab::model && s->picture.drawing == Drawing::region;
    quorin::cursor(drawing ? CursorKind::crosshair : CursorKind::default_arrow);
    quorin::Canvas(pointer_overlay_draw(env), false, 0);
    quorin::frame({.max_width = unbounded, .max_height = unbounded});
    quorin::end();
    quorin::frame({.max_width = unbounded, .max_height = unbounded});
}

void work_area(const Box<AppState>& s, const Derived& d)
{
    quorin::open_stack(StackKind::hstack, 0, Alignment::centre);
    side_column(s, d);
    quorin::Divider();
    picture_canvas(s, d);
    quorin::end();
}

// ---- The status bar ----

constexpr double status_padding = 12, status_spacing = 8;

// The status message keeps to the room that the summary and the name leave it
// in the window (the side column, its divider and the picture, whose width
// the canvas reports); cut short, the whole message is its tooltip.
void status_bar(const Box<AppState>& s)
{
    const Str summary = model_summary(s->doc);
    Str name = display_name(s->path);
    if (is_edited(*s))
        name += " — edited";
    const double window_width = s->picture.width > 0 ? side_width + 1 + s->picture.width : 0;
    const double room = window_width - 2 * status_padding - 3 * status_spacing -
                        status_text_width(summary) - status_text_width(name);
    const Str message =
        window_width > 0 ? fitted_status(s->status, std::max(room, 1.0)) : s->status;

    quorin::open_stack(StackKind::hstack, status_spacing, Alignment::centre);
    quorin::Text(message);
    if (!(message == s->status))
        quorin::tooltip(s->status);
    quorin::Spacer();
    quorin::Text(summary);
    quorin::Text(name);
    quorin::end();
    quorin::font(status_text_size, std::nullopt);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::padding(5, status_padding, 5, status_padding);
}

}  // namespace

void on_picture_resize(AppState& state, double width, double height)
{
    state.picture.width = width;
    state.picture.height = height;
}

void app_view()
{
    main_window(first_pass_state);
}

void main_window(AppState (*first_pass)())
{
    auto [record, is_new] = quorin::View<AppState>(app_state_salt);
    if (is_new)
        *record = first_pass();
    const Box<AppState> s = Box<AppState>::sharing(record);
    const Derived d = derive(*s);

    quorin::open_stack(StackKind::vstack, 0, Alignment::centre);
    if (s->pending.kind != PendingKind::none)
        confirm_bar(s);
    toolbar(s, d);
    work_area(s, d);
    quorin::Divider();
    status_bar(s);
    quorin::end();
    quorin::onKey([s](const Str& key) { on_key(*s, key); });
    quorin::onAppear([s] { on_start(s); });
    main_menu_bar(s);
    quorin::onOpenFile([s](const Str& path) { on_open_file(*s, path); });
    quorin::onCloseRequest([s] { on_close_request(*s); });
    new_slope_window(s);
    guide_window(s);

    quorin::end();
}

}  // namespace app
