// quorin-runtime/ui/controls/painter.cpp: paint_view and the look of each kind.
//
// Sections: the walk over a node; the leaves (Text, Button, Divider, Icon); the
// text field; the toggle and the slider; the containers that paint their own
// children (Picker, Scroll) and the views drawn from elsewhere (Canvas,
// Markdown); the table of looks by kind.
#include "quorin-runtime/ui/controls/painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/animation.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "quorin-runtime/ui/text/caret.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/drawing_services.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

constexpr Rgba32 white = 0xFFFFFFFF;
constexpr Rgba32 popover_shadow = 0x14000000;
constexpr Rgba32 knob_shadow = 0x28000000;

// What paint_view works out for a node before it draws.
struct NodePaint {
    Rect painted;  // the frame, or the animation's rectangle
    Rect content;  // the frame inset by the padding
    bool hovered = false;
    bool pressed = false;
};

Rgba32 theme(ThemeEntry e)
{
    return theme_colour(e);
}

// ---- Bindings, read and never written ----

// The Slider's value; its minimum while the binding answers nothing.
double bound_value(const SliderPayload& p)
{
    const double* value = p.value ? p.value() : nullptr;
    return value != nullptr ? *value : p.minimum;
}

// Whether the option's tag equals the selected value, by the tag type's own
// equality. An option without a tag, or a type without equality, is never
// the selected one.
bool is_selected_option(const ViewNode& option, const void* selected)
{
    if (selected == nullptr || !option.tag)
        return false;
    const TypeDescriptor* type = option.tag->type();
    return type != nullptr && type->eq != nullptr && type->eq(option.tag->data(), selected);
}

// ---- The leaves ----

void look_none(PaintContext&, const ViewNode&, const NodePaint&) {}

void look_text(PaintContext& ctx, const ViewNode& node, const NodePaint&)
{
    if (node.layout)
        draw_text_layout(ctx, node.layout, node.content_rect.x, node.content_rect.y, std::nullopt);
}

void look_button(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    if (!node.layout)
        return;
    const Rect& b = np.content;
    if (!node.background) {
        const ThemeEntry face = np.pressed   ? ThemeEntry::control_pressed
                                : np.hovered ? ThemeEntry::control_hovered
                                             : ThemeEntry::control;
        fill_rounded_rect(ctx, b, 7.0, theme(face));
    }
    const TextLayout& label = *node.layout;
    // A foreground set on the button itself wins over the accent.
    const std::optional<Rgba32> colour =
        node.foreground ? std::nullopt : std::optional<Rgba32>(theme(ThemeEntry::accent));
    draw_text_layout(ctx, node.layout, b.x + (b.width - label.width) / 2.0,
                     b.y + (b.height - label.height) / 2.0, colour);
}

void look_divider(PaintContext& ctx, const ViewNode& node, const NodePaint&)
{
    fill_rounded_rect(ctx, node.bounds, 0.0, theme(ThemeEntry::separator));
}

void look_icon(PaintContext& ctx, const ViewNode& node, const NodePaint&)
{
    const auto* p = std::get_if<IconPayload>(&node.payload);
    if (p == nullptr)
        return;
    // An empty box when the SVG text does not parse; nothing is drawn then.
    draw_image_fitted(ctx, svg_picture(p->svg.view(), node.style.colour), node.content_rect);
}

// ---- The text field ----

