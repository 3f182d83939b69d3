// quorin-runtime/ui/builtins/view_builtins.h: the builtins through which a view
// function declares its views: containers opened and later closed with `end`,
// leaves appended to the innermost open container, and the detached nodes
// (menu lists, popovers, secondary windows) opened against the view declared
// just before them. The modifiers that edit the view declared last are in
// modifier_builtins.h; typed wrappers for C++ callables in facade.h.
//
// Each builtin checks that a build is running (build_view_tree) and then takes
// one step of the view builder. Outside a build it does nothing and returns
// false or nothing; the closures it was given are released as it returns, so
// nothing of the caller's is kept. Bad values are repaired, never reported:
// alignments and placements are clamped, slider bounds and window sizes mended,
// icon indices out of range declare nothing. Only a view closure that doesn't
// balance its opening and closing calls ends the program ("no open view",
// "unbalanced end" at the caller's line).
//
// A text argument is copied into the node by reference; a closure passes with
// its environment, which the node then keeps alive. UI thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <source_location>
#include <string_view>

#include "quorin-runtime/lib/descriptor.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// ---- Containers, closed by end ----

// The containers open_stack opens, by its kind code.
enum class StackKind : int32_t { vstack = 0, hstack = 1, zstack = 2, scroll = 3 };

// Kind 0 opens a VStack, 1 an HStack, 2 a ZStack and any other value a Scroll.
// The alignment is clamped to 0..8; a ZStack keeps it (and no spacing), the
// others keep the part across their axis as start, centre or end (a Scroll as a
// VStack does).
void open_stack(int32_t kind, double spacing, int32_t alignment);
inline void open_stack(StackKind kind, double spacing, Alignment alignment)
{
    open_stack(int32_t(kind), spacing, int32_t(alignment));
}

// open_stack's container told apart from its siblings by `key` (an item's id)
// rather than by its place among them: when a row above it is removed, it keeps
// its id, and with it the text focus of a field inside and the records of its
// Views. A key taken twice in one container gives the second its place's id.
void open_keyed_stack(int32_t kind, double spacing, int32_t alignment, uint64_t key);
inline void open_keyed_stack(StackKind kind, double spacing, Alignment alignment, uint64_t key)
{
    open_keyed_stack(int32_t(kind), spacing, int32_t(alignment), key);
}

// A Picker whose children are its options, told apart by their tags; the
// binding answers the place of the selected value.
void Picker(SelectionBinding selection);

// A titled submenu inside a menu list or another menu.
void Menu(const Str& title);

// Opens a View container, hashed with the declaration salt, and answers the
// payload address of the state record kept under its id and key: made anew
// (zero-filled, `is_new` set) the first time, after a build without this view,
// or when the key changed. Without a state type, nothing. Outside a build it
// still answers a state, kept under id 0. A record of another type under the
// same id and key ends the program at the caller's line (view_state.h).
void* View(uint64_t salt, const TypeDescriptor* state_type, uint64_t key, bool& is_new,
           std::source_location where = std::source_location::current());

// Closes the innermost open container into the one below it.
void end(std::source_location where = std::source_location::current());

// ---- Long lists ----

// Leaves `count` places of the innermost open container empty: the views
// declared after them get the ids they would get after `count` more views, so
// a list that declares only the rows it shows keeps each row's id (and with it
// the row's focus and per-view state) wherever the shown rows begin. A count
// not above 0, or a call outside a build, does nothing.
void skip_views(int64_t count);

// Right after opening a container: the int64_t tag of its child that holds the
// keyboard focus (a text field being edited, or the slider the arrow keys
// move) in the tree that this build replaces; nothing when the focus is
// elsewhere, that child has no int64_t tag, or outside a build. A list that
// declares only some rows keeps the focused one with it.
std::optional<int64_t> focused_child_tag();

// ---- Leaves ----

void Text(const Str& text);
void Button(const Str& label, Closure<void()> action);
// A single-line field editing the bound text; the label shows while it is empty.
void TextField(const Str& label, TextBinding text);
void Toggle(const Str& label, FlagBinding flag);
// A minimum that is not finite becomes 0, a maximum that is not finite the
// minimum plus 1, and the smaller of the two is kept as the minimum; a step
// that is not finite or not above 0 becomes 0 (no stepping). `changed` may be
// empty.
void Slider(NumberBinding value, double minimum, double maximum, double step,
            Closure<void()> changed);
void Spacer();
void Divider();
// The built-in icon of that index (0..106), with its name; any other index
// declares nothing.
void Icon(int32_t index);
// The index of the built-in icon named `name` ("plus", "chevronDown", ...,
// case included). A name that no icon has is a programming error and ends the
// program.
int32_t icon_index(std::string_view name,
                   std::source_location where = std::source_location::current());
// The built-in icon of that name, as Icon(icon_index(name)).
void Icon(std::string_view name, std::source_location where = std::source_location::current());
// An icon drawn from the given SVG text, without an icon name.
void Svg(const Str& text);
// A view drawn by `draw`, called with its width and height at each paint; with
// `cache` set a recording is reused while the id, the key, the size and the
// theme stay the same.
void Canvas(Closure<void(double, double)> draw, bool cache, uint64_t cache_key);
// An item of a menu list or menu; the shortcut ("cmd+s") is kept as text.
void MenuItem(const Str& label, const Str& shortcut, bool checked, Closure<void()> action);
void MenuDivider();

// ---- Detached nodes ----

// Opens the menu list of the view declared last at this level: its menu bar
// when the flag is not 0, else its context menu. end_menu_list, with the same
// flag, hangs it on that view.
void MenuList(int32_t menu_bar_flag);
void end_menu_list(int32_t menu_bar_flag,
                   std::source_location where = std::source_location::current());

// Reads the binding first. While the bound flag is true and the view declared
// last at this level exists, opens a popover anchored to it, placed on the side
// 0..3 (clamped), and answers true: the caller declares its content and calls
// end_popover. Otherwise answers false.
bool Popover(FlagBinding presented, int32_t placement);
void end_popover(std::source_location where = std::source_location::current());

// Counts the call (so a window's id depends only on the Window calls before
// it), then reads the binding. While the bound flag is true, opens a secondary
// window of that size (each side at least 1; not a number gives 1) and answers
// true: the caller declares its content and calls end_window. Otherwise false.
bool Window(const Str& title, FlagBinding open, double width, double height);
void end_window(std::source_location where = std::source_location::current());

}  // namespace quorin
