// quorin-runtime/ui/layout/layout.cpp: the two passes over the tree and what
// each view kind adds to them: its flexibility, its content size and where it
// puts its children, one row per kind. The stacks' sharing of their axis is in
// stack_layout.cpp, the texts of views and a field's composition in view_text.cpp.
//
// Sections: ---- Helpers ---- ---- Flexibility by kind ---- ---- Content size by
// kind ---- ---- Children by kind ---- ---- The table ---- ---- The passes ----
#include "quorin-runtime/ui/layout/layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/layout/layout_shared.h"
#include "quorin-runtime/ui/view/alignment.h"
#include "quorin-runtime/ui/view/drawing_services.h"
#include "quorin-runtime/ui/view/markdown_layout.h"

namespace quorin {
namespace {

// ---- Helpers ----

constexpr double infinity = std::numeric_limits<double>::infinity();

// The payload of the node's kind. A node made by the view builder always holds
// it; a hand-made one that doesn't is measured as if its payload were empty.
template <class P> const P& payload_of(const ViewNode& node)
{
    static const P empty{};
    const P* p = std::get_if<P>(&node.payload);
    return p != nullptr ? *p : empty;
}

TextStyle effective_style(const ViewNode& node, const TextStyle& inherited)
{
    TextStyle s = inherited;
    if (node.font_size)
        s.size = *node.font_size;
    if (node.font_weight)
        s.weight = *node.font_weight;
    if (node.foreground)
        s.colour = *node.foreground;
    return s;
}

// What a node is offered on one axis: its fixed size, else the space available
// up to its maximum.
double proposed_side(const std::optional<double>& fixed, double available,
                     const std::optional<double>& maximum)
{
    if (fixed)
        return *fixed;
    return maximum ? std::min(available, *maximum) : available;
}

// The outer size on one axis from the content plus padding. A node with a
// maximum fills what it was offered (up to the maximum), and when it was offered
// an unbounded side it keeps to its content, at most the maximum.
double outer_side(const std::optional<double>& fixed, double content, double proposed,
                  const std::optional<double>& maximum, const std::optional<double>& minimum)
{
    double s = content;
    if (fixed)
        s = *fixed;
    else if (maximum)
        s = is_bounded(proposed) ? std::max(s, proposed) : std::min(s, *maximum);
    if (minimum)
        s = std::max(s, *minimum);
    return s;
}

Str read_text_binding(const TextBinding& binding)
{
    if (!binding)
        return Str();
    const Str* text = binding();
    return text != nullptr ? *text : Str();
}

// Places a child of a node without an axis (a Root, a ZStack, a Window, a
// Popover) within `area`: a flexible child takes the whole side, any other keeps
// its measured side, at most the area's; the rest is shared by the fractions.
void place_in_area(LayoutContext& lc, ViewNode& child, const Rect& area, Point fractions)
{
    const double w = is_flexible(child, Axis::horizontal, Axis::none)
                         ? area.width
                         : std::min(child.measured_size.width, area.width);
    const double h = is_flexible(child, Axis::vertical, Axis::none)
                         ? area.height
                         : std::min(child.measured_size.height, area.height);
    place_view(
        lc, child,
        {area.x + (area.width - w) * fractions.x, area.y + (area.height - h) * fractions.y, w, h});
}

bool any_child_flexible(const ViewNode& node, Axis axis, Axis children_parent_axis)
{
    return std::any_of(node.children.begin(), node.children.end(), [&](const ViewNode& c) {
        return is_flexible(c, axis, children_parent_axis);
    });
}

// ---- Flexibility by kind ----
// Each answers for a node with neither a fixed size nor a maximum on `axis`.

bool flexible_overlay(const ViewNode& n, Axis axis, Axis)
{
    return any_child_flexible(n, axis, Axis::none);
}

bool flexible_vertical_stack(const ViewNode& n, Axis axis, Axis)
{
    return any_child_flexible(n, axis, Axis::vertical);
}

bool flexible_horizontal_stack(const ViewNode& n, Axis axis, Axis)
{
    return any_child_flexible(n, axis, Axis::horizontal);
}

bool flexible_across(const ViewNode&, Axis axis, Axis)
{
    return axis == Axis::horizontal;
}

// A Scroll takes what it is offered, once it has something to scroll.
bool flexible_scroll(const ViewNode& n, Axis, Axis)
{
    return !n.children.empty();
}

bool flexible_always(const ViewNode&, Axis, Axis)
{
    return true;
}

// A divider spans across its stack.
bool flexible_divider(const ViewNode&, Axis axis, Axis parent_axis)
{
    return parent_axis != Axis::none && axis != parent_axis;
}

// A spacer grows along its stack.
bool flexible_spacer(const ViewNode&, Axis axis, Axis parent_axis)
{
    return parent_axis != Axis::none && axis == parent_axis;
}

bool flexible_never(const ViewNode&, Axis, Axis)
{
    return false;
}

// ---- Content size by kind ----
// Each gets the inner size v (the proposal less the padding) and the proposal t,
// and answers the content size without the padding.

// Root, ZStack, Window: the children on top of each other. Popovers are the
// frame's to measure and place.
Size measure_overlay(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    Size c;
    for (ViewNode& child : n.children) {
        if (child.kind == ViewKind::popover)
            continue;
        const Size s = measure_view(lc, child, v.width, v.height, n.style);
        c.width = std::max(c.width, s.width);
        c.height = std::max(c.height, s.height);
    }
    return c;
}

Size measure_view_kind(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    return measure_stack(lc, n, view_spacing, true, v.width, v.height, n.style);
}

Size measure_vstack(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    return measure_stack(lc, n, payload_of<StackPayload>(n).spacing, true, v.width, v.height,
                         n.style);
}

Size measure_hstack(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    return measure_stack(lc, n, payload_of<StackPayload>(n).spacing, false, v.width, v.height,
                         n.style);
}

// The children one below the other, each as tall as it likes; the Scroll shows
// at most the height it is offered.
Size measure_scroll(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    double widest = 0.0, total = 0.0;
    for (ViewNode& child : n.children) {
        const Size s = measure_view(lc, child, v.width, infinity, n.style);
        widest = std::max(widest, s.width);
        total += s.height;
    }
    if (!n.children.empty())
        total += scroll_gap * double(n.children.size() - 1);
    n.scroll_content_height = total;
    return {widest, std::min(v.height, total)};
}

Size measure_text(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    const std::string_view text = payload_of<TextPayload>(n).text.view();
    n.layout = is_bounded(v.width) ? layout_wrapped(lc, text, n.style, v.width)
                                   : layout_line(lc, text, n.style);
    return {n.layout->width, n.layout->height};
}

Size measure_button(LayoutContext& lc, ViewNode& n, Size, Size)
{
    n.layout = layout_line(lc, payload_of<ButtonPayload>(n).label.view(), n.style);
    return {n.layout->width + 28.0, n.layout->height + 12.0};
}

// A field is as wide as the wider of its text and its label with a margin, at
// least 120, but gives way down to 60 when it is offered less.
Size measure_text_field(LayoutContext& lc, ViewNode& n, Size, Size t)
{
    const TextFieldPayload& p = payload_of<TextFieldPayload>(n);
    const Str shown = splice_composition(lc, n.id, read_text_binding(p.text));
    n.layout = layout_line(lc, shown.view(), n.style);
    n.label_layout = layout_line(lc, p.label.view(), n.style);
    n.text_empty = shown.empty();
    const double widest = std::max(n.layout->width, n.label_layout->width);
    const double room = std::max(t.width - n.padding.leading - n.padding.trailing, 60.0);
    return {std::min(std::max(widest + 16.0, 120.0), room),
            std::max(n.layout->height, n.label_layout->height) + 12.0};
}

// The label, 8 px, then a 38 x 22 switch.
Size measure_toggle(LayoutContext& lc, ViewNode& n, Size, Size)
{
    const std::string_view label = payload_of<TogglePayload>(n).label.view();
    if (label.empty()) {
        n.layout = {};
        return {38.0, 22.0};
    }
    n.layout = layout_line(lc, label, n.style);
    return {n.layout->width + 8.0 + 38.0, std::max(n.layout->height, 22.0)};
}

Size measure_divider(LayoutContext&, ViewNode&, Size, Size)
{
    return {1.0, 1.0};
}

// A built-in icon is a square a little larger than the text beside it. An SVG
// keeps its document's size unless the node fixes a side, when it is scaled to
// fit the inner size; SVG text that doesn't parse takes 16 x 16.
Size measure_icon(LayoutContext&, ViewNode& n, Size v, Size)
{
    const IconPayload& p = payload_of<IconPayload>(n);
    if (p.icon_name) {
        const double s = std::round(n.style.size * 1.15);  // halves away from zero
        return {s, s};
    }
    const std::optional<Size> natural = svg_size(p.svg.view());
    if (!natural)
        return {16.0, 16.0};
    const double sw = natural->width >= 1.0 ? natural->width : 1.0;
    const double sh = natural->height >= 1.0 ? natural->height : 1.0;
    if (!n.width && !n.height)
        return {sw, sh};
    const double kw = v.width / sw, kh = v.height / sh;
    const double k = std::isnan(kh) ? kw : std::min(kw, kh);
    return {sw * k, sh * k};
}

// The options side by side, each in a segment 24 wider and 10 taller than the
// option, inside a 2 px frame.
Size measure_picker(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    double width = 4.0, tallest = 0.0;
    for (ViewNode& option : n.children) {
        const Size s = measure_view(lc, option, v.width, v.height, n.style);
        width += s.width + 24.0;
        tallest = std::max(tallest, s.height + 10.0);
    }
    return {width, 4.0 + tallest};
}

Size measure_spacer(LayoutContext&, ViewNode&, Size, Size)
{
    return {0.0, 0.0};
}

Size measure_markdown(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    const MarkdownViewPayload& p = payload_of<MarkdownViewPayload>(n);
    const double width = is_bounded(v.width) ? v.width : 480.0;
    n.markdown_layout =
        lay_out_markdown(lc.text, p.text.view(), p.base_folder.view(), width, n.style);
    return {width, n.markdown_layout->height};
}

// What it is offered; 300 x 150 on an unbounded side.
Size measure_canvas(LayoutContext&, ViewNode&, Size v, Size)
{
    return {is_bounded(v.width) ? v.width : 300.0, is_bounded(v.height) ? v.height : 150.0};
}

Size measure_slider(LayoutContext&, ViewNode&, Size v, Size)
{
    return {std::isnan(v.width) ? 160.0 : std::clamp(v.width, 60.0, 160.0), 22.0};
}

// The content with a 12 px margin all round.
Size measure_popover(LayoutContext& lc, ViewNode& n, Size v, Size)
{
    Size c;
    for (ViewNode& child : n.children) {
        const Size s = measure_view(lc, child, std::max(v.width - 2.0 * popover_margin, 0.0),
                                    std::max(v.height - 2.0 * popover_margin, 0.0), n.style);
        c.width = std::max(c.width, s.width);
        c.height = std::max(c.height, s.height);
    }
    return {c.width + 2.0 * popover_margin, c.height + 2.0 * popover_margin};
}

// ---- Children by kind ----
// Each runs after the node's bounds and content rectangle are set.

void arrange_centred(LayoutContext& lc, ViewNode& n)
{
    for (ViewNode& child : n.children)
        if (child.kind != ViewKind::popover)
            place_in_area(lc, child, n.content_rect, {0.5, 0.5});
}

void arrange_zstack(LayoutContext& lc, ViewNode& n)
{
    const Point f = alignment_fractions(payload_of<ZStackPayload>(n).alignment);
    for (ViewNode& child : n.children)
        if (child.kind != ViewKind::popover)
            place_in_area(lc, child, n.content_rect, f);
}

void arrange_view_kind(LayoutContext& lc, ViewNode& n)
{
    arrange_stack(lc, n, view_spacing, CrossAlignment::centre, true, n.content_rect);
}

void arrange_vstack(LayoutContext& lc, ViewNode& n)
{
    const StackPayload& p = payload_of<StackPayload>(n);
    arrange_stack(lc, n, p.spacing, p.cross_alignment, true, n.content_rect);
}

void arrange_hstack(LayoutContext& lc, ViewNode& n)
{
    const StackPayload& p = payload_of<StackPayload>(n);
    arrange_stack(lc, n, p.spacing, p.cross_alignment, false, n.content_rect);
}

// The children from the top, moved up by the applied offset.
void arrange_scroll(LayoutContext& lc, ViewNode& n)
{
    const Rect c = n.content_rect;
    double y = c.y - applied_scroll_offset(n, lc.scroll_offsets);
    for (ViewNode& child : n.children) {
        const double w = is_flexible(child, Axis::horizontal, Axis::vertical)
                             ? c.width
                             : std::min(child.measured_size.width, c.width);
        place_view(lc, child, {c.x, y, w, child.measured_size.height});
        y += child.measured_size.height + scroll_gap;
    }
}

// One segment per option, from 2 px inside; each option sits 12 px into its
// segment, centred vertically.
void arrange_picker(LayoutContext& lc, ViewNode& n)
{
    const Rect c = n.content_rect;
    n.segments.clear();
    double x0 = c.x + 2.0;
    for (ViewNode& option : n.children) {
        const Size s = option.measured_size;
        const Rect segment{x0, c.y + 2.0, s.width + 24.0, c.height - 4.0};
        n.segments.push_back(segment);
        place_view(lc, option,
                   {x0 + 12.0, segment.y + (segment.height - s.height) * 0.5, s.width, s.height});
        x0 += s.width + 24.0;
    }
}

void arrange_popover(LayoutContext& lc, ViewNode& n)
{
    const Rect c = n.content_rect;
    const Rect inner{c.x + popover_margin, c.y + popover_margin,
                     std::max(c.width - 2.0 * popover_margin, 0.0),
                     std::max(c.height - 2.0 * popover_margin, 0.0)};
    for (ViewNode& child : n.children)
        place_in_area(lc, child, inner, {0.0, 0.0});
}

void arrange_nothing(LayoutContext&, ViewNode&) {}

// ---- The table ----

// Whether place shrinks the content rectangle to the content and aligns it.
enum class ContentAlignment : uint8_t { never, always, when_set };

struct ViewKindOps {
    bool (*flexible)(const ViewNode&, Axis axis, Axis parent_axis);
    // The content size; null for the menu kinds, which measure (0, 0) and keep
    // nothing else.
    Size (*measure)(LayoutContext&, ViewNode&, Size inner, Size proposed);
    void (*arrange)(LayoutContext&, ViewNode&);
    ContentAlignment content_alignment;
};

using CA = ContentAlignment;

constexpr ViewKindOps view_kind_ops[] = {
    /* root         */ {flexible_overlay, measure_overlay, arrange_centred, CA::never},
    /* view         */ {flexible_vertical_stack, measure_view_kind, arrange_view_kind, CA::never},
    /* text         */ {flexible_never, measure_text, arrange_nothing, CA::always},
    /* button       */ {flexible_never, measure_button, arrange_nothing, CA::never},
    /* text_field   */ {flexible_across, measure_text_field, arrange_nothing, CA::never},
    /* toggle       */ {flexible_never, measure_toggle, arrange_nothing, CA::never},
    /* divider      */ {flexible_divider, measure_divider, arrange_nothing, CA::never},
    /* icon         */ {flexible_never, measure_icon, arrange_nothing, CA::always},
    /* picker       */ {flexible_never, measure_picker, arrange_picker, CA::never},
    /* vstack       */ {flexible_vertical_stack, measure_vstack, arrange_vstack, CA::when_set},
    /* hstack       */ {flexible_horizontal_stack, measure_hstack, arrange_hstack, CA::when_set},
    /* zstack       */ {flexible_overlay, measure_overlay, arrange_zstack, CA::when_set},
    /* scroll       */ {flexible_scroll, measure_scroll, arrange_scroll, CA::never},
    /* spacer       */ {flexible_spacer, measure_spacer, arrange_nothing, CA::never},
    /* markdown     */ {flexible_across, measure_markdown, arrange_nothing, CA::never},
    /* canvas       */ {flexible_always, measure_canvas, arrange_nothing, CA::never},
    /* slider       */ {flexible_across, measure_slider, arrange_nothing, CA::never},
    /* menu_item    */ {flexible_never, nullptr, arrange_nothing, CA::never},
    /* menu_divider */ {flexible_never, nullptr, arrange_nothing, CA::never},
    /* menu         */ {flexible_never, nullptr, arrange_nothing, CA::never},
    /* menu_list    */ {flexible_never, nullptr, arrange_nothing, CA::never},
    /* popover      */ {flexible_never, measure_popover, arrange_popover, CA::never},
    /* window       */ {flexible_overlay, measure_overlay, arrange_centred, CA::never},
};
static_assert(std::size(view_kind_ops) == size_t(ViewKind::count));

const ViewKindOps& ops_of(ViewKind kind)
{
    const auto i = size_t(kind);
    if (i >= std::size(view_kind_ops))
        fatal_error(nullptr, "layout: a view of no known kind");
    return view_kind_ops[i];
}

// The content rectangle shrinks to the content on each side and moves by the
// alignment's fractions of what it gave up (centred when none is set).
void align_content(ViewNode& n)
{
    const Point f = alignment_fractions(n.alignment.value_or(Alignment::centre));
    Rect& c = n.content_rect;
    const double w = std::min(n.content_size.width, c.width);
    const double h = std::min(n.content_size.height, c.height);
    c.x += (c.width - w) * f.x;
    c.y += (c.height - h) * f.y;
    c.width = w;
    c.height = h;
}

}  // namespace

double applied_scroll_offset(const ViewNode& scroll, const ScrollOffsets* offsets)
{
    double offset = 0.0;
    if (offsets != nullptr) {
        const auto it = offsets->find(scroll.id);
        if (it != offsets->end())
            offset = it->second;
    }
    return clamp_float(offset, 0.0,
                       std::max(scroll.scroll_content_height - scroll.content_rect.height, 0.0));
}

// ---- The passes ----

bool is_flexible(const ViewNode& node, Axis axis, Axis parent_axis)
{
    if (axis == Axis::none)
        return false;
    const bool horizontal = axis == Axis::horizontal;
    if (horizontal ? node.width.has_value() : node.height.has_value())
        return false;
    if (horizontal ? node.max_width.has_value() : node.max_height.has_value())
        return true;
    return ops_of(node.kind).flexible(node, axis, parent_axis);
}

Size measure_view(LayoutContext& lc, ViewNode& node, double available_width,
                  double available_height, const TextStyle& inherited)
{
    node.style = effective_style(node, inherited);
    const ViewKindOps& ops = ops_of(node.kind);
    if (ops.measure == nullptr) {
        node.measured_size = {};
        return {};
    }
    const Size t{proposed_side(node.width, available_width, node.max_width),
                 proposed_side(node.height, available_height, node.max_height)};
    const ViewPadding& p = node.padding;
    const Size v{std::max(t.width - p.leading - p.trailing, 0.0),
                 std::max(t.height - p.top - p.bottom, 0.0)};
    node.content_size = ops.measure(lc, node, v, t);
    node.measured_size = {outer_side(node.width, node.content_size.width + p.leading + p.trailing,
                                     t.width, node.max_width, node.min_width),
                          outer_side(node.height, node.content_size.height + p.top + p.bottom,
                                     t.height, node.max_height, node.min_height)};
    return node.measured_size;
}

void place_view(LayoutContext& lc, ViewNode& node, Rect r)
{
    const double max_w = node.max_width.value_or(infinity);
    const double max_h = node.max_height.value_or(infinity);
    if (r.width > max_w) {
        r.x += (r.width - max_w) * 0.5;
        r.width = max_w;
    }
    if (r.height > max_h) {
        r.y += (r.height - max_h) * 0.5;
        r.height = max_h;
    }
    if (node.min_width)
        r.width = std::max(r.width, *node.min_width);
    if (node.min_height)
        r.height = std::max(r.height, *node.min_height);
    node.bounds = r;
    const ViewPadding& p = node.padding;
    node.content_rect = {r.x + p.leading, r.y + p.top,
                         std::max(r.width - p.leading - p.trailing, 0.0),
                         std::max(r.height - p.top - p.bottom, 0.0)};
    const ViewKindOps& ops = ops_of(node.kind);
    if (ops.content_alignment == ContentAlignment::always ||
        (ops.content_alignment == ContentAlignment::when_set && node.alignment))
        align_content(node);
    ops.arrange(lc, node);
}

}  // namespace quorin
