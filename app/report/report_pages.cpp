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
    // it began one.
    bool ensure_room(double need)
    {
        if (state.y + need <= limit())
            return false;
        report_page_footer(footer);
        quorin::canvas_end_page();
        ++*state.page;
        state.y = report_top;
        return true;
    }
};

// A table laid out for the band: the columns' widths, each row's cells broken
// into the lines that fit their column, and each row's height.
struct TableLayout {
    std::vector<double> widths;
    double band = 0;
    std::vector<std::vector<Array<Str>>> cells;  // row → cell → lines
    std::vector<double> heights;
};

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
                widest = std::max(widest, quorin::canvas_measure_text(row.at(i), cell_size,
                                                                      FontWeight::semibold));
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
        t.heights.push_back(row_height + cell_line * double(most - 1));
        first = false;
    }
    return t;
}

void paint_row(Pages& pages, const TableLayout& t, size_t r)
{
    double& y = pages.state.y;
    const bool heading_row = r == 0;
    if (heading_row)
        quorin::canvas_fill_rounded_rect(report_margin, y - 2, t.band, t.heights[0], band_colour,
                                         0);
    double x = report_margin;
    for (size_t j = 0; j < t.cells[r].size(); ++j) {
        const double w = t.widths[j];
        const FontWeight weight = heading_row ? FontWeight::semibold : FontWeight::regular;
        double line_y = y;
        for (const Str& line : t.cells[r][j]) {
            if (j == 0)
                text(line, x + 4, line_y, cell_size, text_colour, weight, Alignment::top_leading);
            else
                text(line, x + w - 6, line_y, cell_size, text_colour, weight,
                     Alignment::top_trailing);
            line_y += cell_line;
        }
        x += w;
    }
    y += t.heights[r];
}

// The room the table's first piece takes: its heading row with the first row
// under it, which never part.
double table_first_room(const TableLayout& t)
{
    if (t.heights.empty())
        return 0;
    return t.heights[0] + (t.heights.size() > 1 ? t.heights[1] : 0);
}

// A table whose rows go on over a page break repeats its heading row at the top
// of the new page.
void paint_table(Pages& pages, const ReportBlock& block)
{
    const TableLayout t = lay_out_table(block, pages.band());
    if (!t.heights.empty()) {
        pages.ensure_room(table_first_room(t));
        paint_row(pages, t, 0);
        for (size_t r = 1; r < t.heights.size(); ++r) {
            if (pages.ensure_room(t.heights[r]))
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
    for (const Str& line : wrap_text(block.text, caption_size, B)) {
        text(line, report_margin, y, caption_size, tertiary, FontWeight::regular);
        y += 12;
    }
    y += 8;
}

// The room of the first piece of block `i` that must share its page with a
// heading before it: a paragraph's first line, a table's heading row and first
// row, a figure with its caption; a heading, its own room and its next block's.
double first_piece_room(const Array<ReportBlock>& blocks, int64_t i, double B)
{
    if (i >= blocks.size())
        return 0;
    const ReportBlock& block = blocks.at(i);
    switch (block.kind) {
    case ReportBlockKind::title:
        return 30;
    case ReportBlockKind::heading:
        return heading_advance + first_piece_room(blocks, i + 1, B);
    case ReportBlockKind::paragraph:
        return block.text.empty() ? 0 : 13;
    case ReportBlockKind::table:
        return table_first_room(lay_out_table(block, B));
    case ReportBlockKind::figure:
        return figure_room(block, B);
    }
    return 0;
}

}  // namespace

void report_page_footer(const ReportFooter& footer)
{
    const double y = footer.height - report_footer_offset;
    char buf[quorin::int_text_capacity];
    const Str number(quorin::int_to_text(footer.page ? *footer.page : 1, buf));
    Str left = quorin::str_concat(
        {footer.info.name, " "_s, footer.info.version, " \u00b7 "_s, footer.displayName});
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
        const Str candidate = line.empty() ? word : quorin::str_concat({line, " "_s, word});
        if (quorin::canvas_measure_text(candidate, size, weight) <= width || line.empty()) {
            line = candidate;
        } else {
            lines.push(line);
            line = word;
        }
        // A word wider than the line is cut into pieces that fit, each a line
        // of its own but the last, which the next words may join.
        while (quorin::canvas_measure_text(line, size, weight) > width) {
            const uint64_t fit = quorin::canvas_text_fit(line, size, weight, width);
            if (fit >= uint64_t(line.size()))
                break;
            const std::string_view bytes = line.view();
            lines.push(Str(bytes.substr(0, fit)));
            line = Str(bytes.substr(fit));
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
    for (const ReportBlock& block : context.blocks)
        pages.figures += block.kind == ReportBlockKind::figure;
    double& y = from.y;
    const double B = pages.band();
    for (int64_t i = 0; i < context.blocks.size(); ++i) {
        const ReportBlock& block = context.blocks.at(i);
        switch (block.kind) {
        case ReportBlockKind::title: {
            // A long title breaks into lines 25 points apart.
            const Array<Str> lines = wrap_text(block.text, title_size, B, FontWeight::bold);
            for (int64_t k = 0; k < lines.size(); ++k)
                text(lines.at(k), report_margin, y + title_line * double(k), title_size,
                     text_colour, FontWeight::bold);
            y += 30 + title_line * double(std::max<int64_t>(lines.size() - 1, 0));
            break;
        }
        case ReportBlockKind::heading:
            // A heading stays on the page of what follows it.
            pages.ensure_room(std::max(
                heading_room, heading_advance + first_piece_room(context.blocks, i + 1, B)));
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
    const quorin::Str title = quorin::str_concat({"Slope stability: "_s, name});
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
