// app/results_panel/results_panel.cpp: the panel's four blocks and its two
// components. Every block reads the panel's record, not its arguments, so the
// closures that the controls keep (they hold the record) see what this rebuild
// saw. Texts of figures go through number_text and fixed_text, which write
// "–" for a value that is not finite.
//
// Sections: the components; the progress, problem and not-analysed blocks; the
// results block (cards, picture options, details, the two tables).
#include "app/results_panel/results_panel.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

#include "app/analysis/number_texts.h"
#include "app/plot/srf_chart.h"
#include "app/results_panel/result_field_options.h"
#include "app/results_panel/results_panel_props.h"
#include "app/widgets/shortcuts.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/view_salts.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::Closure;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeColour;
using quorin::ThemeEntry;

constexpr ThemeColour track_surface = entry_colour(ThemeEntry::surface1);
constexpr ThemeColour card_surface = entry_colour(ThemeEntry::surface2);

// The progress bar: its track, and the least fill (2%) so that a run that has
// just begun still shows one.
constexpr double bar_width = 420, bar_height = 8, bar_radius = 4, least_fraction = 0.02;

// Seconds in a day, for the seepage per day.
constexpr double seconds_per_day = 86400;

// Each component's View: its declaration salt (its props type gives the key).
constexpr uint64_t results_panel_view = view_salt_of("results panel");
constexpr uint64_t fos_card_view = view_salt_of("factor card");
constexpr uint64_t detail_row_view = view_salt_of("detail row");

// The is_new flag is ignored. The record is shared, not copied, so closures that capture the Box
// read what the latest rebuild wrote into it.
template <class Props> Box<Props> open_props(uint64_t salt)
{
    auto [props, is_new] = quorin::View<Props>(salt);
    return Box<Props>::sharing(props);
}

// Applied to the view just closed or drawn. It stretches that view to full width and pins it to
// the leading edge, so texts line up on the left inside centred stacks.
void wide_and_leading()
{
    quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
}

// Only the size is set and the weight is left as it is. The colour is applied only when one is
// given.
void text(const Str& s, double size, std::optional<ThemeColour> colour = std::nullopt)
{
    quorin::Text(s);
    quorin::font(size, std::nullopt);
    if (colour)
        quorin::foreground(*colour);
}

// A text framed to a fixed width, aligned to the frame's leading edge.
void cell(const Str& s, double width, std::optional<ThemeColour> colour = std::nullopt)
{
    // The width matches a column given to header_row (150, 90 or 60), so cells line up under their
    // headers.
    text(s, 12, colour);
    quorin::frame({.width = width, .alignment = int32_t(Alignment::leading)});
}

Str int_text(int64_t n)
{
    char buf[quorin::int_text_capacity];
    return Str(quorin::int_to_text(n, buf));
}

// "a, b", each part already a text.
Str pair_text(const Str& a, const Str& b)
{
    Str s = a;
    s += ", ";
    s += b;
    return s;
}

// Entry i of a per-bar or per-wall list, or "–" when the list has none (its
// analysis did not run).
Str entry_text(const quorin::Array<double>& list, int64_t i)
{
    // Only the upper bound is checked. Callers pass indices counted up from 0.
    return i < list.size() ? number_text(list.at(i)) : no_value;
}

// Calls a closure kept in the record through a copy of it.
void call_kept(const Closure<void()>& kept)
{
    // The copy keeps the closure alive for the length of the call, even if the action leads the
    // record's closure to be reassigned. An empty closure does nothing.
    const Closure<void()> action = kept;
    if (action)
        action();
}

// The place of one member of the picture state, through the record's place.
template <class T>
Closure<T&()> picture_member(const Box<ResultsPanelProps>& props, T PictureState::*member)
{
    // Captures the Box and the member pointer, so each call reaches props->picture() afresh.
    // Toggling "Mesh" therefore writes into the picture state the record points to at that moment.
    return quorin::make_closure<T&()>([props, member]() -> T& { return props->picture().*member; });
}

void toggle(const Box<ResultsPanelProps>& props, const char* label, bool PictureState::*member)
{
    // The font applies to the toggle just added, so it must follow the Toggle call.
    quorin::Toggle(Str(label), picture_member(props, member));
    quorin::font(12.0, std::nullopt);
}

