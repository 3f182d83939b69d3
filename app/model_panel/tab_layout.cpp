// app/model_panel/tab_layout.cpp: the tab views' shared frame, tables and buttons.
#include "app/model_panel/tab_layout.h"

#include <limits>
#include <utility>

#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {

using quorin::Box;
using quorin::Closure;
using quorin::Str;

Box<TabProps> open_tab_view(TabView view, DocumentPlace documentPlace, PicturePlace picturePlace,
                            CommitClosure onCommit)
{
    auto [record, is_new] = quorin::View<TabProps>(view.salt);
    const Box<TabProps> props = Box<TabProps>::sharing(record);
    props->documentPlace = std::move(documentPlace);
    props->picturePlace = std::move(picturePlace);
    props->onCommit = std::move(onCommit);
    quorin::open_stack(vstack_kind, 6, centre_alignment);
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
    quorin::open_stack(hstack_kind, 4, centre_alignment);
    for (const Column& column : columns)
        column_header(column);
    quorin::Spacer();
    quorin::end();
}

void open_table_rows()
{
    quorin::open_stack(scroll_kind, 8, centre_alignment);
    quorin::open_stack(vstack_kind, 3, centre_alignment);
}

void close_table_rows(std::optional<double> height)
{
    quorin::end();
    quorin::end();
    if (height)
        quorin::frame({.height = *height});
}

void open_table_row()
{
    quorin::open_stack(hstack_kind, 4, centre_alignment);
}

void open_item_row(int64_t id)
{
    quorin::open_keyed_stack(hstack_kind, 4, centre_alignment, uint64_t(id));
}

void close_table_row(double vertical)
{
    quorin::Spacer();
    quorin::end();
    quorin::padding(vertical, 4, vertical, 4);
}

void item_number(int64_t number, bool highlighted, const quorin::ThemeColour& highlight,
                 Closure<void()> tap)
{
    quorin::Text(quorin::str_interpolate({quorin::interp_int(number)}));
    quorin::font(12.0, highlighted ? bold_weight : regular_weight);
    quorin::foreground(highlighted ? highlight : text_colour);
    quorin::frame({.width = 30, .alignment = leading_alignment});
    if (tap)
        quorin::onTap(std::move(tap));
}

void add_button_row(int32_t toolDrawing, const Str& tooltipText, Closure<void()> action)
{
    quorin::open_stack(hstack_kind, 8, centre_alignment);
    tool_button(toolDrawing, tooltipText, false, std::move(action));
    quorin::Spacer();
    quorin::end();
}

void remove_button(const Str& tooltipText, Closure<void()> action)
{
    icon_button(11, tooltipText, std::move(action));
}

void wide_and_leading()
{
    quorin::frame(
        {.max_width = std::numeric_limits<double>::infinity(), .alignment = leading_alignment});
}

}  // namespace app
