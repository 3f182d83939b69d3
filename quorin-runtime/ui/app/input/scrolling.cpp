// quorin-runtime/ui/app/input/scrolling.cpp: the wheel and the scroll bars.
#include "quorin-runtime/ui/app/input/scrolling.h"

#include <algorithm>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"

namespace quorin {
namespace {

constexpr double bar_grab_margin = 3.0;  // a bar takes presses this far outside it

// Grows the rectangle by `by` on every side. With 3, a track at x 100 that is 6 wide becomes x 97
// and 12 wide.
Rect grown(const Rect& r, double by)
{
    return Rect{r.x - by, r.y - by, std::max(0.0, r.width + 2.0 * by),
                std::max(0.0, r.height + 2.0 * by)};
}

}  // namespace

void scroll_by_wheel(HostState& host, double x, double y, double dx, double dy, Modifiers modifiers)
{
    WindowState& window = *host.window;
    if (!window.root)
        return;
    const std::optional<WheelTarget> target = wheel_target_at(*window.root, x, y);
    if (!target)
        return;
    // A view with a pointer handler receives the wheel as an event and is not scrolled; only it
    // ever sees dx.
    if (target->is_pointer) {
        send_pointer_event(host, target->view, PointerKind::wheel, x, y, dx, dy, 0, 0, modifiers);
        return;
    }
    const ViewNode* node = find_window_view(window, target->view);
    // Suppose a bounds height of 300, padding of 10 and 10, and a content height of 500. Then
    // inner is 280 and the largest offset is 220, so an offset of 200 plus a dy of 50 clamps to
    // 220.
    const double inner =
        std::max(0.0, node->bounds.height - node->padding.top - node->padding.bottom);
    const double largest = std::max(0.0, node->scroll_content_height - inner);
    // operator[] starts a view without a stored offset at 0.
    double& offset = window.caches.scroll_offsets[target->view];
    offset = std::min(largest, std::max(0.0, offset + dy));
}

std::optional<ScrollbarHit> scrollbar_hit(const HostState& host, double x, double y)
{
    const WindowState& window = *host.window;
    if (!window.root)
        return std::nullopt;
    const std::optional<ViewId> view = scroll_view_at(*window.root, x, y);
    if (!view)
        return std::nullopt;
    const ScrollBarGeometry g = scrollbar_geometry(*find_window_view(window, *view), window);
    // The vertical bar is tested first, so where the two grown tracks overlap, it takes the press.
    if (g.vertical.present && rect_contains(grown(g.vertical.track, bar_grab_margin), x, y)) {
        const Rect& thumb = g.vertical.thumb;
        const bool on_thumb = rect_contains(grown(thumb, bar_grab_margin), x, y);
        // On the thumb, the grab is the pointer's distance from the thumb's start, so dragging
        // keeps that spot under the pointer. On the bare track, the grab is half the thumb, so the
        // first drag centres the thumb on the pointer.
        return ScrollbarHit{*view, ScrollAxis::vertical,
                            on_thumb ? y - thumb.y : thumb.height / 2.0};
    }
    if (g.horizontal.present && rect_contains(grown(g.horizontal.track, bar_grab_margin), x, y)) {
        const Rect& thumb = g.horizontal.thumb;
        const bool on_thumb = rect_contains(grown(thumb, bar_grab_margin), x, y);
        return ScrollbarHit{*view, ScrollAxis::horizontal,
                            on_thumb ? x - thumb.x : thumb.width / 2.0};
    }
    return std::nullopt;
}

void drag_scrollbar(HostState& host, ViewId view, ScrollAxis axis, double grab, double x, double y)
{
    WindowState& window = *host.window;
    const ViewNode* node = find_window_view(window, view);
    if (node == nullptr || axis == ScrollAxis::none)
        return;
    const ScrollBarGeometry g = scrollbar_geometry(*node, window);
    const ScrollBar& bar = axis == ScrollAxis::vertical ? g.vertical : g.horizontal;
    if (!bar.present)
        return;
    // Lengths along the track's longer side, which is the bar's direction.
    const bool along_y = bar.track.height >= bar.track.width;
    const double track = along_y ? bar.track.height : bar.track.width;
    const double thumb = along_y ? bar.thumb.height : bar.thumb.width;
    const double start = along_y ? bar.track.y : bar.track.x;
    const double pointer = along_y ? y : x;
    // Travel is the room the thumb can move in. With a track of 200 at y 0, a thumb of 50, a grab
    // of 25 and the pointer at 100, the fraction is 75/150 = 0.5 of max_offset. When the thumb
    // fills the track, the offset stays 0.
    const double travel = track - thumb;
    double offset = 0.0;
    if (travel > 0.0) {
        // clamp_float takes a NaN fraction as 0.
        const double fraction = clamp_float((pointer - grab - start) / travel, 0.0, 1.0);
        offset = fraction * bar.max_offset;
    }
    // The new offset replaces the stored one for that axis instead of adding to it.
    ViewMap<double>& offsets = axis == ScrollAxis::vertical ? window.caches.scroll_offsets
                                                            : window.caches.horizontal_offsets;
    offsets[view] = offset;
}

}  // namespace quorin
