// quorin-runtime/ui/app/view_queries.cpp: the tree queries.
#include "quorin-runtime/ui/app/view_queries.h"

#include <array>
#include <utility>

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

// ---- Pre-order ----

template <class Visit> void pre_order(const ViewNode& node, Visit& visit)
{
    visit(node);
    for (const ViewNode& child : visible_children(node))
        pre_order(child, visit);
}

void deepest_key_view(const ViewNode& node, double x, double y, std::optional<ViewId>& found)
{
    if (!rect_contains(node.bounds, x, y))
        return;
    if (node.on_key)
        found = node.id;
    for (const ViewNode& child : visible_children(node))
        deepest_key_view(child, x, y, found);
}

// A view's own label, for the views that have one.
std::optional<std::string_view> view_label(const ViewNode& node)
{
    switch (node.kind) {
    case ViewKind::text:
        return std::get<TextPayload>(node.payload).text.view();
    case ViewKind::button:
        return std::get<ButtonPayload>(node.payload).label.view();
    case ViewKind::toggle:
        return std::get<TogglePayload>(node.payload).label.view();
    case ViewKind::text_field:
        return std::get<TextFieldPayload>(node.payload).label.view();
    case ViewKind::icon:
        return std::get<IconPayload>(node.payload).icon_name;
    default:
        return std::nullopt;
    }
}

Point centre(const Rect& r)
{
    return Point{r.x + r.width * 0.5, r.y + r.height * 0.5};
}

// ---- Topmost first ----

enum class Entry {
    holding_point,          // only views whose bounds hold the point
    holding_or_with_child,  // those, and views with children
    every,                  // every view
};

// The deepest, topmost view under the point for which `matches` holds.
template <class Match>
const ViewNode* topmost_at(const ViewNode& node, double x, double y, Entry entry, Match& matches)
{
    const bool inside = rect_contains(node.bounds, x, y);
    const std::span<const ViewNode> children = visible_children(node);
    const bool enter = entry == Entry::every || inside ||
                       (entry == Entry::holding_or_with_child && !children.empty());
    if (!enter)
        return nullptr;
    for (size_t i = children.size(); i-- > 0;) {
        if (const ViewNode* found = topmost_at(children[i], x, y, entry, matches))
            return found;
    }
    return inside && matches(node) ? &node : nullptr;
}

template <class Match>
const ViewNode* topmost_at(const ViewNode& root, double x, double y, Entry entry, Match&& matches)
{
    return topmost_at(root, x, y, entry, matches);
}

}  // namespace

const ViewNode* first_view_where(const ViewNode& root, bool (*predicate)(const ViewNode&))
{
    if (predicate(root))
        return &root;
    for (const ViewNode& child : visible_children(root)) {
        if (const ViewNode* found = first_view_where(child, predicate))
            return found;
    }
    return nullptr;
}

const ViewNode* first_menu_bar(const ViewNode& root)
{
    const ViewNode* owner =
        first_view_where(root, [](const ViewNode& n) { return n.menu_bar != nullptr; });
    return owner != nullptr ? owner->menu_bar.get() : nullptr;
}

Closure<void(const Str&)> first_key_handler(const ViewNode& root)
{
    const ViewNode* n = first_view_where(root, [](const ViewNode& v) { return bool(v.on_key); });
    return n != nullptr ? n->on_key : Closure<void(const Str&)>{};
}

Closure<void()> first_close_handler(const ViewNode& root)
{
    const ViewNode* n =
        first_view_where(root, [](const ViewNode& v) { return bool(v.on_close_request); });
    return n != nullptr ? n->on_close_request : Closure<void()>{};
}

std::optional<ViewId> focus_target_at(const ViewNode& root, double x, double y)
{
    std::optional<ViewId> found;
    deepest_key_view(root, x, y, found);
    return found;
}

std::vector<const ViewNode*> focusable_views(const ViewNode& root)
{
    std::vector<const ViewNode*> out;
    auto visit = [&out](const ViewNode& n) {
        if (n.kind == ViewKind::text_field || n.kind == ViewKind::slider)
            out.push_back(&n);
    };
    pre_order(root, visit);
    return out;
}

