// app/widgets/widgets.cpp: the widgets' views. Every widget with props opens
// its View first, writes its arguments into the record, declares its views and
// closes the View; the closures it attaches hold the record itself (another
// holder of its box), so an event that comes after the record was dropped from
// the view tree still finds it alive.
#include "app/widgets/widgets.h"
#include "app/widgets/view_constants.h"
#include "app/widgets/view_salts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "app/doc/numbers.h"
#include "app/widgets/tool_drawing.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Box;
using quorin::Closure;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeColour;
using quorin::ThemeEntry;

constexpr ThemeColour notice_surface = entry_colour(ThemeEntry::surface2);

// The drop-down's list: rows 25 high plus 4, at most 320; at least 150 wide.
constexpr double row_height = 25, list_extra = 4, list_max_height = 320, list_min_width = 150;

// Each widget's View: its declaration salt (its props type gives the key).
constexpr uint64_t notice_view = view_salt_of("notice");
constexpr uint64_t dropdown_view = view_salt_of("dropdown");
constexpr uint64_t icon_button_view = view_salt_of("icon button");
constexpr uint64_t tool_button_view = view_salt_of("tool button");
constexpr uint64_t number_field_view = view_salt_of("number field");
constexpr uint64_t cell_field_view = view_salt_of("cell field");
constexpr uint64_t tab_button_view = view_salt_of("tab button");

// Opens the widget's View and answers its record, shared with the closures.
template <class Props> Box<Props> open_props(uint64_t salt)
{
    auto [props, is_new] = quorin::View<Props>(salt);
    return Box<Props>::sharing(props);
}

// As wide as the container allows, aligned to the leading edge.
void wide_and_leading()
{
    quorin::frame({.max_width = unbounded, .alignment = int32_t(Alignment::leading)});
}

// The text field's binding: the text its place answers, read through the record.
template <class Props> quorin::TextBinding text_binding(const Box<Props>& props)
{
    return quorin::make_closure<Str*()>(
        [props]() -> Str* { return props->place ? &props->place() : &stale_field<Str>(); });
}

Str& bound_text(const FieldPlace<Str>& place)
{
    return place ? place() : stale_field<Str>();
}

// The number check's border: red when the text fails, clear when it passes.
void number_border(bool passes)
{
    quorin::border(passes ? entry_colour(ThemeEntry::clear) : entry_colour(ThemeEntry::red), 1, 5);
}

// Calls a closure kept in a record through a copy, so the call never depends on
// the record staying as it is.
void call_action(const Closure<void()>& kept)
{
    const Closure<void()> action = kept;
    if (action)
        action();
}

}  // namespace

bool passes_number_check(const Str& text, bool optional)
{
    if (parse_number(text).ok)
        return true;
    return optional && quorin::trim_white_space(text.view()).empty();
}

void notice(const Str& text, bool warning)
{
    const Box<NoticeProps> props = open_props<NoticeProps>(notice_view);
    props->text = text;
    props->warning = warning;
    quorin::open_stack(StackKind::hstack, 8, Alignment::top);
    quorin::Icon(props->warning ? "warning" : "info");
    quorin::foreground(props->warning ? entry_colour(ThemeEntry::orange)
                                      : entry_colour(ThemeEntry::blue));
    quorin::Text(props->text);
    quorin::font(13.0, std::nullopt);
    wide_and_leading();
    quorin::end();
    quorin::padding(10, 10, 10, 10);
    quorin::background(notice_surface, 8);
    quorin::end();
}

void dropdown(const quorin::Array<Str>& labels, int64_t selected, double width,
              Closure<void(int64_t)> onChange)
{
    const Box<DropdownProps> props = open_props<DropdownProps>(dropdown_view);
    props->labels = labels;
    props->selected = selected;
    props->width = width;
    props->onChange = std::move(onChange);
    const int64_t n = props->labels.size();
    const bool has_selection = props->selected >= 0 && props->selected < n;

    quorin::open_stack(StackKind::hstack, 4, Alignment::centre);
    quorin::Text(has_selection ? props->labels.at(props->selected) : Str("\u2013"));
    wide_and_leading();
    quorin::Icon("chevronDown");
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::font(10.0, std::nullopt);
    quorin::end();
    quorin::font(12.0, std::nullopt);
    quorin::padding(4, 7, 4, 7);
    quorin::frame({.width = props->width});
    quorin::background(entry_colour(ThemeEntry::surface1), 5);
    quorin::onTap([props] { props->open = true; });

    // Dismissing the popover clears `open` through this same binding.
    if (quorin::Popover(quorin::make_closure<bool*()>([props] { return &props->open; }), 1)) {
        quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
        quorin::open_stack(StackKind::vstack, 0, Alignment::leading);
        for (int64_t i = 0; i < n; ++i) {
            quorin::Text(props->labels.at(i));
            quorin::font(13.0, i == props->selected ? FontWeight::semibold : FontWeight::regular);
            wide_and_leading();
            quorin::padding(4, 8, 4, 8);
            quorin::hoverBackground(entry_colour(ThemeEntry::surface1), 4);
            quorin::onTap([props, i] {
                props->open = false;
                const Closure<void(int64_t)> changed = props->onChange;
                if (changed)
                    changed(i);
            });
        }
        quorin::end();
        quorin::end();
        quorin::frame({.width = std::max(props->width, list_min_width),
                       .height = std::min(double(n) * row_height + list_extra, list_max_height)});
        quorin::end_popover();
    }
    quorin::end();
}

