// app/report/report_pages.cpp: the PDF pages of the report.
#include "app/report/report_pages.h"

#include <algorithm>
#include <vector>

#include "app/report/report_figures.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "quorin-runtime/ui/pdf/pdf_export.h"
#include "quorin-runtime/ui/theme.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::Str;
using quorin::ThemeColour;
using quorin::ThemeEntry;

constexpr ThemeColour text_colour = entry_colour(ThemeEntry::text);
constexpr ThemeColour tertiary = entry_colour(ThemeEntry::tertiary);
const ThemeColour band_colour{quorin::colour_tag_rgb, quorin::ColourRecord{236, 238, 242, 1.0}};
constexpr ThemeColour no_halo = entry_colour(ThemeEntry::clear);

constexpr double figure_height = 290;
constexpr double cell_size = 8.5;     // the tables' text
constexpr double cell_padding = 12;   // a column's width beyond its widest cell
constexpr double row_height = 14;     // a row of one line
constexpr double cell_line = 11;      // each further line of a row
constexpr double caption_size = 8.5;  // the figures' captions
constexpr double title_size = 20;
constexpr double footer_size = 8;
constexpr double title_line = 25;       // between the lines of a long title
constexpr double heading_advance = 34;  // 8 above the heading, 26 for it and its rule
constexpr double heading_room = 60;     // a heading's room, at the least

void text(const Str& s, double x, double y, double size, const ThemeColour& colour,
          FontWeight weight, Alignment anchor = Alignment::top_leading)
{
    quorin::canvas_text(s, x, y, size, colour, weight, anchor, 0, no_halo, 0);
}

// The block loop's page: its size, its footer and the cursor, and the figures
// drawn so far out of all.
struct Pages {
    double width;
    double height;
    ReportFooter footer;
    ReportPageState& state;
    int64_t figures_drawn = 0;
    int64_t figures = 0;

    double limit() const { return height - report_bottom_room; }
    double band() const { return width - 2 * report_margin; }

    // A new page when `need` more points would pass the lowest line; true when
    // it began one. A piece taller than a whole page asks for a page: it starts
    // at the top of one and goes on over the next.
    bool ensure_room(double need)
    {
        if (state.y + std::min(need, limit() - report_top) <= limit())
            return false;
        new_page();
        return true;
    }

    void new_page()
    {
        report_page_footer(footer);
        quorin::canvas_end_page();
        ++*state.page;
        state.y = report_top;
    }
};

// A table laid out for the band: the columns' widths, each row's cells broken
// into the lines that fit their column, and each row's height.
struct TableLayout {
    std::vector<double> widths;
    double band = 0;
    std::vector<std::vector<Array<Str>>> cells;  // row → cell → lines
    std::vector<int64_t> lines;                  // row → its most lines in a cell
    std::vector<double> heights;
};

// A text this long may be far too wide to lay out whole: its width is found
// only as far as a limit (Pango counts widths only to 2^31 / 1024 pixels).
constexpr int64_t long_text_bytes = 4096;

// Whether the text fits within `width`; a long one is laid out only as far as
// the width reaches.
bool fits_within(const Str& text, double size, FontWeight weight, double width)
{
    return quorin::canvas_text_fit(text, size, weight, width) >= uint64_t(text.size());
}

// The text's width, or `limit` when it is wider.
double width_up_to(const Str& text, double size, FontWeight weight, double limit)
{
    if (text.size() > long_text_bytes && !fits_within(text, size, weight, limit))
        return limit;
    return std::min(quorin::canvas_measure_text(text, size, weight), limit);
}

// The columns' widths within B: the natural widths when they fit. Otherwise a
// column no wider than an even share of what is left keeps its natural width,
// and the wider ones share the rest in proportion to their natural widths, so
// that short columns (numbers, units) are never broken for the sake of one long
// name.
std::vector<double> column_widths(const std::vector<double>& natural, double B)
{
    double total = 0;
    for (const double w : natural)
        total += w;
    if (total <= B)
        return natural;
    std::vector<double> widths(natural.size(), -1.0);  // −1: not yet fixed
    double left = B;
    for (bool fixed_one = true; fixed_one;) {
        fixed_one = false;
        int64_t open = 0;
        for (const double w : widths)
            open += w < 0;
        if (open == 0)
            break;
        const double share = left / double(open);
        for (size_t i = 0; i < natural.size(); ++i) {
            if (widths[i] < 0 && natural[i] <= share) {
                widths[i] = natural[i];
                left -= natural[i];
                fixed_one = true;
            }
        }
    }
    double rest = 0;
    for (size_t i = 0; i < natural.size(); ++i)
        if (widths[i] < 0)
            rest += natural[i];
    for (size_t i = 0; i < natural.size(); ++i)
        if (widths[i] < 0)
            widths[i] = natural[i] * left / rest;
    return widths;
}

