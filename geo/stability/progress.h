// geo/stability/progress.h: the closure through which a long analysis reports
// how far it got and learns that the user asked it to stop.
//
// The analysis calls it on its own (worker) thread; whoever made it forwards the
// fraction and message to the user interface and answers at once.
#pragma once
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace geo {

// (fraction of the whole run, 0 to 1; message) -> true when the run must stop.
using ProgressFn = quorin::Closure<bool(double, const quorin::Str&)>;

// The progress function of the strength-reduction trials: it calls `run` with
// 0.17 + 0.8 × x and the message unchanged, and answers what `run` answers, so
// the trials' fractions 0 to 1 fill the stretch from 17 % to 97 % of the run.
ProgressFn fem_progress(ProgressFn run);

}  // namespace geo
