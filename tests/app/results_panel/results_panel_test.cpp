// The results panel built without a window: hand-made results declared through
// the builtins, laid out on the fake shaper at the side column's width, and read
// as the script's tree outline (one line per view), with the few figures an
// outline doesn't show (widths, colours, bindings) read from the nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/results_panel/result_field_options.h"
#include "app/results_panel/results_panel.h"
#include "quorin-runtime/ui/app/script/script_dumps.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/view/view_state.h"
#include "tests/quorin-runtime/ui/builtins/builtins_test_support.h"

namespace app {
namespace {

using quorin::Str;
using quorin::ViewKind;
using quorin::ViewNode;
using quorin::ViewTree;

// A progress, Spencer factor and wall shear that has no usable value.
const double nan = std::numeric_limits<double>::quiet_NaN();
// The en dash the panel shows in place of a value it can't give.
const std::string dash = "\u2013";

// 1.25¹⁸, the top of the search's step-up range, reached by its own steps.
double top_of_step_up()
{
    // Adding a quarter of f eighteen times gives 1.25¹⁸ ≈ 55.511. The caption prints it that way,
    // and the card rounds it to "> 56".
    double f = 1.0;
    for (int k = 0; k < 18; ++k)
        f += 0.25 * f;
    return f;
}

// Only the id is set. Every other member keeps its default.
Wall wall(int64_t id)
{
    Wall w;
    w.id = id;
    return w;
}

Bar bar(int64_t id, BarKind kind)
{
    Bar b;
    b.id = id;
    b.kind = kind;
    return b;
}

// What the shell hands the panel, and what its closures did.
struct Panel {
    Document doc;
    PictureState picture;
    Results results;
    bool current = true;
    bool running = false;
    double progress = 0;
    Str progressText = "Meshing"_s;
    int runs = 0;
    int stops = 0;
};

// A finished run of both analyses whose figures are all told apart.
Results both_analyses()
{
    // Traced values: 2 soils and 6 x entries read "2, 6". Five tried factors and 1234 iterations
    // read "5, 1234". A maxMove of 0.0123 m reads 12.300 mm. A failed factor of 1.4375 reads
    // 1.438.
    Results r;
    r.done = true;
    r.hasFem = true;
    r.hasLem = true;
    r.mesh.x = {0, 1, 2, 3, 4, 5};
    r.mesh.soil = {0, 0};
    r.equations = 9;
    geo::StabilityResult& st = r.stability;
    st.fos = 1.4;
    st.held = 1.375;
    st.failed = 1.4375;
    st.tried = {1.0, 1.25, 1.5, 1.375, 1.4375};
    st.moves = {0.01, 0.012, 0.5, 0.014, 0.4};
    st.settled = {true, true, false, true, false};
    st.iterations = 1234;
    st.working.maxMove = 0.0123;
    st.failure.srf = 1.4375;
    r.lem.done = true;
    r.lem.circle = {.xc = 12.3, .yc = 20.5, .r = 15.25};
    r.lem.bishop = 1.456;
    r.lem.spencer = 1.4444;
    r.lem.spencerOk = true;
    r.lem.ordinary = 1.3;
    r.lem.tried = 400;
    return r;
}

Results fem_only()
{
    // Keeps the finite-element figures and clears the slip circle and its flag.
    Results r = both_analyses();
    r.hasLem = false;
    r.lem = {};
    return r;
}

Results lem_only()
{
    // Keeps the slip circle and clears the stability search and the equation count.
    Results r = both_analyses();
    r.hasFem = false;
    r.stability = {};
    r.equations = 0;
    return r;
}

void declare(Panel& p)
{
    // The picture goes in as a closure returning a reference, so the panel's controls bind to
    // p.picture itself. The closures capture p by reference, so p must outlive the returned tree.
    results_panel({.document = p.doc,
                   .picture = quorin::make_closure<PictureState&()>(
                       [&p]() -> PictureState& { return p.picture; }),
                   .results = p.results,
                   .resultsCurrent = p.current,
                   .running = p.running,
                   .progress = p.progress,
                   .progressText = p.progressText,
                   .run = quorin::make_closure<void()>([&p] { ++p.runs; }),
                   .stop = quorin::make_closure<void()>([&p] { ++p.stops; })});
}

// The panel declared and laid out in the side column, 470 × 800, with the fake
// shaper's 8 px characters and 20 px lines.
ViewTree build(Panel& p)
{
    // Measuring comes before placing, and both use the same 470 × 800 box, so the bounds the tests
    // read are final.
    ViewTree tree = quorin::testing_support::build([&p] { declare(p); });
    quorin::TextFormatCache cache;
    quorin::LayoutContext lc{.text = cache};
    quorin::measure_view(lc, tree.root, 470, 800, quorin::TextStyle{});
    quorin::place_view(lc, tree.root, {0, 0, 470, 800});
    return tree;
}

// The tree outline's lines, without their indentation.
std::vector<std::string> outline(const ViewTree& tree)
{
    std::string text;
    // Each view prints as one line, indented by depth. Stripping the indentation lets tests match
    // lines without knowing the nesting.
    quorin::dump_tree(tree.root, 0, text, false, quorin::WindowState{});
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find_first_not_of(' ')));
    return lines;
}

