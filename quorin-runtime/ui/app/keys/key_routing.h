// quorin-runtime/ui/app/keys/key_routing.h: where a pressed key goes in the
// current window. In a fixed order, the first taker wins: an open drawn menu, a
// menu-bar shortcut, the pressed Slider's arrows, the editing and navigation
// keys (through the menu shortcuts, the popover's Escape and the key commands),
// and last typed text or the key's name to the focused field or an onKey
// handler. Tab moves the keyboard focus among the TextFields and Sliders.
//
// Three focuses live side by side in a window: the text focus (a TextField),
// the pressed control (a Slider that takes the arrows) and the key target (the
// view whose onKey handler hears keys while no field has the text focus).
#pragma once
#include <string_view>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/modifiers.h"
#include "quorin-runtime/ui/platform/platform_event.h"

namespace quorin {

// Routes one pressed key by its name, the text it types (empty for keys that
// type nothing) and the modifiers. A repeated key is routed like a first press.
void route_key(HostState& host, std::string_view name, std::string_view typed, Modifiers modifiers,
               bool repeat);

// Routes a key event of the window system: only presses of keys that have a
// name (key_names.h); true when it was routed. A lone modifier key is not.
bool route_key_input(HostState& host, const KeyInput& key, Modifiers modifiers);

// Ctrl with "a", "c", "v", "x" or "z", no Alt, while a field has the text focus:
// the keys the field takes before any menu item that uses them.
bool is_edit_key(const HostState& host, std::string_view name, Modifiers modifiers);

// The key as a command: with Ctrl and no text focus, "cmd+" ["shift+"] name to
// the key target's onKey handler (not for "z"); without Ctrl or text focus the
// name to the onKey handlers; otherwise the focused field's editing (moves by
// character, by word with Alt, by line with Ctrl), undo and redo, Tab, and
// Enter and Escape, which end the editing.
void key_command(HostState& host, std::string_view name, Modifiers modifiers);

// Hands a key name or typed text to an onKey handler: the key target's when it
// still exists and has one, else the root's, else the first in tree order. True
// (and dirty) when one took it; false for an empty text.
bool deliver_key_text(HostState& host, const Str& text);

// Tab (and Shift+Tab, `backwards`): the next TextField or Slider in tree order
// after the focused one, wrapping, within the innermost open popover, else the
// whole window. A field gets the text focus with all its text selected; a
// Slider becomes the pressed control with its focus ring. The host is marked
// dirty, so that views declared by where the focus is are declared anew.
void focus_next(HostState& host, bool backwards);

}  // namespace quorin
