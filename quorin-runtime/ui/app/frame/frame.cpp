// quorin-runtime/ui/app/frame/frame.cpp: the frame's passes, rebuilds, layout,
// popover placement, size reports and per-window upkeep.
#include "quorin-runtime/ui/app/frame/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "quorin-runtime/lib/descriptor.h"
#include "quorin-runtime/ui/app/animation.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/keys/menu_layout.h"
#include "quorin-runtime/ui/app/window_states.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/edit/caret_scroll.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/platform/nested_call.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

// How far a popover keeps from its anchor, and from the window's edges.
constexpr double popover_gap = 6.0;
constexpr double popover_edge = 4.0;

// The ids of every window, the current one first, then the others in the
// host's order. Taken before the walk: making a window current reorders the
// list.
std::vector<uint64_t> window_order(const HostState& host)
{
    std::vector<uint64_t> ids{host.current_window};
    ids.insert(ids.end(), host.other_windows.begin(), host.other_windows.end());
    return ids;
}

// Makes `id` current again, else the main window.
void restore_window(HostState& host, uint64_t id)
{
    if (!switch_window(host, id))
        switch_window(host, 0);
}

void collect_appearances(const ViewNode& node, const std::unordered_set<ViewId>& previous,
                         std::unordered_set<ViewId>& seen, std::vector<Closure<void()>>& appeared)
{
    seen.insert(node.id);
    if (node.on_appear && (previous.empty() || !previous.contains(node.id)))
        appeared.push_back(node.on_appear);
    for (const ViewNode& child : node.children)
        collect_appearances(child, previous, seen, appeared);
}

// The path from the root down to the view with the id, each step with its
// int64_t tag; false when the tree doesn't hold the id.
bool path_to(const ViewNode& node, ViewId id, FocusPath& path)
{
    std::optional<int64_t> tag;
    if (node.tag && node.tag->type() == descriptor_of<int64_t>())
        tag = *static_cast<const int64_t*>(node.tag->data());
    path.push_back({node.id, tag});
    if (node.id == id)
        return true;
    for (const ViewNode& child : node.children)
        if (path_to(child, id, path))
            return true;
    path.pop_back();
    return false;
}

// Where each window's focus is in the trees a rebuild replaces: its text field
// being edited, else the control the arrow keys move.
std::vector<FocusPath> focus_paths(const HostState& host)
{
    std::vector<FocusPath> paths;
    for (const auto& [id, window] : host.windows) {
        std::optional<ViewId> focused;
        if (window->text_focus)
            focused = window->text_focus->view;
        else if (window->pressed_control)
            focused = window->pressed_control;
        FocusPath path;
        if (focused && window->root && path_to(*window->root, *focused, path))
            paths.push_back(std::move(path));
    }
    return paths;
}

// One rebuild with its appearances: the new tree installed, the seen-view set
// replaced, the recordings of views that left dropped, and the appearance
// handlers called.
void rebuild(HostState& host)
{
    host.dirty = false;
    check_view_function_allowed();
    apply_view_tree(host, build_view_tree(host.view_function, focus_paths(host)));

    std::unordered_set<ViewId> seen;
    std::vector<Closure<void()>> appeared;
    for (const uint64_t id : window_order(host)) {
        const auto it = host.windows.find(id);
        if (it != host.windows.end() && it->second->root)
            collect_appearances(*it->second->root, host.seen_views, seen, appeared);
    }
    host.seen_views = std::move(seen);
    std::erase_if(canvas_cache().entries,
                  [&](const auto& entry) { return !host.seen_views.contains(entry.first); });

    for (const Closure<void()>& handler : appeared) {
        handler();
        host.dirty = true;
    }
    apply_window_requests(host);
}

// Chooses between the preferred side and the other along one axis: the
// preferred when it fits, else the other when it fits, else the preferred.
double choose_side(double preferred, double other, double extent, double limit)
{
    const auto fits = [&](double at) {
        return at >= popover_edge && at + extent <= limit - popover_edge;
    };
    if (fits(preferred))
        return preferred;
    return fits(other) ? other : preferred;
}

// Places one popover beside its anchor within the full window (w × h). A
// popover whose anchor is not in the tree stays unplaced.
void place_popover(LayoutContext& lc, ViewNode& root, ViewNode& popover, double w, double h)
{
    const auto* p = std::get_if<PopoverPayload>(&popover.payload);
    if (p == nullptr)
        return;
    const ViewNode* anchor_node = find_view_by_id(root, p->anchor);
    if (anchor_node == nullptr)
        return;
    const Rect a = anchor_node->bounds;
    const uint8_t placement = p->placement;

    const Size m = measure_view(lc, popover, std::min(std::max(w - 16.0, 0.0), 280.0),
                                std::min(std::max(h - 16.0, 0.0), 480.0), root.style);
    const double pw = std::min(m.width, w - 8.0);
    const double ph = std::min(m.height, h - 8.0);

    double x = 0.0, y = 0.0;
    if (placement <= 1) {
        const double above = a.y - popover_gap - ph;
        const double below = a.y + a.height + popover_gap;
        y = placement == 0 ? choose_side(above, below, ph, h) : choose_side(below, above, ph, h);
        x = a.x + (a.width - pw) * 0.5;
    } else {
        const double left = a.x - popover_gap - pw;
        const double right = a.x + a.width + popover_gap;
        x = placement == 2 ? choose_side(left, right, pw, w) : choose_side(right, left, pw, w);
        y = a.y + (a.height - ph) * 0.5;
    }
    x = std::max(std::min(x, w - pw - popover_edge), popover_edge);
    y = std::max(std::min(y, h - ph - popover_edge), popover_edge);
    place_view(lc, popover, {x, y, pw, ph});
}