// ---- Progress, problem and not analysed ----

void progress_block(const Box<ResultsPanelProps>& props)
{
    quorin::open_stack(StackKind::vstack, 8, Alignment::leading);
    quorin::Text("Analysing\u2026"_s);
    quorin::font(15.0, FontWeight::semibold);

    // The first spacer and frame draw the track, and the second pair draws the blue fill over it
    // from the leading edge.
    quorin::open_stack(StackKind::zstack, 8, Alignment::leading);
    quorin::Spacer();
    quorin::frame({.width = bar_width, .height = bar_height});
    quorin::background(track_surface, bar_radius);
    quorin::Spacer();
    // Clamping keeps the fill between 2% and the full track. A progress of 0 draws 8.4 of 420
    // points, 0.5 draws 210, and any value above 1 draws 420.
    quorin::frame({.width = bar_width * quorin::clamp_float(props->progress, least_fraction, 1.0),
                   .height = bar_height});
    quorin::background(entry_colour(ThemeEntry::blue), bar_radius);
    quorin::end();

    text(props->progressText, 12, entry_colour(ThemeEntry::secondary));
    // The stop closure is read from the record when the button is pressed, so it is the one the
    // latest rebuild stored.
    tool_button(ToolDrawing::stop, "Stop the analysis"_s, false,
                quorin::make_closure<void()>([props] { call_kept(props->stop); }));
    quorin::end();
    wide_and_leading();
    quorin::Spacer();
}

// The problem, the warnings the run gave before it (a circle that missed the
// ground, a bar the mesh missed), as the results block lists them, and the
// validation's messages.
void problem_block(const Box<ResultsPanelProps>& props)
{
    // The problem comes first, then each earlier warning, and then the validation errors in a
    // scroll stack, one bulleted line each.
    notice(props->results.problem, true);
    for (const Str& w : props->results.warnings)
        notice(w, true);
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 4, Alignment::leading);
    for (const Str& e : props->results.errors) {
        Str line("\u2022 ");
        line += e;
        text(line, 13);
        wide_and_leading();
    }
    quorin::end();
    quorin::end();
}

void not_analysed_block(const Box<ResultsPanelProps>& props)
{
    // results.done tells a stale analysis apart from a model that has never been analysed.
    notice(props->results.done ? "The model has changed since it was analysed."_s
                               : "The model hasn't been analysed yet."_s,
           false);
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    tool_button(ToolDrawing::run,
                quorin::str_concat(
                    {"Run: find the factor of safety ("_s, shortcut_label(run_shortcut), ")"_s}),
                false, quorin::make_closure<void()>([props] { call_kept(props->run); }));
    quorin::Spacer();
    quorin::end();
    quorin::Spacer();
}

// ---- The results ----

void cards(const ResultsPanelProps& p)
{
    const Results& r = p.results;
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    // With stability.above set, the card reads "> held" and is never red, whatever fos holds.
    // Otherwise a factor below 1 turns the value red.
    if (r.hasFem)
        fos_card("FINITE ELEMENTS"_s, fos_text(r), "Strength reduction"_s,
                 r.stability.fos < 1 && !r.stability.above);
    if (r.hasLem)
        fos_card(p.document.circleGiven ? "GIVEN CIRCLE"_s : "SLIP CIRCLE"_s,
                 fixed_text(r.lem.bishop, 2), "Bishop's simplified"_s, r.lem.bishop < 1);
    quorin::end();
}

void method_rows(const Results& r)
{
    quorin::open_stack(StackKind::vstack, 0, Alignment::centre);
    detail_row("Bishop's simplified method"_s, fixed_text(r.lem.bishop, 3), Str());
    // Spencer's factor is shown only when his method succeeded, and otherwise a dash.
    detail_row("Spencer's method"_s, r.lem.spencerOk ? fixed_text(r.lem.spencer, 3) : no_value,
               Str());
    detail_row("Ordinary method of slices"_s, fixed_text(r.lem.ordinary, 3), Str());
    quorin::end();
}