TableLayout lay_out_table(const ReportBlock& block, double B)
{
    const Array<Array<Str>>& rows = block.rows;
    const int64_t n = rows.size() == 0 ? 1 : rows.at(0).size();
    std::vector<double> natural(size_t(std::max<int64_t>(n, 0)), cell_padding);
    for (int64_t i = 0; i < n; ++i) {
        double widest = 0;
        for (const Array<Str>& row : rows)
            if (i < row.size())
                widest =
                    std::max(widest, width_up_to(row.at(i), cell_size, FontWeight::semibold, B));
        natural[size_t(i)] = cell_padding + widest;
    }
    TableLayout t;
    t.widths = column_widths(natural, B);
    double total = 0;
    for (const double w : natural)
        total += w;
    t.band = std::min(B, total);
    bool first = true;
    for (const Array<Str>& row : rows) {
        std::vector<Array<Str>> cells;
        int64_t most = 1;
        for (int64_t j = 0; j < std::min(n, row.size()); ++j) {
            // Inside the column: 4 points before a cell at the left, 6 after one
            // at the right.
            const double room = t.widths[size_t(j)] - 10;
            cells.push_back(wrap_text(row.at(j), cell_size, room,
                                      first ? FontWeight::semibold : FontWeight::regular));
            most = std::max(most, cells.back().size());
        }
        t.cells.push_back(std::move(cells));
        t.lines.push_back(most);
        t.heights.push_back(row_height + cell_line * double(most - 1));
        first = false;
    }
    return t;
}

// Draws lines [from, to) of row r's cells at the cursor, which moves below them.
void paint_row_lines(Pages& pages, const TableLayout& t, size_t r, int64_t from, int64_t to)
{
    double& y = pages.state.y;
    const bool heading_row = r == 0;
    const double height = row_height + cell_line * double(to - from - 1);
    if (heading_row)
        quorin::canvas_fill_rounded_rect(report_margin, y - 2, t.band, height, band_colour, 0);
    double x = report_margin;
    for (size_t j = 0; j < t.cells[r].size(); ++j) {
        const double w = t.widths[j];
        const FontWeight weight = heading_row ? FontWeight::semibold : FontWeight::regular;
        const Array<Str>& lines = t.cells[r][j];
        double line_y = y;
        for (int64_t k = from; k < std::min(to, lines.size()); ++k) {
            if (j == 0)
                text(lines.at(k), x + 4, line_y, cell_size, text_colour, weight,
                     Alignment::top_leading);
            else
                text(lines.at(k), x + w - 6, line_y, cell_size, text_colour, weight,
                     Alignment::top_trailing);
            line_y += cell_line;
        }
        x += w;
    }
    y += height;
}

// The most a row may ask for: a row that fits on a page asks for all of its
// height and never splits; a taller one asks for its first line and goes on
// over the pages that follow.
double row_room(const Pages& pages, const TableLayout& t, size_t r)
{
    return t.heights[r] <= pages.limit() - report_top ? t.heights[r] : row_height;
}

// Whether the heading row is drawn again on a new page: not when it would
// leave no room for a line of the row that goes on.
bool repeats_heading_row(const Pages& pages, const TableLayout& t)
{
    return t.heights[0] + row_height <= pages.limit() - report_top;
}

// Draws row r from the cursor, going on at the top of new pages (under the
// heading row drawn again) for as long as its lines last.
void paint_row(Pages& pages, const TableLayout& t, size_t r)
{
    const int64_t lines = t.lines[r];
    int64_t from = 0;
    for (;;) {
        // The lines that stay above the lowest line, compared as ensure_room
        // does, so that a row it found room for is drawn whole.
        int64_t to = from;
        while (to < lines &&
               pages.state.y + row_height + cell_line * double(to - from) <= pages.limit())
            ++to;
        if (to > from)
            paint_row_lines(pages, t, r, from, to);
        from = to;
        if (from >= lines)
            return;
        pages.new_page();
        if (r > 0 && repeats_heading_row(pages, t))
            paint_row(pages, t, 0);
    }
}

