// app/model_panel/tab_layout.h: what the model panel's tab views have in common,
// built once for all of them: the View each tab opens with its props, the table
// (a heading, a header row and a scrolling list of rows), the row with its item
// number, the add buttons' row and the remove button. The tabs themselves decide
// what their rows hold; nothing here reads the document.
//
// A table, declared in this order:
//   table_header("Regions", {{"No.", 30}, {"Name", 124}});
//   open_table_rows();
//   for each item: open_table_row(); item_number(n); ...cells...; close_table_row();
//   close_table_rows(150);  // or std::nullopt: as high as the rows
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "app/model_panel/item_actions.h"
#include "app/widgets/field_place.h"
#include "app/widgets/tool_drawing.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/widget_props.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/builtins/view_builtins.h"
#include "quorin-runtime/ui/theme.h"

namespace app {

// The props of the Geometry, Soils, Water and Loads tabs: the places the panel
// hands on and the commit closure. The actions of a tab capture this record.
struct TabProps {
    DocumentPlace documentPlace;
    PicturePlace picturePlace;
    CommitClosure onCommit;
};

// A tab view's own View: its declaration salt and the key of its props type.
struct TabView {
    uint64_t salt;
    uint64_t key;
};

// Opens the tab's View, writes the arguments into its props record and opens
// the tab's VStack (spacing 6, centred). Answers the record, shared with the
// closures the tab makes. close_tab_view closes both.
quorin::Box<TabProps> open_tab_view(TabView view, DocumentPlace documentPlace,
                                    PicturePlace picturePlace, CommitClosure onCommit);
void close_tab_view();

// The table's heading and its header row: one column_header per column and a
// Spacer after the last.
void table_header(const quorin::Str& heading, std::initializer_list<Column> columns);

// The table's list: a Scroll (spacing 8, centred) holding a VStack (spacing 3,
// centred). close_table_rows closes both and fixes the Scroll's height when
// one is given.
void open_table_rows();
void close_table_rows(std::optional<double> height);

// One row: an HStack (spacing 4, centred). close_table_row adds the Spacer
// after the row's buttons, closes it and pads it 4 at the sides and
// `vertical` above and below.
void open_table_row();
void close_table_row(double vertical = 0);

// The item's number (its id, or a point's position from 1) at size 12 in a
// cell 30 wide: weight index 3 in `highlight` when `highlighted`, else weight 0
// in the text colour. A tap runs `tap` when it is given.
void item_number(int64_t number, bool highlighted, const quorin::ThemeColour& highlight,
                 quorin::Closure<void()> tap);

// An add button: a tool_button, not primary, in an HStack (spacing 8) with a
// Spacer after it.
void add_button_row(ToolDrawing toolDrawing, const quorin::Str& tooltipText,
                    quorin::Closure<void()> action);

// A remove button: the icon_button with the trash icon.
void remove_button(const quorin::Str& tooltipText, quorin::Closure<void()> action);

// A selected row's background.
inline constexpr quorin::ThemeColour selected_row_colour =
    quorin::entry_colour(quorin::ThemeEntry::surface3);

// As wide as the container allows, aligned to the leading edge.
void wide_and_leading();

}  // namespace app
