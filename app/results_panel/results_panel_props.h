// app/results_panel/results_panel_props.h: the records in which the results
// panel and its two components keep their arguments between a rebuild and the
// events that follow it. Each is the state record of the component's own View,
// refreshed from the arguments on every call; nothing in them is state in its
// own right.
#pragma once

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The results panel's arguments. `resultsCurrent`: the results are done and
// `document` equals the document they analysed. `progress` is the running
// analysis's fraction done (anything outside 0..1, NaN included, is drawn as at
// least 2% and at most the whole bar); `progressText` its last message. `run`
// and `stop` are the shell's; an empty one does nothing.
struct ResultsPanelProps {
    Document document;
    PicturePlace picture;
    Results results;
    bool resultsCurrent = false;
    bool running = false;
    double progress = 0;  // fraction done
    quorin::Str progressText;
    quorin::Closure<void()> run;
    quorin::Closure<void()> stop;
};

struct FosCardProps {
    quorin::Str title;
    quorin::Str value;
    quorin::Str note;
    bool warn = false;
};

struct DetailRowProps {
    quorin::Str label;
    quorin::Str value;
    quorin::Str unit;
};

}  // namespace app
