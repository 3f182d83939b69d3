// geo/stability/progress.cpp
#include "geo/stability/progress.h"

#include <utility>

namespace geo {

ProgressFn fem_progress(ProgressFn run)
{
    return quorin::make_closure<bool(double, const quorin::Str&)>(
        [run = std::move(run)](double x, const quorin::Str& message) {
            return run(0.17 + 0.8 * x, message);
        });
}

}  // namespace geo
