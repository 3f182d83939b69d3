// The analysis worker on real background tasks: example documents run on a
// worker thread and their results delivered on this one, compared with the
// same runs made directly; progress merged while nothing drains; stops; and the
// jobs and trees that do not read back.
#include "app/analysis/analysis_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "app/analysis/run_progress.h"
#include "app/examples/example_documents.h"
#include "geo/stability/trial_crew.h"
#include "geo/stability/viscoplastic.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "tests/app/tall_seepage.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

namespace {

using quorin::HandleId;
using quorin::JsonRoot;
using quorin::Str;
using namespace quorin::testing_support;

using AnalysisWorkerTest = WorkerEventsTest;

// What reached the UI thread: each progress call, and the completion.
struct Delivered {
    std::vector<std::pair<double, std::string>> progress;
    std::optional<HandleId> task;
    std::optional<app::Results> results;
};

app::AnalysisDone keep_results(Delivered* out)
{
    return quorin::make_closure<void(HandleId, app::Results)>(
        [out](HandleId task, app::Results results) {
            out->task = task;
            out->results = std::move(results);
        });
}

quorin::TaskProgress keep_progress(Delivered* out)
{
    return quorin::make_closure<void(double, Str)>([out](double fraction, Str message) {
        out->progress.emplace_back(fraction, message.std_string());
    });
}

// The results as JSON text, without the run's wall-clock time.
std::string tree_text(app::Results results)
{
    results.seconds = 0;
    return quorin::json_stringify(app::write_results_json(results), false).std_string();
}

bool arrived(const Delivered& d)
{
    return d.results.has_value();
}

// Drains until the results arrive. An analysis under ThreadSanitizer takes far
// longer than the drain tests' own bound allows, so this one is wider; it is
// there so that a lost result fails instead of hanging.
bool drain_until_arrived(const Delivered& d)
{
    return drain_until([&d] { return arrived(d); }, std::chrono::minutes(20));
}

TEST_F(AnalysisWorkerTest, ExamplesThroughATaskEqualADirectRun)
{
    for (const char* id : {"p-circle", "homogeneous"}) {
        SCOPED_TRACE(id);
        const app::Document doc = app::build_example(Str(id));
        Delivered d;
        const HandleId task = app::spawn_analysis(doc, keep_results(&d), keep_progress(&d));
        ASSERT_TRUE(drain_until_arrived(d));
        EXPECT_EQ(d.task, task);
        ASSERT_FALSE(d.progress.empty());
        EXPECT_EQ(d.progress.back().second, "Done");

        const app::Results direct = app::run_analysis(doc, {});
        EXPECT_TRUE(d.results->problem.empty()) << d.results->problem.std_string();
        EXPECT_EQ(tree_text(*d.results), tree_text(direct));
        EXPECT_FALSE(quorin::has_pending_tasks());
    }
}

// Nothing drains while the run goes: the whole run's reports wait as one, and
// the drain hands over only the latest before the results.
TEST_F(AnalysisWorkerTest, ReportsMadeWhileNothingDrainsArriveAsOneCall)
{
    app::Document doc = app::build_example("p-circle"_s);
    doc.runFem = false;  // the given circle alone: a short run that still reports a few times
    Delivered d;
    const HandleId task = app::spawn_analysis(doc, keep_results(&d), keep_progress(&d));
    std::vector<quorin::WorkerEvent> events = take_until_result(task);
    for (quorin::WorkerEvent& e : events)
        quorin::post_worker_event(std::move(e));
    EXPECT_TRUE(quorin::drain_worker_events());

    ASSERT_TRUE(arrived(d));
    ASSERT_EQ(d.progress.size(), 1u);
    EXPECT_EQ(d.progress[0].first, 0.99);
    EXPECT_EQ(d.progress[0].second, "Done");
}

// A stop asked before the run reaches the slip circles or the first trial ends
// it there, and the stopped run still delivers its results with its id. A
// second stop changes nothing, and no progress arrives after the first.
TEST_F(AnalysisWorkerTest, StoppedRunDeliversStoppedResultsWithItsId)
{
    for (int stops : {1, 2}) {
        SCOPED_TRACE(stops);
        Delivered d;
        const HandleId task = app::spawn_analysis(app::build_example("homogeneous"_s),
                                                  keep_results(&d), keep_progress(&d));
        for (int i = 0; i < stops; ++i)
            quorin::cancel_task(task);
        ASSERT_TRUE(drain_until_arrived(d));
        EXPECT_EQ(d.task, task);
        EXPECT_TRUE(d.results->done);
        EXPECT_EQ(d.results->problem.std_string(), "Stopped.");
        EXPECT_FALSE(d.results->hasFem);
        EXPECT_TRUE(d.progress.empty());
        EXPECT_FALSE(quorin::has_pending_tasks());
    }
}

// The finite elements alone, their trials side by side on four threads: a stop
// answered while the crew's threads run ends the run with "Stopped." and the
// trials recorded before it, and no thread of the crew is left when the results
// come back: neither from a direct run stopped at its third trial, nor when a
// task's stopped results are delivered.
TEST_F(AnalysisWorkerTest, StopWithTrialsSideBySideEndsEveryThreadFirst)
{
    app::set_analysis_threads(4);
    app::Document doc = app::build_example("homogeneous"_s);
    doc.runLem = false;

    // The trials' first reports are counted, not the questions each repeats
    // while the crew solves.
    int trials = 0;
    app::LastReport last;
    int running_at_stop = -1;
    const geo::ProgressFn stop_at_third =
        quorin::make_closure<bool(double, const Str&)>([&](double fraction, const Str& message) {
            if (!app::new_report(last, fraction, message) ||
                !message.view().starts_with("Strength reduction factor "))
                return false;
            if (++trials < 3)
                return false;
            running_at_stop = geo::trial_threads_running();
            return true;
        });
    const app::Results direct = app::run_analysis(doc, stop_at_third);
    EXPECT_EQ(running_at_stop, 4);
    EXPECT_EQ(geo::trial_threads_running(), 0);
    EXPECT_EQ(direct.problem.std_string(), "Stopped.");
    EXPECT_EQ(direct.stability.tried.size(), 2);

    std::optional<int> running_at_delivery;
    Delivered d;
    const HandleId task = app::spawn_analysis(
        doc,
        quorin::make_closure<void(HandleId, app::Results)>([&](HandleId id, app::Results results) {
            running_at_delivery = geo::trial_threads_running();
            d.task = id;
            d.results = std::move(results);
        }));
    quorin::cancel_task(task);
    ASSERT_TRUE(drain_until_arrived(d));
    EXPECT_EQ(running_at_delivery, 0);
    EXPECT_EQ(d.results->problem.std_string(), "Stopped.");
    EXPECT_TRUE(d.results->stability.tried.empty());
    EXPECT_FALSE(quorin::has_pending_tasks());
    app::set_analysis_threads(0);
}

// A stop asked while a long trial runs, on the run's own thread and with the
// trials side by side on four threads: the run ends within a few more
// solutions, where the trial would take hundreds (the ground is too weak to
// stand, and a failing trial runs at least 400). A thread of the crew takes at
// most three steps after a stop (steps_unasked), a solution for each trial it
// carries in each, and four threads carry at most seven trials. The stopped
// trial is dropped, and no thread of the crew is left when the results arrive.
TEST_F(AnalysisWorkerTest, AStopDuringATrialEndsItWithinAFewSolutions)
{
    app::Document doc = app::build_example("homogeneous"_s);
    doc.runLem = false;
    doc.soils.mut(0).c = "2"_s;
    struct Case {
        int threads;
        int64_t most;  // solutions taken after the stop
    };
    for (const Case t : {Case{1, 1}, Case{4, int64_t(geo::steps_unasked) * 7}}) {
        SCOPED_TRACE(t.threads);
        app::set_analysis_threads(t.threads);
        const int64_t start = geo::trial_solutions_taken();
        std::optional<int> running_at_delivery;
        Delivered d;
        const HandleId task =
            app::spawn_analysis(doc, quorin::make_closure<void(HandleId, app::Results)>(
                                         [&](HandleId id, app::Results results) {
                                             running_at_delivery = geo::trial_threads_running();
                                             d.task = id;
                                             d.results = std::move(results);
                                         }));
        ASSERT_TRUE(drain_until([&] { return geo::trial_solutions_taken() - start >= 20; },
                                std::chrono::minutes(20)));
        quorin::cancel_task(task);
        const int64_t at_stop = geo::trial_solutions_taken();
        ASSERT_TRUE(drain_until_arrived(d));
        EXPECT_LE(geo::trial_solutions_taken() - at_stop, t.most);
        EXPECT_EQ(running_at_delivery, 0);
        EXPECT_EQ(d.results->problem.std_string(), "Stopped.");
        EXPECT_TRUE(d.results->stability.tried.empty()) << "the first trial was stopped";
        EXPECT_FALSE(d.results->hasFem);
    }
    app::set_analysis_threads(0);
}

// The search's thread asks whether to stop for the crew's threads, and while a
// question waits for its answer the threads go on solving: with answers slow to
// come (here each takes 20 ms, as a busy task table might make it) they would
// take dozens or hundreds of solutions between two questions and after the stop.
// A thread takes no step while steps_unasked of its steps wait for a question,
// so however slow the answers, each of the four threads takes at most
// steps_unasked steps between two questions and after a stop, a solution of
// each trial it carries in each: one trial a thread on this ground, whose
// factor stays in the cache.
TEST_F(AnalysisWorkerTest, TheCrewWaitsForSlowAnswersToItsQuestions)
{
    app::set_analysis_threads(4);
    app::Document doc = app::build_example("homogeneous"_s);
    doc.runLem = false;
    constexpr size_t questions = 30;  // the last answers stop
    std::vector<int64_t> taken_at;    // the solutions taken when each question came
    const geo::ProgressFn slow =
        quorin::make_closure<bool(double, const Str&)>([&](double, const Str& message) {
            if (!message.view().starts_with("Strength reduction factor "))
                return false;
            taken_at.push_back(geo::trial_solutions_taken());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return taken_at.size() >= questions;
        });
    const app::Results results = app::run_analysis(doc, slow);
    const int64_t taken = geo::trial_solutions_taken();
    app::set_analysis_threads(0);
    ASSERT_EQ(results.problem.std_string(), "Stopped.");
    ASSERT_EQ(taken_at.size(), questions);
    int64_t most_between = 0;
    for (size_t i = 1; i < questions; ++i)
        most_between = std::max(most_between, taken_at[i] - taken_at[i - 1]);
    const int64_t most = int64_t(geo::steps_unasked) * 4;
    EXPECT_LE(most_between, most) << "between two questions";
    EXPECT_LE(taken - taken_at.back(), most) << "after the stop";
    EXPECT_GT(taken_at.back(), taken_at.front()) << "the crew took no solution";
}

// Run and Stop four times over while the first run is in its seepage, as a user
// pressing the buttons would: one run computes at a time, the first ends within
// a round of its stop, and the three started while it was ending wait for it and
// then end without computing anything. Each delivers "Stopped." with its id.
TEST_F(AnalysisWorkerTest, FourRunsAndStopsLeaveOneComputing)
{
    const app::Document doc = app::testing_support::tall_seepage();
    Delivered d[4];
    HandleId task[4];
    task[0] = app::spawn_analysis(doc, keep_results(&d[0]), keep_progress(&d[0]));
    ASSERT_TRUE(drain_until(
        [&] { return !d[0].progress.empty() && d[0].progress.back().second == "Seepage"; },
        std::chrono::minutes(20)));
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            task[i] = app::spawn_analysis(doc, keep_results(&d[i]), keep_progress(&d[i]));
        quorin::cancel_task(task[i]);
        EXPECT_LE(app::analyses_computing(), 1);
    }
    ASSERT_TRUE(drain_until(
        [&] {
            EXPECT_LE(app::analyses_computing(), 1);
            return arrived(d[0]) && arrived(d[1]) && arrived(d[2]) && arrived(d[3]);
        },
        std::chrono::minutes(20)));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].task, task[i]);
        EXPECT_EQ(d[i].results->problem.std_string(), "Stopped.");
    }
    // The first stopped inside its seepage, long before its 120 rounds.
    EXPECT_GT(d[0].results->mesh.x.size(), 0);
    EXPECT_LT(d[0].results->pore.iterations, 120);
    EXPECT_EQ(app::analyses_computing(), 0);
    EXPECT_FALSE(quorin::has_pending_tasks());
}

