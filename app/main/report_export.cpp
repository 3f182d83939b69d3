// app/main/report_export.cpp: the report export command.
#include "app/main/report_export.h"

#include <optional>

#include "app/doc/display_name.h"
#include "app/main/documents.h"
#include "app/report/report_task.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/paths.h"
#include "quorin-runtime/ui/platform/file_dialog.h"

namespace app {

using quorin::Str;

void export_report(AppState& state, bool pdf)
{
    if (!results_current(state) || !state.results.problem.empty()) {
        state.status = "Run the analysis first"_s;
        return;
    }
    const Str extension = pdf ? "pdf"_s : "html"_s;
    const Str name = display_name(state.path);
    const Str proposed =
        quorin::str_concat({quorin::str_replace(name, ".clivo"_s, ""_s), "-report."_s, extension});
    const std::optional<Str> path =
        quorin::file_dialog(true, "Export the report"_s, proposed, quorin::Array<Str>{extension});
    if (!path)
        return;

    // The task writes from copies taken now: edits made meanwhile don't reach
    // the file. The closures refer to the state, which the main view keeps for
    // the whole program, as for an analysis run.
    const Str file = quorin::file_name(*path);
    state.status = quorin::str_concat({"Exporting "_s, file, "\u2026"_s});
    AppState* const shell = &state;
    // Another export may be going, or end, meanwhile: a failure stays on view
    // until the user acts (show_outcome).
    spawn_report(
        state.doc, state.results, name, *path, pdf,
        quorin::make_closure<void(quorin::WriteFailure)>(
            [shell, file](quorin::WriteFailure failure) {
                if (failure == quorin::WriteFailure::none)
                    show_outcome(*shell, quorin::str_concat({"Exported "_s, file}), false);
                else
                    show_outcome(*shell, export_failure_text(file, failure), true);
            }),
        quorin::make_closure<void(double, Str)>([shell, file](double, Str message) {
            show_progress(*shell, quorin::str_concat({"Exporting "_s, file, ": "_s, message}));
        }));
}

}  // namespace app
