// app/results_panel/results_panel.h: the side panel's Results side. On every
// rebuild it shows one of four blocks, the first that applies: the run while it
// goes (its progress and a Stop button); the problem of a current run that
// ended with one, with the run's warnings and errors; the results of a current run (the
// factors of safety, the picture's options, the chart of the strength-reduction
// trials, the details and the tables of reinforcement and wall forces); or a
// note that the model has not been analysed, or changed since, with a Run
// button.
//
// The panel holds no state of its own: its controls write into the picture
// state through the place they are handed, and Run and Stop call the shell's
// closures. Like the shared widgets, results_panel, fos_card and detail_row
// each open a View of their own and keep their arguments in its record
// (results_panel_props.h), which the controls' closures hold.
#pragma once

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/results_panel/results_panel_props.h"
#include "app/widgets/field_place.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// Declares the panel from its arguments, which it keeps in its View's record.
void results_panel(ResultsPanelProps args);

// A factor-of-safety card: the title, the factor large (red when `warn`) and a
// note under it, on a surface that takes the row's width.
void fos_card(const quorin::Str& title, const quorin::Str& value, const quorin::Str& note,
              bool warn);

// One row of figures: the label, then at the trailing end the value and its unit
// (the unit's column keeps its width when the unit is empty).
void detail_row(const quorin::Str& label, const quorin::Str& value, const quorin::Str& unit);

}  // namespace app