// A run started while a stopped one still computes gets its turn when that one
// ends, and runs to its own end.
TEST_F(AnalysisWorkerTest, RunAfterAStoppedOneRunsToItsEnd)
{
    Delivered first, second;
    const HandleId a = app::spawn_analysis(app::testing_support::tall_seepage(),
                                           keep_results(&first), keep_progress(&first));
    ASSERT_TRUE(drain_until([] { return app::analyses_computing() == 1; }));
    quorin::cancel_task(a);
    app::Document doc = app::build_example("p-circle"_s);
    doc.runFem = false;
    app::spawn_analysis(doc, keep_results(&second), keep_progress(&second));
    ASSERT_TRUE(drain_until_arrived(second));
    ASSERT_TRUE(drain_until_arrived(first));
    EXPECT_EQ(first.results->problem.std_string(), "Stopped.");
    EXPECT_TRUE(second.results->problem.empty()) << second.results->problem.std_string();
    EXPECT_TRUE(second.results->hasLem);
}

// A given circle and no finite elements: nothing in the run consults the stop,
// so a stopped run finishes as usual.
TEST_F(AnalysisWorkerTest, RunThatConsultsNoStopFinishesNormally)
{
    app::Document doc = app::build_example("p-circle"_s);
    doc.runFem = false;
    Delivered d;
    const HandleId task = app::spawn_analysis(doc, keep_results(&d));
    quorin::cancel_task(task);
    ASSERT_TRUE(drain_until_arrived(d));

    const app::Results direct = app::run_analysis(doc, {});
    ASSERT_TRUE(direct.hasLem);
    EXPECT_EQ(d.task, task);
    EXPECT_EQ(d.results->problem.std_string(), "");
    EXPECT_TRUE(d.results->hasLem);
    EXPECT_EQ(d.results->lem.ordinary, direct.lem.ordinary);
    EXPECT_EQ(d.results->lem.bishop, direct.lem.bishop);
    EXPECT_EQ(d.results->lem.spencer, direct.lem.spencer);
}