std::string text_line(const std::string& s)
{
    // A text view's line in the outline: Text followed by its string in double quotes.
    return "Text \"" + s + "\"";
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool shows(const std::vector<std::string>& lines, const std::string& text)
{
    return has(lines, text_line(text));
}

int count_beginning(const std::vector<std::string>& lines, const std::string& prefix)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(prefix); }));
}

// The line after the one that is `line`, or "" when there is none.
std::string line_after(const std::vector<std::string>& lines, const std::string& line)
{
    // Only the first occurrence of line counts.
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() || it + 1 == lines.end() ? std::string() : *(it + 1);
}

void collect(const ViewNode& node, ViewKind kind, std::vector<const ViewNode*>& out)
{
    // Visits each node before its children (preorder), so nodes_of lists views in outline order.
    // The toggle checks rely on that order.
    if (node.kind == kind)
        out.push_back(&node);
    for (const ViewNode& child : node.children)
        collect(child, kind, out);
}

std::vector<const ViewNode*> nodes_of(const ViewNode& root, ViewKind kind)
{
    std::vector<const ViewNode*> out;
    collect(root, kind, out);
    return out;
}

const ViewNode* text_node(const ViewNode& root, const std::string& s)
{
    // Returns the first text view, in preorder, whose string is exactly s.
    for (const ViewNode* n : nodes_of(root, ViewKind::text))
        if (std::get<quorin::TextPayload>(n->payload).text.view() == s)
            return n;
    return nullptr;
}

// The view that carries the tooltip (a tool button's face).
const ViewNode* with_tooltip(const ViewNode& node, const std::string& tip)
{
    // Searches depth first and returns the first match, the node itself before any of its
    // children.
    if (node.tooltip && node.tooltip->view() == tip)
        return &node;
    for (const ViewNode& child : node.children)
        if (const ViewNode* found = with_tooltip(child, tip))
            return found;
    return nullptr;
}

quorin::Rgba32 theme(int64_t index)
{
    // A theme colour with no override (nullopt) resolves to the theme's own entry. This lets tests
    // compare a foreground with an entry by its index.
    return quorin::resolve_colour(quorin::ThemeColour{index, std::nullopt});
}

quorin::Rgba32 theme(quorin::ThemeEntry entry)
{
    return theme(int64_t(entry));
}

class ResultsPanel : public testing::Test {
  protected:
    // Clears view states such as an open drop-down so none leaks into the next test. Tests that
    // build in a loop also clear between cases.
    void TearDown() override { quorin::clear_view_states(); }
    quorin::FakeShaperScope fake{{.advance = 8.0, .line_height = 20.0}};
};

// ---- While a run goes ----

TEST_F(ResultsPanel, ProgressFillKeepsWithinTheTrack)
{
    struct Case {
        double progress;
        double width;
    };
    // The track is 420 wide. Progress of 0, −1 and NaN all give the same 8.4 px sliver, not an
    // empty fill. A progress of 2 is held to the full 420, and 0.5 gives 210.
    const Case cases[] = {{0, 8.4}, {-1, 8.4}, {nan, 8.4}, {2, 420}, {0.5, 210}, {1, 420}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.progress);
        Panel p;
        p.running = true;
        p.progress = t.progress;
        const ViewTree tree = build(p);
        // While running, the progress bar is the panel's only z-stack: the track first, then the
        // fill on top.
        const auto bars = nodes_of(tree.root, ViewKind::zstack);
        ASSERT_EQ(bars.size(), 1u);
        ASSERT_EQ(bars[0]->children.size(), 2u);
        const ViewNode& track = bars[0]->children[0];
        const ViewNode& fill = bars[0]->children[1];
        EXPECT_EQ(track.bounds.width, 420.0);
        EXPECT_NEAR(fill.bounds.width, t.width, 1e-12);
        EXPECT_EQ(fill.bounds.height, 8.0);
        EXPECT_EQ(fill.bounds.x, track.bounds.x);  // the fill starts at the track's start
        quorin::clear_view_states();
    }
}

