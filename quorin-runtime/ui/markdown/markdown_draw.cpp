// quorin-runtime/ui/markdown/markdown_draw.cpp: stacking markdown blocks, and
// the per-thread cache of the results.
//
// Sections: the cache key; the builder (quotes, then one function per block
// kind); draw_markdown.
#include "quorin-runtime/ui/markdown/markdown_draw.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <utility>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/highlight/highlight.h"
#include "quorin-runtime/ui/image/image_cache.h"
#include "quorin-runtime/ui/markdown/markdown.h"
#include "quorin-runtime/ui/markdown/markdown_text.h"
#include "quorin-runtime/ui/siphash.h"
#include "quorin-runtime/ui/text/caret.h"
#include "quorin-runtime/ui/theme.h"

namespace quorin {
namespace {

// ---- The cache key ----

MarkdownCacheKey cache_key(std::string_view text, std::string_view base_folder, double width,
                           const TextStyle& style)
{
    SipHasher h;
    siphash_write_text(h, text);
    siphash_write_text(h, base_folder);
    return MarkdownCacheKey{siphash_finish(h), std::bit_cast<uint64_t>(width),
                            std::bit_cast<uint64_t>(style.size), style.colour, is_dark()};
}

// ---- The builder ----

constexpr double list_indent = 22.0;
constexpr double quote_indent = 14.0;  // the text's inset inside a quote
constexpr double quote_narrowing = 28.0;
constexpr double quote_padding = 8.0;  // above the first and below the last quoted block
constexpr double least_width = 40.0;
constexpr double marker_gap = 8.0;  // between a list marker's right edge and the text
constexpr double code_inset = 10.0;
constexpr double cell_padding_x = 8.0, cell_padding_y = 5.0;
constexpr double least_column = 36.0;
constexpr float bold = 700.f, semibold = 600.f, regular = 400.f;

// `v` when it is above `floor`, else `floor` (a NaN too).
double at_least(double v, double floor)
{
    return v > floor ? v : floor;
}

// The first `count` characters of the text; each byte of an ill-formed
// sequence counts as a character, as the caret queries count them.
std::string_view first_characters(std::string_view text, size_t count)
{
    size_t i = 0;
    for (size_t n = 0; n < count && i < text.size(); ++n) {
        size_t bad = 0;
        const size_t len = utf8_sequence(text, i, bad);
        i += len > 0 ? len : 1;
    }
    return text.substr(0, i);
}

std::string_view byte_range(std::string_view text, uint64_t start, uint64_t end)
{
    start = std::min<uint64_t>(start, text.size());
    end = std::clamp<uint64_t>(end, start, text.size());
    return text.substr(start, end - start);
}

struct OpenQuote {
    double top = 0.0;
    size_t first_op = 0;  // where its background goes, under its content
};

struct Builder {
    TextFormatCache& context;
    const ParsedMarkdown& parsed;
    std::string_view base_folder;
    double width = 0.0;
    TextStyle style;
    MarkdownLayout out;
    double y = 0.0;
    std::optional<OpenQuote> quote;

    void add_text(double x, double top, Box<TextLayout> layout)
    {
        out.ops.emplace_back(MarkdownTextOp{x, top, std::move(layout)});
    }

    void add_box(ThemeEntry colour, double radius, double x, double top, double w, double h)
    {
        out.ops.emplace_back(MarkdownRoundedRectOp{theme_colour(colour), radius, x, top, w, h});
    }

    // One area per run with a link that names a destination; its rectangles are
    // those of the run's bytes in `layout`, moved by (dx, dy).
    void add_link_areas(const TextLayout& layout, std::string_view text,
                        const std::vector<MarkdownRun>& runs, double dx, double dy)
    {
        for (const MarkdownRun& r : runs) {
            if (!r.link || *r.link >= parsed.links.size())
                continue;
            LinkArea area;
            for (const SelectionRect& s : selection_rects(layout, r.start, r.end))
                area.rects.push_back(
                    Rect{s.left + dx, s.top + dy, s.right - s.left, s.bottom - s.top});
            area.text = Str(byte_range(text, r.start, r.end));
            area.destination = Str(parsed.links[*r.link]);
            out.link_areas.push_back(std::move(area));
        }
    }

