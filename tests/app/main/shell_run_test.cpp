// The shell's side of a run without a worker: synthetic results applied as the
// run started last, their status lines and the result field they leave; late
// results of an older run; Stop and a progress report on a state that claims a
// run. No task is started here, so the task ids are made up.
#include "app/main/analysis_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/analysis/number_texts.h"
#include "tests/app/main/shell_seen.h"

namespace app {
namespace {

using quorin::Str;

constexpr double nan = NAN;

// A state in the middle of run `task`, with progress shown, the Results tab and
// a view of its own.
AppState running_state(HandleId task)
{
    AppState s = first_pass_state();
    s.doc.title = "Bank"_s;
    s.status = "Analysing\u2026"_s;
    s.sideTab = SideTab::results;
    s.running = true;
    s.task = task;
    s.lastTask = task;
    s.progress = 0.6;
    s.progressText = "Strength reduction factor 1.2"_s;
    s.picture.scale = 33;
    s.picture.centreX = 4;
    s.picture.centreY = -2;
    s.picture.fitRequested = false;
    return s;
}

Results finished(bool fem, bool lem, double seconds, double bishop)
{
    Results r;
    r.done = true;
    r.seconds = seconds;
    r.hasFem = fem;
    r.hasLem = lem;
    r.lem.bishop = bishop;
    r.stability.fos = 1.4237;
    r.stability.held = 1.42;
    r.stability.failed = 1.43;
    return r;
}

Document analysed_copy()
{
    Document d = blank_document();
    d.title = "As run"_s;
    return d;
}

// The status line and the field after results arrive for the run started last;
// apart from those, the run is over and nothing of the view or the progress moves.
TEST(ShellRun, ResultsGiveTheirStatusAndField)
{
    Results problem = finished(true, true, 3, 1.5);
    problem.problem = "Stopped."_s;
    Results invalid = finished(false, false, 0, 0);
    invalid.problem = "The model has 1 problem to fix first."_s;
    invalid.errors = {"Soil 1 \"Fill\": unit weight isn't a number."_s};
    Results unreadable = finished(false, false, 0, 0);
    unreadable.problem = "The analysis couldn't read its document."_s;
    Results unmeshed = finished(false, false, 0, 0);
    unmeshed.problem = "The regions couldn't be meshed: check their corners."_s;
    Results dry_fem = finished(true, false, 2, nan);  // no water: no pore pressure or head
    Results wet_lem = finished(false, true, 1, 1.2);
    wet_lem.built.water = geo::WaterMode::table;  // offers the pore pressure
    // Neither analysis: the run finished because it solved the seepage, whose
    // heads offer the total head.
    Results seepage = finished(false, false, 0.6, 0);
    seepage.built.water = geo::WaterMode::seepage;
    seepage.pore.flow = 1.554e-7;
    seepage.pore.head = {10, 9.5, 9};
    // Neither analysis asked for, without seepage: the mesh and the pore
    // pressures, which a water table offers and dry ground does not.
    Results dry_mesh = finished(false, false, 0.25, 0);
    Results table_mesh = finished(false, false, 0.34, 0);
    table_mesh.built.water = geo::WaterMode::table;
    struct Case {
        const char* what;
        Results results;
        uint32_t field_before;
        std::string status;
        uint32_t field_after;
    };
    const Case cases[] = {
        // 8.25 is a tie and goes to even; 2.675 lies just below the half in binary.
        {"both analyses", finished(true, true, 8.25, 2.675), 2,
         "Factor of safety: finite elements " + fos_text(finished(true, true, 0, 0)).std_string() +
             ", Bishop 2.67 (8.2 s)",
         2},
        {"the seepage alone", seepage, 9, "Seepage flow: 1.55e-7 m\u00b3/s per metre run (0.6 s)",
         9},
        {"the seepage alone, from shear strain", seepage, 2,
         "Seepage flow: 1.55e-7 m\u00b3/s per metre run (0.6 s)", 0},
        {"neither asked for, dry", dry_mesh, 2,
         "Mesh ready: no factor of safety was asked for (0.2 s)", 0},
        {"neither asked for, a water table", table_mesh, 8,
         "Mesh and pore pressures ready: no factor of safety was asked for (0.3 s)", 8},
        {"neither asked for, a water table, from total head", table_mesh, 9,
         "Mesh and pore pressures ready: no factor of safety was asked for (0.3 s)", 0},
        {"Bishop not finite", finished(false, true, 0.6, nan), 0,
         "Factor of safety: Bishop \u2013 (0.6 s)", 0},
        {"time not finite", finished(false, true, nan, 1.474), 0,
         "Factor of safety: Bishop 1.47 (\u2013 s)", 0},
        {"sigma x with slip circles alone", finished(false, true, 1, 2), 3,
         "Factor of safety: Bishop 2.00 (1.0 s)", 0},
        {"sigma x with finite elements", finished(true, false, 1, 2), 3,
         "Factor of safety: finite elements 1.42 (1.0 s)", 3},
        {"total head from a dry run", dry_fem, 9, "Factor of safety: finite elements 1.42 (2.0 s)",
         2},
        {"pore pressure offered by the water", wet_lem, 8, "Factor of safety: Bishop 1.20 (1.0 s)",
         8},
        {"a stop keeps the field", problem, 5, "The analysis was stopped.", 5},
        {"a document with messages never began", invalid, 5,
         "The analysis couldn't start: The model has 1 problem to fix first.", 5},
        {"an unreadable job never began", unreadable, 5,
         "The analysis couldn't start: The analysis couldn't read its document.", 5},
        {"a problem on the way", unmeshed, 5,
         "The analysis stopped: The regions couldn't be meshed: check their corners.", 5},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        AppState s = running_state(12);
        s.picture.field = t.field_before;
        Seen expected = seen(s);
        expected.status = t.status;
        expected.running = false;
        expected.task = 0;
        expected.field = t.field_after;
        expected.done = true;
        expected.problem = t.results.problem.std_string();
        expected.seconds = t.results.seconds;
        expected.analysedTitle = "As run";

        apply_analysis_results(s, analysed_copy(), 12, t.results);
        Seen got = seen(s);
        if (std::isnan(expected.seconds) && std::isnan(got.seconds))
            got.seconds = expected.seconds = 0;  // NaN is equal to nothing
        EXPECT_EQ(got, expected) << got.status;
        EXPECT_EQ(s.results.hasLem, t.results.hasLem);
        EXPECT_EQ(s.doc.title.std_string(), "Bank");  // the edited document stays
    }
}

// A run A was stopped and B started: A's late results change nothing, whichever
// id is the larger, and B's are then applied as B's.
TEST(ShellRun, LateResultsOfAnOlderRunAreDropped)
{
    for (const auto& [a, b] : {std::pair<HandleId, HandleId>{3, 4}, {9, 2}}) {
        SCOPED_TRACE(std::to_string(a) + " then " + std::to_string(b));
        AppState s = running_state(a);
        stop_analysis(s);
        EXPECT_EQ(s.lastTask, a);
        s.running = true;  // what Run of B does to the run's members
        s.task = b;
        s.lastTask = b;
        s.status = "Analysing\u2026"_s;
        const Seen before = seen(s);

        Results late = finished(false, false, 0, 0);
        late.problem = "Stopped."_s;
        apply_analysis_results(s, analysed_copy(), a, late);
        EXPECT_EQ(seen(s), before);

        apply_analysis_results(s, analysed_copy(), b, finished(false, true, 0.4, 2.081));
        EXPECT_EQ(s.status.std_string(), "Factor of safety: Bishop 2.08 (0.4 s)");
        EXPECT_FALSE(s.running);
        EXPECT_EQ(s.task, 0u);
        EXPECT_EQ(s.analysedDoc.title.std_string(), "As run");
    }
}

// A stopped run's results against the results shown: a re-run of the very
// model whose finished results are shown keeps them and says the re-run was
// stopped; anything else is replaced. The results panel goes back to its top
// only when the results are of another model than before.
TEST(ShellRun, StoppedReRunKeepsTheResultsOfItsModel)
{
    Document other = analysed_copy();
    other.title = "Edited, then run"_s;
    Results earlier_stop = finished(false, false, 0, 0);
    earlier_stop.problem = "Stopped."_s;
    struct Case {
        const char* what;
        bool shown_done;
        Results shown;
        Document stopped_model;
        const char* status;
        bool kept;
        bool panel_to_top;
    };
    const Case cases[] = {
        {"the shown results' model", true, finished(true, true, 8, 1.47), analysed_copy(),
         "The re-run was stopped; the results of the earlier run of the same model are kept.", true,
         false},
        {"another model", true, finished(true, true, 8, 1.47), other, "The analysis was stopped.",
         false, true},
        {"shown results that were stopped too", true, earlier_stop, analysed_copy(),
         "The analysis was stopped.", false, false},
        {"no results shown", false, Results{}, analysed_copy(), "The analysis was stopped.", false,
         true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        AppState s = running_state(21);
        s.results = t.shown;
        if (t.shown_done)
            s.analysedDoc = analysed_copy();
        const Results shown = s.results;
        const uint64_t key = s.resultsPanelKey;

        Results stopped = finished(false, false, 0, 0);
        stopped.problem = "Stopped."_s;
        stopped.seconds = 0.25;  // tells the two results apart
        apply_analysis_results(s, t.stopped_model, 21, stopped);
        EXPECT_EQ(s.status.std_string(), t.status);
        EXPECT_FALSE(s.running);
        EXPECT_EQ(s.task, 0u);
        EXPECT_EQ(s.results.seconds, t.kept ? shown.seconds : 0.25);
        EXPECT_EQ(s.results.problem, t.kept ? shown.problem : "Stopped."_s);
        EXPECT_TRUE(s.analysedDoc == (t.kept ? analysed_copy() : t.stopped_model));
        EXPECT_EQ(s.resultsPanelKey, key + (t.panel_to_top ? 1 : 0));
    }

    SCOPED_TRACE("finished results of the same model twice, then of another");
    AppState s = running_state(3);
    apply_analysis_results(s, analysed_copy(), 3, finished(false, true, 1, 1.2));
    const uint64_t key = s.resultsPanelKey;
    s.running = true;
    s.task = s.lastTask = 4;
    apply_analysis_results(s, analysed_copy(), 4, finished(false, true, 1, 1.2));
    EXPECT_EQ(s.resultsPanelKey, key);
    s.running = true;
    s.task = s.lastTask = 5;
    apply_analysis_results(s, other, 5, finished(false, true, 1, 1.2));
    EXPECT_EQ(s.resultsPanelKey, key + 1);
}

// Stop ends the run at once and keeps the progress shown and the run to apply;
// a progress report changes only the progress.
TEST(ShellRun, StopAndProgressTouchOnlyTheirMembers)
{
    AppState s = running_state(7);
    Seen expected = seen(s);
    stop_analysis(s);  // a task the host does not know: the cancel changes nothing
    expected.status = "Stopped";
    expected.running = false;
    expected.task = 0;
    EXPECT_EQ(seen(s), expected);

    on_analysis_progress(s, 0.3, "Meshing"_s);
    expected.progress = 0.3;
    expected.progressText = "Meshing";
    EXPECT_EQ(seen(s), expected);
}

}  // namespace
}  // namespace app
