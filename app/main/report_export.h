// app/main/report_export.h: File › Export Report as PDF… and as HTML…: the
// report of the current results, written where the save dialog says, on a
// background task (report_task.h), so the window stays alive meanwhile.
#pragma once
#include "app/state/app_state.h"

namespace app {

// Exports the report as a PDF (`pdf`) or an HTML page. Results that are not
// current (no finished run, a run that ended with a problem, or a document
// whose content has changed since) give the status "Run the analysis first"
// and no dialog. A cancelled dialog changes nothing. Otherwise the task starts
// on copies of the document and the results as they are now, and the status
// reads "Exporting NAME…", then "Exporting NAME: " and each message of the
// task ("figure 2 of 5", "writing the file"), and when the task's result
// arrives "Exported NAME" or export_failure_text ("Couldn't export NAME: the
// disk is full." …), with the file's name alone. The task's messages go
// through show_progress and show_outcome: a failure on view (this export's,
// another's, a save's) is not hidden by them, and a failure of this one is
// held until the user acts. Nothing else of the state changes. The state must
// outlive the task's delivery, as for an analysis run.
void export_report(AppState& state, bool pdf);

}  // namespace app
