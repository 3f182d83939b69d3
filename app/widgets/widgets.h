// app/widgets/widgets.h: the small set of widgets the side panels, the toolbar
// and the new-slope dialog are made of, and the number check of their inputs.
// Each is a view function: called inside the application's view function on
// every rebuild, it adds its views to the innermost open container and returns
// nothing. A widget that keeps props (widget_props.h) opens a View of its own
// for them; section_heading, column_header and hint open none and keep nothing.
//
// Colours are theme indices (0 text, 1 secondary, 3 red, 4 orange, 7 blue,
// 10 white, 12 clear, 13 and 14 surfaces); sizes are the toolkit's points.
#pragma once
#include <cstdint>
#include <source_location>
#include <string_view>

#include "app/widgets/field_place.h"
#include "app/widgets/tool_drawing.h"
#include "app/widgets/widget_props.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// Whether a typed number passes: parse_number accepts it, or the field is
// optional and the text is empty once white space is trimmed. The text is never
// changed; a text that fails only gets a red border.
bool passes_number_check(const quorin::Str& text, bool optional);

// A boxed message with the warning icon in orange, or the information icon in blue.
void notice(const quorin::Str& text, bool warning);

// A drop-down selector: the face shows the label at `selected` ("–" when it is
// outside the labels) and a tap opens the list of labels in a popover; choosing
// a row closes the list and then calls `onChange` with the row's index.
// Dismissing the list closes it without a call.
void dropdown(const quorin::Array<quorin::Str>& labels, int64_t selected, double width,
              quorin::Closure<void(int64_t)> onChange);

// A small button showing the built-in icon of that name (the panels use "plus"
// and "trash"); a name no icon has ends the program (quorin::icon_index).
void icon_button(std::string_view iconName, const quorin::Str& tooltipText,
                 quorin::Closure<void()> action,
                 std::source_location where = std::source_location::current());

// A button showing the tool drawing, white on blue when `primary`, else blue on
// a surface colour; it has no text label.
void tool_button(ToolDrawing toolDrawing, const quorin::Str& tooltipText, bool primary,
                 quorin::Closure<void()> action);

// A labelled row editing one number text, with its unit after the field.
void number_field(const quorin::Str& label, const quorin::Str& unit, FieldPlace<quorin::Str> place,
                  bool optional);

// A table cell's text field, `width` wide; the number check applies when
// `numeric` (false for names).
void cell_field(FieldPlace<quorin::Str> place, double width, bool numeric, bool optional);

// One tab of a tab bar; the tabs share the bar's width.
void tab_button(const quorin::Str& label, bool selected, quorin::Closure<void()> action);

// A heading inside a tab, in upper case but for its brackets (heading_text).
void section_heading(const quorin::Str& text);

// What a section heading shows: the text in upper case, except what stands in
// round brackets, which keeps its case, so that units stay units ("Surcharges
// on the ground (kPa, downward)" shows "SURCHARGES ON THE GROUND (kPa,
// downward)"). An unclosed bracket keeps the case to the end.
quorin::Str heading_text(const quorin::Str& text);

// One header cell of a table, exactly the column's width. A header row is an
// HStack (spacing 4, centred) of these and a Spacer after the last.
void column_header(const Column& column);

// A line of explanation under the inputs it explains.
void hint(const quorin::Str& text);

}  // namespace app
