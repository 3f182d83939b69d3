// quorin-runtime/ui/text/caret.h: where a caret can go in laid-out text, and
// which rectangles cover a selected range. Everything here reads the lines and
// caret stops that the text back end copied into a TextLayout, never the back
// end's own layout, so it needs no font and no window. Word boundaries, which
// read the text itself, are in words.h.
//
// Every index is a byte index into the laid-out text. Callers pass indices that
// come from these queries, from caret stops or from line boundaries; another
// index gives some index of the layout, never a fault.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quorin-runtime/ui/text_layout.h"

namespace quorin {

// A highlighted rectangle of a selection, from the layout's top-left corner.
struct SelectionRect {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// The line that holds `index`: the last line that starts at or before it, else
// the first line (0 also for a layout without lines).
size_t line_index_at(const TextLayout& layout, uint64_t index);

// Where a caret at `index` stands on `line`. When the index lies before the
// line's end, or not past its last stop: the x of the last stop at or before
// the index (the first stop's when all lie after it, 0 when there are none).
// Otherwise (at the line's end, past its last stop): the line's width,
// so that the caret stands at the last character's right edge.
double caret_x(const TextLine& line, uint64_t index);

// Where the caret goes for "end of line" on line `line`: the text's length on
// the last line; before the line's break when the line ends in a one-byte
// break (a line feed, or the space at which a long line wrapped), that is when
// the next line starts one byte after the line's last stop; else the line's end.
// A line number past the last line gives the text's length.
uint64_t line_end_position(const TextLayout& layout, size_t line);

// The smallest stop index above `index` over all lines; the text's length when
// there is none.
uint64_t next_caret_stop(const TextLayout& layout, uint64_t index);

// The largest stop index below `index` over all lines; 0 when there is none.
uint64_t prev_caret_stop(const TextLayout& layout, uint64_t index);

// The end position (line_end_position) of the line that holds `index`.
uint64_t line_end_at(const TextLayout& layout, uint64_t index);

// The index one line up or down from `index` that lies nearest the same x: the
// first stop of the other line whose midpoint with the next stop (with the
// line's width for the last stop) lies right of the x. Up from the first line
// gives 0, down from the last the text's length; past every midpoint, the other
// line's end position.
uint64_t vertical_caret_stop(const TextLayout& layout, uint64_t index, bool up);

// The index on line `line` nearest the x: its first stop whose midpoint with
// the next stop (with the line's width for the last stop) lies right of x;
// past every midpoint, the line's end position (line_end_position). The line
// must be one of the layout's.
uint64_t caret_stop_at_x(const TextLayout& layout, size_t line, double x);

// One rectangle per line that [start, end) touches, top to bottom; none when
// start >= end. A range that goes on past a line covers it to the line's width,
// and at least 4 DIPs past where the range starts on it, so that a selected line
// break can be seen. A line where the range covers no width gets no rectangle.
std::vector<SelectionRect> selection_rects(const TextLayout& layout, uint64_t start, uint64_t end);

}  // namespace quorin
