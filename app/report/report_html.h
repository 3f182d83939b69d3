// app/report/report_html.h: the report as one self-contained HTML page: a fixed
// head with an inline style sheet, each block's markup in order, each figure as
// a PNG embedded as a base64 data URL, and a closing line naming the product and
// its version (the application's identity, app_info).
//
// Every text of the report reaches the page escaped: in element content by
// html_escape, and a figure's caption in its alt attribute by
// html_attribute_escape, so no text of a document or a file name can add
// markup. The page's figures are rendered one after another into PNG bytes in
// memory: no file but the page itself is written, so two exports at once, in
// one program or in two, can never embed each other's pictures, and no data
// folder is needed. A page that lacks one of its figures is not written at
// all: the export fails instead.
#pragma once
#include <optional>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/report/report_blocks.h"
#include "app/report/report_figures.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/files.h"

namespace app {

// The text with "&" → "&amp;", then "<" → "&lt;", then ">" → "&gt;"; quotes
// pass unchanged. Enough for element content, not for an attribute.
quorin::Str html_escape(const quorin::Str& text);

// html_escape, then '"' → "&quot;": for a double-quoted attribute.
quorin::Str html_attribute_escape(const quorin::Str& text);

// The PNG of one HTML figure: paint_report_figure rendered for 900 × 520 at
// scale 2 (1800 × 1040 pixels), or nothing when it can't be made. The tests
// hand write_report_html a maker of their own in its place.
using FigurePngFn = std::optional<quorin::Str> (*)(const ReportFigureContext& context);
std::optional<quorin::Str> report_figure_png(const ReportFigureContext& context);

// The page's lines for the blocks, without line feeds: the head, one or more
// lines per block, the closing lines. Nothing when a figure's picture can't be
// made. `progress`, when given, hears "figure K of N" after each figure.
std::optional<quorin::Array<quorin::Str>>
report_html_lines(const Document& document, const Results& results, const quorin::Str& display_name,
                  const quorin::Array<ReportBlock>& blocks, const ReportProgress& progress = {},
                  FigurePngFn make = report_figure_png);

// Writes the report of the document and its results (report_blocks, under the
// display name) to `path` as an HTML page once the whole text is ready.
// WriteFailure::none when the page was written; else, with the file as it was,
// why it could not be (replace_file's reasons), or WriteFailure::failed when
// one of its figures could not be made. `progress`, when given, hears each
// figure and then "writing the file".
quorin::WriteFailure write_report_html(const Document& document, const Results& results,
                                       const quorin::Str& display_name, const quorin::Str& path,
                                       const ReportProgress& progress = {},
                                       FigurePngFn make = report_figure_png);

}  // namespace app
