// quorin-runtime/ui/layout/stack_layout.cpp: how a VStack, an HStack or a View
// shares its main axis. Children that are not flexible along it are measured
// first, in declaration order, each offered what the earlier ones left; the
// flexible ones then share what remains after the spacing equally. Across the
// axis a stack is as wide as its widest child, or takes all it is offered when a
// child is flexible that way.
#include <algorithm>
#include <cmath>

#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/layout/layout_shared.h"

namespace quorin {
namespace {

double main_side(Size s, bool vertical)
{
    return vertical ? s.height : s.width;
}

double cross_side(Size s, bool vertical)
{
    return vertical ? s.width : s.height;
}

Size measure_child(LayoutContext& lc, ViewNode& child, bool vertical, double main, double cross,
                   const TextStyle& style)
{
    return vertical ? measure_view(lc, child, cross, main, style)
                    : measure_view(lc, child, main, cross, style);
}

double total_spacing(double spacing, size_t children)
{
    return children > 0 ? spacing * double(children - 1) : 0.0;
}

double cross_offset(CrossAlignment alignment, double free)
{
    switch (alignment) {
    case CrossAlignment::start:
        return 0.0;
    case CrossAlignment::end:
        return free;
    case CrossAlignment::centre:
        break;
    }
    return free * 0.5;
}

// A text given another width than it measured at is wrapped again at that width,
// so that a line of a stretched or squeezed column reads right; its height stays
// what measure gave the stack to share.
void rewrap_text(LayoutContext& lc, ViewNode& text, double given_width)
{
    const auto* p = std::get_if<TextPayload>(&text.payload);
    if (p == nullptr)
        return;
    const double width = std::max(given_width - text.padding.leading - text.padding.trailing, 0.0);
    text.layout = layout_wrapped(lc, p->text.view(), text.style, width);
    text.content_size = {text.layout->width, text.layout->height};
}

}  // namespace

Size measure_stack(LayoutContext& lc, ViewNode& node, double spacing, bool vertical,
                   double available_width, double available_height, const TextStyle& style)
{
    const Axis axis = vertical ? Axis::vertical : Axis::horizontal;
    const Axis across = vertical ? Axis::horizontal : Axis::vertical;
    const double main = vertical ? available_height : available_width;
    const double cross = vertical ? available_width : available_height;
    const double gaps = total_spacing(spacing, node.children.size());

    double used = 0.0, widest_across = 0.0;
    size_t flexible = 0;
    for (ViewNode& child : node.children) {
        if (is_flexible(child, axis, axis)) {
            ++flexible;
            continue;
        }
        const Size s = measure_child(lc, child, vertical, std::max(main - used, 0.0), cross, style);
        used += main_side(s, vertical);
        widest_across = std::max(widest_across, cross_side(s, vertical));
    }

    double flexible_total = 0.0;
    if (flexible > 0) {
        const double share =
            is_bounded(main) ? std::max(main - used - gaps, 0.0) / double(flexible) : 0.0;
        for (ViewNode& child : node.children) {
            if (!is_flexible(child, axis, axis))
                continue;
            const Size s = measure_child(lc, child, vertical, share, cross, style);
            flexible_total += main_side(s, vertical);
            widest_across = std::max(widest_across, cross_side(s, vertical));
        }
    }

    const double main_size = flexible > 0 && is_bounded(main) ? main : used + flexible_total + gaps;
    const bool fills_across =
        std::any_of(node.children.begin(), node.children.end(),
                    [&](const ViewNode& c) { return is_flexible(c, across, axis); });
    const double cross_size = fills_across && is_bounded(cross) ? cross : widest_across;
    return vertical ? Size{cross_size, main_size} : Size{main_size, cross_size};
}

void arrange_stack(LayoutContext& lc, ViewNode& node, double spacing, CrossAlignment cross,
                   bool vertical, Rect content)
{
    const Axis axis = vertical ? Axis::vertical : Axis::horizontal;
    const Axis across = vertical ? Axis::horizontal : Axis::vertical;
    const double main_size = vertical ? content.height : content.width;
    const double cross_size = vertical ? content.width : content.height;
    const double gaps = total_spacing(spacing, node.children.size());

    double fixed = 0.0;
    size_t flexible = 0;
    for (const ViewNode& child : node.children) {
        if (is_flexible(child, axis, axis))
            ++flexible;
        else
            fixed += main_side(child.measured_size, vertical);
    }
    const double share =
        flexible > 0 ? std::max((main_size - fixed - gaps) / double(flexible), 0.0) : 0.0;
    // Without a flexible child the run is centred along the axis.
    double at = (vertical ? content.y : content.x) +
                (flexible > 0 ? 0.0 : std::max(main_size - gaps - fixed, 0.0) * 0.5);

    for (ViewNode& child : node.children) {
        const double m =
            is_flexible(child, axis, axis) ? share : main_side(child.measured_size, vertical);
        const double c = is_flexible(child, across, axis)
                             ? cross_size
                             : std::min(cross_side(child.measured_size, vertical), cross_size);
        const double offset = cross_offset(cross, cross_size - c);
        if (vertical && child.kind == ViewKind::text &&
            std::abs(c - child.measured_size.width) > 0.5)
            rewrap_text(lc, child, c);
        place_view(lc, child,
                   vertical ? Rect{content.x + offset, at, c, m}
                            : Rect{at, content.y + offset, m, c});
        at += m + spacing;
    }
}

}  // namespace quorin
