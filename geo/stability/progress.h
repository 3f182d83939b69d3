// geo/stability/progress.h: the progress function of the strength-reduction
// trials, made from the run's (ProgressFn itself lives in geo/model/progress.h,
// shared with the slip-circle search).
#pragma once
#include "geo/model/progress.h"

namespace geo {

// The progress function of the strength-reduction trials: it calls `run` with
// 0.17 + 0.8 × x and the message unchanged, and answers what `run` answers, so
// the trials' fractions 0 to 1 fill the stretch from 17 % to 97 % of the run.
ProgressFn fem_progress(ProgressFn run);

}  // namespace geo
