// quorin-runtime/ui/render/text_lines.cpp: the steps both shapers share.
#include "quorin-runtime/ui/render/text_lines.h"

#include <algorithm>
#include <cmath>

#include "quorin-runtime/lib/utf8.h"

namespace quorin {

size_t char_length(std::string_view s, size_t i)
{
    size_t bad = 0;
    const size_t n = utf8_sequence(s, i, bad);
    return n > 0 ? n : 1;
}

uint64_t ceil_to_boundary(std::string_view s, uint64_t i)
{
    if (i >= s.size())
        return s.size();
    const uint64_t start = utf8_char_start(s, i);
    return start == i ? i : start + char_length(s, start);
}

std::optional<ByteRange> run_range(std::string_view text, const TextRun& run)
{
    const uint64_t start = ceil_to_boundary(text, run.start);
    const uint64_t end = ceil_to_boundary(text, run.end);
    if (start >= end)
        return std::nullopt;
    return ByteRange{start, end};
}

std::vector<ColourRange> colour_ranges(std::string_view text, std::span<const TextRun> runs)
{
    std::vector<ColourRange> ranges;
    for (const TextRun& run : runs) {
        const auto r = run_range(text, run);
        if (!r || !run.colour)
            continue;
        // Texts are below 2^31 bytes (longer ones get the empty-line layout).
        ranges.push_back({uint32_t(r->start), uint32_t(r->end - r->start), *run.colour});
    }
    return ranges;
}

bool is_valid_text_size(double size)
{
    // Pango keeps sizes in 1/1024 pixel in an int.
    return std::isfinite(size) && size > 0.0 && size < 1.0e6;
}

std::optional<double> spaced_line_height(int mode, double value, double size)
{
    double h = 0.0;
    if (mode == line_spacing_absolute)
        h = value;
    else if (mode == line_spacing_proportional)
        h = size * value;
    else
        return std::nullopt;
    if (!(std::isfinite(h) && h > 0.0 && h < 1.0e6))
        return std::nullopt;
    return h;
}

void finish_lines(TextLayout& layout, std::span<const double> trimmed, int alignment,
                  std::vector<double>& shifts)
{
    for (TextLine& line : layout.lines) {
        std::stable_sort(line.stops.begin(), line.stops.end(),
                         [](const CaretStop& a, const CaretStop& b) { return a.index < b.index; });
        const auto repeats =
            std::unique(line.stops.begin(), line.stops.end(),
                        [](const CaretStop& a, const CaretStop& b) { return a.index == b.index; });
        line.stops.erase(repeats, line.stops.end());
    }
    double width = 0.0;
    for (size_t i = 0; i < trimmed.size(); ++i)
        width = i == 0 ? trimmed[0] : std::max(width, trimmed[i]);
    layout.width = width;

    const double f = alignment == text_align_centre     ? 0.5
                     : alignment == text_align_trailing ? 1.0
                                                        : 0.0;
    shifts.assign(layout.lines.size(), 0.0);
    if (f == 0.0)
        return;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const double s = (width - trimmed[i]) * f;
        TextLine& line = layout.lines[i];
        for (CaretStop& stop : line.stops)
            stop.x += s;
        line.width += s;
        shifts[i] = s;
    }
}

}  // namespace quorin
