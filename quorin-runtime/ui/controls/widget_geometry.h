// quorin-runtime/ui/controls/widget_geometry.h: where the painter puts the parts
// of a control that input must find again: a Scroll's bars, a Slider's track,
// a text field's text origin, and the caret and selection over laid-out text.
// Pointer input and text editing ask the same functions, so what is drawn and
// what is hit agree.
// All in device-independent pixels of the window.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/point.h"
#include "quorin-runtime/ui/rect.h"
#include "quorin-runtime/ui/text/caret.h"
#include "quorin-runtime/ui/text_layout.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The node's content rectangle as the painter sees it: its bounds inset by its
// padding, each size at least 0. (Unlike `content_rect`, never shrunk to the
// content by an alignment.)
Rect padded_bounds(const ViewNode& node);

struct ScrollBar {
    bool present = false;  // the rest is 0 when the bar is absent
    Rect track;
    Rect thumb;
    double max_offset = 0.0;  // the largest scroll offset along the bar
};

struct ScrollBarGeometry {
    ScrollBar vertical;
    ScrollBar horizontal;  // never present in this system
};

// A Scroll's bars: the vertical one shows when its content rectangle B is at
// least 40 high and the content overflows it by more than 0.5. Its track is
// 6 wide, 3 in from B's top, bottom and (after the thumb) right edge; the thumb
// is min(track, max(28, B.h · track / content height)) long and placed by the
// stored offset over the overflow. Any other kind of view has no bars.
ScrollBarGeometry scrollbar_geometry(const ViewNode& node, const WindowState& window);

// Where a Slider's knob centre travels, along x: from 9 right of the content's
// left edge over the content width less 18 (at least 0), so that the knob
// stays inside the content.
struct SliderTrack {
    double start = 0.0;
    double length = 0.0;
};

SliderTrack slider_track(const ViewNode& node);

struct CaretAndSelection {
    std::optional<SelectionRect> caret;    // 1.5 wide; none when the caret's line has no height
    std::vector<SelectionRect> selection;  // from the smaller of caret and anchor to the larger
};

// The caret box at `caret` (on the last line starting at or before it, at
// caret_x) and the selection rectangles between caret and anchor, both in the
// layout's coordinates. A layout without lines has no caret box.
CaretAndSelection caret_and_selection(const TextLayout& layout, uint64_t caret, uint64_t anchor);

// Where a focused field's caret shows in its laid-out text: at the caret, or,
// while a composition is under way, at the composition's cursor (its end when
// it has none), counted from the selection's start, where layout spliced the
// composition into the text.
uint64_t shown_caret(const TextFocus& focus, const Preedit* composition);

// Where a TextField's text starts: 8 right of the content's left edge, centred
// vertically on the taller of its text and label layouts (on the content's top
// edge unless it has both).
Point text_field_origin(const ViewNode& node);

}  // namespace quorin