    // The background and then the bar, inserted where the quote began, so that
    // they are drawn under its content.
    void close_quote()
    {
        const double h = y - quote->top + quote_padding;
        const auto at = out.ops.begin() + std::ptrdiff_t(quote->first_op);
        const MarkdownOp background = MarkdownRoundedRectOp{
            theme_colour(ThemeEntry::surface2), 6.0, 0.0, quote->top, width, h};
        const MarkdownOp bar =
            MarkdownRoundedRectOp{theme_colour(ThemeEntry::blue), 1.5, 0.0, quote->top, 3.0, h};
        out.ops.insert(at, {background, bar});
        y += quote_padding;
        quote.reset();
    }

    void text_block(const MarkdownText& t, double x0, double available)
    {
        const double size = style.size;
        double factor = 1.0;
        float weight = t.level > 0 ? bold : style.weight;
        if (t.level == 1)
            factor = 1.75;
        else if (t.level == 2)
            factor = 1.4;
        else if (t.level == 3)
            factor = 1.15;
        if (out.dump_text.view().empty())
            out.dump_text = Str(first_characters(t.text, 40));
        Box<TextLayout> layout = markdown_text_layout(context, t.text, factor * size, weight,
                                                      style.colour, t.runs, available);
        add_link_areas(*layout, t.text, t.runs, x0, y);
        if (t.marker) {
            Box<TextLayout> marker =
                markdown_text_layout(context, *t.marker, size, style.weight,
                                     theme_colour(ThemeEntry::secondary), {}, std::nullopt);
            const double mx = std::max(x0 - marker_gap - marker->width, 0.0);
            add_text(mx, y, std::move(marker));
        }
        const double height = layout->height;
        add_text(x0, y, std::move(layout));
        y += height;
        if (t.level == 1 || t.level == 2) {
            y += 0.3 * size;
            add_box(ThemeEntry::separator, 0.0, x0, y, available, 1.0);
            y += 1.0;
        }
    }

    void code_block(const MarkdownCode& c, double x0, double available)
    {
        const double size = 0.9 * style.size;
        std::vector<TextRun> ranges;
        if (c.highlight) {
            for (const CodeSpan& span : highlight_code(c.code)) {
                TextRun r;
                r.style = 2;  // the colour only
                r.start = span.start;
                r.end = span.end;
                r.colour = span.colour;
                ranges.push_back(r);
            }
        }
        const double text_width = at_least(available - 2 * code_inset, least_width);
        Box<TextLayout> layout = text_layout(context, c.code, TextStyleSpec{size, regular, 1, 0},
                                             {.colour = theme_colour(ThemeEntry::text),
                                              .runs = ranges,
                                              .line_spacing_mode = line_spacing_proportional,
                                              .line_spacing = markdown_line_spacing,
                                              .wrap = true,
                                              .max_width = text_width});
        const double h = layout->height + 2 * code_inset;
        add_box(ThemeEntry::subtle_surface, 6.0, x0, y, available, h);
        add_text(x0 + code_inset, y + code_inset, std::move(layout));
        y += h;
    }

    void image_block(const MarkdownImage& m, double x0, double available)
    {
        const std::string& d = m.destination;
        const std::string path =
            base_folder.empty() || d.starts_with('/') ? d : std::string(base_folder) + "/" + d;
        if (Box<ImageRecord> image = load_image(Str(path))) {
            const double w = image->width, h = image->height;
            const double s = std::min(available / std::max(w, 1.0), 1.0);
            out.ops.emplace_back(MarkdownPictureOp{x0, y, w * s, h * s, std::move(image)});
            y += h * s;
            return;
        }
        const std::string& placeholder = m.alternative_text.empty() ? d : m.alternative_text;
        const MarkdownRun italic{0, placeholder.size(), std::nullopt, false, true, false};
        Box<TextLayout> layout =
            markdown_text_layout(context, placeholder, style.size, style.weight,
                                 theme_colour(ThemeEntry::secondary), {&italic, 1}, available);
        const double height = layout->height;
        add_text(x0, y, std::move(layout));
        y += height;
    }