// The field's frame and, when it has both layouts, its text inside a clip: the
// selection, the caret, then the text or the placeholder and the underline of
// an input-method composition.
void look_text_field(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    const Rect& b = np.content;
    const WindowState& w = ctx.window;
    const TextFocus* focus =
        w.text_focus && w.text_focus->view == node.id ? &*w.text_focus : nullptr;
    fill_rounded_rect(ctx, b, 6.0, theme(ThemeEntry::text_field_background));
    if (focus != nullptr)
        stroke_rounded_rect(ctx, b, 6.0, 2.0, theme(ThemeEntry::accent));
    else
        stroke_rounded_rect(ctx, b, 6.0, 1.0, theme(ThemeEntry::control_border));
    if (!node.layout || !node.label_layout)
        return;

    uint64_t caret = focus != nullptr ? focus->caret : 0;
    uint64_t anchor = focus != nullptr ? focus->anchor : 0;
    const uint64_t selection_start = std::min(caret, anchor);
    // A composition stands in for the selection (layout spliced it into the
    // text there), so caret and anchor both go to its cursor: no selection shows.
    const Preedit* composition = focus != nullptr && w.preedit ? &*w.preedit : nullptr;
    const uint64_t composed = composition != nullptr ? uint64_t(composition->text.size()) : 0;
    if (composition != nullptr)
        caret = anchor = shown_caret(*focus, composition);

    const Rect clip{b.x + 2.0, b.y + 2.0, std::max(0.0, b.width - 4.0),
                    std::max(0.0, b.height - 4.0)};
    push_clip(ctx, clip, std::min(4.0, std::min(clip.width, clip.height) / 2.0));
    const Point o = text_field_origin(node);
    const double s = focus != nullptr ? focus->scroll_x : 0.0;
    const TextLayout& text = *node.layout;

    if (focus != nullptr) {
        const CaretAndSelection cs = caret_and_selection(text, caret, anchor);
        for (const SelectionRect& r : cs.selection)
            fill_rounded_rect(ctx,
                              {o.x - s + r.left, o.y + r.top, r.right - r.left, r.bottom - r.top},
                              2.0, theme(ThemeEntry::selection));
        if (caret == anchor) {
            const Rect box =
                cs.caret ? Rect{o.x - s + cs.caret->left, o.y + cs.caret->top, 1.5,
                                cs.caret->bottom - cs.caret->top}
                         : Rect{o.x, o.y, 1.5, std::max(text.height, node.label_layout->height)};
            fill_rounded_rect(ctx, box, 0.0, theme(ThemeEntry::accent));
        }
    }

    if (node.text_empty) {
        draw_text_layout(ctx, node.label_layout, o.x, o.y, theme(ThemeEntry::placeholder));
    } else {
        draw_text_layout(ctx, node.layout, o.x - s, o.y, std::nullopt);
        if (composition != nullptr) {
            for (const SelectionRect& r :
                 selection_rects(text, selection_start, selection_start + composed))
                fill_rounded_rect(ctx,
                                  {o.x - s + r.left, o.y + r.bottom - 1.0, r.right - r.left, 1.0},
                                  0.0, node.style.colour);
        }
    }
    pop_clip(ctx);
}

// ---- The toggle and the slider ----

constexpr double track_width = 38.0, track_height = 22.0;
constexpr double knob_radius = 9.0;
constexpr double knob_travel = 16.0;  // from the off position to the on position

// Between the pressed-control colour (off) and green (on), channel by channel,
// rounded half away from zero.
Rgba32 toggle_track_colour(double p)
{
    const Rgba32 off = theme(ThemeEntry::control_pressed);
    const Rgba32 on = theme(ThemeEntry::green);
    Rgba32 out = Rgba32(255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = double(off >> shift & 0xFF);
        const double z = double(on >> shift & 0xFF);
        out |= Rgba32(clamp_float(std::round(a + p * (z - a)), 0.0, 255.0)) << shift;
    }
    return out;
}

void look_toggle(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    const Rect& b = np.content;
    const Rect track{b.x + b.width - track_width, b.y + (b.height - track_height) / 2.0,
                     track_width, track_height};
    const double p = shown_knob_position(ctx.window.animations, node);
    fill_rounded_rect(ctx, track, track_height / 2.0, toggle_track_colour(p));
    fill_circle(ctx, track.x + track_height / 2.0 + knob_travel * p, track.y + track_height / 2.0,
                knob_radius, white);
    if (node.layout)
        draw_text_layout(ctx, node.layout, b.x, b.y + (b.height - node.layout->height) / 2.0,
                         std::nullopt);
}

void look_slider(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    const auto* p = std::get_if<SliderPayload>(&node.payload);
    if (p == nullptr)
        return;
    const Rect& b = np.content;
    // Equal bounds leave the knob at the left end; clamp_float takes NaN as 0.
    const double f =
        p->minimum < p->maximum
            ? clamp_float((bound_value(*p) - p->minimum) / (p->maximum - p->minimum), 0.0, 1.0)
            : 0.0;
    const SliderTrack track = slider_track(node);
    const double x0 = track.start;
    const double cy = b.y + b.height / 2.0;
    const double usable = track.length;
    const double kx = x0 + f * usable;
    fill_rounded_rect(ctx, {x0, cy - 2.0, usable, 4.0}, 2.0, theme(ThemeEntry::control_pressed));
    fill_rounded_rect(ctx, {x0, cy - 2.0, kx - x0, 4.0}, 2.0, theme(ThemeEntry::accent));
    fill_circle(ctx, kx, cy + 1.0, knob_radius + 0.5, knob_shadow);
    fill_circle(ctx, kx, cy, knob_radius, np.pressed ? theme(ThemeEntry::control) : white);
    stroke_circle(ctx, kx, cy, knob_radius - 0.5, 1.0, theme(ThemeEntry::control_border));
}