void show_row(const Box<ResultsPanelProps>& props)
{
    // The labels are built in the options' order, so a drop-down position means the same field for
    // result_field_index and choose_result_field.
    const quorin::Array<uint32_t> options = result_field_options(props->results);
    quorin::Array<Str> labels;
    for (const uint32_t field : options)
        labels.push(result_field_label(field));
    quorin::open_stack(StackKind::hstack, 6, Alignment::centre);
    text("Show"_s, 13);
    wide_and_leading();
    // The callback reads the record's results when the user chooses, not the ones captured at this
    // rebuild.
    dropdown(labels, result_field_index(props->results, props->picture().field), 220,
             quorin::make_closure<void(int64_t)>(
                 [props](int64_t i) { choose_result_field(props->results, i, props->picture()); }));
    quorin::end();
}

// The caption under the picker. When every trial held, the failing run the
// picture shows at failure is the run at factor 1 (no run failed), so the
// caption says that instead of a failure at 1.000.
Str failure_caption(const Results& r, bool atFailure)
{
    // Only the "at failure" view needs the trial history. The "as it stands" view always describes
    // factor 1.
    if (!atFailure)
        return "The ground with its full strength (a strength reduction factor of 1)."_s;
    if (r.stability.above) {
        Str s("No run failed to settle up to a strength reduction factor of ");
        s += fixed_text(r.stability.held, 3);
        s += ", so this is the ground with its full strength.";
        return s;
    }
    Str s("The run that first failed to settle, at a strength reduction factor of ");
    s += fixed_text(r.stability.failure.srf, 3);
    s += ": its movements show how the ground fails, not how far it moves.";
    return s;
}

void fem_options(const Box<ResultsPanelProps>& props)
{
    const PictureState& picture = props->picture();
    // The picker writes into atFailure through the record. Tag false is "As it stands" and tag
    // true is "At failure".
    quorin::Picker(
        quorin::make_closure<void*()>([props]() -> void* { return &props->picture().atFailure; }));
    quorin::Text("As it stands"_s);
    quorin::tag(false);
    quorin::Text("At failure"_s);
    quorin::tag(true);
    quorin::end();

    // picture was read at the start of this function, so the caption shows the state as of this
    // rebuild.
    text(failure_caption(props->results, picture.atFailure), 11,
         entry_colour(ThemeEntry::secondary));
    wide_and_leading();

    quorin::open_stack(StackKind::hstack, 14, Alignment::centre);
    toggle(props, "Deformed", &PictureState::deformed);
    toggle(props, "Arrows", &PictureState::arrows);
    toggle(props, "Yielding", &PictureState::yielding);
    quorin::Spacer();
    quorin::end();

    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    text("Movement scale"_s, 12, entry_colour(ThemeEntry::secondary));
    // Ranges from 0.1 to 4.0 in steps of 0.1. The label beside it reads, for example, "× 1.5", and
    // its 40-point frame keeps the row from shifting as the digits change.
    quorin::Slider(quorin::make_closure<double*()>(
                       [props]() -> double* { return &props->picture().moveScale; }),
                   0.1, 4.0, 0.1, Closure<void()>{});
    Str scale("\u00d7 ");
    scale += fixed_text(picture.moveScale, 1);
    text(scale, 12);
    quorin::frame({.width = 40, .alignment = int32_t(Alignment::leading)});
    quorin::end();
}

void layer_toggles(const Box<ResultsPanelProps>& props)
{
    const Results& r = props->results;
    quorin::open_stack(StackKind::hstack, 14, Alignment::centre);
    toggle(props, "Mesh", &PictureState::mesh);
    if (r.hasLem) {
        toggle(props, "Slip circle", &PictureState::slipCircle);
        toggle(props, "Slices", &PictureState::slices);
    }
    // Same condition as the wall table in results_block, so the toggle appears only when wall
    // moments exist to draw.
    if (r.hasFem && !props->document.walls.empty())
        toggle(props, "Wall moments", &PictureState::wallMoments);
    quorin::Spacer();
    quorin::end();
}

