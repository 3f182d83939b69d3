// quorin-runtime/ui/builtins/modifier_builtins.h: the modifiers and handler
// builtins, which edit the view declared last: the last child of the innermost
// open container, that is the leaf appended last or the container closed last
// at the current level. With no such view (no build running, or a container
// just opened) a call changes nothing and releases what it was given.
//
// Every modifier replaces what an earlier call set, except `padding`, whose
// calls add up, and `frame` and `font`, which replace only the parts given.
// Colours are resolved when the call is made, with the theme then in force.
// Handlers fill one slot each; the last call wins and the closure it replaces
// is released. UI thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <source_location>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/descriptor.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/cursor_kind.h"
#include "quorin-runtime/ui/font_weight.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {

struct PointerEvent;

// ---- Modifiers ----

void background(const ThemeColour& colour, double radius);
void border(const ThemeColour& colour, double width, double radius);
// Filled only while the view is the hovered one.
void hoverBackground(const ThemeColour& colour, double radius);
// The text and icon colour of the view, inherited by its children.
void foreground(const ThemeColour& colour);

// Sets the font size when given, and the weight for index 0, 1, 2 or 3 (400,
// 500, 600, 700) when given. Any other weight index is a programming error and
// ends the program.
void font(std::optional<double> size, std::optional<int32_t> weight,
          std::source_location where = std::source_location::current());
inline void font(std::optional<double> size, FontWeight weight,
                 std::source_location where = std::source_location::current())
{
    font(size, int32_t(weight), where);
}

// The size constraints, each replacing its field only when given. Width and
// height are kept as given; a minimum or maximum above 0 as given (+infinity
// included), any other value (0, negative, not a number) as 0; the alignment is
// clamped to 0..8.
struct FrameValues {
    std::optional<double> width = {}, height = {};
    std::optional<double> min_width = {}, max_width = {};
    std::optional<double> min_height = {}, max_height = {};
    std::optional<int32_t> alignment = {};
};
void frame(const FrameValues& values);

// Adds to the view's padding, side by side.
void padding(double top, double leading, double bottom, double trailing);

// A cursor kind, clamped to 0..255.
void cursor(int32_t kind);
inline void cursor(CursorKind kind)
{
    cursor(int32_t(kind));
}

// Replaces the tooltip; an empty text removes it.
void tooltip(const Str& text);

// Replaces the tag with a copy of the value at `value`: the type's size in
// bytes, then its clone applied to the copy. The earlier tag is dropped with its
// own type. Neither may be null.
void tag(const void* value, const TypeDescriptor* type);

// ---- Handlers ----

// A click on the view that no control inside it takes.
void onTap(Closure<void()> action);
// After the first frame in which the view is present.
void onAppear(Closure<void()> action);
// Keys and typed text that no text field takes.
void onKey(Closure<void(const Str&)> action);
// Pointer events over the view, in its own coordinates.
void onPointer(Closure<void(const PointerEvent&)> action);
// The view's new width and height after layout, when they changed.
void onSizeChange(Closure<void(double, double)> action);
// On a Scroll: its vertical offset and the height it shows its content in
// (inside its padding) after layout, when either changed: a list that declares
// only the rows it shows learns which ones those are. The offset is the one
// drawn, kept within what the content allows.
void onScroll(Closure<void(double, double)> action);
// Each file the program is asked to open.
void onOpenFile(Closure<void(const Str&)> action);
// The window's close button, instead of closing the window.
void onCloseRequest(Closure<void()> action);

}  // namespace quorin