TEST_F(ResultsPanel, RunningShowsTheMessageAndStops)
{
    Panel p;
    p.running = true;
    p.progressText = "Strength reduction factor 1.25"_s;
    // These results are complete, yet none of their cards may show while the run goes on.
    p.results = both_analyses();  // a running analysis hides the last results
    const ViewTree tree = build(p);
    const auto lines = outline(tree);
    EXPECT_TRUE(shows(lines, "Analysing\u2026"));
    EXPECT_TRUE(shows(lines, "Strength reduction factor 1.25"));
    EXPECT_FALSE(shows(lines, "FINITE ELEMENTS"));
    const ViewNode* stop = with_tooltip(tree.root, "Stop the analysis");
    ASSERT_NE(stop, nullptr);
    // Tapping Stop must call only the stop closure, never run.
    stop->on_tap();
    EXPECT_EQ(p.stops, 1);
    EXPECT_EQ(p.runs, 0);
}

// ---- A run that ended with a problem ----

TEST_F(ResultsPanel, ProblemWithItsErrors)
{
    for (const int errors : {0, 2}) {
        SCOPED_TRACE(errors);
        Panel p;
        p.results.done = true;
        // This text is fixed; the loop's error count doesn't change it.
        p.results.problem = "The model has 2 problems to fix first."_s;
        for (int i = 0; i < errors; ++i)
            p.results.errors.push(Str("Soil " + std::to_string(i + 1) + ": check its weight."));
        const auto lines = outline(build(p));
        EXPECT_EQ(line_after(lines, "Icon warning"),
                  text_line("The model has 2 problems to fix first."));
        // The list is there, empty or not.
        EXPECT_EQ(line_after(lines, "Scroll"), "VStack");
        // Each error shows as its own bullet line, so the bullet count equals the errors pushed.
        // With none, the list is still there but holds no bullets.
        EXPECT_EQ(count_beginning(lines, "Text \"\u2022 "), errors);
        if (errors > 0) {
            EXPECT_TRUE(shows(lines, "\u2022 Soil 2: check its weight."));
        }
        quorin::clear_view_states();
    }
}

// A run that ended with a problem after it gave warnings (a slip-circle run whose
// given circle missed the ground): each warning under the problem, as a finished
// run lists them, then the (empty) list of errors.
TEST_F(ResultsPanel, ProblemWithTheRunsWarnings)
{
    Panel p;
    p.results.done = true;
    p.results.problem = "The given circle gives no factor of safety, so nothing was analysed: "
                        "check its centre and radius."_s;
    p.results.warnings = {"Reinforcement 2 didn't get into the mesh: use smaller elements."_s,
                          "Slip circles: the circle doesn't cut the ground."_s};
    const auto lines = outline(build(p));
    std::vector<std::string> notices;
    // Collects the text after each warning icon, in outline order. The problem comes first, then
    // each warning as given.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "Icon warning")
            notices.push_back(lines[i + 1]);
    }
    const std::vector<std::string> expected = {
        text_line(p.results.problem.std_string()),
        text_line("Reinforcement 2 didn't get into the mesh: use smaller elements."),
        text_line("Slip circles: the circle doesn't cut the ground."),
    };
    EXPECT_EQ(notices, expected);
    const auto last = std::find(lines.begin(), lines.end(), expected.back());
    // Scroll opens the error list, so every warning must sit above it.
    EXPECT_LT(last - lines.begin(), std::find(lines.begin(), lines.end(), "Scroll") - lines.begin())
        << "the warnings come before the list of errors";
}

// ---- Not analysed ----

TEST_F(ResultsPanel, NotAnalysedOffersRun)
{
    struct Case {
        bool done;
        const char* note;
    };
    // Results that never finished and results made stale by an edit each get their own note.
    const Case cases[] = {{false, "The model hasn't been analysed yet."},
                          {true, "The model has changed since it was analysed."}};
    for (const Case& t : cases) {
        Panel p;
        p.results = both_analyses();
        p.results.done = t.done;
        // With the results no longer current, even finished results are hidden.
        p.current = false;
        const ViewTree tree = build(p);
        const auto lines = outline(tree);
        EXPECT_EQ(line_after(lines, "Icon info"), text_line(t.note));
        EXPECT_FALSE(shows(lines, "FINITE ELEMENTS"));  // none of the old figures
        const ViewNode* run = with_tooltip(tree.root, "Run: find the factor of safety (Ctrl+R)");
        ASSERT_NE(run, nullptr);
        run->on_tap();
        EXPECT_EQ(p.runs, 1);
        quorin::clear_view_states();
    }
}

