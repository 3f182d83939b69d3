// app/report/block_line.h: a report block as one line of text, for looking at a
// report without laying it out (clivo-tool report-blocks) and for comparing one
// with a stored copy in the tests.
#pragma once

#include "app/report/report_blocks.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// "title: ", "heading: " or "paragraph: " and the text; "figure " and the
// figure's name ("model", "mesh", "shear_strain", "slip_circle",
// "pore_pressure"), ": " and the caption; "table: " and the rows, cells joined by
// " | " and rows by " // ". No line feed; a text is written as it is.
quorin::Str report_block_line(const ReportBlock& block);

}  // namespace app