    void table_block(const MarkdownTable& t, double x0, double available)
    {
        constexpr double gutter = 2 * cell_padding_x;
        size_t n = 0;
        for (const auto& row : t.rows)
            n = std::max(n, row.size());
        if (n == 0)
            return;
        const double size = 0.95 * style.size;
        const auto row_weight = [&](size_t row) { return row == 0 ? semibold : style.weight; };
        // Natural widths: each cell on one line, a pixel to spare.
        std::vector<double> widths(n, 0.0);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            for (size_t i = 0; i < t.rows[r].size(); ++i) {
                const MarkdownCell& cell = t.rows[r][i];
                const Box<TextLayout> natural = markdown_text_layout(
                    context, cell.text, size, row_weight(r), style.colour, cell.runs, std::nullopt);
                widths[i] = std::max(widths[i], natural->width + 1.0);
            }
        }
        double sum = 0.0;
        for (double w : widths)
            sum += w;
        if (gutter * double(n) + sum > available) {
            // Shrink in proportion, but keep every column wide enough to read.
            const double k = std::max((available - gutter * double(n)) / sum, 0.05);
            sum = 0.0;
            for (double& w : widths) {
                w = std::max(w * k, least_column);
                sum += w;
            }
        }
        const double table_width = std::max(std::min(gutter * double(n) + sum, available), 1.0);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            double x = x0, tallest = 0.0;
            for (size_t i = 0; i < t.rows[r].size(); ++i) {
                const MarkdownCell& cell = t.rows[r][i];
                Box<TextLayout> layout = markdown_text_layout(
                    context, cell.text, size, row_weight(r), style.colour, cell.runs, widths[i]);
                const double cx = x + cell_padding_x, cy = y + cell_padding_y;
                add_link_areas(*layout, cell.text, cell.runs, cx, cy);
                tallest = std::max(tallest, layout->height);
                add_text(cx, cy, std::move(layout));
                x += widths[i] + gutter;
            }
            y += tallest + 2 * cell_padding_y;
            const double line = r == 0 ? 1.5 : 1.0;
            add_box(ThemeEntry::separator, 0.0, x0, y - line, table_width, line);
        }
    }

    void rule_block(double x0, double available)
    {
        add_box(ThemeEntry::separator, 0.0, x0, y, available, 1.0);
        y += 1.0;
    }

    void block(const MarkdownBlock& b, bool first)
    {
        double gap = 0.8;
        if (const auto* t = std::get_if<MarkdownText>(&b.payload)) {
            if (t->level > 0)
                gap = 1.4;
            else if (t->marker)
                gap = 0.35;
        }
        if (quote && !b.in_quote)
            close_quote();
        if (!first)
            y += gap * style.size;
        if (!quote && b.in_quote) {
            quote = OpenQuote{y, out.ops.size()};
            y += quote_padding;
        }
        const double depth = double(b.list_depth);
        const double x0 = list_indent * depth + (b.in_quote ? quote_indent : 0.0);
        const double available = at_least(
            width - list_indent * depth - (b.in_quote ? quote_narrowing : 0.0), least_width);
        switch (block_kind(b)) {
        case MarkdownBlockKind::text:
            text_block(std::get<MarkdownText>(b.payload), x0, available);
            break;
        case MarkdownBlockKind::code:
            code_block(std::get<MarkdownCode>(b.payload), x0, available);
            break;
        case MarkdownBlockKind::image:
            image_block(std::get<MarkdownImage>(b.payload), x0, available);
            break;
        case MarkdownBlockKind::table:
            table_block(std::get<MarkdownTable>(b.payload), x0, available);
            break;
        case MarkdownBlockKind::rule:
            rule_block(x0, available);
            break;
        }
    }

    MarkdownLayout build()
    {
        for (size_t i = 0; i < parsed.blocks.size(); ++i)
            block(parsed.blocks[i], i == 0);
        if (quote)
            close_quote();
        out.height = y;
        return std::move(out);
    }
};

}  // namespace

MarkdownLayoutCache& markdown_layout_cache()
{
    thread_local MarkdownLayoutCache cache;
    return cache;
}

// ---- draw_markdown ----

Box<MarkdownLayout> draw_markdown(TextFormatCache& context, std::string_view text,
                                  std::string_view base_folder, double width,
                                  const TextStyle& style)
{
    const MarkdownCacheKey key = cache_key(text, base_folder, width, style);
    std::vector<MarkdownCacheEntry>& entries = markdown_layout_cache().entries;
    for (const MarkdownCacheEntry& e : entries) {
        if (e.key == key)
            return e.layout;
    }
    const ParsedMarkdown parsed = parse_markdown(text);
    Builder builder{context, parsed, base_folder, width, style, {}, 0.0, std::nullopt};
    Box<MarkdownLayout> layout(builder.build());
    if (entries.size() >= markdown_cache_capacity)
        entries.erase(entries.begin());
    entries.push_back(MarkdownCacheEntry{key, layout});
    return layout;
}

}  // namespace quorin