// ---- The results ----

TEST_F(ResultsPanel, BothAnalysesInFull)
{
    Panel p;
    p.results = both_analyses();
    // With atFailure false, the caption tells of the ground at full strength.
    p.picture.atFailure = false;
    const ViewTree tree = build(p);
    const auto lines = outline(tree);
    // Cards round to two places: 1.4 reads "1.40", and Bishop's 1.456 reads "1.46". The method
    // rows give three places, so 1.456, 1.444 and 1.300.
    EXPECT_EQ(line_after(lines, text_line("FINITE ELEMENTS")), text_line("1.40"));
    EXPECT_EQ(line_after(lines, text_line("SLIP CIRCLE")), text_line("1.46"));
    for (const char* s : {"Bishop's simplified method", "1.456", "Spencer's method", "1.444",
                          "Ordinary method of slices", "1.300", "THE PICTURE", "Shear strain",
                          "As it stands", "At failure", "\u00d7 1.0", "DETAILS"})
        EXPECT_TRUE(shows(lines, s)) << s;
    EXPECT_TRUE(shows(lines, "The ground with its full strength (a strength reduction factor of "
                             "1)."));
    EXPECT_EQ(count_beginning(lines, "Picker"), 1);
    // One picker for As it stands / At failure, and the movement-scale slider at 1.
    EXPECT_TRUE(has(lines, "Slider = 1"));
    EXPECT_EQ(count_beginning(lines, "Canvas"), 1);  // the chart
    // Each toggle's state is PictureState's default: Deformed and Slip circle on, the rest off.
    for (const char* t : {"Deformed\" = true", "Arrows\" = false", "Yielding\" = false",
                          "Mesh\" = false", "Slip circle\" = true", "Slices\" = false"})
        EXPECT_TRUE(has(lines, std::string("Toggle \"") + t)) << t;
    EXPECT_FALSE(has(lines, "Toggle \"Wall moments\" = true"));  // the document has no walls

    // The details, in order, each value and unit after its label.
    const std::vector<std::vector<std::string>> rows = {
        {"Elements, nodes", "2, 6", ""},
        {"Equations", "9", ""},
        {"Runs, iterations in all", "5, 1234", ""},
        {"Held at, failed at", "1.375, 1.438", ""},
        {"Largest movement as it stands", "12.300", "mm"},
        {"Circle's centre", "12.30, 20.50", "m"},
        {"Circle's radius", "15.25", "m"},
        {"Circles tried", "400", ""},
    };
    // The search starts from the last match, so the rows must also come in this order. Each row is
    // label, spacer, value, unit, and an empty unit is still an empty Text line.
    auto at = lines.begin();
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        at = std::find(at, lines.end(), text_line(row[0]));
        ASSERT_NE(at, lines.end());
        ASSERT_GE(lines.end() - at, 4);
        EXPECT_EQ(at[1], "Spacer");
        EXPECT_EQ(at[2], text_line(row[1]));
        EXPECT_EQ(at[3], text_line(row[2]));
    }
    // The document's water is left at its default, so no seepage row appears.
    EXPECT_FALSE(shows(lines, "Seepage"));
}

TEST_F(ResultsPanel, SlipCircleAlone)
{
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        Panel p;
        p.results = lem_only();
        // A given circle retitles the card from SLIP CIRCLE to GIVEN CIRCLE.
        p.doc.circleGiven = given;
        // A wall is present, but without a finite-element run it gets no table and no Wall moments
        // toggle.
        p.doc.walls.push(wall(1));
        const auto lines = outline(build(p));
        EXPECT_EQ(count_beginning(lines, "Text \"GIVEN CIRCLE\""), given ? 1 : 0);
        EXPECT_EQ(count_beginning(lines, "Text \"SLIP CIRCLE\""), given ? 0 : 1);
        EXPECT_FALSE(shows(lines, "FINITE ELEMENTS"));
        for (const char* s :
             {"Bishop's simplified method", "Spencer's method", "Ordinary method of slices",
              "Elements, nodes", "Circle's centre", "Circle's radius", "Circles tried"})
            EXPECT_TRUE(shows(lines, s)) << s;
        // Rows and controls that come only from a finite-element run must all be absent.
        for (const char* s : {"Movement scale", "Equations", "Held at, failed at",
                              "SHEET PILE WALLS (per metre run)"})
            EXPECT_FALSE(shows(lines, s)) << s;
        EXPECT_EQ(count_beginning(lines, "Picker"), 0);
        EXPECT_EQ(count_beginning(lines, "Canvas"), 0);
        EXPECT_EQ(count_beginning(lines, "Toggle \"Deformed\""), 0);
        EXPECT_EQ(count_beginning(lines, "Toggle \"Wall moments\""), 0);
        quorin::clear_view_states();
    }
}

