// app/report/report_task.h: a report written on a background task, so that
// the window stays alive while a large document's report is laid out, drawn
// and written. The UI thread hands the task a job, a JSON object of the
// document's tree, the results' tree, the display name, the path and the
// form; the task's worker thread reads them back into values of its own,
// writes the report and answers whether the file was written. Only these JSON
// trees cross between the threads: the job is a copy, so the document can be
// edited while its report is written without changing the file.
//
// The worker lays text out with a font map of its own (the text back end keeps
// one per thread), records and renders the figures on its own canvas, and
// draws in the light theme, which is a new thread's, whatever the window's
// theme: the HTML page's figures look as the PDF's do.
#pragma once
#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"

namespace app {

// UI thread: the job of writing the report of `document` and its `results`
// under `display_name` to `path`, as a PDF (`pdf`) or an HTML page.
quorin::JsonRoot report_job(const Document& document, const Results& results,
                            const quorin::Str& display_name, const quorin::Str& path, bool pdf);

// The task's work, on its worker thread: reads the job (and frees it), writes
// the report with write_report_pdf or write_report_html, reporting each figure
// and the writing of the file to the task's entry, and returns the object
// {"written": true} or {"written": false, "failure": N}, N the WriteFailure's
// number. A job that doesn't read back writes nothing and answers false with
// WriteFailure::failed.
quorin::JsonRoot report_worker(quorin::JsonRoot job, quorin::HandleId task);

// What the completion hears: WriteFailure::none when the file was written,
// else why not.
using ReportDone = quorin::Closure<void(quorin::WriteFailure failure)>;

// UI thread: starts the report's task and returns its id. `done` hears the
// outcome when the result arrives; `progress` (may be empty) the latest
// message ("figure 2 of 5", "writing the file") at each drain.
quorin::HandleId spawn_report(const Document& document, const Results& results,
                              const quorin::Str& display_name, const quorin::Str& path, bool pdf,
                              ReportDone done, quorin::TaskProgress progress = {});

}  // namespace app
