// app/model_panel/tab_layout.cpp: the tab views' shared frame, tables and buttons.
#include "app/model_panel/tab_layout.h"

#include <limits>
#include <utility>

#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/builtins/facade.h"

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
    auto [record, is_new] = quorin::View<TabProps>(view.salt, view.key);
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

void open_table_rows()
{
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 3, Alignment::centre);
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
    quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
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
    quorin::font(12.0, highlighted ? FontWeight::bold : FontWeight::regular);
    quorin::foreground(highlighted ? highlight : entry_colour(ThemeEntry::text));
    quorin::frame({.width = 30, .alignment = int32_t(Alignment::leading)});
    if (tap)
        quorin::onTap(std::move(tap));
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
