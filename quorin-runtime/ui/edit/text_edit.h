// quorin-runtime/ui/edit/text_edit.h: editing in a TextField. A window keeps
// which field has the text focus, with its caret and selection (TextFocus, in
// edit_state.h); keys and the pointer turn into EditOps that move them and
// change the field's text, which lives in the application behind the field's
// binding. Every change is recorded for undo (edit_history.h) and keeps the
// caret in view (caret_scroll.h).
//
// Caret stops, line ends and vertical moves come from the field's laid-out text,
// word boundaries from the text itself (ui/text). Copy and paste go through the
// window system's clipboard (the calling thread's platform), or in the script
// mode through the runtime's private clipboard, as the host's ClipboardMode says.
#pragma once
#include <cstdint>
#include <optional>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

enum class EditCode : uint8_t {
    insert = 0,           // the selection is replaced by `text`
    delete_backward = 1,  // the selection, else back to the mode's target
    delete_forward = 2,   // the selection, else on to the mode's target
    move_left = 3,        // by the mode; a selection collapses to its start
    move_right = 4,       // by the mode; a selection collapses to its end
    move_up = 5,
    move_down = 6,
    select_all = 7,
    copy = 8,
    cut = 9,
    paste = 10,     // line breaks become spaces
    press_at = 11,  // places the caret, or selects a word or everything by `clicks`
    drag_to = 12,   // extends what the press selected
};

// The targets of deleting and moving sideways.
enum class EditMode : uint8_t {
    character = 0,  // the next or previous caret stop
    word = 1,       // the start of the word before, the end of the word after
    line = 2,       // the caret's line's start or end
};

struct EditOp {
    EditCode op = EditCode::insert;
    EditMode mode = EditMode::character;
    bool extend = false;  // keep the anchor (Shift): moves and presses
    uint32_t clicks = 0;  // a press's click count
    Str text = {};        // an insert's
    Point point = {};     // a press's or a drag's, in the field's text coordinates
};

// Applies the operation to the focused field. Nothing (an insert's text is
// dropped) without a text focus, or when the focused view is gone, is no
// TextField or has not been laid out. A change of the text is written through
// the binding, recorded for undo, makes the field the last edited and marks the
// host dirty; when the host is not dirty afterwards, the caret is scrolled into
// view at once, else the frame does so after the next layout.
void edit_text(HostState& host, const EditOp& op);

// The input method's composition, shown in the focused field at the selection:
// discarded when no field has the text focus or the text is empty.
void set_preedit(HostState& host, const Str& text, std::optional<uint64_t> cursor);

// A left press at the window point (x, y) on the TextField `view`, with Shift
// (`extend`) and the click count: clears the pressed control and the key target,
// gives the field the text focus (caret at the end of its text) when it lacks
// it, then places the caret or selects there.
void text_field_press(HostState& host, ViewId view, double x, double y, bool extend,
                      uint32_t clicks);

// A pointer move while selecting text, at the window point (x, y).
void text_field_drag(HostState& host, double x, double y);

// Where a field's text coordinates start in the window: the window point
// (px, py) lies at (px - origin_x + scroll_x, py - origin_y) in the text.
struct TextFieldGeometry {
    double origin_x = 0.0, origin_y = 0.0;
    double scroll_x = 0.0;  // the focused field's; 0 for any other
};

// Nothing when the window has no TextField with that id.
std::optional<TextFieldGeometry> text_field_geometry(const WindowState& window, ViewId view);

}  // namespace quorin
