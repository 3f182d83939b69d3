// app/report/report_task.cpp: the job, the worker's body and the completion of
// a report's task.
#include "app/report/report_task.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "app/analysis/results_json.h"
#include "app/doc/document_file.h"
#include "app/report/report_html.h"
#include "app/report/report_pages.h"

namespace app {

namespace {

// Builds the tree that outcome_failure reads back on the UI thread. The two functions must agree
// on the "written" and "failure" keys and on storing the WriteFailure as its integer value.
quorin::JsonRoot outcome(quorin::WriteFailure failure)
{
    quorin::JsonRoot out = quorin::json_new_object();
    const bool written = failure == quorin::WriteFailure::none;
    quorin::json_set(out.get(), "written"_s, quorin::json_new_bool(written));
    if (!written)
        quorin::json_set(out.get(), "failure"_s, quorin::json_new_int(int64_t(failure)));
    return out;
}

// The outcome back from its tree: a tree that says nothing sound counts as a
// failure without a reason.
quorin::WriteFailure outcome_failure(const quorin::JsonValue* result)
{
    // A "written" that is absent or not a boolean gives no value here, and a tree that says
    // nothing sound counts as failed.
    const std::optional<bool> written = quorin::json_as_bool(quorin::json_get(result, "written"_s));
    if (!written)
        return quorin::WriteFailure::failed;
    if (*written)
        return quorin::WriteFailure::none;
    const std::optional<int64_t> n = quorin::json_as_int(quorin::json_get(result, "failure"_s));
    // Only a code strictly above none and not above failed is cast back into the enum. A stored
    // none beside "written": false, or any integer outside that range, becomes failed, so no
    // out-of-range integer is turned into a WriteFailure.
    if (!n || *n <= int64_t(quorin::WriteFailure::none) ||
        *n > int64_t(quorin::WriteFailure::failed))
        return quorin::WriteFailure::failed;
    return quorin::WriteFailure(*n);
}

}  // namespace

// The job's keys must match the ones report_worker reads. The document and results are written
// into the tree here, on the calling thread, so later edits to them don't reach the task.
quorin::JsonRoot report_job(const Document& document, const Results& results,
                            const quorin::Str& display_name, const quorin::Str& path, bool pdf)
{
    quorin::JsonRoot job = quorin::json_new_object();
    quorin::json_set(job.get(), "document"_s, write_document_json(document));
    quorin::json_set(job.get(), "results"_s, write_results_json(results));
    quorin::json_set(job.get(), "name"_s, quorin::json_new_string(display_name));
    quorin::json_set(job.get(), "path"_s, quorin::json_new_string(path));
    quorin::json_set(job.get(), "pdf"_s, quorin::json_new_bool(pdf));
    return job;
}

quorin::JsonRoot report_worker(quorin::JsonRoot job, quorin::HandleId task)
{
    // j points into job, so all five fields are read before the job is replaced below, and j is
    // not read after that.
    const quorin::JsonValue* j = job.get();
    const std::optional<Document> document = read_document_json(quorin::json_get(j, "document"_s));
    const std::optional<Results> results = read_results_json(quorin::json_get(j, "results"_s));
    const std::optional<quorin::Str> name = quorin::json_as_string(quorin::json_get(j, "name"_s));
    const std::optional<quorin::Str> path = quorin::json_as_string(quorin::json_get(j, "path"_s));
    const std::optional<bool> pdf = quorin::json_as_bool(quorin::json_get(j, "pdf"_s));
    job = quorin::JsonRoot();  // read: the job goes at once
    // Any field that didn't read back stops the worker before either writer runs, for example a
    // "pdf" that isn't a boolean.
    if (!document || !results || !name || !path || !pdf)
        return outcome(quorin::WriteFailure::failed);

    // The closure captures only the task's id, by value, so the worker thread calls it without
    // touching the UI thread's state. Each call forwards the fraction and the message to the
    // task's entry.
    const ReportProgress progress = quorin::make_closure<void(double, const quorin::Str&)>(
        [task](double fraction, const quorin::Str& message) {
            quorin::report_task_progress(task, fraction, message);
        });
    // Both writers take the same arguments and only the form differs. Either writer's WriteFailure
    // goes through outcome into the returned tree.
    return outcome(*pdf ? write_report_pdf(*document, *results, *name, *path, progress)
                        : write_report_html(*document, *results, *name, *path, progress));
}

quorin::HandleId spawn_report(const Document& document, const Results& results,
                              const quorin::Str& display_name, const quorin::Str& path, bool pdf,
                              ReportDone done, quorin::TaskProgress progress)
{
    // The completion turns the worker's tree back into a WriteFailure, drops the tree, and only
    // then calls done with the failure.
    quorin::TaskDone completion = quorin::make_closure<void(quorin::HandleId, quorin::JsonRoot)>(
        [done = std::move(done)](quorin::HandleId, quorin::JsonRoot result) {
            const quorin::WriteFailure failure = outcome_failure(result.get());
            result = quorin::JsonRoot();
            done(failure);
        });
    return quorin::spawn_task(report_worker, report_job(document, results, display_name, path, pdf),
                              std::move(completion), std::move(progress));
}

}  // namespace app
