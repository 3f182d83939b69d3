// quorin-runtime/ui/text/caret.cpp: caret stops, line ends, vertical moves and
// selection rectangles over a TextLayout's lines.
#include "quorin-runtime/ui/text/caret.h"

#include <algorithm>

namespace quorin {

size_t line_index_at(const TextLayout& layout, uint64_t index)
{
    size_t found = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].start <= index)
            found = i;
    }
    return found;
}

double caret_x(const TextLine& line, uint64_t index)
{
    const std::vector<CaretStop>& stops = line.stops;
    if (index < line.end || (!stops.empty() && stops.back().index >= index)) {
        if (stops.empty())
            return 0.0;
        double x = stops.front().x;
        for (const CaretStop& s : stops) {
            if (s.index > index)
                break;
            x = s.x;
        }
        return x;
    }
    return line.width;
}

uint64_t line_end_position(const TextLayout& layout, size_t line)
{
    if (line + 1 >= layout.lines.size())
        return layout.text_length;
    const TextLine& l = layout.lines[line];
    const TextLine& next = layout.lines[line + 1];
    // Only a break of one byte is stepped over: the caret then stands before it,
    // at the end of what the line shows.
    if (!l.stops.empty() && next.start == l.stops.back().index + 1 && next.start == l.end)
        return l.stops.back().index;
    return l.end;
}

uint64_t next_caret_stop(const TextLayout& layout, uint64_t index)
{
    uint64_t best = layout.text_length;
    bool found = false;
    for (const TextLine& line : layout.lines) {
        for (const CaretStop& s : line.stops) {
            if (s.index > index && (!found || s.index < best)) {
                best = s.index;
                found = true;
            }
        }
    }
    return best;
}

uint64_t prev_caret_stop(const TextLayout& layout, uint64_t index)
{
    uint64_t best = 0;
    for (const TextLine& line : layout.lines) {
        for (const CaretStop& s : line.stops) {
            if (s.index < index && s.index > best)
                best = s.index;
        }
    }
    return best;
}

uint64_t line_end_at(const TextLayout& layout, uint64_t index)
{
    return line_end_position(layout, line_index_at(layout, index));
}

uint64_t vertical_caret_stop(const TextLayout& layout, uint64_t index, bool up)
{
    const size_t n = layout.lines.size();
    if (n == 0)
        return up ? 0 : layout.text_length;
    const size_t i = line_index_at(layout, index);
    const double x = caret_x(layout.lines[i], index);
    if (up && i == 0)
        return 0;
    if (!up && i + 1 == n)
        return layout.text_length;
    return caret_stop_at_x(layout, up ? i - 1 : i + 1, x);
}

uint64_t caret_stop_at_x(const TextLayout& layout, size_t line, double x)
{
    const TextLine& target = layout.lines[line];
    for (size_t k = 0; k < target.stops.size(); ++k) {
        const CaretStop& s = target.stops[k];
        const double next_x = k + 1 < target.stops.size() ? target.stops[k + 1].x : target.width;
        if (x < (s.x + next_x) / 2.0)
            return s.index;
    }
    // A line without stops ends where the next one starts (at the text's end
    // for the last line), which is also its end position.
    return line_end_position(layout, line);
}

std::vector<SelectionRect> selection_rects(const TextLayout& layout, uint64_t start, uint64_t end)
{
    std::vector<SelectionRect> rects;
    if (start >= end)
        return rects;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const bool is_last = i + 1 == layout.lines.size();
        if (!(line.start < end && (start < line.end || is_last)))
            continue;
        const double left = caret_x(line, std::max(start, line.start));
        // A range that goes on to the next line takes in the line's break, which
        // has no width of its own: give it some, so that the selection shows.
        const double right =
            end < line.end || is_last ? caret_x(line, end) : std::max(line.width, left + 4.0);
        if (left < right)
            rects.push_back({left, line.top, right, line.bottom});
    }
    return rects;
}

}  // namespace quorin