// ---- Containers and views drawn from elsewhere ----

void look_picker(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    fill_rounded_rect(ctx, np.content, 8.0, theme(ThemeEntry::control));
    const auto* p = std::get_if<PickerPayload>(&node.payload);
    const void* selected = p != nullptr && p->selection ? p->selection() : nullptr;
    const auto options = visible_children(node);
    const size_t n = std::min(options.size(), node.segments.size());
    for (size_t i = 0; i < n; ++i) {
        if (is_selected_option(options[i], selected)) {
            fill_rounded_rect(ctx, node.segments[i], 6.0, theme(ThemeEntry::selected_segment));
            stroke_rounded_rect(ctx, node.segments[i], 6.0, 0.5, theme(ThemeEntry::control_border));
        }
        paint_view(ctx, options[i]);
    }
}

void look_scroll(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    push_clip(ctx, np.content, 0.0);
    const std::optional<Rect> outer = std::exchange(ctx.visible, np.content);
    for (const ViewNode& child : visible_children(node))
        paint_view(ctx, child);
    ctx.visible = outer;
    pop_clip(ctx);
    const ScrollBarGeometry bars = scrollbar_geometry(node, ctx.window);
    for (const ScrollBar* bar : {&bars.vertical, &bars.horizontal}) {
        if (bar->present)
            fill_rounded_rect(ctx, bar->thumb, 3.0, theme(ThemeEntry::scroll_thumb));
    }
}

void look_canvas(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    const auto* p = std::get_if<CanvasPayload>(&node.payload);
    if (p == nullptr)
        return;
    const Rect& b = np.content;
    const Box<CanvasRecording> recording =
        draw_canvas_view(node.id, p->draw, p->cache, p->cache_key, b.width, b.height);
    push_clip(ctx, b, 0.0);
    // The recording is in the view's own units: its (0, 0) lands on B's corner.
    if (recording && recording->list)
        push(ctx.list, DrawList{recording->list, affine_multiply(paint_transform(ctx),
                                                                 affine_translation(b.x, b.y))});
    pop_clip(ctx);
}

// The top and bottom of a markdown item in the view's content coordinates.
struct ItemExtent {
    double top = 0.0, bottom = 0.0;
};

ItemExtent item_extent(const MarkdownOp& op)
{
    return std::visit(
        [](const auto& item) -> ItemExtent {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, MarkdownTextOp>)
                return {item.y, item.y + (item.layout ? item.layout->height : 0.0)};
            else
                return {item.y, item.y + item.height};
        },
        op);
}

// Only the items that reach into the enclosing Scroll's viewport are drawn, so
// a long document costs what shows of it.
void look_markdown(PaintContext& ctx, const ViewNode& node, const NodePaint& np)
{
    if (!node.markdown_layout)
        return;
    const Rect& b = np.content;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double band_top = ctx.visible ? ctx.visible->y - b.y : -inf;
    const double band_bottom = ctx.visible ? ctx.visible->y + ctx.visible->height - b.y : inf;
    for (const MarkdownOp& op : node.markdown_layout->ops) {
        const ItemExtent e = item_extent(op);
        if (e.bottom < band_top || e.top > band_bottom)
            continue;
        if (const auto* text = std::get_if<MarkdownTextOp>(&op)) {
            if (text->layout)
                draw_text_layout(ctx, text->layout, b.x + text->x, b.y + text->y, std::nullopt);
        } else if (const auto* box = std::get_if<MarkdownRoundedRectOp>(&op)) {
            fill_rounded_rect(ctx, {b.x + box->x, b.y + box->y, box->width, box->height},
                              box->radius, box->colour);
        } else if (const auto* image = std::get_if<MarkdownPictureOp>(&op)) {
            if (!image->image)
                continue;
            // Scaled by the display width alone, so the picture keeps its proportions.
            const double k = image->width / std::max(image->image->width, 1.0);
            const Affine place = affine_multiply(affine_translation(b.x + image->x, b.y + image->y),
                                                 affine_scale(k, k));
            push(ctx.list,
                 DrawImage{image->image, affine_multiply(paint_transform(ctx), place), 1.0f});
        }
    }
}

