// quorin-runtime/ui/app/animation.cpp: the animation pass.
#include "quorin-runtime/ui/app/animation.h"

#include <cmath>
#include <variant>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

constexpr double knob_slide_seconds = 0.15;

struct PassFrame {
    AnimationStore& store;
    const ViewMap<double>& scroll_offsets;
    bool instant;
    double now;
};

bool bound_flag(const ViewNode& toggle)
{
    const auto* payload = std::get_if<TogglePayload>(&toggle.payload);
    if (payload == nullptr || !payload->flag)
        return false;
    const bool* flag = payload->flag();
    return flag != nullptr && *flag;
}

// Ease in and out: 4p³ for the first half, 1 - (2 - 2p)³ / 2 for the second.
double eased(double p)
{
    if (p < 0.5)
        return 4.0 * p * p * p;
    const double q = 2.0 - 2.0 * p;
    return 1.0 - q * q * q / 2.0;
}

void move_knob(PassFrame& f, const ViewNode& toggle)
{
    const double target = bound_flag(toggle) ? 1.0 : 0.0;
    const auto [it, is_new] = f.store.knobs.try_emplace(toggle.id);
    KnobAnimation& k = it->second;
    if (is_new)
        k = KnobAnimation{target, target, target, f.now};
    if (target != k.to) {
        k.from = k.current;
        k.to = target;
        k.start = f.now;
    }
    const double p =
        f.instant ? 1.0 : clamp_float((f.now - k.start) / knob_slide_seconds, 0.0, 1.0);
    k.current = k.from + (k.to - k.from) * eased(p);
    if (p < 1.0)
        f.store.animating = true;
}

// What a Scroll adds to the shift of its children: its offset, kept between 0
// and the height by which its content overflows its padded box.
double scroll_shift_of(const PassFrame& f, const ViewNode& scroll)
{
    const auto found = f.scroll_offsets.find(scroll.id);
    const double offset = found == f.scroll_offsets.end() ? 0.0 : found->second;
    const double inner =
        std::fmax(scroll.bounds.height - scroll.padding.top - scroll.padding.bottom, 0.0);
    const double max_offset = std::fmax(scroll.scroll_content_height - inner, 0.0);
    return clamp_float(offset, 0.0, max_offset);
}

void visit(PassFrame& f, const ViewNode& node, double shift)
{
    ViewAnimation& a = f.store.views[node.id];
    a.background = node.background;
    a.x = node.bounds.x;
    a.y = node.bounds.y + shift;
    a.width = node.bounds.width;
    a.height = node.bounds.height;
    a.opacity = 1.0;
    a.scroll_shift = shift;
    a.stamp = f.store.frame_counter;

    double child_shift = shift;
    if (node.kind == ViewKind::scroll)
        child_shift = shift + scroll_shift_of(f, node);
    else if (node.kind == ViewKind::toggle)
        move_knob(f, node);
    for (const ViewNode& child : visible_children(node))
        visit(f, child, child_shift);
}

}  // namespace

void run_animation_pass(AnimationStore& store, const ViewNode& root, Size window_size,
                        const ViewMap<double>& scroll_offsets)
{
    store.animating = false;
    if (!store.enabled) {
        store.views.clear();
        store.knobs.clear();
        return;
    }
    const bool instant = store.frame_counter == 0 || window_size != store.last_size;
    store.last_size = window_size;
    store.frame_counter += 1;
    PassFrame f{store, scroll_offsets, instant, clock_now()};
    visit(f, root, 0.0);

    std::erase_if(store.views,
                  [&](const auto& entry) { return entry.second.stamp != store.frame_counter; });
    if (store.views.empty())
        store.knobs.clear();
    else
        std::erase_if(store.knobs,
                      [&](const auto& entry) { return !store.views.contains(entry.first); });
}

double shown_knob_position(const AnimationStore& store, const ViewNode& toggle)
{
    const auto found = store.knobs.find(toggle.id);
    if (found != store.knobs.end())
        return found->second.current;
    return bound_flag(toggle) ? 1.0 : 0.0;
}

}  // namespace quorin