// The room the table's first piece takes: its heading row with the first row
// under it, which never part.
double table_first_room(const Pages& pages, const TableLayout& t)
{
    if (t.heights.empty())
        return 0;
    return t.heights[0] + (t.heights.size() > 1 ? row_room(pages, t, 1) : 0);
}

// A table whose rows go on over a page break repeats its heading row at the top
// of the new page.
void paint_table(Pages& pages, const ReportBlock& block)
{
    const TableLayout t = lay_out_table(block, pages.band());
    if (!t.heights.empty()) {
        pages.ensure_room(table_first_room(pages, t));
        paint_row(pages, t, 0);
        for (size_t r = 1; r < t.heights.size(); ++r) {
            if (pages.ensure_room(row_room(pages, t, r)) && repeats_heading_row(pages, t))
                paint_row(pages, t, 0);
            paint_row(pages, t, r);
        }
    }
    pages.state.y += 8;
}

// The room a figure takes: the picture, the gap, its caption and the space
// after, and never less than 330 points, so that a short caption leaves the
// same room as a two-line one.
double figure_room(const ReportBlock& block, double B)
{
    const double caption = 12 * double(wrap_text(block.text, caption_size, B).size());
    return std::max(330.0, 295 + caption + 8);
}

void paint_figure(Pages& pages, const ReportPaintContext& context, const ReportBlock& block)
{
    const double B = pages.band();
    pages.ensure_room(figure_room(block, B));
    double& y = pages.state.y;
    quorin::canvas_save();
    quorin::canvas_translate(report_margin, y);
    quorin::canvas_clip_rect(0, 0, B, figure_height);
    draw_report_picture(context.document, context.results, block.figure, B, figure_height);
    quorin::canvas_restore();
    quorin::canvas_stroke_rounded_rect(report_margin, y, B, figure_height, tertiary, 0.5, 0);
    report_figure_progress(context.progress, ++pages.figures_drawn, pages.figures);
    y += 295;
    // The figure's room holds its caption, unless the caption is longer than a
    // page: then it goes on at the top of the next.
    for (const Str& line : wrap_text(block.text, caption_size, B)) {
        pages.ensure_room(12);
        text(line, report_margin, y, caption_size, tertiary, FontWeight::regular);
        y += 12;
    }
    y += 8;
}

// The room of the first piece of block `i` that must share its page with a
// heading before it: a paragraph's first line, a table's heading row and first
// row, a figure with its caption; a heading, its own room and its next block's.
double first_piece_room(const Pages& pages, const Array<ReportBlock>& blocks, int64_t i)
{
    if (i >= blocks.size())
        return 0;
    const ReportBlock& block = blocks.at(i);
    switch (block.kind) {
    case ReportBlockKind::title:
        return 30;
    case ReportBlockKind::heading:
        return heading_advance + first_piece_room(pages, blocks, i + 1);
    case ReportBlockKind::paragraph:
        return block.text.empty() ? 0 : 13;
    case ReportBlockKind::table:
        return table_first_room(pages, lay_out_table(block, pages.band()));
    case ReportBlockKind::figure:
        return figure_room(block, pages.band());
    }
    return 0;
}

}  // namespace

void report_page_footer(const ReportFooter& footer)
{
    const double y = footer.height - report_footer_offset;
    char buf[quorin::int_text_capacity];
    const Str number(quorin::int_to_text(footer.page ? *footer.page : 1, buf));
    // A file's name may hold a line break; the footer has one line's room.
    Str left = quorin::str_concat({footer.info.name, " "_s, footer.info.version, " \u00b7 "_s,
                                   quorin::line_breaks_as_spaces(footer.displayName)});
    // A long file name is cut short with "…" before it reaches the page number.
    const double room = footer.width - 2 * footer.margin -
                        quorin::canvas_measure_text(number, footer_size, FontWeight::regular) - 12;
    if (quorin::canvas_measure_text(left, footer_size, FontWeight::regular) > room) {
        const Str ellipsis("\u2026");
        const double cut_room =
            room - quorin::canvas_measure_text(ellipsis, footer_size, FontWeight::regular);
        const uint64_t fit =
            quorin::canvas_text_fit(left, footer_size, FontWeight::regular, cut_room);
        left = quorin::str_concat({Str(left.view().substr(0, fit)), ellipsis});
    }
    text(left, footer.margin, y, footer_size, tertiary, FontWeight::regular);
    text(number, footer.width - footer.margin, y, footer_size, tertiary, FontWeight::regular,
         Alignment::top_trailing);
}