// A job without a readable document runs nothing; a results tree that does not
// read back is handed on as a run with a problem, never as a finished one.
TEST_F(AnalysisWorkerTest, UnreadableJobsAndTreesGiveTheirProblems)
{
    std::vector<JsonRoot> jobs;
    jobs.push_back(quorin::json_new_array());
    jobs.push_back(quorin::json_new_object());
    JsonRoot wrong = quorin::json_new_array();
    quorin::json_push(wrong.get(), quorin::json_new_int(7));
    jobs.push_back(std::move(wrong));
    for (JsonRoot& job : jobs) {
        Delivered d;
        const HandleId task = quorin::spawn_task(app::analysis_worker, std::move(job),
                                                 app::analysis_completion(keep_results(&d)));
        ASSERT_TRUE(drain_until_arrived(d));
        EXPECT_EQ(d.task, task);
        EXPECT_TRUE(d.results->done);
        EXPECT_EQ(d.results->problem.std_string(), "The analysis couldn't read its document.");
    }

    Delivered d;
    app::on_analysis_done(keep_results(&d), 5, quorin::json_new_int(3));
    ASSERT_TRUE(arrived(d));
    EXPECT_EQ(d.task, HandleId(5));
    EXPECT_TRUE(d.results->done);
    EXPECT_EQ(d.results->problem.std_string(), "The analysis results couldn't be read.");
}

}  // namespace
