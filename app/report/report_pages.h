// app/report/report_pages.h: the report laid out on PDF pages. The blocks go
// down the page one after another from the top margin; a block that does not
// fit in the room left moves to a new page, and every page closes with a footer
// naming the product, its version and the document (cut short with "…" before
// it reaches the page number), and the page's number.
//
// Every text stays within the margins and above the footer: the title,
// paragraphs, captions and table cells break into lines (wrap_text), a table's
// columns share the band when their natural widths don't fit it, and whatever
// is taller than the room left goes on at the top of the next page: a title or
// a caption line by line, a table row only when it is taller than a whole page
// (a shorter row never splits). A heading stays on the page of the first piece
// of what follows it (a paragraph's first line, a table's heading row with its
// first row, a figure with its caption); a table's heading row never ends a page
// alone, and a table whose rows go on over a page break repeats its heading row
// at the top of the new page.
#pragma once
#include <cstdint>
#include <memory>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/report/report_blocks.h"
#include "app/report/report_figures.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/font_weight.h"

namespace app {

// What the pages are drawn from: the blocks, the document and results that the
// figures draw, the application's identity and the document's display name.
struct ReportPaintContext {
    quorin::Array<ReportBlock> blocks;
    Document document;
    Results results;
    quorin::AppInfo info;
    quorin::Str displayName;
    ReportProgress progress;  // hears each figure drawn, then "writing the file"; may be empty
};

// The footer of a page: the page size, the identity, the margin, the display
// name and the page number, which it shares with the page state (it reads the
// number as it stands when the footer is drawn).
struct ReportFooter {
    double width = 0;
    double height = 0;
    quorin::AppInfo info;
    double margin = 50;
    quorin::Str displayName;
    std::shared_ptr<int64_t> page;
};

// Where the block loop stands: the cursor's y and the page's number, from 1.
struct ReportPageState {
    double y = 50;
    std::shared_ptr<int64_t> page = std::make_shared<int64_t>(1);
};

// The page's constants, in points.
constexpr double report_margin = 50;
constexpr double report_top = 50;
constexpr double report_bottom_room = 56;    // the lowest y a block may reach is H − this
constexpr double report_footer_offset = 34;  // the footer's top is H − this

// Draws the footer of the open page: "Clivo 0.2.0 · dam.clivo" at the left
// margin and the page number ending at the right margin.
void report_page_footer(const ReportFooter& footer);

// The lines of `text` broken at its blanks to be at most `width` wide at
// `size` and the weight `weight` (regular unless given): every " "
// separates two words, so two blanks give an empty word that is kept. A word
// wider than `width` is cut between characters (never inside a cluster) into
// pieces that fit, so no line is wider than `width` unless one character is;
// it is laid out once for all its cuts. An empty text gives no line.
quorin::Array<quorin::Str> wrap_text(const quorin::Str& text, double size, double width,
                                     quorin::FontWeight weight = quorin::FontWeight::regular);

// Draws the blocks from `from` on the page of size width × height, ending pages
// with canvas_end_page as they fill up; the last page stays open with its
// footer drawn. Used by paint_report_page and by the tests to start mid-page.
void paint_report_blocks(const ReportPaintContext& context, double width, double height,
                         ReportPageState& from);

// The whole report as export_pdf's drawing: the blocks from the top of page 1.
void paint_report_page(const ReportPaintContext& context, double width, double height);

// Writes the report of the document and its results (report_blocks under the
// display name, the identity app_info) to `path` as a PDF of A4 pages titled
// "Slope stability: " and the display name. WriteFailure::none when the file
// was written, else why not (replace_file's reasons), the file as it was.
// `progress`, when given, hears each figure and then "writing the file".
quorin::WriteFailure write_report_pdf(const Document& document, const Results& results,
                                      const quorin::Str& display_name, const quorin::Str& path,
                                      const ReportProgress& progress = {});

// The report's A4 page, in points.
constexpr double report_page_width = 595.28;
constexpr double report_page_height = 841.89;

}  // namespace app
