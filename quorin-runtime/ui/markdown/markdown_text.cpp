// quorin-runtime/ui/markdown/markdown_text.cpp: markdown runs as styled ranges.
#include "quorin-runtime/ui/markdown/markdown_text.h"

#include <vector>

#include "quorin-runtime/ui/theme.h"

namespace quorin {

Box<TextLayout> markdown_text_layout(TextFormatCache& context, std::string_view text, double size,
                                     float weight, Rgba32 colour, std::span<const MarkdownRun> runs,
                                     std::optional<double> max_width)
{
    constexpr float strong_weight = 700.f;
    constexpr double code_size_factor = 0.92;
    std::vector<TextRun> ranges;
    ranges.reserve(runs.size());
    for (const MarkdownRun& r : runs) {
        TextRun range;
        range.start = r.start;
        range.end = r.end;
        range.weight = r.strong ? strong_weight : weight;
        range.style = r.emphasis ? 1 : 0;
        if (r.code) {
            // Code keeps its own colour inside a link: it reads as code first.
            range.size = code_size_factor * size;
            range.family = 1;
            range.colour = theme_colour(ThemeEntry::code_inline);
        } else {
            range.size = size;
            range.family = 0;
            if (r.link)
                range.colour = theme_colour(ThemeEntry::blue);
        }
        ranges.push_back(range);
    }
    const TextStyleSpec base{size, weight, 0, 0};
    return text_layout(context, text, base,
                       {.colour = colour,
                        .runs = ranges,
                        .line_spacing_mode = line_spacing_proportional,
                        .line_spacing = markdown_line_spacing,
                        .wrap = max_width.has_value(),
                        .max_width = max_width.value_or(0.0)});
}

}  // namespace quorin
