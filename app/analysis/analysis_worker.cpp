// app/analysis/analysis_worker.cpp: the job, the worker's body, its progress
// function and the completion of an analysis task.
#include "app/analysis/analysis_worker.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "app/analysis/run_progress.h"
#include "app/doc/document_file.h"
#include "geo/model/progress.h"

namespace app {

const quorin::Str unreadable_document_problem = "The analysis couldn't read its document."_s;
const quorin::Str unreadable_results_problem = "The analysis results couldn't be read."_s;
const quorin::Str waiting_progress = "Waiting for the stopped run to end"_s;

namespace {

// How often a run that waits for the slot asks whether it was stopped itself.
constexpr auto stop_poll = std::chrono::milliseconds(10);

// The one slot for a run that computes. A stopped run still ends on its own
// time, holding its mesh and matrices until it does; a run started meanwhile
// waits here for them to go, so Run and Stop over and over never pile up
// workers. Process-wide, like the task table; made on first use and never
// destroyed, since a detached worker may still hold it while the process ends.
struct RunSlot {
    std::mutex lock;
    std::condition_variable freed;
    bool taken = false;
    int64_t computing = 0;  // runs between the start and the end of run_analysis
};

// Counts the run in analyses_computing while it lives.
struct Computing {
    Computing() { count(1); }
    ~Computing() { count(-1); }
    Computing(const Computing&) = delete;
    Computing& operator=(const Computing&) = delete;
    static void count(int64_t step);
};

RunSlot& run_slot()
{
    static RunSlot* const slot = new RunSlot;
    return *slot;
}

// Takes the slot for `task`, waiting while another run holds it; says so once
// through the task's progress when it has to wait. False, without the slot,
// when the task is stopped while it waits.
bool take_run_slot(quorin::HandleId task)
{
    RunSlot& slot = run_slot();
    std::unique_lock<std::mutex> hold(slot.lock);
    bool told = false;
    while (slot.taken) {
        if (quorin::is_task_cancelled(task))
            return false;
        if (!told) {
            // Reported without the lock: the report takes the task table's.
            hold.unlock();
            quorin::report_task_progress(task, 0.0, waiting_progress);
            told = true;
            hold.lock();
            continue;
        }
        slot.freed.wait_for(hold, stop_poll);
    }
    slot.taken = true;
    return true;
}

void Computing::count(int64_t step)
{
    RunSlot& slot = run_slot();
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.computing += step;
}

void give_back_run_slot()
{
    RunSlot& slot = run_slot();
    {
        std::lock_guard<std::mutex> hold(slot.lock);
        slot.taken = false;
    }
    slot.freed.notify_all();
}

// Results that say only why nothing came of the run.
Results failed_results(const quorin::Str& problem)
{
    Results out;
    out.done = true;
    out.problem = problem;
    return out;
}

}  // namespace

quorin::JsonRoot analysis_job(const Document& doc)
{
    quorin::JsonRoot job = quorin::json_new_array();
    quorin::json_push(job.get(), write_document_json(doc));
    return job;
}

quorin::JsonRoot analysis_worker(quorin::JsonRoot job, quorin::HandleId task)
{
    std::optional<Document> doc = read_document_json(quorin::json_at(job.get(), 0));
    job = quorin::JsonRoot();  // the document is read: the job goes at once
    if (!doc)
        return write_results_json(failed_results(unreadable_document_problem));

    if (!take_run_slot(task)) {
        Results stopped;
        stopped.done = true;
        stopped.problem = stopped_problem;
        return write_results_json(stopped);
    }
    quorin::JsonRoot tree;
    {
        const Computing computing;
        const Results results = run_analysis(std::move(*doc), worker_progress(task));
        tree = write_results_json(results);
    }
    // The run's own values are gone by now; only the tree goes on to the UI.
    give_back_run_slot();
    return tree;
}

int64_t analyses_computing()
{
    RunSlot& slot = run_slot();
    std::lock_guard<std::mutex> hold(slot.lock);
    return slot.computing;
}

geo::ProgressFn worker_progress(quorin::HandleId task)
{
    return quorin::make_closure<bool(double, const quorin::Str&)>(
        [task, last = LastReport{}](double fraction, const quorin::Str& message) mutable {
            if (new_report(last, fraction, message))
                quorin::report_task_progress(task, fraction, message);
            return quorin::is_task_cancelled(task);
        });
}

void on_analysis_done(const AnalysisDone& continuation, quorin::HandleId task,
                      quorin::JsonRoot tree)
{
    std::optional<Results> results = read_results_json(tree.get());
    tree = quorin::JsonRoot();
    continuation(task, results ? std::move(*results) : failed_results(unreadable_results_problem));
}

quorin::TaskDone analysis_completion(AnalysisDone continuation)
{
    return quorin::make_closure<void(quorin::HandleId, quorin::JsonRoot)>(
        [continuation = std::move(continuation)](quorin::HandleId task, quorin::JsonRoot tree) {
            on_analysis_done(continuation, task, std::move(tree));
        });
}

quorin::HandleId spawn_analysis(const Document& doc, AnalysisDone continuation,
                                quorin::TaskProgress progress)
{
    return quorin::spawn_task(analysis_worker, analysis_job(doc),
                              analysis_completion(std::move(continuation)), std::move(progress));
}

}  // namespace app
