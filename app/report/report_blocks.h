// app/report/report_blocks.h: what the report says, as an ordered list of blocks:
// the title, the factors of safety, the notes, the model as the user typed it and
// the details of the analyses that ran. The PDF pages and the HTML page lay the
// same list out and know nothing of a block but its kind, text, rows and figure;
// the figures are only named here and drawn elsewhere.
//
// Every text is exactly what the user reads. Document inputs appear as typed
// (neither trimmed nor reformatted); a computed number that is missing or not
// finite reads "–" (U+2013).
#pragma once
#include <cstdint>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/time_text.h"

namespace app {

enum class ReportBlockKind : int32_t {
    title = 0,
    heading = 1,
    paragraph = 2,
    table = 3,
    figure = 4,
};

// The picture a figure block shows.
enum class ReportFigure : int32_t {
    model = 0,         // the ground with its water, loads and reinforcement
    mesh = 1,          // the finite-element mesh
    shear_strain = 2,  // the failing trial's shear strain on the deformed mesh
    slip_circle = 3,   // the circle and its slices
    pore_pressure = 4,
};

// One block. A table's text is "" and its first row holds the column headings;
// every row has as many cells as that one. Every other kind has no rows, and the
// figure is `model` (0) except in a figure block, whose text is the caption.
struct ReportBlock {
    ReportBlockKind kind = ReportBlockKind::title;
    quorin::Str text;
    quorin::Array<quorin::Array<quorin::Str>> rows;
    ReportFigure figure = ReportFigure::model;

    friend bool operator==(const ReportBlock&, const ReportBlock&) = default;
};

// The report of `doc` and the results of its analysis, under the document's
// display name, dated `now` in the local time zone. It reads nothing else and
// never fails: lists of the results that should match in length but do not are
// read only as far as they go, the missing entries written "–".
quorin::Array<ReportBlock> report_blocks(const Document& doc, const Results& results,
                                         const quorin::Str& display_name,
                                         double now = quorin::time_now());

// The blocks as the PDF pages and the HTML page show them: every text and cell
// with its line breaks (line_breaks_as_spaces) turned into spaces. Each is a
// text of one line in the document (a title, a name, an input as typed) and is
// shown in the room of one line, which a title or a paragraph only widens by
// wrapping at its blanks; a break kept would draw lines over the next block. A
// block without a break is shared, not copied.
quorin::Array<ReportBlock> blocks_on_one_line(const quorin::Array<ReportBlock>& blocks);

}  // namespace app
