// app/analysis/analysis_worker.cpp: the job, the worker's body, its progress
// function and the completion of an analysis task.
#include "app/analysis/analysis_worker.h"

#include <optional>
#include <utility>

#include "app/analysis/results_json.h"
#include "app/analysis/run_analysis.h"
#include "app/doc/document_file.h"
#include "geo/model/progress.h"

namespace app {

const quorin::Str unreadable_document_problem = "The analysis couldn't read its document."_s;
const quorin::Str unreadable_results_problem = "The analysis results couldn't be read."_s;

namespace {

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

    const geo::ProgressFn progress = quorin::make_closure<bool(double, const quorin::Str&)>(
        [task](double fraction, const quorin::Str& message) {
            return worker_progress(task, fraction, message);
        });
    const Results results = run_analysis(std::move(*doc), progress);
    return write_results_json(results);
}

bool worker_progress(quorin::HandleId task, double fraction, const quorin::Str& message)
{
    quorin::report_task_progress(task, fraction, message);
    return quorin::is_task_cancelled(task);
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
