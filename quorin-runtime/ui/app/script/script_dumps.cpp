// quorin-runtime/ui/app/script/script_dumps.cpp: the layout dump, the tree
// outline and menu entries as text.
#include "quorin-runtime/ui/app/script/script_dumps.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/app/bound_values.h"
#include "quorin-runtime/ui/app/dump_text.h"
#include "quorin-runtime/ui/app/menu_queries.h"
#include "quorin-runtime/ui/canvas/canvas_view.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "quorin-runtime/ui/edit/edit_field.h"

namespace quorin {
namespace {

// x rounded to `places` decimals; a value that is not finite as 0, so that the
// layout file stays valid JSON.
std::string fixed(double x, int64_t places)
{
    if (!is_finite(x))
        return places > 0 ? "0.0" : "0";
    return format_float(x, places).std_string();
}

// The shortest decimal that reads back as x, positional, without a point when
// it is whole: the interpolation text with its ".0" dropped. A value too long
// for that text (39 digits and more before the point) is written whole.
std::string plain_number(double x)
{
    char buf[float_text_capacity];
    const std::optional<std::string_view> shortest = number_to_text(x, buf);
    if (!shortest)
        return format_float(x, 0).std_string();
    std::string text(*shortest);
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

// The field being edited or else the control that the arrow keys operate: the
// view that Tab moves the focus on from.
std::optional<ViewId> focused_view(const WindowState& window)
{
    if (window.text_focus)
        return window.text_focus->view;
    return window.pressed_control;
}

void add_count(std::string& summary, uint64_t count, std::string_view word)
{
    if (count == 0)
        return;
    if (!summary.empty())
        summary += ", ";
    summary += std::to_string(count) + " " + std::string(word);
    if (count != 1)
        summary += "s";
}

// What the view's drawing counts, recorded at its content size as painting
// records it.
std::string canvas_summary(const ViewNode& node, const CanvasPayload& canvas)
{
    const Rect content = padded_bounds(node);
    const Box<CanvasRecording> recording = draw_canvas_view(
        node.id, canvas.draw, canvas.cache, canvas.cache_key, content.width, content.height);
    std::string summary;
    if (recording) {
        add_count(summary, recording->counters.fills, "fill");
        add_count(summary, recording->counters.strokes, "stroke");
        add_count(summary, recording->counters.texts, "text");
    }
    return summary.empty() ? "empty" : summary;
}

// The markdown layout's dump text and its links' visible texts (which a
// script's lookup by label also uses); an unmeasured view has neither.
std::string markdown_label(const ViewNode& node)
{
    std::string label = "Markdown ";
    const MarkdownLayout* layout = node.markdown_layout ? &*node.markdown_layout : nullptr;
    label += quoted(layout != nullptr ? layout->dump_text.view() : "");
    label += " links [";
    if (layout != nullptr) {
        for (size_t i = 0; i < layout->link_areas.size(); ++i) {
            if (i > 0)
                label += ", ";
            label += quoted(layout->link_areas[i].text.view());
        }
    }
    return label + "]";
}

// The payload's field, or the empty text when the node carries another payload.
template <class P> std::string quoted_field(const ViewNode& node, Str P::*field)
{
    const P* payload = std::get_if<P>(&node.payload);
    return quoted(payload != nullptr ? (payload->*field).view() : std::string_view());
}

std::string tree_label(const ViewNode& node, const WindowState& window)
{
    switch (node.kind) {
    case ViewKind::text:
        return "Text " + quoted_field(node, &TextPayload::text);
    case ViewKind::button:
        return "Button " + quoted_field(node, &ButtonPayload::label);
    case ViewKind::text_field: {
        std::string label = "TextField " + quoted_field(node, &TextFieldPayload::label) + " = " +
                            quoted(read_field_text(node).view());
        if (window.preedit && window.text_focus && window.text_focus->view == node.id)
            label += " composing " + quoted(window.preedit->text.view());
        return label;
    }
    case ViewKind::toggle:
        return "Toggle " + quoted_field(node, &TogglePayload::label) + " = " +
               (bound_flag(node) ? "true" : "false");
    case ViewKind::icon: {
        const auto* icon = std::get_if<IconPayload>(&node.payload);
        if (icon == nullptr || !icon->icon_name)
            return "Svg";
        return "Icon " + std::string(*icon->icon_name);
    }
    case ViewKind::markdown:
        return markdown_label(node);
    case ViewKind::canvas: {
        const auto* canvas = std::get_if<CanvasPayload>(&node.payload);
        return "Canvas (" + (canvas != nullptr ? canvas_summary(node, *canvas) : "empty") + ")";
    }
    case ViewKind::slider: {
        const auto* slider = std::get_if<SliderPayload>(&node.payload);
        return "Slider = " + plain_number(slider != nullptr ? bound_value(*slider) : 0.0);
    }
    case ViewKind::menu_item:
        return "MenuItem " + quoted_field(node, &MenuItemPayload::label);
    case ViewKind::menu:
        return "Menu " + quoted_field(node, &MenuPayload::title);
    case ViewKind::window:
        return "Window " + quoted_field(node, &WindowPayload::title);
    default:
        return std::string(view_kind_name(node));
    }
}

// The line without the white space it ends in.
std::string_view trimmed_end(std::string_view line)
{
    const size_t end = line.find_last_not_of(" \t\r\n");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

}  // namespace

void dump_layout(const ViewNode& node, size_t depth, Rect clip, std::vector<std::string>& lines)
{
    const Rect& r = node.bounds;
    const double vx = std::max(r.x, clip.x);
    const double vy = std::max(r.y, clip.y);
    const double vw = std::max(std::min(r.x + r.width, clip.x + clip.width) - vx, 0.0);
    const double vh = std::max(std::min(r.y + r.height, clip.y + clip.height) - vy, 0.0);
    lines.push_back("{\"depth\":" + std::to_string(depth) + ",\"kind\":\"" +
                    std::string(view_kind_name(node)) + "\",\"x\":" + fixed(vx, 1) +
                    ",\"y\":" + fixed(vy, 1) + ",\"width\":" + fixed(vw, 1) +
                    ",\"height\":" + fixed(vh, 1) + ",\"source\":-1}");
    const Rect child_clip = node.kind == ViewKind::scroll ? Rect{vx, vy, vw, vh} : clip;
    for (const ViewNode& child : node.children)
        dump_layout(child, depth + 1, child_clip, lines);
}

void dump_tree(const ViewNode& node, size_t depth, std::string& text, bool frames,
               const WindowState& window)
{
    std::string line = tree_label(node, window);
    if (focused_view(window) == node.id)
        line += " focused";
    if (!frames && node.context_menu)
        line += " contextMenu [" + menu_entries_inline(menu_entries_of(*node.context_menu)) + "]";
    if (frames) {
        const Rect& b = node.bounds;
        line += " [" + fixed(b.x, 0) + "," + fixed(b.y, 0) + " " + fixed(b.width, 0) + "x" +
                fixed(b.height, 0) + "]";
    }
    text.append(2 * depth, ' ');
    text += line;
    text += '\n';
    for (const ViewNode& child : node.children)
        dump_tree(child, depth + 1, text, frames, window);
}

std::string menu_entries_inline(std::span<const MenuEntry> entries)
{
    std::string line;
    for (const MenuEntry& entry : entries) {
        if (!line.empty())
            line += ", ";
        if (entry.kind == MenuEntryKind::submenu)
            line += menu_entry_line(entry) + " [" + menu_entries_inline(entry.entries) + "]";
        else
            line += trimmed_end(menu_entry_line(entry));
    }
    return line;
}

void write_menu_entries(std::span<const MenuEntry> entries, size_t depth, std::string& text)
{
    for (const MenuEntry& entry : entries) {
        text.append(2 * depth, ' ');
        text += menu_entry_line(entry);
        text += '\n';
        if (entry.kind == MenuEntryKind::submenu)
            write_menu_entries(entry.entries, depth + 1, text);
    }
}

}  // namespace quorin
