// app/report/report_html.cpp: the report's HTML page, line by line, and its
// figures rendered into PNG pictures in memory and embedded in the page.
#include "app/report/report_html.h"

#include <optional>
#include <string_view>

#include "app/report/report_figures.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/stdlib/base64.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/canvas/image_export.h"

namespace app {

using quorin::Array;
using quorin::Str;
using quorin::str_concat;

namespace {

// The figures are drawn for 900 × 520 at twice that resolution.
constexpr double figure_scale = 2;

void add_head(Array<Str>& lines, const Str& display_name)
{
    lines.push("<!doctype html>"_s);
    lines.push("<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
               "content=\"width=device-width, initial-scale=1\">"_s);
    // The page's title names the file, whatever title the report's first
    // heading carries.
    lines.push(str_concat({"<title>"_s,
                           html_escape(str_concat({"Slope stability: "_s,
                                                   quorin::line_breaks_as_spaces(display_name)})),
                           "</title>"_s}));
    lines.push(
        "<style>body{font:15px/1.5 -apple-system,Segoe UI,Helvetica,Arial,sans-serif;"
        "color:#1d1d1f;max-width:900px;margin:32px auto;padding:0 20px}h1{font-size:26px;"
        "margin:0 0 4px}h2{font-size:18px;border-bottom:1px solid #d8d8de;padding-bottom:4px;"
        "margin-top:32px}table{border-collapse:collapse;margin:10px 0;font-size:13px}th,td{"
        "padding:4px 12px;text-align:right;border-bottom:1px solid #e5e5ea}th{background:#f3f3f6}"
        "th:first-child,td:first-child{text-align:left}figure{margin:14px 0}img{max-width:100%;"
        "border:1px solid #d8d8de;border-radius:6px}figcaption{font-size:12px;color:#6e6e73}"
        "p{margin:8px 0}</style></head><body>"_s);
}

// "<tag>", the escaped text, "</tag>": the text as an element's content.
Str element(std::string_view tag, const Str& text)
{
    const Str name(tag);
    return str_concat({"<"_s, name, ">"_s, html_escape(text), "</"_s, name, ">"_s});
}

// Every cell of every row, also where a row is longer or shorter than the
// first: th cells in the first row, td cells after it.
void add_table(Array<Str>& lines, const Array<Array<Str>>& rows)
{
    lines.push("<table>"_s);
    bool first = true;
    for (const Array<Str>& row : rows) {
        Str line = "<tr>"_s;
        for (const Str& cell : row)
            line += element(first ? "th" : "td", cell);
        line += "</tr>"_s;
        lines.push(line);
        first = false;
    }
    lines.push("</table>"_s);
}

// The figure's line, or nothing when its picture can't be made.
std::optional<Str> figure_line(const Document& document, const Results& results,
                               const ReportBlock& block, FigurePngFn make)
{
    const std::optional<Str> png = make(ReportFigureContext{document, results, block.figure});
    if (!png || png->empty())
        return std::nullopt;
    return str_concat({"<figure><img alt=\""_s, html_attribute_escape(block.text),
                       "\" src=\"data:image/png;base64,"_s, quorin::base64_encode(*png),
                       "\"><figcaption>"_s, html_escape(block.text), "</figcaption></figure>"_s});
}

}  // namespace

Str html_escape(const Str& text)
{
    // "&" first, so that the entities written next are not escaped again.
    Str out = quorin::str_replace(text, "&"_s, "&amp;"_s);
    out = quorin::str_replace(out, "<"_s, "&lt;"_s);
    return quorin::str_replace(out, ">"_s, "&gt;"_s);
}

Str html_attribute_escape(const Str& text)
{
    return quorin::str_replace(html_escape(text), "\""_s, "&quot;"_s);
}

std::optional<Str> report_figure_png(const ReportFigureContext& context)
{
    const ReportFigureContext* c = &context;  // lives until export_png returns
    return quorin::export_png(
        report_figure_width, report_figure_height, figure_scale,
        quorin::make_closure<void(double, double)>(
            [c](double width, double height) { paint_report_figure(*c, width, height); }));
}

std::optional<Array<Str>> report_html_lines(const Document& document, const Results& results,
                                            const Str& display_name,
                                            const Array<ReportBlock>& report,
                                            const ReportProgress& progress, FigurePngFn make)
{
    // The page shows every line break as a space, as the PDF pages do, so that
    // each block also stays one line of the file.
    const Array<ReportBlock> blocks = blocks_on_one_line(report);
    int64_t figures = 0, drawn = 0;
    for (const ReportBlock& block : blocks)
        figures += block.kind == ReportBlockKind::figure;
    Array<Str> lines;
    add_head(lines, display_name);
    for (const ReportBlock& block : blocks) {
        switch (block.kind) {
        case ReportBlockKind::title:
            lines.push(element("h1", block.text));
            break;
        case ReportBlockKind::heading:
            lines.push(element("h2", block.text));
            break;
        case ReportBlockKind::paragraph:
            lines.push(element("p", block.text));
            break;
        case ReportBlockKind::table:
            add_table(lines, block.rows);
            break;
        case ReportBlockKind::figure: {
            const std::optional<Str> line = figure_line(document, results, block, make);
            if (!line)
                return std::nullopt;
            lines.push(*line);
            report_figure_progress(progress, ++drawn, figures);
            break;
        }
        }
    }
    const quorin::AppInfo info = quorin::app_info();
    lines.push(str_concat(
        {"<p style=\"color:#6e6e73;font-size:12px;margin-top:32px\">"_s,
         html_escape(str_concat({"Made with "_s, info.name, " "_s, info.version})), "</p>"_s}));
    lines.push("</body></html>"_s);
    return lines;
}

quorin::WriteFailure write_report_html(const Document& document, const Results& results,
                                       const Str& display_name, const Str& path,
                                       const ReportProgress& progress, FigurePngFn make)
{
    const Array<ReportBlock> blocks = report_blocks(document, results, display_name);
    const std::optional<Array<Str>> lines =
        report_html_lines(document, results, display_name, blocks, progress, make);
    if (!lines)
        return quorin::WriteFailure::failed;
    if (progress)
        progress(1.0, "writing the file"_s);
    Str text = quorin::str_join(*lines, "\n"_s);
    text += "\n"_s;
    return quorin::replace_file(path, text.view());
}

}  // namespace app
