// tests/harness/app/harness_state.h: what the harness keeps between rebuilds,
// in one View state record: the shell's state (the document and its picture,
// the side tab, the last run and the run that is going), the page shown, the
// commits counted, and the fields the widgets page binds.
#pragma once
#include <cstdint>

#include "app/state/app_state.h"
#include "quorin-runtime/lib/str.h"

namespace harness {

enum class HarnessPage : uint32_t {
    widgets = 0,
    model = 1,
    results = 2,
};

// The harness's own fields behind the widgets page, as it starts.
struct WidgetsPageFields {
    int64_t option = 2;               // selection of the drop-down of 20 options
    int64_t side = -1;                // selection of the Left/Right drop-down: none
    quorin::Str requiredNumber;       // a required number field, empty
    quorin::Str optionalNumber;       // an optional number field, empty
    quorin::Str cellNumber = "12"_s;  // a numeric cell
    quorin::Str cellName = "abc"_s;   // a name cell
    int64_t tab = 0;                  // the selected tab button
};

struct HarnessState {
    // Kept as the shell keeps it, so that Run and Stop take the shell's own road
    // (start_analysis, stop_analysis): its `doc`, `picture`, `sideTab`,
    // `results` with `analysedDoc`, and the run that is going.
    app::AppState shell;
    HarnessPage page = HarnessPage::model;
    int64_t commits = 0;   // onCommit calls so far
    quorin::Str meshHint;  // handed to the model panel
    WidgetsPageFields widgets;
};

}  // namespace harness
