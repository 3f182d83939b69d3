// Laid-out view trees written by hand for the host's input tests: each node gets
// its kind, id and bounds directly, so a case can place a child outside its
// parent or leave a gap between a Picker's options exactly where it wants.
#pragma once
#include <utility>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin::hand_tree {

inline ViewNode node(ViewKind kind, ViewId id, Rect bounds)
{
    ViewNode n;
    n.kind = kind;
    n.id = id;
    n.bounds = bounds;
    n.content_rect = bounds;
    if (kind == ViewKind::vstack || kind == ViewKind::hstack || kind == ViewKind::scroll)
        n.payload = StackPayload{};
    return n;
}

inline ViewNode& add(ViewNode& parent, ViewNode child)
{
    parent.children.push_back(std::move(child));
    return parent.children.back();
}

inline void on_tap(ViewNode& n)
{
    n.on_tap = make_closure<void()>([] {});
}

inline void on_pointer(ViewNode& n)
{
    n.on_pointer = make_closure<void(const PointerEvent&)>([](const PointerEvent&) {});
}

inline void on_key(ViewNode& n)
{
    n.on_key = make_closure<void(const Str&)>([](const Str&) {});
}

inline void set_padding(ViewNode& n, ViewPadding p)
{
    n.padding = p;
    const Rect& b = n.bounds;
    n.content_rect = Rect{b.x + p.leading, b.y + p.top, b.width - p.leading - p.trailing,
                          b.height - p.top - p.bottom};
}

}  // namespace quorin::hand_tree
