// app/model_panel/tab_layout.h: what the model panel's tab views have in common,
// built once for all of them: the View each tab opens with its props, the table
// (a heading, a header row and a scrolling list of rows), the row with its item
// number, the add buttons' row and the remove button. The tabs themselves decide
// what their rows hold; nothing here reads the document.
//
// A table, declared in this order:
//   table_header("Regions", {{"No.", 30}, {"Name", 124}});
//   table_rows(props, 0, count, 150, [&](int64_t i) {  // or std::nullopt: as high as the rows
//       open_table_row(); item_number(n); ...cells...; close_table_row();
//       (open_item_row(item.id) for items that have ids)
//   });
//
// A table's list declares only the rows that it shows, a few around them and
// the row that holds the keyboard focus, so that a frame costs the same for ten
// rows as for the 40 000 corners of a surveyed ground line. The rows left out
// keep their places (each declared row has the id it would have among all of
// them, so focus and field state stay with it) and their height (empty stacks
// stand in for them, so the list scrolls over all of them). Rows are taken to
// be of one height, which the list measures from the rows it declared.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/model_panel/item_actions.h"
#include "app/widgets/field_place.h"
#include "app/widgets/tool_drawing.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/view_salts.h"
#include "app/widgets/widget_props.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/builtins/view_builtins.h"
#include "quorin-runtime/ui/theme.h"

namespace app {

// What a table's list keeps between rebuilds to declare only the rows it shows:
// its offset and visible height as its Scroll last reported them, a row's
// height as layout made it (0 until measured), and what the last rebuild
// declared, from which the row's height is worked out.
struct TableScroll {
    double offset = 0.0;
    double visible = 0.0;     // 0 until reported
    double row_height = 0.0;  // 0 until measured
    int64_t declared_rows = 0;
    int64_t declared_views = 0;  // rows and the stacks standing in for the others
    double stand_in_height = 0.0;
};

// The props of the Geometry, Soils, Water and Loads tabs: the places the panel
// hands on and the commit closure, and the tab's table lists (at most two a
// tab). The actions of a tab capture this record.
struct TabProps {
    DocumentPlace documentPlace;
    PicturePlace picturePlace;
    CommitClosure onCommit;
    std::array<TableScroll, 2> tables{};
};

// The rows a rebuild declares, runs of consecutive rows in order (first and
// last inclusive).
struct RowRun {
    int64_t first = 0, last = 0;
};

// The rows of `count` that a list declares: those its visible height shows
// from its offset at a row height of `pitch` (rows and the gap after each),
// `margin` more on each side, and the `focused` row wherever it is, with one
// row on each side of it. Nothing for no rows; a visible height or pitch that
// isn't above 0 takes the defaults of a list not yet laid out.
std::vector<RowRun> shown_rows(int64_t count, double offset, double visible, double pitch,
                               int64_t margin, std::optional<int64_t> focused);

// A tab view's own View: its declaration salt (view_salt_of its name); every
// tab keeps a TabProps, whose type gives the key.
struct TabView {
    uint64_t salt;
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

// The table's list of `count` rows, its state the tab's `table` (0 or 1): a
// Scroll (spacing 8, centred) holding a VStack (spacing 3, centred), with the
// Scroll's height fixed when one is given. `declare_row(i)` declares row i
// (open_table_row, its cells, close_table_row and any modifiers of the row);
// it is called for the rows shown, in order.
template <class DeclareRow>
void table_rows(const quorin::Box<TabProps>& props, size_t table, int64_t count,
                std::optional<double> height, DeclareRow declare_row);

// The steps of table_rows: the list opened and its runs of rows; the rows
// from `from` up to `to` (not included) left out; a declared row given its
// place in the focus (its tag); the list closed.
std::vector<RowRun> open_table_rows(const quorin::Box<TabProps>& props, size_t table,
                                    int64_t count);
void leave_out_rows(const TableScroll& scroll, int64_t from, int64_t to);
void mark_table_row(int64_t row);
void close_table_rows(const quorin::Box<TabProps>& props, size_t table,
                      std::optional<double> height);

// One row: an HStack (spacing 4, centred). close_table_row adds the Spacer
// after the row's buttons, closes it and pads it 4 at the sides and
// `vertical` above and below.
void open_table_row();
// The row of an item with an id of its own, told apart by that id rather than
// by its place: when a row above it is removed, a field in it keeps the text
// focus, rather than the focus passing to the row that takes its place.
void open_item_row(int64_t id);
void close_table_row(double vertical = 0);

// The item's number (its id, or a point's position from 1) at size 12 in a
// cell `width` wide: bold in `highlight` when `highlighted`, else regular in
// the text colour. A tap runs `tap` when it is given.
void item_number(int64_t number, bool highlighted, const quorin::ThemeColour& highlight,
                 quorin::Closure<void()> tap, double width = 30);

// The width of a No. column whose numbers go up to `largest`: 30, or as wide as
// that number in bold where it is wider (a surveyed line's corner 10 000 on),
// so that no number wraps and a list's rows keep one height.
double number_column_width(int64_t largest);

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

template <class DeclareRow>
void table_rows(const quorin::Box<TabProps>& props, size_t table, int64_t count,
                std::optional<double> height, DeclareRow declare_row)
{
    const std::vector<RowRun> runs = open_table_rows(props, table, count);
    const TableScroll& scroll = props->tables.at(table);
    int64_t next = 0;
    for (const RowRun& run : runs) {
        leave_out_rows(scroll, next, run.first);
        for (int64_t i = run.first; i <= run.last; ++i) {
            declare_row(i);
            mark_table_row(i);
        }
        next = run.last + 1;
    }
    leave_out_rows(scroll, next, count);
    close_table_rows(props, table, height);
}

}  // namespace app
