// app/main/report_export.h: File › Export Report as PDF… and as HTML…: the
// report of the current results, written where the save dialog says.
#pragma once
#include "app/state/app_state.h"

namespace app {

// Exports the report as a PDF (`pdf`) or an HTML page. Results that are not
// current (no finished run, a run that ended with a problem, or a document
// whose content has changed since) give the status "Run the analysis first"
// and no dialog. A cancelled dialog changes nothing; otherwise the status
// says "Exported NAME" or "Couldn't export NAME" with the file's name alone.
// Nothing else of the state changes.
void export_report(AppState& state, bool pdf);

}  // namespace app
