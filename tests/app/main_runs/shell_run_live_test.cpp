// The shell's Run and Stop with real runs on the worker, drained as the event
// loop drains them: a given circle that finishes, a run stopped at once, the
// late results of a stopped run after a new run has started, an edit during a
// run, and a document the validation refuses. After every step a run is going
// exactly while the state holds its task.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/analysis/analysis_worker.h"
#include "app/analysis/number_texts.h"
#include "app/examples/example_documents.h"
#include "app/main/analysis_runs.h"
#include "app/state/model_changes.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "tests/app/main/shell_seen.h"
#include "tests/app/tall_seepage.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

namespace app {
namespace {

using quorin::Str;

// The comparison of methods with its finite elements off: one given circle,
// a run of a fraction of a second.
Document given_circle()
{
    Document doc = build_example("p-circle"_s);
    doc.runFem = false;
    return doc;
}

class ShellRunLive : public quorin::testing_support::WorkerEventsTest {
  protected:
    AppState s = first_pass_state();

    // A document as loaded: also the saved and the committed copy.
    void load(const Document& doc)
    {
        s.doc = doc;
        s.savedDoc = doc;
        s.committedDoc = doc;
    }

    // Drains as the event loop would, a 5 ms sleep when nothing came, until
    // `done` holds; gives up after 60 s so that a lost result fails.
    bool drain_until(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (!quorin::drain_worker_events())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(s.running, s.task != 0);
        }
        return done();
    }

    bool drain_until_idle()
    {
        return drain_until([this] { return !s.running; });
    }

    void step(const std::function<void()>& action)
    {
        action();
        EXPECT_EQ(s.running, s.task != 0);
    }

    // The state's closures refer to `s`: every run must have delivered before
    // the fixture goes.
    void TearDown() override
    {
        stop_analysis(s);
        EXPECT_TRUE(drain_until([] { return !quorin::has_pending_tasks(); }));
        WorkerEventsTest::TearDown();
    }
};

// Run shows the start before the worker has done anything; Run again and Stop
// while idle change nothing; the finished run's results carry the example's
// published Bishop factor, the last report "Done", and a field it offers.
TEST_F(ShellRunLive, GivenCircleRunsToItsSummary)
{
    load(given_circle());
    s.progress = 0.7;
    s.progressText = "Done"_s;
    const Seen idle = seen(s);
    step([&] { stop_analysis(s); });
    EXPECT_EQ(seen(s), idle);

    step([&] { start_analysis(s); });
    EXPECT_EQ(s.progress, 0);
    EXPECT_EQ(s.progressText.std_string(), "Starting");
    EXPECT_EQ(s.status.std_string(), "Analysing\u2026");
    EXPECT_EQ(s.sideTab, SideTab::results);
    EXPECT_TRUE(s.running);
    EXPECT_NE(s.task, 0u);
    EXPECT_EQ(s.lastTask, s.task);

    const HandleId task = s.task;
    step([&] { on_analysis_progress(s, 0.4, "Meshing"_s); });
    const Seen running = seen(s);
    step([&] { start_analysis(s); });
    EXPECT_EQ(seen(s), running);
    EXPECT_EQ(quorin::next_handle_id(), task + 1);  // no second task drew an id

    ASSERT_TRUE(drain_until_idle());
    EXPECT_FALSE(quorin::has_pending_tasks());
    ASSERT_TRUE(s.results.hasLem);
    EXPECT_NEAR(s.results.lem.bishop, 2.081, 0.002);  // the example's stated figure
    EXPECT_TRUE(
        std::regex_match(s.status.std_string(),
                         std::regex("Factor of safety: Bishop 2\\.08 \\([0-9]+\\.[0-9] s\\)")))
        << s.status.std_string();
    EXPECT_EQ(s.picture.field, ResultField::soils);
    EXPECT_EQ(s.progressText.std_string(), "Done");
    EXPECT_EQ(s.sideTab, SideTab::results);
    EXPECT_TRUE(s.analysedDoc == s.doc);

    const Seen finished = seen(s);
    step([&] { stop_analysis(s); });
    EXPECT_EQ(seen(s), finished);
}

// Stop shows "Stopped" at once; the stopped run's results still arrive and are
// stored with the document as it was at Run, while the field and the progress
// stay as they were at the Stop.
TEST_F(ShellRunLive, StoppedRunDeliversItsLateResults)
{
    load(build_example("homogeneous"_s));
    s.picture.field = ResultField::sigma_x;
    const Document at_run = s.doc;
    step([&] { start_analysis(s); });
    const HandleId task = s.task;
    step([&] { stop_analysis(s); });
    EXPECT_EQ(s.status.std_string(), "Stopped");
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.task, 0u);
    EXPECT_EQ(s.lastTask, task);
    s.doc.title = "Edited after the Stop"_s;