void details(const ResultsPanelProps& p)
{
    const Results& r = p.results;
    const geo::StabilityResult& st = r.stability;
    section_heading("Details"_s);
    quorin::open_stack(StackKind::vstack, 0, Alignment::centre);
    // The elements are counted as entries of mesh.soil and the nodes as entries of mesh.x.
    detail_row("Elements, nodes"_s,
               pair_text(int_text(r.mesh.soil.size()), int_text(r.mesh.x.size())), Str());
    if (r.hasFem) {
        detail_row("Equations"_s, int_text(r.equations), Str());
        detail_row("Runs, iterations in all"_s,
                   pair_text(int_text(st.tried.size()), int_text(st.iterations)), Str());
        // Shown only when both bounds are real. With below or above set, the card already shows
        // the one bound as "< failed" or "> held".
        if (!st.below && !st.above)
            detail_row("Held at, failed at"_s,
                       pair_text(fixed_text(st.held, 3), fixed_text(st.failed, 3)), Str());
        // The value is multiplied by 1000 to give the "mm" figure.
        detail_row("Largest movement as it stands"_s, number_text(st.working.maxMove * 1000),
                   "mm"_s);
    }
    if (r.hasLem) {
        detail_row("Circle's centre"_s,
                   pair_text(fixed_text(r.lem.circle.xc, 2), fixed_text(r.lem.circle.yc, 2)),
                   "m"_s);
        detail_row("Circle's radius"_s, fixed_text(r.lem.circle.r, 2), "m"_s);
        detail_row("Circles tried"_s, int_text(r.lem.tried), Str());
    }
    // The second row has no label and gives the same flow per day. For example, 1e-6 m³/s/m times
    // 86400 gives 0.0864 m³/d/m.
    if (p.document.water == WaterMode::seepage) {
        detail_row("Seepage"_s, number_text(r.pore.flow), "m\u00b3/s/m"_s);
        detail_row(Str(), number_text(r.pore.flow * seconds_per_day), "m\u00b3/d/m"_s);
    }
    quorin::end();
}

void header_row(std::initializer_list<Column> columns)
{
    // The column widths here must equal the widths of the cells in the rows that follow.
    quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
    for (const Column& c : columns)
        column_header(c);
    quorin::end();
}

void bar_table(const ResultsPanelProps& p)
{
    const Results& r = p.results;
    section_heading("Tension in the reinforcement (kN per metre run)"_s);
    header_row(
        {{"No."_s, 150}, {"As it stands"_s, 90}, {"At failure"_s, 90}, {"On the circle"_s, 90}});
    // There is one row per bar in the document. A list shorter than the bars, such as one whose
    // analysis didn't run, gives dashes.
    for (int64_t i = 0; i < p.document.bars.size(); ++i) {
        const Bar& bar = p.document.bars.at(i);
        Str name = int_text(bar.id);
        name += "  ";
        name += bar_kind_label(bar.kind);
        quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
        cell(name, 150);
        cell(entry_text(r.barWorking, i), 90);
        cell(entry_text(r.barFailure, i), 90);
        cell(entry_text(r.lem.barForce, i), 90);
        quorin::end();
    }
}

void wall_table(const ResultsPanelProps& p)
{
    const Results& r = p.results;
    section_heading("Sheet pile walls (per metre run)"_s);
    header_row({{"No."_s, 60}, {Str(), 90}, {"As it stands"_s, 90}, {"At failure"_s, 90}});
    // Taking the smaller count keeps the at() call on the document's walls in range. Walls beyond
    // the results' moment list get no row.
    const int64_t walls = std::min(p.document.walls.size(), r.wallMoment.size());
    for (int64_t i = 0; i < walls; ++i) {
        quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
        cell(int_text(p.document.walls.at(i).id), 60);
        cell("Moment, kN\u00b7m"_s, 90, entry_colour(ThemeEntry::secondary));
        cell(entry_text(r.wallMoment, i), 90);
        cell(entry_text(r.wallMomentFailure, i), 90);
        quorin::end();
        quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
        // The blank first cell on the shear row keeps its columns under the headers.
        cell(Str(), 60);
        cell("Shear, kN"_s, 90, entry_colour(ThemeEntry::secondary));
        cell(entry_text(r.wallShear, i), 90);
        cell(entry_text(r.wallShearFailure, i), 90);
        quorin::end();
    }
    text("The largest in each wall. As it stands, the wall and the ground are put in place "
         "together, not built in stages, so a wall driven before the digging may carry more "
         "than this."_s,
         11, entry_colour(ThemeEntry::secondary));
    wide_and_leading();
}

