// quorin-runtime/ui/app/keys/key_routing.cpp: route_key, the key commands,
// delivery to onKey handlers and Tab's focus traversal.
#include "quorin-runtime/ui/app/keys/key_routing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/app/hit_test.h"
#include "quorin-runtime/ui/app/input/sliders.h"
#include "quorin-runtime/ui/app/keys/drawn_menus.h"
#include "quorin-runtime/ui/app/keys/key_names.h"
#include "quorin-runtime/ui/app/view_queries.h"
#include "quorin-runtime/ui/edit/edit_field.h"
#include "quorin-runtime/ui/edit/edit_history.h"
#include "quorin-runtime/ui/edit/text_edit.h"

#include <unicode/utf8.h>

namespace quorin {
namespace {

// The keys that go through the menu shortcuts and the key commands even
// without Ctrl: editing, moving, and ending or leaving a field.
bool is_command_name(std::string_view name)
{
    // Anything not listed here goes through the shortcuts and key commands only with Ctrl held.
    static constexpr std::string_view names[] = {"backspace", "delete", "left", "right",
                                                 "up",        "down",   "home", "end",
                                                 "enter",     "escape", "tab"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Every character at least U+0020 and none of U+007F to U+009F; text that is
// not well-formed counts as not printable.
bool is_printable(std::string_view text)
{
    // The text is checked first, so U8_NEXT_UNSAFE can decode without bounds checks; empty text is
    // not printable.
    if (text.empty() || !is_valid_utf8(text))
        return false;
    for (size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U8_NEXT_UNSAFE(reinterpret_cast<const uint8_t*>(text.data()), i, c);
        // Rejects the C0 controls, DEL and the C1 controls.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return false;
    }
    return true;
}

// The pressed Slider's keys; true when one was used. A pressed control that is
// gone is forgotten and the key goes on.
bool pressed_control_key(HostState& host, std::string_view name)
{
    WindowState& w = *host.window;
    // The caller has checked that pressed_control is set.
    const ViewNode* control = find_window_view(w, *w.pressed_control);
    if (control == nullptr) {
        w.pressed_control.reset();
        return false;
    }
    // Escape releases any pressed control, Slider or not, and uses up the key.
    if (name == "escape") {
        w.pressed_control.reset();
        return true;
    }
    // Any other key for a control that is not a Slider goes on.
    if (control->kind != ViewKind::slider)
        return false;
    double direction = 0.0;
    if (name == "up" || name == "right")
        direction = 1.0;
    else if (name == "left" || name == "down")
        direction = -1.0;
    else
        return false;
    // Stepping by keyboard shows the focus ring.
    w.focus_ring = true;
    step_slider(host, control->id, direction);
    return true;
}

void edit(HostState& host, EditCode op, EditMode mode = EditMode::character, bool extend = false)
{
    edit_text(host, EditOp{.op = op, .mode = mode, .extend = extend});
}

}  // namespace

bool is_edit_key(const HostState& host, std::string_view name, Modifiers modifiers)
{
    // This holds only for a single character among a, c, v, x and z, with Ctrl and without Alt,
    // while some field has the text focus.
    return name.size() == 1 && std::string_view("acvxz").find(name[0]) != std::string_view::npos &&
           modifiers.ctrl && !modifiers.alt && host.window->text_focus.has_value();
}

void route_key(HostState& host, std::string_view name, std::string_view typed, Modifiers modifiers,
               bool /*repeat: routed like a first press*/)
{
    WindowState& w = *host.window;
    // An open menu takes every key, and nothing below sees it.
    if (w.menus.open) {
        menu_navigation_key(host, name, modifiers);
        return;
    }

    // A shortcut that would run goes ahead of the pressed control, the edit keys and the onKey
    // handlers.
    if (shortcut_item_to_run(host, name, modifiers)) {
        menu_shortcut_key(host, name, modifiers);
        return;
    }

    // The pressed control gets keys only when no field is focused and no Ctrl, Alt or control flag
    // is held.
    if (!w.text_focus && !modifiers.ctrl && !modifiers.alt && !modifiers.control &&
        w.pressed_control && pressed_control_key(host, name))
        return;

    // Escape may first dismiss a popover through menu_shortcut_key; otherwise the key becomes a
    // key command.
    if (is_command_name(name) || modifiers.ctrl) {
        if (!menu_shortcut_key(host, name, modifiers))
            key_command(host, name, modifiers);
        return;
    }

    // Printable typed text is inserted even when the key name is a single letter.
    if (is_printable(typed)) {
        insert_text(host, Str(typed));
        return;
    }
    // A key that is neither a command nor printable reaches the onKey handlers by name only when
    // no field is focused; otherwise it is dropped.
    if (!host.window->text_focus)
        deliver_key_text(host, Str(name));
}

bool route_key_input(HostState& host, const KeyInput& key, Modifiers modifiers)
{
    // Releases are not routed.
    if (!key.pressed)
        return false;
    const std::optional<std::string> name = key_name(key);
    if (!name)
        return false;
    // True once the key is routed, whether or not anything used it.
    route_key(host, *name, key.text, modifiers, key.repeat);
    return true;
}

void key_command(HostState& host, std::string_view name, Modifiers modifiers)
{
    // Ctrl acts on lines and Alt on words; Ctrl wins when both are held.
    const EditMode mode = modifiers.ctrl  ? EditMode::line
                          : modifiers.alt ? EditMode::word
                                          : EditMode::character;
    const bool shift = modifiers.shift != 0;
    {
        const WindowState& w = *host.window;
        // With Ctrl, no focused field and a key target, the handlers get the key first as "cmd+"
        // or "cmd+shift+" plus the name (for example, Ctrl+Shift+S gives "cmd+shift+s"). Z is left
        // for undo.
        if (modifiers.ctrl && !w.text_focus && w.key_target && name != "z") {
            std::string text = shift ? "cmd+shift+" : "cmd+";
            text += name;
            if (deliver_key_text(host, Str(text)))
                return;
        }
        // Without Ctrl and with no focused field, the handlers get the plain name; if one takes
        // it, editing is skipped.
        if (!modifiers.ctrl && !host.window->text_focus && deliver_key_text(host, Str(name)))
            return;
    }

    // Single characters act only with Ctrl, and only a, c, x, v and z do anything.
    if (name.size() == 1) {
        if (!modifiers.ctrl)
            return;
        switch (name[0]) {
        case 'a':
            edit(host, EditCode::select_all);
            return;
        case 'c':
            edit(host, EditCode::copy);
            return;
        case 'x':
            edit(host, EditCode::cut);
            return;
        case 'v':
            edit(host, EditCode::paste);
            return;
        case 'z':
            // Shift makes this a redo.
            undo_redo_text(host, shift);
            return;
        default:
            return;
        }
    }
    if (name == "left") {
        edit(host, EditCode::move_left, mode, shift);
    } else if (name == "right") {
        edit(host, EditCode::move_right, mode, shift);
    } else if (name == "home") {
        // Home and End always move a whole line, whatever the modifiers.
        edit(host, EditCode::move_left, EditMode::line, shift);
    } else if (name == "end") {
        edit(host, EditCode::move_right, EditMode::line, shift);
    } else if (name == "up") {
        edit(host, EditCode::move_up, EditMode::character, shift);
    } else if (name == "down") {
        edit(host, EditCode::move_down, EditMode::character, shift);
    } else if (name == "backspace") {
        // Alt or Ctrl widen a deletion to a word or a line, as they do for moves.
        edit(host, EditCode::delete_backward, mode);
    } else if (name == "delete") {
        edit(host, EditCode::delete_forward, mode);
    } else if (name == "tab") {
        focus_next(host, shift);
    } else if (name == "enter" || name == "escape") {
        // Enter and Escape leave the field, and the host is marked dirty so the views run again.
        host.window->text_focus.reset();
        host.dirty = true;
    }
}

bool deliver_key_text(HostState& host, const Str& text)
{
    const WindowState& w = *host.window;
    // Empty text, or a window with no tree, reaches no handler.
    if (text.empty() || !w.root)
        return false;
    Closure<void(const Str&)> handler;
    // The key target's own handler comes first, when that view still exists and has one; then the
    // root's; then first_key_handler's pick.
    if (w.key_target) {
        if (const ViewNode* target = find_window_view(w, *w.key_target))
            handler = target->on_key;
    }
    if (!handler)
        handler = w.root->on_key ? w.root->on_key : first_key_handler(*w.root);
    if (!handler)
        return false;
    // The handler gets its own Str made from the text.
    handler(Str(text.view()));
    host.dirty = true;
    return true;
}

void focus_next(HostState& host, bool backwards)
{
    WindowState& w = *host.window;
    if (!w.root)
        return;
    const std::vector<const ViewNode*> layers = popover_layers(*w.root);
    // Tab cycles only within the topmost popover while one is open, else over the whole tree.
    const ViewNode& scope = layers.empty() ? *w.root : *layers.back();
    const std::vector<const ViewNode*> candidates = focusable_views(scope);
    if (candidates.empty())
        return;
    // The traversal starts from the focused field, else from the pressed control.
    const std::optional<ViewId> current = w.text_focus ? w.text_focus->view : w.pressed_control;
    const size_t n = candidates.size();
    // With no current view, or one not among the candidates, Tab goes to the first view and
    // Shift+Tab to the last.
    size_t next = backwards ? n - 1 : 0;
    for (size_t i = 0; current && i < n; ++i) {
        if (candidates[i]->id == *current) {
            // Wraps around. For example, with n = 3 and the current view at 0, backwards gives (0
            // + 2) % 3 = 2.
            next = backwards ? (i + n - 1) % n : (i + 1) % n;
            break;
        }
    }
    const ViewNode& chosen = *candidates[next];
    // Moving the focus throws away any pending composition.
    w.preedit.reset();
    if (chosen.kind == ViewKind::text_field) {
        const uint64_t end = read_field_text(chosen).size();
        // A field gains the focus with its whole text selected, from anchor 0 to the caret at its
        // end, scrolled to the start.
        w.text_focus = TextFocus{.view = chosen.id, .anchor = 0, .caret = end, .scroll_x = 0.0};
        w.pressed_control.reset();
    } else {
        // Any other focusable view becomes the pressed control, showing the focus ring, and takes
        // the text focus away from any field.
        w.pressed_control = chosen.id;
        w.focus_ring = true;
        w.text_focus.reset();
    }
    // The view function may declare views by where the focus is (a long list
    // keeps the focused row): it runs again, as after a click into a field.
    host.dirty = true;
}

}  // namespace quorin
