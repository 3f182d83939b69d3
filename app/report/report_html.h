// app/report/report_html.h: the report as one self-contained HTML page: a fixed
// head with an inline style sheet, each block's markup in order, each figure as
// a PNG embedded as a base64 data URL, and a closing line naming the product and
// its version (the application's identity, app_info).
//
// Every text of the report reaches the page escaped: in element content by
// html_escape, and a figure's caption in its alt attribute by
// html_attribute_escape, so no text of a document or a file name can add
// markup. The page's figures are rendered one after another through one
// temporary picture file in the application's data folder, which is deleted
// before the page is written.
#pragma once

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/report/report_blocks.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// The text with "&" → "&amp;", then "<" → "&lt;", then ">" → "&gt;"; quotes
// pass unchanged. Enough for element content, not for an attribute.
quorin::Str html_escape(const quorin::Str& text);

// html_escape, then '"' → "&quot;": for a double-quoted attribute.
quorin::Str html_attribute_escape(const quorin::Str& text);

// The page's lines for the blocks, without line feeds: the head, one or more
// lines per block, the closing lines. Each figure block is rendered into
// `picture_path` (overwriting it) and read back; a figure that can't be
// rendered or read is left out without a message. `picture_path` is left
// behind for the caller to delete.
quorin::Array<quorin::Str> report_html_lines(const Document& document, const Results& results,
                                             const quorin::Str& display_name,
                                             const quorin::Array<ReportBlock>& blocks,
                                             const quorin::Str& picture_path);

// The temporary picture of the page's figures: "report-picture.png" in the
// data folder "Clivo" (created when missing).
quorin::Str report_picture_path();

// Writes the report of the document and its results (report_blocks, under the
// display name) to `path` as an HTML page once the whole text is ready; the
// temporary picture is deleted first, whatever happened. True when the page was
// written; false, with the file as it was, when it could not be.
bool write_report_html(const Document& document, const Results& results,
                       const quorin::Str& display_name, const quorin::Str& path);

}  // namespace app
