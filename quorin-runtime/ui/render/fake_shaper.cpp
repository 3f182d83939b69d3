// quorin-runtime/ui/render/fake_shaper.cpp: fixed advances, lines broken at
// line feeds and (when wrapping) at spaces.
#include "quorin-runtime/ui/render/fake_shaper.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "quorin-runtime/ui/render/text_lines.h"

namespace quorin {

namespace {

thread_local std::optional<FakeShaper> installed;

void free_fake_source(void* object)
{
    delete static_cast<FakeLayoutSource*>(object);
}

struct FakeChar {
    uint64_t start = 0;
    double advance = 0.0;
    bool is_space = false;  // U+0020, where a wrapped line may end
    bool is_white = false;  // space or tab: left out of the trimmed width
    bool is_line_feed = false;
};

std::vector<FakeChar> fake_chars(const FakeShaper& shaper, std::string_view text,
                                 const TextStyleSpec& style, std::span<const TextRun> runs)
{
    std::vector<FakeChar> chars;
    for (size_t i = 0; i < text.size(); i += char_length(text, i)) {
        FakeChar c;
        c.start = i;
        c.advance = style.size;
        c.is_space = text[i] == ' ';
        c.is_white = c.is_space || text[i] == '\t';
        c.is_line_feed = text[i] == '\n';
        chars.push_back(c);
    }
    // Until here `advance` holds each character's size; later runs win.
    for (const TextRun& run : runs) {
        const auto r = run_range(text, run);
        if (!r || run.style == 2 || !is_valid_text_size(run.size))
            continue;
        auto it = std::lower_bound(chars.begin(), chars.end(), r->start,
                                   [](const FakeChar& c, uint64_t i) { return c.start < i; });
        for (; it != chars.end() && it->start < r->end; ++it)
            it->advance = run.size;
    }
    for (FakeChar& c : chars)
        c.advance = shaper.advance > 0.0 ? shaper.advance : 0.5 * c.advance;
    return chars;
}

// One line of characters [first, last) and the byte where the next line starts.
void add_line(TextLayout& layout, std::vector<double>& trimmed, const std::vector<FakeChar>& chars,
              size_t first, size_t last, uint64_t start, uint64_t end, double height)
{
    TextLine line;
    line.start = start;
    line.end = end;
    double x = 0.0, ink = 0.0;
    for (size_t i = first; i < last; ++i) {
        const FakeChar& c = chars[i];
        line.stops.push_back({c.start, x});
        if (c.is_line_feed)
            continue;  // its stop is where the text ends; it has no advance
        x += c.advance;
        if (!c.is_white)
            ink = x;
    }
    if (line.stops.empty())
        line.stops.push_back({start, 0.0});
    line.width = x;
    line.top = layout.lines.empty() ? 0.0 : layout.lines.back().bottom;
    line.bottom = line.top + height;
    layout.lines.push_back(std::move(line));
    trimmed.push_back(ink);
}

}  // namespace

void install_fake_shaper(const FakeShaper& shaper)
{
    installed = shaper;
}

void remove_fake_shaper()
{
    installed.reset();
}

const FakeShaper* installed_fake_shaper()
{
    return installed ? &*installed : nullptr;
}

FakeShaperScope::FakeShaperScope(const FakeShaper& shaper)
    : had_previous_(installed.has_value()), previous_(installed.value_or(FakeShaper{}))
{
    install_fake_shaper(shaper);
}

FakeShaperScope::~FakeShaperScope()
{
    if (had_previous_)
        install_fake_shaper(previous_);
    else
        remove_fake_shaper();
}

TextLayout fake_text_layout(const FakeShaper& shaper, TextFormatCache& cache, std::string_view text,
                            const TextStyleSpec& style, const TextLayoutOptions& options)
{
    if (!is_valid_text_size(style.size))
        return empty_line_layout(text.size(), style.size, options.colour);
    cache.formats.try_emplace(text_format_key(style));

    const std::vector<FakeChar> chars = fake_chars(shaper, text, style, options.runs);
    const double height =
        spaced_line_height(options.line_spacing_mode, options.line_spacing, style.size)
            .value_or(shaper.line_height > 0.0 ? shaper.line_height : 1.2 * style.size);
    const double limit = options.max_width + 0.5;  // NaN: nothing is past it

    TextLayout layout;
    std::vector<double> trimmed;
    size_t line_first = 0;  // the first character of the line being built
    size_t opening =
        0;  // where a later line could start; 0 for nowhere (a line never starts there)
    double x = 0.0, x_at_opening = 0.0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const FakeChar& c = chars[i];
        if (c.is_line_feed) {
            add_line(layout, trimmed, chars, line_first, i + 1, chars[line_first].start,
                     c.start + 1, height);
            line_first = i + 1;
            opening = 0;
            x = 0.0;
            continue;
        }
        if (options.wrap && !c.is_space) {
            if (i > line_first && chars[i - 1].is_space) {
                opening = i;
                x_at_opening = x;
            }
            if (x + c.advance > limit && opening > line_first) {
                add_line(layout, trimmed, chars, line_first, opening, chars[line_first].start,
                         chars[opening].start, height);
                line_first = opening;
                x -= x_at_opening;
                opening = 0;
            }
        }
        x += c.advance;
    }
    const uint64_t last_start = line_first < chars.size() ? chars[line_first].start : text.size();
    add_line(layout, trimmed, chars, line_first, chars.size(), last_start, text.size(), height);

    std::vector<double> shifts;
    finish_lines(layout, trimmed, options.alignment, shifts);
    layout.colour_ranges = colour_ranges(text, options.runs);
    layout.colour = options.colour;
    layout.height = layout.lines.back().bottom;
    layout.text_length = text.size();
    layout.backend = BackendLayout(new FakeLayoutSource{std::string(text),
                                                        style,
                                                        {options.runs.begin(), options.runs.end()},
                                                        options.wrap,
                                                        options.max_width},
                                   BackendLayoutDeleter{&free_fake_source});
    return layout;
}

const FakeLayoutSource* fake_layout_source(const TextLayout& layout)
{
    if (!layout.backend || layout.backend.get_deleter().free_fn != &free_fake_source)
        return nullptr;
    return static_cast<const FakeLayoutSource*>(layout.backend.get());
}

}  // namespace quorin
