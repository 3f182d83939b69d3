// quorin-runtime/ui/app/input/sliders.cpp: a Slider's value from the pointer
// and the arrow keys.
#include "quorin-runtime/ui/app/input/sliders.h"

#include <algorithm>
#include <cmath>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"

namespace quorin {
namespace {

const ViewNode* slider_node(const HostState& host, ViewId view)
{
    const ViewNode* node = find_window_view(*host.window, view);
    return node != nullptr && node->kind == ViewKind::slider ? node : nullptr;
}

// Clamped to the bounds, then rounded to 9 decimals (halves away from zero)
// unless that overflows.
double settle(double value, const SliderPayload& s)
{
    const double clamped = clamp_float(value, s.minimum, s.maximum);
    const double rounded = std::round(clamped * 1e9) / 1e9;
    return std::isfinite(rounded) ? rounded : clamped;
}

// Writes through the binding; the change closure runs when the value differs.
void write_value(HostState& host, const SliderPayload& s, double value)
{
    // The closures may rebuild what the payload lives in: hold copies.
    const NumberBinding binding = s.value;
    const Closure<void()> changed = s.changed;
    if (double* place = binding()) {
        const double before = *place;
        *place = value;
        if (!(before == value) && changed)
            changed();
    }
    host.dirty = true;
}

}  // namespace

void slider_value_at(HostState& host, ViewId view, double x)
{
    const ViewNode* node = slider_node(host, view);
    if (node == nullptr)
        return;
    const SliderPayload& s = std::get<SliderPayload>(node->payload);
    // The knob's centre follows the pointer along the track the painter draws.
    const SliderTrack track = slider_track(*node);
    const double fraction = clamp_float((x - track.start) / std::max(track.length, 1.0), 0.0, 1.0);
    double value = s.minimum + (s.maximum - s.minimum) * fraction;
    if (s.step > 0.0)
        value = s.minimum + std::round((value - s.minimum) / s.step) * s.step;
    write_value(host, s, settle(value, s));
}

bool step_slider(HostState& host, ViewId view, double direction)
{
    const ViewNode* node = slider_node(host, view);
    if (node == nullptr)
        return false;
    const SliderPayload& s = std::get<SliderPayload>(node->payload);
    const double step = s.step > 0.0 ? s.step : (s.maximum - s.minimum) / 20.0;
    const double* place = s.value();
    const double current = place != nullptr ? *place : s.minimum;
    write_value(host, s, settle(current + direction * step, s));
    return true;
}

}  // namespace quorin