// Two sizes are the same when they are equal, or both NaN: a size stuck at NaN
// is reported once, not at every frame.
bool same_extent(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

struct SizeReport {
    ViewId id = 0;
    Size size;
    Closure<void(double, double)> handler;
};

// A Scroll's offset as layout applied it, and its visible height, when they
// differ from what its onScroll handler was last told (as width and height).
void collect_scroll_changes(const ViewNode& node, const ViewMap<double>& offsets,
                            const ViewMap<Size>& reported, std::vector<SizeReport>& changes)
{
    if (node.on_scroll && node.kind == ViewKind::scroll) {
        const Size s{applied_scroll_offset(node, &offsets), node.content_rect.height};
        const auto it = reported.find(node.id);
        if (it == reported.end() || !same_extent(it->second.width, s.width) ||
            !same_extent(it->second.height, s.height))
            changes.push_back({node.id, s, node.on_scroll});
    }
    for (const ViewNode& child : visible_children(node))
        collect_scroll_changes(child, offsets, reported, changes);
}

void collect_size_changes(const ViewNode& node, const ViewMap<Size>& reported,
                          std::vector<SizeReport>& changes)
{
    if (node.on_size_change) {
        const Size s{
            std::max(node.bounds.width - node.padding.leading - node.padding.trailing, 0.0),
            std::max(node.bounds.height - node.padding.top - node.padding.bottom, 0.0)};
        const auto it = reported.find(node.id);
        if (it == reported.end() || !same_extent(it->second.width, s.width) ||
            !same_extent(it->second.height, s.height))
            changes.push_back({node.id, s, node.on_size_change});
    }
    for (const ViewNode& child : visible_children(node))
        collect_size_changes(child, reported, changes);
}

// Hands each change to its handler, noted first as told.
void report_changes(HostState& host, ViewMap<Size>& told, const std::vector<SizeReport>& changes)
{
    for (const SizeReport& change : changes) {
        told[change.id] = change.size;
        change.handler(change.size.width, change.size.height);
        host.dirty = true;
    }
}

// Lays the current window out and reports the size and scroll changes; true
// when a size or scroll handler ran.
bool lay_out_window(HostState& host)
{
    WindowState& window = *host.window;
    if (!window.text_focus)
        window.preedit.reset();
    if (!window.root)
        return false;

    const bool drawn_bar = host.current_window == 0 && host.has_menu_bar && !host.native_menu_bar;
    const double inset = drawn_bar ? menu_bar_height : 0.0;
    const double w = host.window_size.width;
    const double h = host.window_size.height;
    const double inner_h = std::max(h - inset, 0.0);

    LayoutContext lc{.text = frame_text_formats(),
                     .scroll_offsets = &window.caches.scroll_offsets,
                     .memo = &frame_text_memo()};
    if (window.text_focus && window.preedit) {
        const TextFocus& f = *window.text_focus;
        lc.composition = Composition{window.preedit->text, f.view, std::min(f.caret, f.anchor),
                                     std::max(f.caret, f.anchor)};
    }
    ViewNode& root = *window.root;
    measure_view(lc, root, w, inner_h, TextStyle{});
    place_view(lc, root, {0.0, inset, w, inner_h});
    for (ViewNode& child : root.children)
        if (child.kind == ViewKind::popover)
            place_popover(lc, root, child, w, h);

    std::vector<SizeReport> changes;
    collect_size_changes(root, host.reported_sizes, changes);
    std::vector<SizeReport> scrolls;
    collect_scroll_changes(root, window.caches.scroll_offsets, host.reported_scrolls, scrolls);
    const auto gone = [&](const auto& entry) { return !host.seen_views.contains(entry.first); };
    std::erase_if(host.reported_sizes, gone);
    std::erase_if(host.reported_scrolls, gone);
    // The window's records are not touched again: a handler may rebuild.
    report_changes(host, host.reported_sizes, changes);
    report_changes(host, host.reported_scrolls, scrolls);
    return !changes.empty() || !scrolls.empty();
}

// One pass: the rebuilds, then every window laid out; true when a size or
// scroll handler ran.
bool run_pass(HostState& host)
{
    for (int rebuilds = 0; (host.dirty || !host.window->root) && rebuilds < frame_rebuilds_per_pass;
         ++rebuilds)
        rebuild(host);

    const uint64_t start = host.current_window;
    bool resized = false;
    for (const uint64_t id : window_order(host))
        if (switch_window(host, id))
            resized = lay_out_window(host) || resized;
    restore_window(host, start);
    return resized;
}

// What survives rebuilds kept in line with the current window's new tree.
void keep_window(HostState& host)
{
    WindowState& window = *host.window;
    if (window.text_focus)
        window.pressed_control.reset();
    else if (window.pressed_control &&
             (!window.root || find_view_by_id(*window.root, *window.pressed_control) == nullptr))
        window.pressed_control.reset();
    update_caret_scroll(window);
    layout_menus(host);
    if (window.root)
        run_animation_pass(window.animations, *window.root, host.window_size,
                           window.caches.scroll_offsets);
}

}  // namespace

TextLayoutMemo& frame_text_memo()
{
    thread_local TextLayoutMemo memo;
    return memo;
}

TextFormatCache& frame_text_formats()
{
    thread_local TextFormatCache formats;
    return formats;
}

void run_frame(HostState& host)
{
    apply_window_requests(host);
    for (int pass = 0; pass < frame_passes; ++pass)
        if (!run_pass(host))
            break;

    const uint64_t start = host.current_window;
    for (const uint64_t id : window_order(host))
        if (switch_window(host, id))
            keep_window(host);
    restore_window(host, start);
    age_text_layouts(frame_text_memo());

    if (deliver_open_files(host))
        run_frame(host);
}

}  // namespace quorin
