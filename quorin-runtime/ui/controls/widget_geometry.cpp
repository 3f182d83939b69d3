// quorin-runtime/ui/controls/widget_geometry.cpp: scroll bars, the caret and the
// text field's origin.
#include "quorin-runtime/ui/controls/widget_geometry.h"

#include <algorithm>

#include "quorin-runtime/lib/number_text.h"

namespace quorin {
namespace {

constexpr double bar_min_viewport = 40.0;  // a shorter viewport shows no bar
constexpr double bar_min_overflow = 0.5;   // less overflow than this shows no bar
constexpr double bar_inset = 3.0;
constexpr double bar_width = 6.0;
constexpr double thumb_min_length = 28.0;
constexpr double slider_knob_radius = 9.0;
constexpr double caret_width = 1.5;
constexpr double field_text_inset = 8.0;

}  // namespace

Rect padded_bounds(const ViewNode& node)
{
    const Rect& f = node.bounds;
    const ViewPadding& p = node.padding;
    return Rect{f.x + p.leading, f.y + p.top, std::max(0.0, f.width - p.leading - p.trailing),
                std::max(0.0, f.height - p.top - p.bottom)};
}

ScrollBarGeometry scrollbar_geometry(const ViewNode& node, const WindowState& window)
{
    ScrollBarGeometry g;
    if (node.kind != ViewKind::scroll)
        return g;
    const Rect b = padded_bounds(node);
    const auto stored = window.caches.scroll_offsets.find(node.id);
    const double offset = stored != window.caches.scroll_offsets.end() ? stored->second : 0.0;
    const double extent = node.scroll_content_height;
    const double overflow = extent - b.height;
    if (!(b.height >= bar_min_viewport && overflow > bar_min_overflow))
        return g;
    const double track = b.height - 2.0 * bar_inset;
    const double length = std::min(track, std::max(thumb_min_length, b.height * track / extent));
    // clamp_float takes a NaN offset as the top.
    const double along = clamp_float(offset / overflow, 0.0, 1.0) * (track - length);
    const double x = b.x + b.width - bar_inset - bar_width;
    g.vertical.present = true;
    g.vertical.track = Rect{x, b.y + bar_inset, bar_width, track};
    g.vertical.thumb = Rect{x, b.y + bar_inset + along, bar_width, length};
    g.vertical.max_offset = overflow;
    return g;
}

SliderTrack slider_track(const ViewNode& node)
{
    const Rect b = padded_bounds(node);
    return SliderTrack{b.x + slider_knob_radius, std::max(0.0, b.width - 2.0 * slider_knob_radius)};
}

CaretAndSelection caret_and_selection(const TextLayout& layout, uint64_t caret, uint64_t anchor)
{
    CaretAndSelection out;
    if (!layout.lines.empty()) {
        const TextLine& line = layout.lines[line_index_at(layout, caret)];
        if (line.top < line.bottom) {
            const double x = caret_x(line, caret);
            out.caret = SelectionRect{x, line.top, x + caret_width, line.bottom};
        }
    }
    out.selection = selection_rects(layout, std::min(caret, anchor), std::max(caret, anchor));
    return out;
}

uint64_t shown_caret(const TextFocus& focus, const Preedit* composition)
{
    if (composition == nullptr)
        return focus.caret;
    const uint64_t composed = uint64_t(composition->text.size());
    const uint64_t cursor =
        composition->cursor ? std::min(*composition->cursor, composed) : composed;
    return std::min(focus.anchor, focus.caret) + cursor;
}

Point text_field_origin(const ViewNode& node)
{
    const Rect b = padded_bounds(node);
    const double h = node.layout && node.label_layout
                         ? std::max(node.layout->height, node.label_layout->height)
                         : 0.0;
    return Point{b.x + field_text_inset, b.y + (b.height - h) / 2.0};
}

}  // namespace quorin
