// quorin-runtime/ui/app/hit_test.cpp: the hit walk and the lookup by id.
#include "quorin-runtime/ui/app/hit_test.h"

#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

// The answer's index is the link's position in link_areas; the first rectangle holding the point
// wins.
HitResult hit_markdown_link(const ViewNode& node, double x, double y)
{
    if (node.kind != ViewKind::markdown || !node.markdown_layout)
        return {};
    // Links are laid out in the view's content coordinates.
    const double cx = x - node.content_rect.x;
    const double cy = y - node.content_rect.y;
    const std::vector<LinkArea>& links = node.markdown_layout->link_areas;
    for (size_t i = 0; i < links.size(); ++i) {
        for (const Rect& r : links[i].rects) {
            if (rect_contains(r, cx, cy))
                return {HitKind::link, node.id, i};
        }
    }
    return {};
}

// Only these four kinds react by kind alone; every other kind falls through to the handler checks
// in hit_node.
HitKind kind_hit(ViewKind kind)
{
    switch (kind) {
    case ViewKind::button:
        return HitKind::button;
    case ViewKind::text_field:
        return HitKind::text_field;
    case ViewKind::toggle:
        return HitKind::toggle;
    case ViewKind::slider:
        return HitKind::slider;
    default:
        return HitKind::none;
    }
}

HitResult hit_node(const ViewNode& node, double x, double y)
{
    const std::span<const ViewNode> children = visible_children(node);
    const bool inside = rect_contains(node.bounds, x, y);
    // A leaf outside its bounds ends the walk at once; a node with children is still entered,
    // since they may lie outside it.
    if (!inside && children.empty())
        return {};
    // A Picker ends the walk here: it answers only through a segment, and its children and
    // handlers are never tried.
    if (node.kind == ViewKind::picker) {
        for (size_t i = 0; i < node.segments.size(); ++i) {
            if (rect_contains(node.segments[i], x, y))
                return {HitKind::picker_option, node.id, i};
        }
        return {};
    }
    // The loop counts from size minus one down to zero, so the child painted last is tried first;
    // an empty span never enters it.
    for (size_t i = children.size(); i-- > 0;) {
        const HitResult r = hit_node(children[i], x, y);
        if (r.kind != HitKind::none)
            return r;
    }
    // The point is outside the node and no child took it, so the node's own reactions are not
    // considered.
    if (!inside)
        return {};
    if (const HitResult link = hit_markdown_link(node, x, y); link.kind != HitKind::none)
        return link;
    // The kind wins over the handler slots: a Button with onPointer is a Button.
    if (const HitKind k = kind_hit(node.kind); k != HitKind::none)
        return {k, node.id, 0};
    if (node.on_pointer)
        return {HitKind::pointer, node.id, 0};
    if (node.on_tap)
        return {HitKind::tap, node.id, 0};
    return {};
}

}  // namespace

bool rect_contains(const Rect& r, double x, double y)
{
    // Written so that a NaN anywhere makes a comparison false.
    return r.x <= x && x < r.x + r.width && r.y <= y && y < r.y + r.height;
}

HitResult hit_test(const WindowState& window, double x, double y)
{
    if (!window.root)
        return {};
    return hit_node(*window.root, x, y);
}

const ViewNode* find_view_by_id(const ViewNode& root, ViewId id)
{
    // The search is pre-order through visible_children only, so a node that visible_children
    // leaves out is never found.
    if (root.id == id)
        return &root;
    for (const ViewNode& child : visible_children(root)) {
        if (const ViewNode* found = find_view_by_id(child, id))
            return found;
    }
    return nullptr;
}

const ViewNode* find_window_view(const WindowState& window, ViewId id)
{
    return window.root ? find_view_by_id(*window.root, id) : nullptr;
}

}  // namespace quorin