Array<Str> wrap_text(const Str& text, double size, double width, FontWeight weight)
{
    Array<Str> lines;
    if (text.empty())
        return lines;
    Str line;
    for (const Str& word : quorin::str_split(text, " "_s)) {
        bool fits = false;
        if (line.empty()) {
            line = word;
        } else if (const Str candidate = quorin::str_concat({line, " "_s, word});
                   fits_within(candidate, size, weight, width)) {
            line = candidate;
            fits = true;
        } else {
            lines.push(line);
            line = word;
        }
        // A word wider than the line is cut into pieces that fit, each a line
        // of its own but the last, which the next words may join. The word is
        // laid out once for all its cuts, so a name of a million letters is no
        // slower than a million letters of words.
        if (!fits && !fits_within(line, size, weight, width)) {
            const std::string_view bytes = line.view();
            uint64_t from = 0;
            for (const uint64_t cut : quorin::canvas_text_cuts(line, size, weight, width)) {
                lines.push(Str(bytes.substr(from, cut - from)));
                from = cut;
            }
            line = Str(bytes.substr(from));
        }
    }
    if (!line.empty())
        lines.push(line);
    return lines;
}

void paint_report_blocks(const ReportPaintContext& context, double width, double height,
                         ReportPageState& from)
{
    Pages pages{
        width, height,
        ReportFooter{width, height, context.info, report_margin, context.displayName, from.page},
        from};
    const Array<ReportBlock> blocks = blocks_on_one_line(context.blocks);
    for (const ReportBlock& block : blocks)
        pages.figures += block.kind == ReportBlockKind::figure;
    double& y = from.y;
    const double B = pages.band();
    for (int64_t i = 0; i < blocks.size(); ++i) {
        const ReportBlock& block = blocks.at(i);
        switch (block.kind) {
        case ReportBlockKind::title: {
            // A long title breaks into lines 25 points apart, and one longer
            // than the page goes on at the top of the next.
            const Array<Str> lines = wrap_text(block.text, title_size, B, FontWeight::bold);
            for (int64_t k = 0; k < lines.size(); ++k) {
                if (k > 0)
                    y += title_line;
                pages.ensure_room(title_line);
                text(lines.at(k), report_margin, y, title_size, text_colour, FontWeight::bold);
            }
            y += 30;
            break;
        }
        case ReportBlockKind::heading:
            // A heading stays on the page of what follows it.
            pages.ensure_room(
                std::max(heading_room, heading_advance + first_piece_room(pages, blocks, i + 1)));
            y += 8;
            text(block.text, report_margin, y, 13, text_colour, FontWeight::bold);
            quorin::canvas_line(report_margin, y + 19, width - report_margin, y + 19, tertiary,
                                0.5);
            y += 26;
            break;
        case ReportBlockKind::paragraph:
            for (const Str& line : wrap_text(block.text, 9.5, B)) {
                pages.ensure_room(13);
                text(line, report_margin, y, 9.5, text_colour, FontWeight::regular);
                y += 13;
            }
            y += 5;
            break;
        case ReportBlockKind::table:
            paint_table(pages, block);
            break;
        case ReportBlockKind::figure:
            paint_figure(pages, context, block);
            break;
        }
    }
    report_page_footer(pages.footer);
}

quorin::WriteFailure write_report_pdf(const Document& doc, const Results& results,
                                      const quorin::Str& name, const quorin::Str& path,
                                      const ReportProgress& progress)
{
    const ReportPaintContext context{
        report_blocks(doc, results, name), doc, results, quorin::app_info(), name, progress};
    const quorin::Str title =
        quorin::str_concat({"Slope stability: "_s, quorin::line_breaks_as_spaces(name)});
    return quorin::export_pdf_file(
        path, title, report_page_width, report_page_height,
        quorin::make_closure<void(double, double)>([context](double width, double height) {
            paint_report_page(context, width, height);
            // export_pdf writes the pages once they are drawn.
            if (context.progress)
                context.progress(1.0, "writing the file"_s);
        }));
}

void paint_report_page(const ReportPaintContext& context, double width, double height)
{
    ReportPageState state;
    paint_report_blocks(context, width, height, state);
}

}  // namespace app