void icon_button(std::string_view iconName, const Str& tooltipText, Closure<void()> action,
                 std::source_location where)
{
    const Box<IconButtonProps> props = open_props<IconButtonProps>(icon_button_view);
    props->icon = quorin::icon_index(iconName, where);
    props->tooltipText = tooltipText;
    props->action = std::move(action);
    quorin::Icon(props->icon);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::padding(3, 3, 3, 3);
    quorin::hoverBackground(entry_colour(ThemeEntry::surface1), 4);
    quorin::onTap([props] { call_action(props->action); });
    quorin::tooltip(props->tooltipText);
    quorin::end();
}

void tool_button(ToolDrawing toolDrawing, const Str& tooltipText, bool primary,
                 Closure<void()> action)
{
    const Box<ToolButtonProps> props = open_props<ToolButtonProps>(tool_button_view);
    props->toolDrawing = int32_t(toolDrawing);
    props->tooltipText = tooltipText;
    props->primary = primary;
    props->action = std::move(action);
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    quorin::Svg(tool_drawing_svg(ToolDrawing(props->toolDrawing)));
    quorin::frame({.width = 20, .height = 20});
    quorin::foreground(props->primary ? entry_colour(ThemeEntry::white)
                                      : entry_colour(ThemeEntry::blue));
    quorin::end();
    quorin::padding(6, 9, 6, 9);
    quorin::background(
        props->primary ? entry_colour(ThemeEntry::blue) : entry_colour(ThemeEntry::surface1), 7);
    quorin::onTap([props] { call_action(props->action); });
    quorin::tooltip(props->tooltipText);
    quorin::end();
}

void number_field(const Str& label, const Str& unit, FieldPlace<Str> place, bool optional)
{
    const Box<NumberFieldProps> props = open_props<NumberFieldProps>(number_field_view);
    props->label = label;
    props->unit = unit;
    props->place = std::move(place);
    props->optional = optional;
    const bool passes = passes_number_check(bound_text(props->place), props->optional);
    quorin::open_stack(StackKind::hstack, 6, Alignment::centre);
    quorin::Text(props->label);
    wide_and_leading();
    quorin::TextField(Str(), text_binding(props));
    quorin::frame({.width = 92});
    number_border(passes);
    quorin::Text(props->unit);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::frame({.width = 44, .alignment = int32_t(Alignment::leading)});
    quorin::end();
    quorin::font(13.0, std::nullopt);
    quorin::end();
}

void cell_field(FieldPlace<Str> place, double width, bool numeric, bool optional)
{
    const Box<CellFieldProps> props = open_props<CellFieldProps>(cell_field_view);
    props->place = std::move(place);
    props->width = width;
    props->numeric = numeric;
    props->optional = optional;
    const bool passes =
        !props->numeric || passes_number_check(bound_text(props->place), props->optional);
    quorin::TextField(Str(), text_binding(props));
    quorin::frame({.width = props->width});
    quorin::font(12.0, std::nullopt);
    number_border(passes);
    quorin::end();
}

void tab_button(const Str& label, bool selected, Closure<void()> action)
{
    const Box<TabButtonProps> props = open_props<TabButtonProps>(tab_button_view);
    props->label = label;
    props->selected = selected;
    props->action = std::move(action);
    quorin::Text(props->label);
    quorin::font(12.0, props->selected ? FontWeight::semibold : FontWeight::regular);
    quorin::foreground(props->selected ? entry_colour(ThemeEntry::white)
                                       : entry_colour(ThemeEntry::text));
    quorin::padding(5, 1, 5, 1);
    quorin::frame({.max_width = unbounded});
    quorin::background(
        props->selected ? entry_colour(ThemeEntry::blue) : entry_colour(ThemeEntry::surface1), 6);
    quorin::onTap([props] { call_action(props->action); });
    quorin::end();
}

Str heading_text(const Str& text)
{
    // Cut at the outermost brackets, so that only the parts outside them are
    // upper-cased; a bracket is one byte, never part of a longer UTF-8 sequence.
    const std::string_view t = text.view();
    Str out;
    size_t start = 0;
    int depth = 0;
    const auto take = [&](size_t stop, bool upper) {
        const Str part(t.substr(start, stop - start));
        out += upper ? quorin::str_upper(part) : part;
        start = stop;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '(') {
            if (depth == 0)
                take(i, true);
            ++depth;
        } else if (t[i] == ')' && depth > 0) {
            --depth;
            if (depth == 0)
                take(i + 1, false);
        }
    }
    take(t.size(), depth == 0);
    return out;
}

void section_heading(const Str& text)
{
    quorin::Text(heading_text(text));
    quorin::font(11.0, FontWeight::semibold);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    wide_and_leading();
    quorin::padding(6, 0, 0, 0);
}

void column_header(const Column& column)
{
    quorin::Text(column.heading);
    quorin::font(11.0, std::nullopt);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    quorin::frame({.width = column.width, .alignment = int32_t(Alignment::leading)});
}

void hint(const Str& text)
{
    quorin::Text(text);
    quorin::font(11.0, std::nullopt);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
    wide_and_leading();
}

}  // namespace app
