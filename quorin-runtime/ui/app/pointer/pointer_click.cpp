// quorin-runtime/ui/app/pointer/pointer_click.cpp: completed clicks, hover and
// leave, and the tooltip candidate.
#include <cstring>
#include <optional>
#include <string_view>
#include <variant>

#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/input/sliders.h"
#include "quorin-runtime/ui/app/pointer/pointer_input.h"
#include "quorin-runtime/ui/app/pointer_event.h"
#include "quorin-runtime/ui/app/runtime_clock.h"
#include "quorin-runtime/ui/app/shell_open.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {
namespace {

std::optional<ViewId> focus_target(const WindowState& w, double x, double y)
{
    return w.root ? focus_target_at(*w.root, x, y) : std::nullopt;
}

// The text focus at the end of the field's text, unless it has the focus.
void focus_field(WindowState& w, const ViewNode& field)
{
    if (w.text_focus && w.text_focus->view == field.id)
        return;
    const auto& payload = std::get<TextFieldPayload>(field.payload);
    const Str* text = payload.text ? payload.text() : nullptr;
    const uint64_t end = text != nullptr ? uint64_t(text->size()) : 0;
    w.text_focus = TextFocus{.mode = 0, .view = field.id, .anchor = end, .caret = end};
}

// Replaces the Picker's selection by a copy of the option's tag: the old value
// is dropped, the tag's bytes copied in and the copy given holders of its own.
// The facade's Picker requires the selection to be of the tags' type.
void select_option(const ViewNode& picker, uint64_t index)
{
    const auto& payload = std::get<PickerPayload>(picker.payload);
    const auto options = visible_children(picker);
    if (index >= options.size() || !options[index].tag || !payload.selection)
        return;
    void* selection = payload.selection();
    if (selection == nullptr)
        return;
    const TaggedValue& tag = *options[index].tag;
    const TypeDescriptor* type = tag.type();
    if (type->drop)
        type->drop(selection);
    std::memcpy(selection, tag.data(), size_t(type->size));
    if (type->clone)
        type->clone(selection);
}

// A view's own closure gets every destination unchanged; without one, the
// runtime opens web links only, and any other destination does nothing.
void route_link(const HostState& host, const ViewNode& view, uint64_t area)
{
    const auto* payload = std::get_if<MarkdownViewPayload>(&view.payload);
    const MarkdownLayout* layout = view.markdown_layout ? &*view.markdown_layout : nullptr;
    if (payload == nullptr || layout == nullptr || area >= layout->link_areas.size())
        return;
    // Copies first: whatever the closure does to the application, the
    // destination and the closure's environment live until it returns.
    const Str destination = layout->link_areas[area].destination;
    const Closure<void(const Str&)> link = payload->link;
    if (link) {
        link(destination);
        return;
    }
    // Byte for byte, so a prefix written in capitals opens nothing.
    const std::string_view d = destination.view();
    if (!d.starts_with("http://") && !d.starts_with("https://"))
        return;
    const Closure<bool(const Str&)> opener = host.link_opener;
    if (opener)
        opener(destination);
    else
        shell_open(destination);
}

// The hit control's effect; the closures are copied out of the node first, so
// that whatever they do to the application leaves them alive while they run.
void act_on(HostState& host, const HitResult& hit, const ViewNode& node, double x)
{
    switch (hit.kind) {
    case HitKind::button: {
        const Closure<void()> action = std::get<ButtonPayload>(node.payload).action;
        if (action)
            action();
        break;
    }
    case HitKind::toggle: {
        const FlagBinding& flag = std::get<TogglePayload>(node.payload).flag;
        if (bool* value = flag ? flag() : nullptr)
            *value = !*value;
        break;
    }
    case HitKind::text_field:
        focus_field(*host.window, node);
        break;
    case HitKind::picker_option:
        select_option(node, hit.index);
        break;
    case HitKind::tap: {
        const Closure<void()> tap = node.on_tap;
        tap();
        break;
    }
    case HitKind::link:
        click_markdown_link(host, node, hit.index);
        break;
    case HitKind::slider:
        slider_value_at(host, hit.view, x);
        break;
    case HitKind::pointer:
    case HitKind::none:
        break;
    }
}

// Hides a shown tooltip; true when one was shown.
bool hide_tooltip(WindowState& w)
{
    const bool shown = w.shown_tooltip.has_value();
    w.shown_tooltip.reset();
    return shown;
}

}  // namespace

void click_markdown_link(HostState& host, const ViewNode& view, uint64_t area)
{
    route_link(host, view, area);
    host.dirty = true;
}

void click_at(HostState& host, double x, double y)
{
    WindowState& w = *host.window;
    const HitResult hit = hit_test(w, x, y);
    w.focus_ring = false;
    switch (hit.kind) {
    case HitKind::text_field:
        w.pressed_control.reset();
        w.key_target.reset();
        break;
    case HitKind::none:
        w.text_focus.reset();
        w.pressed_control.reset();
        w.key_target = focus_target(w, x, y);
        return;
    default:
        w.text_focus.reset();
        w.pressed_control = hit.kind == HitKind::slider ? std::optional(hit.view) : std::nullopt;
        w.key_target = focus_target(w, x, y);
        break;
    }
    const ViewNode* node = find_window_view(w, hit.view);
    if (node == nullptr)
        return;
    act_on(host, hit, *node, x);
    host.dirty = true;
}

bool pointer_hover(HostState& host, double x, double y, double dx, double dy, Modifiers modifiers)
{
    const HitResult hit = hit_test(*host.window, x, y);
    const bool over_pointer_view = hit.kind == HitKind::pointer;
    const std::optional<ViewId> hovered = host.window->hovered_pointer_view;
    if (hovered && (!over_pointer_view || hit.view != *hovered))
        send_pointer_event(host, *hovered, PointerKind::leave, x, y, 0.0, 0.0, 0, 0, modifiers);
    if (over_pointer_view) {
        send_pointer_event(host, hit.view, PointerKind::hover, x, y, dx, dy, 0, 0, modifiers);
        host.window->hovered_pointer_view = hit.view;
        return true;
    }
    host.window->hovered_pointer_view.reset();
    return hovered.has_value();
}

bool track_tooltip_target(HostState& host, double x, double y)
{
    WindowState& w = *host.window;
    const std::optional<TooltipTarget> target =
        w.root ? tooltip_target_at(*w.root, x, y) : std::nullopt;
    if (!target) {
        if (w.tooltip_phase == TooltipPhase::none)
            return false;
        w.tooltip_phase = TooltipPhase::none;
        w.tooltip_candidate.reset();
        return hide_tooltip(w);
    }
    if (w.tooltip_candidate == target->view && w.tooltip_phase != TooltipPhase::none)
        return false;
    w.tooltip_candidate = target->view;
    w.tooltip_since = clock_now();
    w.tooltip_phase = TooltipPhase::waiting;
    return hide_tooltip(w);
}

}  // namespace quorin