// ---- The table of looks ----

struct KindPaint {
    void (*look)(PaintContext&, const ViewNode&, const NodePaint&);
    bool paints_children;  // the look paints the node's children itself
};

constexpr KindPaint kind_paints[] = {
    /* root */ {look_none, false},
    /* view */ {look_none, false},
    /* text */ {look_text, false},
    /* button */ {look_button, false},
    /* text_field */ {look_text_field, false},
    /* toggle */ {look_toggle, false},
    /* divider */ {look_divider, false},
    /* icon */ {look_icon, false},
    /* picker */ {look_picker, true},
    /* vstack */ {look_none, false},
    /* hstack */ {look_none, false},
    /* zstack */ {look_none, false},
    /* scroll */ {look_scroll, true},
    /* spacer */ {look_none, false},
    /* markdown */ {look_markdown, false},
    /* canvas */ {look_canvas, false},
    /* slider */ {look_slider, false},
    /* menu_item */ {look_none, false},
    /* menu_divider */ {look_none, false},
    /* menu */ {look_none, false},
    /* menu_list */ {look_none, false},
    /* popover */ {look_none, false},  // its chrome is drawn before the look
    /* window */ {look_none, false},
};
static_assert(std::size(kind_paints) == size_t(ViewKind::count));

// A popover's shadow, face and edge.
void paint_popover_chrome(PaintContext& ctx, const Rect& r)
{
    fill_rounded_rect(
        ctx, {r.x - 1.0, r.y + 1.0, std::max(0.0, r.width + 2.0), std::max(0.0, r.height + 2.0)},
        10.0, popover_shadow);
    fill_rounded_rect(ctx, r, 8.0, theme(ThemeEntry::popover_background));
    stroke_rounded_rect(ctx, r, 8.0, 1.0, theme(ThemeEntry::control_border));
}

}  // namespace

void paint_view(PaintContext& ctx, const ViewNode& node)
{
    const Point outer_offset = ctx.offset;
    ctx.offset = Point{};
    const WindowState& w = ctx.window;
    const auto animated = w.animations.views.find(node.id);
    const ViewAnimation* animation =
        animated != w.animations.views.end() ? &animated->second : nullptr;

    NodePaint np;
    np.painted = animation != nullptr ? Rect{animation->x, animation->y - animation->scroll_shift,
                                             animation->width, animation->height}
                                      : node.bounds;
    np.content = padded_bounds(node);
    np.hovered = w.hover.reacting == node.id;
    np.pressed = w.press_target == node.id;

    const std::optional<ViewFill>& background =
        animation != nullptr ? animation->background : node.background;
    if (background)
        fill_rounded_rect(ctx, np.painted, background->radius, background->colour);
    if (node.hover_background && w.hover.hover_background == node.id)
        fill_rounded_rect(ctx, np.painted, node.hover_background->radius,
                          node.hover_background->colour);
    // The chrome is drawn at the painted rectangle itself, like the background,
    // before the offset that moves the content there.
    if (node.kind == ViewKind::popover)
        paint_popover_chrome(ctx, np.painted);

    ctx.offset = Point{np.painted.x - node.bounds.x, np.painted.y - node.bounds.y};
    const KindPaint& kind = kind_paints[size_t(node.kind)];
    kind.look(ctx, node, np);
    ctx.offset = Point{};
    if (!kind.paints_children) {
        for (const ViewNode& child : visible_children(node))
            paint_view(ctx, child);
    }

    // The ring stays where layout put the slider, and text fields show focus by
    // their border instead.
    if (w.focus_ring && w.pressed_control == node.id && node.kind == ViewKind::slider) {
        const Rect& b = np.content;
        stroke_rounded_rect(ctx,
                            {b.x - 1.0, b.y - 1.0, std::max(0.0, b.width - 4.0) + 6.0,
                             std::max(0.0, b.height - 4.0) + 6.0},
                            14.0, 2.0, theme(ThemeEntry::accent));
    }
    if (node.border)
        stroke_rounded_rect(ctx, np.painted, node.border->radius, node.border->width,
                            node.border->colour);
    ctx.offset = outer_offset;
}

}  // namespace quorin