std::vector<const ViewNode*> popover_layers(const ViewNode& root)
{
    std::vector<const ViewNode*> out;
    for (const ViewNode& child : visible_children(root)) {
        if (child.kind == ViewKind::popover)
            out.push_back(&child);
    }
    return out;
}

std::optional<std::vector<const ViewNode*>> views_of_kind(const ViewNode& root,
                                                          std::string_view word)
{
    constexpr std::array<std::pair<std::string_view, ViewKind>, 5> words{{
        {"text", ViewKind::text},
        {"button", ViewKind::button},
        {"field", ViewKind::text_field},
        {"toggle", ViewKind::toggle},
        {"slider", ViewKind::slider},
    }};
    std::optional<ViewKind> kind;
    for (const auto& [w, k] : words) {
        if (w == word)
            kind = k;
    }
    if (!kind) {
        if (word == "editor" || word == "stepper" || word == "colorpicker")
            return std::vector<const ViewNode*>{};
        return std::nullopt;
    }
    std::vector<const ViewNode*> out;
    auto visit = [&out, k = *kind](const ViewNode& n) {
        if (n.kind == k)
            out.push_back(&n);
    };
    pre_order(root, visit);
    return out;
}

std::optional<Point> label_centre(const ViewNode& node, std::string_view label)
{
    if (node.kind == ViewKind::markdown && node.markdown_layout) {
        for (const LinkArea& link : node.markdown_layout->link_areas) {
            if (link.text == label && !link.rects.empty()) {
                const Point c = centre(link.rects.front());
                return Point{c.x + node.content_rect.x, c.y + node.content_rect.y};
            }
        }
    }
    if (const auto own = view_label(node); own && *own == label)
        return centre(node.bounds);
    for (const ViewNode& child : visible_children(node)) {
        if (const auto found = label_centre(child, label))
            return found;
    }
    return std::nullopt;
}

std::optional<TooltipTarget> tooltip_target_at(const ViewNode& root, double x, double y)
{
    const ViewNode* n = topmost_at(root, x, y, Entry::holding_or_with_child,
                                   [](const ViewNode& v) { return v.tooltip.has_value(); });
    if (n == nullptr)
        return std::nullopt;
    return TooltipTarget{n->id, *n->tooltip};
}

std::optional<ViewId> hover_background_at(const ViewNode& root, double x, double y)
{
    const ViewNode* n = topmost_at(
        root, x, y, Entry::every, [](const ViewNode& v) { return v.hover_background.has_value(); });
    return n != nullptr ? std::optional(n->id) : std::nullopt;
}

std::optional<uint8_t> cursor_at(const ViewNode& root, double x, double y)
{
    const ViewNode* n = topmost_at(root, x, y, Entry::holding_or_with_child,
                                   [](const ViewNode& v) { return v.cursor.has_value(); });
    return n != nullptr ? n->cursor : std::nullopt;
}

std::optional<WheelTarget> wheel_target_at(const ViewNode& root, double x, double y)
{
    const ViewNode* n = topmost_at(root, x, y, Entry::holding_point, [](const ViewNode& v) {
        return v.on_pointer || v.kind == ViewKind::scroll;
    });
    if (n == nullptr)
        return std::nullopt;
    return WheelTarget{n->id, bool(n->on_pointer)};
}

std::optional<ViewId> scroll_view_at(const ViewNode& root, double x, double y)
{
    const ViewNode* n = topmost_at(root, x, y, Entry::holding_point,
                                   [](const ViewNode& v) { return v.kind == ViewKind::scroll; });
    return n != nullptr ? std::optional(n->id) : std::nullopt;
}

std::optional<ContextTarget> context_target_at(const ViewNode& root, double x, double y)
{
    const ViewNode* n = topmost_at(root, x, y, Entry::holding_or_with_child, [](const ViewNode& v) {
        return v.context_menu != nullptr || bool(v.on_pointer);
    });
    if (n == nullptr)
        return std::nullopt;
    return ContextTarget{n->id, n->context_menu != nullptr};
}

}  // namespace quorin