void results_block(const Box<ResultsPanelProps>& props)
{
    const ResultsPanelProps& p = *props;
    const Results& r = p.results;
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 8, Alignment::centre);
    cards(p);
    if (r.hasLem)
        method_rows(r);
    // The notice depends on the model as analysed (built), not on the current Water tab.
    if (r.built.drawdown)
        notice("These are the factors just after the rapid drawdown. The dashed line is where "
               "the water was; turn the drawdown off in the Water tab for the factors before "
               "it."_s,
               false);
    for (const Str& w : r.warnings)
        notice(w, true);
    section_heading("The picture"_s);
    show_row(props);
    if (r.hasFem)
        fem_options(props);
    layer_toggles(props);
    if (r.hasFem) {
        // The strength-reduction chart exists only after a finite-element run, and is drawn 210
        // points high.
        quorin::Canvas(srf_plot_draw(r), false, 0);
        quorin::frame({.height = 210});
    }
    details(p);
    // The bar table needs bars in the document and at least one analysis, since every column would
    // otherwise be a dash.
    if (!p.document.bars.empty() && (r.hasFem || r.hasLem))
        bar_table(p);
    if (r.hasFem && !p.document.walls.empty())
        wall_table(p);
    quorin::end();
    quorin::end();
}

}  // namespace

void results_panel(ResultsPanelProps args)
{
    // Each rebuild overwrites the shared record with the new arguments, so closures kept from
    // earlier rebuilds see them too.
    const Box<ResultsPanelProps> props = open_props<ResultsPanelProps>(results_panel_view);
    *props = std::move(args);

    quorin::open_stack(StackKind::vstack, 8, Alignment::centre);
    // A running analysis takes precedence. A problem is shown only for current results, and stale
    // or missing results fall through to the not-analysed block.
    if (props->running)
        progress_block(props);
    else if (props->resultsCurrent && !props->results.problem.empty())
        problem_block(props);
    else if (props->resultsCurrent)
        results_block(props);
    else
        not_analysed_block(props);
    quorin::end();
    quorin::padding(12, 12, 12, 12);
    quorin::end();
}

void fos_card(const Str& title, const Str& value, const Str& note, bool warn)
{
    // The arguments are written into the record first, and the card is then drawn from the record.
    const Box<FosCardProps> props = open_props<FosCardProps>(fos_card_view);
    props->title = title;
    props->value = value;
    props->note = note;
    props->warn = warn;
    quorin::open_stack(StackKind::vstack, 2, Alignment::leading);
    text(props->title, 11, entry_colour(ThemeEntry::secondary));
    quorin::Text(props->value);
    quorin::font(26.0, FontWeight::bold);
    // A warn card shows its value in red, and any other card in the normal text colour.
    quorin::foreground(props->warn ? entry_colour(ThemeEntry::red)
                                   : entry_colour(ThemeEntry::text));
    text(props->note, 11, entry_colour(ThemeEntry::secondary));
    quorin::end();
    wide_and_leading();
    quorin::padding(10, 10, 10, 10);
    quorin::background(card_surface, 8);
    quorin::end();
}

void detail_row(const Str& label, const Str& value, const Str& unit)
{
    const Box<DetailRowProps> props = open_props<DetailRowProps>(detail_row_view);
    props->label = label;
    props->value = value;
    props->unit = unit;
    quorin::open_stack(StackKind::hstack, 6, Alignment::centre);
    quorin::Text(props->label);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::Spacer();
    quorin::Text(props->value);
    quorin::font(std::nullopt, FontWeight::medium);
    quorin::Text(props->unit);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    // The unit's frame is a fixed 46 points wide, so the values' trailing edges line up from row
    // to row.
    quorin::frame({.width = 46, .alignment = int32_t(Alignment::leading)});
    quorin::end();
    // Sets the size for the whole row after it is closed. The value keeps its medium weight, since
    // that call set only the weight.
    quorin::font(13.0, std::nullopt);
    quorin::padding(3, 10, 3, 10);
    quorin::end();
}

}  // namespace app