    ASSERT_TRUE(drain_until([&] { return s.results.done; }));
    EXPECT_EQ(s.results.problem.std_string(), "Stopped.");
    EXPECT_TRUE(s.analysedDoc == at_run);
    EXPECT_EQ(s.status.std_string(), "The analysis was stopped.");
    EXPECT_EQ(s.picture.field, ResultField::sigma_x);
    EXPECT_EQ(s.progress, 0);
    EXPECT_EQ(s.progressText.std_string(), "Starting");
}

// Run A is stopped and its results are held back until run B has started:
// then they change nothing, and B's own results are applied when they come.
TEST_F(ShellRunLive, LateResultsOfAStoppedRunLeaveTheNewRun)
{
    load(build_example("homogeneous"_s));
    step([&] { start_analysis(s); });
    const HandleId a = s.task;
    step([&] { stop_analysis(s); });
    std::vector<quorin::WorkerEvent> held = quorin::testing_support::take_until_result(a);

    step([&] { start_analysis(s); });  // B: the whole run, seconds of work
    const HandleId b = s.task;
    ASSERT_NE(a, b);
    const Seen running = seen(s);
    for (quorin::WorkerEvent& e : held)
        quorin::post_worker_event(std::move(e));
    step([] { quorin::drain_worker_events(); });
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.task, b);
    EXPECT_EQ(s.status.std_string(), "Analysing\u2026");
    EXPECT_FALSE(s.results.done);  // still the empty results of no run
    EXPECT_EQ(seen(s).analysedTitle, running.analysedTitle);

    ASSERT_TRUE(drain_until_idle());
    EXPECT_TRUE(s.results.problem.empty()) << s.results.problem.std_string();
    ASSERT_TRUE(s.results.hasFem);
    EXPECT_NEAR(s.results.stability.fos, 1.4, 0.05);  // the example's stated figure
    const std::string fem = "Factor of safety: finite elements " + fos_text(s.results).std_string();
    EXPECT_EQ(s.status.std_string().substr(0, fem.size()), fem);
    EXPECT_EQ(s.picture.field, ResultField::shear_strain);
}

// Run and Stop four times over on a column whose seepage takes seconds: never
// more than one run computes, the first is stopped inside its seepage, and when
// everything has arrived the state is idle with the last stop's status.
TEST_F(ShellRunLive, FourRunsAndStopsLeaveOneWorker)
{
    load(testing_support::tall_seepage());
    step([&] { start_analysis(s); });
    ASSERT_TRUE(drain_until([&] { return s.progressText.std_string() == "Seepage"; }));
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            step([&] { start_analysis(s); });
        step([&] { stop_analysis(s); });
        EXPECT_LE(analyses_computing(), 1);
    }
    ASSERT_TRUE(drain_until([] {
        EXPECT_LE(analyses_computing(), 1);
        return !quorin::has_pending_tasks();
    }));
    EXPECT_EQ(analyses_computing(), 0);
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.results.problem.std_string(), "Stopped.");
    EXPECT_EQ(s.status.std_string(), "The analysis was stopped.");
}

// An edit made while the run goes never reaches it: the results are of the
// document at Run, so they are not current until the edit is undone.
TEST_F(ShellRunLive, EditDuringTheRunLeavesTheResultsBehind)
{
    load(given_circle());
    const Document at_run = s.doc;
    step([&] { start_analysis(s); });
    s.doc.title = "Renamed while running"_s;

    ASSERT_TRUE(drain_until_idle());
    ASSERT_TRUE(s.results.hasLem);
    EXPECT_TRUE(s.analysedDoc == at_run);
    EXPECT_FALSE(s.analysedDoc == s.doc);
    step([&] { undo_model_change(s); });
    EXPECT_TRUE(s.analysedDoc == s.doc);
}

TEST_F(ShellRunLive, ValidationProblemKeepsTheRunFromStarting)
{
    Document doc = given_circle();
    doc.soils.mut(0).gamma = "abc"_s;
    load(doc);
    s.picture.field = ResultField::tau_xy;
    step([&] { start_analysis(s); });
    ASSERT_TRUE(drain_until_idle());
    EXPECT_EQ(s.status.std_string(),
              "The analysis couldn't start: The model has 1 problem to fix first.");
    EXPECT_EQ(s.picture.field, ResultField::tau_xy);
}

}  // namespace
}  // namespace app
