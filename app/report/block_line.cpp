// app/report/block_line.cpp: a report block as one line of text.
#include "app/report/block_line.h"

#include <cstddef>
#include <iterator>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {

using quorin::Array;
using quorin::Str;

// Builds the line in three steps: the kind's name from the table, then for a figure block the
// figure's name, then either the text or the joined rows. A kind or figure value outside its table
// prints "?" rather than reading past the array.
Str report_block_line(const ReportBlock& block)
{
    // Indexed by the enumerations' values.
    static const char* const kinds[] = {"title", "heading", "paragraph", "table", "figure"};
    static const char* const figures[] = {"model", "mesh", "shear_strain", "slip_circle",
                                          "pore_pressure"};
    // These asserts tie each name table to its enumeration's last value, so adding an enumerator
    // without adding its name fails to compile.
    static_assert(std::size(kinds) == size_t(ReportBlockKind::figure) + 1);
    static_assert(std::size(figures) == size_t(ReportFigure::pore_pressure) + 1);

    const size_t kind = size_t(block.kind);
    const size_t figure = size_t(block.figure);
    Str line(kind < std::size(kinds) ? kinds[kind] : "?");
    if (block.kind == ReportBlockKind::figure)
        line.append(" ").append(figure < std::size(figures) ? figures[figure] : "?");
    line.append(": ");
    // Only a table uses its rows; every other kind ends with its text, even when that text is
    // empty.
    if (block.kind != ReportBlockKind::table)
        return line += block.text;
    Array<Str> rows = Array<Str>::with_capacity(block.rows.size());
    for (const Array<Str>& row : block.rows)
        rows.push(quorin::str_join(row, " | "_s));
    return line += quorin::str_join(rows, " // "_s);
}

}  // namespace app
