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

void text(const Str& s, double x, double y, double size, const ThemeColour& colour,
          FontWeight weight, Alignment anchor = Alignment::top_leading)
{
    quorin::canvas_text(s, x, y, size, colour, weight, anchor, 0, no_halo, 0);
}

// The block loop's page: its size, its footer and the cursor.
struct Pages {
    double width;
    double height;
    ReportFooter footer;
    ReportPageState& state;

    double limit() const { return height - report_bottom_room; }
    double band() const { return width - 2 * report_margin; }

    // A new page when `need` more points would pass the lowest line.
    void ensure_room(double need)
    {
        if (state.y + need <= limit())
            return;
        report_page_footer(footer);
        quorin::canvas_end_page();
        ++*state.page;
        state.y = report_top;
    }
};

void paint_table(Pages& pages, const ReportBlock& block)
{
    const Array<Array<Str>>& rows = block.rows;
    const int64_t n = rows.size() == 0 ? 1 : rows.at(0).size();
    std::vector<double> widths(size_t(std::max<int64_t>(n, 0)), 12.0);
    for (int64_t i = 0; i < n; ++i) {
        double widest = 0;
        for (const Array<Str>& row : rows)
            if (i < row.size())
                widest = std::max(
                    widest, quorin::canvas_measure_text(row.at(i), 8.5, FontWeight::semibold));
        widths[size_t(i)] = 12 + widest;
    }
    double total = 0;
    for (const double w : widths)
        total += w;
    const double B = pages.band();
    if (total > B)
        for (double& w : widths)
            w = w * B / total;
    const double band = std::min(B, total);

    bool first = true;
    for (const Array<Str>& row : rows) {
        pages.ensure_room(14);
        double& y = pages.state.y;
        if (first)
            quorin::canvas_fill_rounded_rect(report_margin, y - 2, band, 14, band_colour, 0);
        const int64_t cells = std::min(n, row.size());
        double x = report_margin;
        for (int64_t j = 0; j < cells; ++j) {
            const double w = widths[size_t(j)];
            const FontWeight weight = first ? FontWeight::semibold : FontWeight::regular;
            if (j == 0)
                text(row.at(j), x + 4, y, 8.5, text_colour, weight, Alignment::top_leading);
            else
                text(row.at(j), x + w - 6, y, 8.5, text_colour, weight, Alignment::top_trailing);
            x += w;
        }
        y += 14;
        first = false;
    }
    pages.state.y += 8;
}

void paint_figure(Pages& pages, const ReportPaintContext& context, const ReportBlock& block)
{
    pages.ensure_room(330);
    double& y = pages.state.y;
    const double B = pages.band();
    quorin::canvas_save();
    quorin::canvas_translate(report_margin, y);
    quorin::canvas_clip_rect(0, 0, B, figure_height);
    draw_report_picture(context.document, context.results, block.figure, B, figure_height);
    quorin::canvas_restore();
    quorin::canvas_stroke_rounded_rect(report_margin, y, B, figure_height, tertiary, 0.5, 0);
    y += 295;
    for (const Str& line : wrap_text(block.text, 8.5, B)) {
        text(line, report_margin, y, 8.5, tertiary, FontWeight::regular);
        y += 12;
    }
    y += 8;
}

}  // namespace

void report_page_footer(const ReportFooter& footer)
{
    const double y = footer.height - report_footer_offset;
    const Str left = quorin::str_concat(
        {footer.info.name, " "_s, footer.info.version, " \u00b7 "_s, footer.displayName});
    text(left, footer.margin, y, 8, tertiary, FontWeight::regular);
    char buf[quorin::int_text_capacity];
    const Str number(quorin::int_to_text(footer.page ? *footer.page : 1, buf));
    text(number, footer.width - footer.margin, y, 8, tertiary, FontWeight::regular,
         Alignment::top_trailing);
}

Array<Str> wrap_text(const Str& text, double size, double width)
{
    Array<Str> lines;
    if (text.empty())
        return lines;
    Str line;
    for (const Str& word : quorin::str_split(text, " "_s)) {
        const Str candidate = line.empty() ? word : quorin::str_concat({line, " "_s, word});
        if (quorin::canvas_measure_text(candidate, size, FontWeight::regular) > width &&
            !line.empty()) {
            lines.push(line);
            line = word;
        } else {
            line = candidate;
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
    double& y = from.y;
    const double B = pages.band();
    for (const ReportBlock& block : context.blocks) {
        switch (block.kind) {
        case ReportBlockKind::title:
            text(block.text, report_margin, y, 20, text_colour, FontWeight::bold);
            y += 30;
            break;
        case ReportBlockKind::heading:
            pages.ensure_room(60);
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

bool write_report_pdf(const Document& doc, const Results& results, const quorin::Str& name,
                      const quorin::Str& path)
{
    const ReportPaintContext context{report_blocks(doc, results, name), doc, results,
                                     quorin::app_info(), name};
    const quorin::Str title = quorin::str_concat({"Slope stability: "_s, name});
    return quorin::export_pdf(
        path, title, report_page_width, report_page_height,
        quorin::make_closure<void(double, double)>(
            [context](double width, double height) { paint_report_page(context, width, height); }));
}

void paint_report_page(const ReportPaintContext& context, double width, double height)
{
    ReportPageState state;
    paint_report_blocks(context, width, height, state);
}

}  // namespace app
