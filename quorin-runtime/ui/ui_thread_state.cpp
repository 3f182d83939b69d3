// quorin-runtime/ui/ui_thread_state.cpp: the per-thread block.
#include "quorin-runtime/ui/ui_thread_state.h"

#include <algorithm>
#include <cmath>

namespace quorin {

UiThreadState& ui_thread_state()
{
    thread_local UiThreadState state;
    return state;
}

double text_scale()
{
    return ui_thread_state().text_scale;
}

bool set_text_scale(double scale)
{
    constexpr double least = 0.5, most = 4.0;
    const double s = std::isfinite(scale) && scale > 0.0 ? std::clamp(scale, least, most) : 1.0;
    double& kept = ui_thread_state().text_scale;
    if (kept == s)
        return false;
    kept = s;
    return true;
}

}  // namespace quorin
