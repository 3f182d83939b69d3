// app/report/block_appenders.h: how the report's sections append their blocks,
// and the few ways they write a value. Shared by the sections of report_blocks;
// no other module needs it.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "app/analysis/number_texts.h"
#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/report/report_blocks.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace app {

using ReportRow = quorin::Array<quorin::Str>;

void add_heading(quorin::Array<ReportBlock>& blocks, const quorin::Str& text);
void add_paragraph(quorin::Array<ReportBlock>& blocks, const quorin::Str& text);
void add_table(quorin::Array<ReportBlock>& blocks, const quorin::Array<ReportRow>& rows);
void add_figure(quorin::Array<ReportBlock>& blocks, const quorin::Str& caption,
                ReportFigure figure);

// The texts one after another.
quorin::Str join_texts(std::initializer_list<quorin::Str> parts);
// An id or a count in decimal.
quorin::Str int_text(int64_t v);
// The entry `i` of a list that should be as long as another, or NaN past its end
// (so that it reads "–").
double entry_or_nan(const quorin::Array<double>& list, int64_t i);

// The finite-element, pore-pressure and slip-circle sections, each only when the
// results hold it; they follow the model section.
void add_result_sections(quorin::Array<ReportBlock>& blocks, const Document& doc,
                         const Results& results);

}  // namespace app
