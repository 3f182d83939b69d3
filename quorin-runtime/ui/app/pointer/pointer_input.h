// quorin-runtime/ui/app/pointer/pointer_input.h: pointer activity turned into
// effects on the current window's view tree: presses and releases with click
// counting, the capture an onPointer view holds while its button is down,
// moves (to an open drawn menu, a drag, the capture, or hover), leaving the
// window, pinch, completed clicks on the built-in controls, the cursor, the
// hover highlight and the tooltip candidate.
//
// Every event to an onPointer view goes through send_pointer_event; the wheel
// and the scroll-bar and slider drags are scrolling's and sliders', a press in
// a text field is text editing's. The window side (cursor, redraw, scale) goes
// through the host's PointerOutput. Positions are logical pixels in window
// coordinates. Every closure may change the application's state; nothing here
// holds a view or a WindowState across one, and a view that is gone by its
// ViewId makes the step do nothing.
#pragma once
#include <cstdint>

#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/modifiers.h"

namespace quorin {

// Who took a button event, for the window code's redraws.
enum class ButtonTaker : uint8_t {
    menus,         // the drawn menus took the press, or the release after it was dropped
    pointer_view,  // an onPointer view received Down or Up
    other,         // anything else, nothing included
};

// A press or release of button 0 (left), 1 (right) or 2 (middle) at the
// pointer's position; other buttons are ignored. A press goes to the drawn
// menus first, then to an onPointer view when none holds the pointer (which
// then holds it), then, for the left button only, to a scroll bar, a text
// field, a Slider or the control that becomes the press target. A release is
// dropped after a press the menus took; otherwise it ends the capture of its
// own button, or, for the left button, the drags and the press: over the press
// target again it is a click, over empty space it clears the text focus.
ButtonTaker handle_pointer_button(HostState& host, int32_t button, bool pressed);

// The pointer moved to a position in physical pixels, divided by the scale of
// the output hook. The move goes to an open drawn menu, else a scroll-bar or
// slider drag, else the capturing view as Drag, else to hover and the cursor;
// then to the text selection being dragged, the hover highlight and the
// tooltip candidate. The window is redrawn when something shown may change.
void handle_pointer_moved(HostState& host, double physical_x, double physical_y);

// The pointer left the window: Leave to the hovered onPointer view (unless a
// view holds the pointer) at the last position seen in the window, or (0, 0);
// the tooltip candidate, a shown tooltip, the hover highlight and the last
// position are forgotten.
void handle_pointer_left(HostState& host);

// What the painter's hover highlight shows with the pointer at p: the reacting
// view hit there and the hoverBackground view under it.
HoverState hover_at(const WindowState& w, Point p);

// A pinch: Pinch with the delta as dy to the onPointer view under the pointer;
// nothing when there is none.
void handle_pinch(HostState& host, double delta);

// A completed click at the window point: the focuses are set by the hit
// (nothing else happens over empty space), then the hit control acts: a
// Button's action, a Toggle's flag inverted, the text focus to a TextField at
// its end, a Picker option's tag copied into the selection, an onTap closure, a
// Markdown link's destination to the view's link closure (without one, an
// "http://" or "https://" destination to the host's link_opener, or else to
// shell_open), a Slider's value; then the host is dirty. Nothing more when the
// hit view is gone.
void click_at(HostState& host, double x, double y);

// A click on link area `area` of a Markdown view: its destination, taken from the
// view's current layout, goes to the view's link closure whatever it is; a view
// without one hands a destination beginning "http://" or "https://" (case
// counts) to the host's link_opener, or to shell_open when that is empty, and
// ignores any other. No layout or an area out of range gives no destination and
// calls nothing. Then the host is dirty.
void click_markdown_link(HostState& host, const ViewNode& view, uint64_t area);

// Hover and leave at the point: Leave to the onPointer view hovered until now
// when the point is no longer over it, Hover with (dx, dy) to the onPointer
// view under the point. True when an onPointer view is under the point or was
// hovered until now.
bool pointer_hover(HostState& host, double x, double y, double dx, double dy, Modifiers modifiers);

// Keeps the tooltip candidate: the deepest view with a tooltip at the point
// starts a new wait on the runtime clock unless it is the candidate already (a
// suppressed candidate stays suppressed); no such view leaves nothing to show.
// True when a change hid a shown tooltip.
bool track_tooltip_target(HostState& host, double x, double y);

}  // namespace quorin
