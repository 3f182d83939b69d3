// app/model_panel/tab_layout.cpp: the tab views' shared frame, tables and buttons.
#include "app/model_panel/tab_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {

using quorin::Alignment;
using quorin::Box;
using quorin::Closure;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeEntry;

Box<TabProps> open_tab_view(TabView view, DocumentPlace documentPlace, PicturePlace picturePlace,
                            CommitClosure onCommit)
{
    auto [record, is_new] = quorin::View<TabProps>(view.salt);
    const Box<TabProps> props = Box<TabProps>::sharing(record);
    props->documentPlace = std::move(documentPlace);
    props->picturePlace = std::move(picturePlace);
    props->onCommit = std::move(onCommit);
    quorin::open_stack(StackKind::vstack, 6, Alignment::centre);
    return props;
}

void close_tab_view()
{
    quorin::end();
    quorin::end();
}

void table_header(const Str& heading, std::initializer_list<Column> columns)
{
    section_heading(heading);
    quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
    for (const Column& column : columns)
        column_header(column);
    quorin::Spacer();
    quorin::end();
}

namespace {

constexpr double row_gap = 3;       // between the rows of a list
constexpr double number_size = 12;  // px, of the items' numbers
// Before a list is laid out for the first time: a row and its gap, and the
// height it shows rows in (the first frame then corrects both).
constexpr double unmeasured_pitch = 30;
constexpr double unmeasured_visible = 600;
// The rows declared beyond each edge of what shows, so that a scroll by the
// wheel or a Tab past the last row finds its row declared.
constexpr int64_t row_margin = 8;

double pitch_of(const TableScroll& scroll)
{
    return scroll.row_height > 0 ? scroll.row_height + row_gap : unmeasured_pitch;
}

// The height of the stack that stands in for `rows` rows: theirs with their
// gaps, less the one gap that the list puts after the stand-in itself.
double stand_in_height(double pitch, int64_t rows)
{
    return std::max(double(rows) * pitch - row_gap, 0.0);
}

}  // namespace

std::vector<RowRun> shown_rows(int64_t count, double offset, double visible, double pitch,
                               int64_t margin, std::optional<int64_t> focused)
{
    if (count <= 0)
        return {};
    if (!(pitch > 0))
        pitch = unmeasured_pitch;
    if (!(visible > 0))
        visible = unmeasured_visible;
    if (!(offset > 0))
        offset = 0;
    const double top = std::floor(offset / pitch) - double(margin);
    const double bottom = std::ceil((offset + visible) / pitch) + double(margin);
    const int64_t first = int64_t(std::clamp(top, 0.0, double(count - 1)));
    const int64_t last = int64_t(std::clamp(bottom, double(first), double(count - 1)));
    if (!focused || *focused < 0 || *focused >= count)
        return {{first, last}};
    // The focused row with one row on each side, for Tab and Shift+Tab to go
    // to; merged with the shown rows where the two meet.
    RowRun around{std::max<int64_t>(*focused - 1, 0), std::min<int64_t>(*focused + 1, count - 1)};
    RowRun shown{first, last};
    if (around.first > shown.first)
        std::swap(around, shown);
    if (shown.first <= around.last + 1)
        return {{around.first, std::max(around.last, shown.last)}};
    return {around, shown};
}

std::vector<RowRun> open_table_rows(const Box<TabProps>& props, size_t table, int64_t count)
{
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, row_gap, Alignment::centre);

    TableScroll& scroll = props->tables.at(table);
    const double pitch = pitch_of(scroll);
    std::vector<RowRun> runs = shown_rows(count, scroll.offset, scroll.visible, pitch, row_margin,
                                          quorin::focused_child_tag());
    // What this rebuild declares, for the row height measured from its layout.
    scroll.declared_rows = 0;
    scroll.declared_views = 0;
    scroll.stand_in_height = 0;
    int64_t next = 0;
    const auto left_out = [&](int64_t from, int64_t to) {
        if (to <= from)
            return;
        scroll.declared_views += 1;
        scroll.stand_in_height += stand_in_height(pitch, to - from);
    };
    for (const RowRun& run : runs) {
        left_out(next, run.first);
        scroll.declared_rows += run.last - run.first + 1;
        scroll.declared_views += run.last - run.first + 1;
        next = run.last + 1;
    }
    left_out(next, count);
    return runs;
}

void leave_out_rows(const TableScroll& scroll, int64_t from, int64_t to)
{
    if (to <= from)
        return;
    // The stand-in takes the first left-out row's place, the others' are kept
    // empty: the next row declared has its own.
    quorin::open_stack(StackKind::vstack, 0, Alignment::centre);
    quorin::end();
    quorin::frame({.height = stand_in_height(pitch_of(scroll), to - from)});
    quorin::skip_views(to - from - 1);
}

void mark_table_row(int64_t row)
{
    quorin::tag(row);
}

void close_table_rows(const Box<TabProps>& props, size_t table, std::optional<double> height)
{
    quorin::end();
    // The rows' height from the list's: all of it but the stand-ins and the
    // gaps, shared by the rows declared.
    quorin::onSizeChange([props, table](double, double h) {
        TableScroll& scroll = props->tables.at(table);
        if (scroll.declared_rows <= 0)
            return;
        const double rows = h - scroll.stand_in_height -
                            row_gap * double(std::max<int64_t>(scroll.declared_views - 1, 0));
        const double row = rows / double(scroll.declared_rows);
        if (row > 0 && std::isfinite(row))
            scroll.row_height = row;
    });
    quorin::end();
    quorin::onScroll([props, table](double offset, double visible) {
        TableScroll& scroll = props->tables.at(table);
        scroll.offset = offset;
        scroll.visible = visible;
    });
    if (height)
        quorin::frame({.height = *height});
}

void open_table_row()
{
    quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
}

void open_item_row(int64_t id)
{
    quorin::open_keyed_stack(StackKind::hstack, 4, Alignment::centre, uint64_t(id));
}

void close_table_row(double vertical)
{
    quorin::Spacer();
    quorin::end();
    quorin::padding(vertical, 4, vertical, 4);
}

void item_number(int64_t number, bool highlighted, const quorin::ThemeColour& highlight,
                 Closure<void()> tap, double width)
{
    quorin::Text(quorin::str_interpolate({quorin::interp_int(number)}));
    quorin::font(number_size, highlighted ? FontWeight::bold : FontWeight::regular);
    quorin::foreground(highlighted ? highlight : entry_colour(ThemeEntry::text));
    quorin::frame({.width = width, .alignment = int32_t(Alignment::leading)});
    if (tap)
        quorin::onTap(std::move(tap));
}

double number_column_width(int64_t largest)
{
    constexpr double least = 30, slack = 2;
    const double wide = quorin::canvas_measure_text(
        quorin::str_interpolate({quorin::interp_int(largest)}), number_size, FontWeight::bold);
    return std::max(least, wide + slack);
}

void add_button_row(ToolDrawing toolDrawing, const Str& tooltipText, Closure<void()> action)
{
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    tool_button(toolDrawing, tooltipText, false, std::move(action));
    quorin::Spacer();
    quorin::end();
}

void remove_button(const Str& tooltipText, Closure<void()> action)
{
    icon_button("trash", tooltipText, std::move(action));
}

void wide_and_leading()
{
    quorin::frame({.max_width = std::numeric_limits<double>::infinity(),
                   .alignment = int32_t(Alignment::leading)});
}

}  // namespace app