// The labels of the detail rows after the Details heading, in order: each row's
// label is followed by its spacer.
std::vector<std::string> detail_labels(const std::vector<std::string>& lines)
{
    std::vector<std::string> labels;
    // With no DETAILS heading, the search starts at the end, so the list comes back empty.
    auto at = std::find(lines.begin(), lines.end(), text_line("DETAILS"));
    for (; at != lines.end() && at + 1 != lines.end(); ++at) {
        // Stopping one line early keeps at[1] in range. The substr drops the six-character `Text
        // "` prefix and the closing quote.
        if (at->starts_with("Text \"") && at[1] == "Spacer")
            labels.push_back(at->substr(6, at->size() - 7));
    }
    return labels;
}

// Neither analysis, as a run with both switched off gives it: no factor, the mesh
// and the pore pressures, and with seepage its heads and flow. The card row opens
// the results and holds nothing; the picture offers the soils, the pore pressure
// with water and the total head with seepage, the Mesh toggle alone; the details
// give the mesh, and the flow with seepage. A field the run doesn't offer shows
// as the soils.
TEST_F(ResultsPanel, NeitherAnalysis)
{
    using Fields = quorin::Array<uint32_t>;
    // field is preset in the picture before building. face is the label the drop-down must show
    // for it.
    struct Case {
        const char* what;
        WaterMode water;
        uint32_t field;
        Fields offered;
        const char* face;  // the drop-down's
        std::vector<std::string> details;
    };
    // In the third case, shear strain isn't offered after a table-only run, so the face shows
    // Soils while the stored field stays at shear strain.
    const Case cases[] = {
        {"seepage",
         WaterMode::seepage,
         ResultField::total_head,
         Fields{ResultField::soils, ResultField::pore_pressure, ResultField::total_head},
         "Total head",
         {"Elements, nodes", "Seepage", ""}},
        {"a water table",
         WaterMode::table,
         ResultField::pore_pressure,
         Fields{ResultField::soils, ResultField::pore_pressure},
         "Pore pressure",
         {"Elements, nodes"}},
        {"a water table, shear strain shown before",
         WaterMode::table,
         ResultField::shear_strain,
         Fields{ResultField::soils, ResultField::pore_pressure},
         "Soils",
         {"Elements, nodes"}},
        {"dry ground",
         WaterMode::none,
         ResultField::soils,
         Fields{ResultField::soils},
         "Soils",
         {"Elements, nodes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        p.results.done = true;
        // Six nodes and two elements, read as "2, 6".
        p.results.mesh.x = {0, 1, 2, 3, 4, 5};
        p.results.mesh.soil = {0, 0};
        p.results.built.water = c.water;
        p.results.pore.node = {0, 0, 10, 10, 20, 20};
        if (c.water == WaterMode::seepage) {
            p.results.pore.head = {10, 10, 9, 9, 8, 8};
            // 1.5e-6 m³/s/m × 86 400 s in a day gives the 0.1296 m³/d/m checked below.
            p.results.pore.flow = 1.5e-6;
        }
        p.doc.water = c.water;
        p.picture.field = c.field;
        const auto lines = outline(build(p));
        // An empty HStack prints no child lines, so THE PICTURE follows it directly.
        const auto top = std::find(lines.begin(), lines.end(), "Scroll");
        ASSERT_GE(lines.end() - top, 4);
        EXPECT_EQ(top[1], "VStack");
        EXPECT_EQ(top[2], "HStack");
        EXPECT_EQ(top[3], text_line("THE PICTURE"));
        EXPECT_EQ(result_field_options(p.results), c.offered);
        EXPECT_TRUE(shows(lines, c.face));
        EXPECT_EQ(p.picture.field, c.field) << "the panel leaves the field as it is";
        EXPECT_TRUE(has(lines, "Toggle \"Mesh\" = false"));
        EXPECT_EQ(count_beginning(lines, "Toggle"), 1);
        EXPECT_EQ(count_beginning(lines, "Picker"), 0);
        EXPECT_EQ(count_beginning(lines, "Icon warning"), 0);
        EXPECT_EQ(count_beginning(lines, "Canvas"), 0);
        // The seepage case ends with "" because the per-day flow sits in a row with an empty
        // label.
        EXPECT_EQ(detail_labels(lines), c.details);
        const auto mesh_row = std::find(lines.begin(), lines.end(), text_line("Elements, nodes"));
        ASSERT_GE(lines.end() - mesh_row, 3);
        EXPECT_EQ(mesh_row[2], text_line("2, 6"));
        if (c.water == WaterMode::seepage) {
            const auto flow = std::find(lines.begin(), lines.end(), text_line("Seepage"));
            ASSERT_GE(lines.end() - flow, 10);
            EXPECT_EQ(flow[2], text_line("1.50e-6"));
            EXPECT_EQ(flow[3], text_line("m\u00b3/s/m"));
            EXPECT_EQ(flow[8], text_line("0.1296"));
            EXPECT_EQ(flow[9], text_line("m\u00b3/d/m"));
        }
        quorin::clear_view_states();
    }
}

// The factors' colours: red below 1, never for "> " (the ground held at every
// factor tried), and a Bishop factor of exactly 1 is not red.
TEST_F(ResultsPanel, CardsReadTheirFactorsInTheirColours)
{
    struct Case {
        const char* what;
        bool above, below;
        double fos, held, failed, bishop;
        const char *fem, *lem;
        int fem_colour, lem_colour;
        bool held_row;
    };
    const double top = top_of_step_up();
    // In "above" the card reads held (55.511, shown "> 56"), not fos 0.5, and it isn't red.
    // Bishop's 0.999 rounds to "1.00" but still takes colour 3, the colour below 1, while an exact
    // 1.0 takes 0. The held/failed row shows only when a factor was found.
    const Case cases[] = {
        {"above", true, false, 0.5, top, 0, 1.0, "> 56", "1.00", 0, 0, false},
        {"below", false, true, 0.028, 0, 0.028, 0.999, "< 0.03", "1.00", 3, 3, false},
        {"found", false, false, 0.98, 0.97, 0.99, 1.2, "0.98", "1.20", 3, 0, true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Panel p;
        p.results = both_analyses();
        geo::StabilityResult& st = p.results.stability;
        st.above = t.above;
        st.below = t.below;
        st.fos = t.fos;
        st.held = t.held;
        st.failed = t.failed;
        p.results.lem.bishop = t.bishop;
        const ViewTree tree = build(p);
        const auto lines = outline(tree);
        EXPECT_EQ(line_after(lines, text_line("FINITE ELEMENTS")), text_line(t.fem));
        EXPECT_EQ(line_after(lines, text_line("SLIP CIRCLE")), text_line(t.lem));
        const ViewNode* fem = text_node(tree.root, t.fem);
        const ViewNode* lem = text_node(tree.root, t.lem);
        ASSERT_NE(fem, nullptr);
        ASSERT_NE(lem, nullptr);
        EXPECT_EQ(fem->foreground, theme(t.fem_colour));
        EXPECT_EQ(lem->foreground, theme(t.lem_colour));
        EXPECT_EQ(fem->font_size, 26.0);
        EXPECT_EQ(shows(lines, "Held at, failed at"), t.held_row);
        quorin::clear_view_states();
    }
}

TEST_F(ResultsPanel, SpencerWithoutASettledRunReadsDash)
{
    // Once Spencer didn't settle, its row shows the dash for any value, even the plausible 1.5.
    for (const double spencer : {1.5, 0.0, nan}) {
        Panel p;
        p.results = both_analyses();
        p.results.lem.spencerOk = false;
        p.results.lem.spencer = spencer;
        const auto lines = outline(build(p));
        const auto row = std::find(lines.begin(), lines.end(), text_line("Spencer's method"));
        ASSERT_GE(lines.end() - row, 3);
        EXPECT_EQ(row[2], text_line(dash));
        quorin::clear_view_states();
    }
}

// Bars after one analysis show "–" in the other's columns; walls get their rows
// only after a finite-element run, and only while they have forces.
TEST_F(ResultsPanel, ReinforcementAndWallTables)
{
    struct Case {
        const char* what;
        Results results;
        std::vector<std::string> bar_row;  // the second bar's four cells
        bool walls;
    };
    // Entries match the document's bars by index, so each array's second entry belongs to bar 4.
    // Working 3 reads "3.000" and failure 0.5 reads "0.5000". On the circle, 8.25 reads "8.250".
    Results fem = fem_only();
    fem.barWorking = {12.5, 3};
    fem.barFailure = {40, 0.5};
    fem.wallMoment = {101.25};
    fem.wallMomentFailure = {250};
    fem.wallShear = {33};
    // The NaN shear at failure shows as the dash.
    fem.wallShearFailure = {nan};
    Results lem = lem_only();
    lem.lem.barForce = {7, 8.25};
    const Case cases[] = {
        {"finite elements", fem, {"4  Anchor", "3.000", "0.5000", dash}, true},
        {"slip circle", lem, {"4  Anchor", dash, dash, "8.250"}, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Panel p;
        p.results = t.results;
        p.doc.bars.push(bar(2, BarKind::nail));
        p.doc.bars.push(bar(4, BarKind::anchor));
        p.doc.walls.push(wall(7));
        p.doc.walls.push(wall(9));  // no forces for it: no rows
        const auto lines = outline(build(p));
        EXPECT_TRUE(shows(lines, "TENSION IN THE REINFORCEMENT (kN per metre run)"));
        const auto header = std::find(lines.begin(), lines.end(), text_line("No."));
        ASSERT_GE(lines.end() - header, 4);
        EXPECT_EQ(header[1], text_line("As it stands"));
        EXPECT_EQ(header[2], text_line("At failure"));
        EXPECT_EQ(header[3], text_line("On the circle"));
        EXPECT_TRUE(shows(lines, "2  Soil nail"));
        const auto row = std::find(lines.begin(), lines.end(), text_line(t.bar_row[0]));
        ASSERT_GE(lines.end() - row, 4);
        for (size_t k = 1; k < 4; ++k)
            EXPECT_EQ(row[k], text_line(t.bar_row[k])) << k;

        EXPECT_EQ(shows(lines, "SHEET PILE WALLS (per metre run)"), t.walls);
        EXPECT_EQ(has(lines, "Toggle \"Wall moments\" = true"), t.walls);
        if (!t.walls) {
            EXPECT_FALSE(shows(lines, "Moment, kN\u00b7m"));
            quorin::clear_view_states();
            continue;
        }
        EXPECT_EQ(count_beginning(lines, "Text \"Moment, kN\u00b7m\""), 1);
        // Wall 7's block: id, moment row (101.25, 250.00), then an HStack line. Next comes an
        // empty-label shear row: 33.000, and a dash for NaN. Index 4 is the one line that isn't a
        // Text.
        const auto moment = std::find(lines.begin(), lines.end(), text_line("7"));
        ASSERT_GE(lines.end() - moment, 10);
        const std::vector<std::string> rows = {
            "7", "Moment, kN\u00b7m", "101.25", "250.00", "HStack",
            "",  "Shear, kN",         "33.000", dash};
        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(moment[k], k == 4 ? rows[k] : text_line(rows[k])) << k;
        EXPECT_TRUE(shows(lines, "The largest in each wall. As it stands, the wall and the ground "
                                 "are put in place together, not built in stages, so a wall "
                                 "driven before the digging may carry more than this."));
        quorin::clear_view_states();
    }
}

TEST_F(ResultsPanel, DrawdownAndWarningsAreNotices)
{
    Panel p;
    p.results = both_analyses();
    // The drawdown flag adds an info notice. Each warning adds its own warning icon, in order.
    p.results.built.drawdown = true;
    p.results.warnings = {"First doubtful point."_s, "Second doubtful point."_s};
    const auto lines = outline(build(p));
    const auto info = std::find(lines.begin(), lines.end(), "Icon info");
    ASSERT_GE(lines.end() - info, 2);
    EXPECT_EQ(info[1], text_line("These are the factors just after the rapid drawdown. The dashed "
                                 "line is where the water was; turn the drawdown off in the Water "
                                 "tab for the factors before it."));
    EXPECT_EQ(count_beginning(lines, "Icon warning"), 2);
    auto at = lines.begin();
    for (const char* w : {"First doubtful point.", "Second doubtful point."}) {
        at = std::find(at, lines.end(), "Icon warning");
        ASSERT_GE(lines.end() - at, 2);
        EXPECT_EQ(at[1], text_line(w));
        ++at;
    }
}

// At failure, after a search in which every trial held, no run failed: the
// caption says so with the factor that held, instead of a failure at 1.
TEST_F(ResultsPanel, CaptionAtFailure)
{
    struct Case {
        const char* what;
        bool atFailure, above;
        const char* caption;
    };
    // In "as it stands", the above flag changes nothing. In "nothing failed", the caption reports
    // the factor that held, 55.511.
    const Case cases[] = {
        {"at failure", true, false,
         "The run that first failed to settle, at a strength reduction factor of 1.438: its "
         "movements show how the ground fails, not how far it moves."},
        {"nothing failed", true, true,
         "No run failed to settle up to a strength reduction factor of 55.511, so this is the "
         "ground with its full strength."},
        {"as it stands", false, true,
         "The ground with its full strength (a strength reduction factor of 1)."},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Panel p;
        p.results = both_analyses();
        p.picture.atFailure = t.atFailure;
        if (t.above) {
            p.results.stability.above = true;
            p.results.stability.held = top_of_step_up();
            p.results.stability.failure.srf = 1.0;  // the run at factor 1, copied
        }
        const ViewTree tree = build(p);
        const ViewNode* caption = text_node(tree.root, t.caption);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->font_size, 11.0);
        EXPECT_EQ(caption->foreground, theme(quorin::ThemeEntry::secondary));
        quorin::clear_view_states();
    }
}

// Every control writes straight into the picture state, through the place the
// panel was handed, also after the panel was declared again.
TEST_F(ResultsPanel, ControlsWriteThePictureState)
{
    Panel p;
    p.results = both_analyses();
    p.doc.walls.push(wall(1));
    p.results.wallMoment = {1};
    p.results.wallMomentFailure = {2};
    p.results.wallShear = {3};
    p.results.wallShearFailure = {4};
    const ViewTree tree = build(p);
    struct Case {
        const char* label;
        // A pointer to the bool member each toggle must bind to.
        bool PictureState::*member;
    };
    const Case toggles[] = {
        {"Deformed", &PictureState::deformed},        {"Arrows", &PictureState::arrows},
        {"Yielding", &PictureState::yielding},        {"Mesh", &PictureState::mesh},
        {"Slip circle", &PictureState::slipCircle},   {"Slices", &PictureState::slices},
        {"Wall moments", &PictureState::wallMoments},
    };
    const auto nodes = nodes_of(tree.root, ViewKind::toggle);
    // With one wall that has forces, all seven toggles appear, in the order listed here.
    ASSERT_EQ(nodes.size(), std::size(toggles));
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& toggle = std::get<quorin::TogglePayload>(nodes[i]->payload);
        SCOPED_TRACE(toggles[i].label);
        EXPECT_EQ(toggle.label, toggles[i].label);
        EXPECT_EQ(nodes[i]->font_size, 12.0);
        bool* flag = toggle.flag();
        // Equal addresses show the toggle writes into p.picture itself, not a copy.
        ASSERT_EQ(flag, &(p.picture.*toggles[i].member));
    }

    const auto sliders = nodes_of(tree.root, ViewKind::slider);
    ASSERT_EQ(sliders.size(), 1u);
    const auto& slider = std::get<quorin::SliderPayload>(sliders[0]->payload);
    // The slider is bound to moveScale, spans 0.1 to 4.0 in steps of 0.1, and has no change
    // callback.
    EXPECT_EQ(slider.value(), &p.picture.moveScale);
    EXPECT_EQ(slider.minimum, 0.1);
    EXPECT_EQ(slider.maximum, 4.0);
    EXPECT_EQ(slider.step, 0.1);
    EXPECT_FALSE(slider.changed);

    const auto pickers = nodes_of(tree.root, ViewKind::picker);
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_EQ(std::get<quorin::PickerPayload>(pickers[0]->payload).selection(),
              &p.picture.atFailure);

    // The drop-down's face shows the field; its list's rows choose by position
    // in the offered fields (soils, displacement, shear strain, σ′y, σ′x, ...).
    p.picture.field = ResultField::sigma_y;
    const auto lines = outline(build(p));
    // The face, a View, follows the Show label and shows the stored field's label.
    EXPECT_EQ(line_after(lines, text_line("Show")), "View");
    EXPECT_TRUE(shows(lines, "Vertical stress \u03c3\u2032y"));
    // Code 77 isn't offered, so the face shows Soils. Building leaves the stored code alone.
    p.picture.field = 77;  // not offered: the face shows Soils, the field stays
    EXPECT_TRUE(shows(outline(build(p)), "Soils"));
    EXPECT_EQ(p.picture.field, 77u);

    // Opening the list and choosing Displacement stores its code, nothing else.
    const ViewTree closed = build(p);
    const auto stacks = nodes_of(closed.root, ViewKind::hstack);
    // The face is the first tappable HStack in preorder.
    const auto face = std::find_if(stacks.begin(), stacks.end(),
                                   [](const ViewNode* n) { return bool(n->on_tap); });
    ASSERT_NE(face, stacks.end());
    (*face)->on_tap();
    // Taken after opening the list, so the comparison checks only what the row's tap changed.
    const PictureState before = p.picture;
    const ViewTree open = build(p);
    const ViewNode* row = text_node(open.root, "Displacement");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->on_tap);
    // Displacement is code 1.
    row->on_tap();
    EXPECT_EQ(p.picture.field, ResultField::displacement);
    PictureState expected = before;
    expected.field = ResultField::displacement;
    EXPECT_EQ(p.picture, expected);
}

}  // namespace
}  // namespace app
