// app/model_panel/support_tab.cpp: the Support tab's views.
#include "app/model_panel/support_tab.h"

#include <utility>

#include "app/model_panel/tab_layout.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::Box;
using quorin::entry_colour;
using quorin::FontWeight;
using quorin::StackKind;
using quorin::Str;
using quorin::ThemeEntry;

// The salt under which open_tab_view asks quorin::View for this tab's TabProps record, so the
// Support tab gets its own record, with its table's scroll state, apart from the other tabs'
// records.
constexpr TabView support_view{view_salt_of("support tab")};

// The row's id: size 12, semibold, in a cell 24 wide.
void row_id(int64_t id)
{
    quorin::Text(quorin::str_interpolate({quorin::interp_int(id)}));
    quorin::font(12.0, FontWeight::semibold);
    quorin::frame({.width = 24, .alignment = int32_t(Alignment::leading)});
}

// Closes a row opened as an HStack (8): its padding, its highlight and its tap.
void close_row(bool selected, quorin::Closure<void()> tap)
{
    // The HStack is closed first, so the padding, background and tap that follow apply to the
    // whole row rather than to its last child.
    quorin::end();
    quorin::padding(4, 8, 4, 8);
    // An unselected row still gets a background, in the clear theme colour, so every row takes the
    // same modifiers whether or not it is selected.
    quorin::background(selected ? selected_row_colour : entry_colour(ThemeEntry::clear), 5);
    quorin::onTap(std::move(tap));
}

void row_summary(const Str& text)
{
    quorin::Text(text);
    quorin::font(11.0, std::nullopt);
    quorin::foreground(entry_colour(ThemeEntry::secondary));
}

// "at 15.546, 11.5  L 7 m": the texts as typed.
Str bar_summary(const Bar& bar)
{
    // The fields are appended as the Str texts the user typed, not as parsed numbers, so an empty
    // or unparsable field shows exactly as typed.
    Str text("at "_s);
    text += bar.x;
    text += ", "_s;
    text += bar.y;
    text += "  L "_s;
    text += bar.length;
    text += " m"_s;
    return text;
}

// "at 15, from 13 to 5".
Str wall_summary(const Wall& wall)
{
    Str text("at "_s);
    text += wall.x;
    text += ", from "_s;
    text += wall.top;
    text += " to "_s;
    text += wall.toe;
    return text;
}

void bar_row(const Box<TabProps>& props, const PictureState& picture, const Bar& bar, int64_t k)
{
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    row_id(bar.id);
    quorin::Text(bar_kind_label(bar.kind));
    quorin::font(13.0, std::nullopt);
    quorin::Spacer();
    row_summary(bar_summary(bar));
    // The closure captures the position k, not the id, so it removes whichever bar is at index k
    // of the document's bar list when tapped.
    remove_button("Remove it"_s, quorin::make_closure<void()>([props, k] {
                      remove_bar(props->documentPlace(), props->onCommit, k);
                  }));
    // Selection is tested by id, so every bar sharing the picture's bar id is highlighted; the tap
    // passes the id to select_bar, which also clears the wall selection.
    close_row(bar.id == picture.bar, quorin::make_closure<void()>([props, id = bar.id] {
                  select_bar(props->picturePlace(), id);
              }));
}

void wall_row(const Box<TabProps>& props, const PictureState& picture, const Wall& wall, int64_t k)
{
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    row_id(wall.id);
    quorin::Text("Sheet pile"_s);
    quorin::font(13.0, std::nullopt);
    quorin::Spacer();
    row_summary(wall_summary(wall));
    remove_button("Remove it"_s, quorin::make_closure<void()>([props, k] {
                      remove_wall(props->documentPlace(), props->onCommit, k);
                  }));
    close_row(wall.id == picture.wall, quorin::make_closure<void()>([props, id = wall.id] {
                  select_wall(props->picturePlace(), id);
              }));
}

// The bars, then the walls, in one list.
void support_list(const Box<TabProps>& props, const Document& doc, const PictureState& picture)
{
    // Row i below `bars` is bar i and the rest are walls. For example, with 3 bars and 2 walls
    // there are 5 rows, and row 4 is wall 4 − 3 = 1. The list keeps its state in table 0 and is
    // fixed at 150 high.
    const int64_t bars = doc.bars.size();
    // table_rows calls this only for the rows it declares, so a long list builds only the rows
    // near the view and the focus.
    table_rows(props, 0, bars + doc.walls.size(), 150, [&](int64_t i) {
        // Copies, as the rows' own records.
        if (i < bars)
            bar_row(props, picture, Bar(doc.bars.at(i)), i);
        else
            wall_row(props, picture, Wall(doc.walls.at(i - bars)), i - bars);
    });
}

// The four add buttons, none primary, and a Spacer.
void add_buttons(const Box<TabProps>& props)
{
    using Add = void (*)(Document&, PictureState&, const CommitClosure&);
    // One entry per button. Each entry keeps a plain function pointer to the action, so the whole
    // table can be constexpr.
    struct AddButton {
        ToolDrawing drawing;
        const char* tooltip;
        Add action;
    };
    constexpr AddButton buttons[] = {
        {ToolDrawing::add_nail, "Add a soil nail", add_nail},
        {ToolDrawing::add_anchor, "Add a ground anchor", add_anchor},
        {ToolDrawing::add_geogrid, "Add a layer of geogrid", add_geogrid},
        {ToolDrawing::add_sheet_pile, "Add a sheet pile wall", add_wall},
    };
    quorin::open_stack(StackKind::hstack, 8, Alignment::centre);
    for (const AddButton& b : buttons) {
        tool_button(b.drawing, Str(b.tooltip), false,
                    quorin::make_closure<void()>([props, action = b.action] {
                        // The places are read when the button is tapped, not during the build, so
                        // the action works on the document and picture as they are at that moment.
                        action(props->documentPlace(), props->picturePlace(), props->onCommit);
                    }));
    }
    quorin::Spacer();
    quorin::end();
}

// An HStack (6) of a label and a drop-down 182 wide.
void labelled_dropdown(const char* label, const Array<Str>& labels, int64_t selected,
                       quorin::Closure<void(int64_t)> onChange)
{
    quorin::open_stack(StackKind::hstack, 6, Alignment::centre);
    quorin::Text(Str(label));
    quorin::font(13.0, std::nullopt);
    // Applied to the label, so the label takes up the width left beside the 182-wide drop-down.
    wide_and_leading();
    dropdown(labels, selected, 182, std::move(onChange));
    quorin::end();
}

void editor_toggle(const char* label, FieldPlace<bool> place)
{
    quorin::Toggle(Str(label), std::move(place));
    quorin::font(13.0, std::nullopt);
    wide_and_leading();
}

// One number field of an item's editor.
struct NumberRow {
    const char* label;
    const char* unit;
    bool optional;
};

// The field edits the bar's Str member in place, through an item_place on the document's bar list
// at index k.
void bar_number(const Box<TabProps>& props, int64_t k, const NumberRow& row, Str Bar::*field)
{
    number_field(Str(row.label), Str(row.unit),
                 item_place(props->documentPlace, &Document::bars, k, field), row.optional);
}

void wall_number(const Box<TabProps>& props, int64_t k, const NumberRow& row, Str Wall::*field)
{
    number_field(Str(row.label), Str(row.unit),
                 item_place(props->documentPlace, &Document::walls, k, field), row.optional);
}

// `bar` is a copy: the item places may give the document a bar list of its own.
void bar_editor(const Box<TabProps>& props, Bar bar, int64_t k)
{
    // A Scroll holding a VStack. The two end() calls at the close of the function close them in
    // reverse order.
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 5, Alignment::centre);

    // The labels are pushed in bar_kind_options order, so drop-down index i stands for
    // options.at(i), the same mapping that set_bar_kind uses to write the choice back.
    Array<Str> kinds;
    for (int64_t i = 0; i < bar_kind_options().size(); ++i)
        kinds.push(bar_kind_label(bar_kind_options().at(i)));
    labelled_dropdown("Kind", kinds, static_cast<int64_t>(bar.kind),
                      quorin::make_closure<void(int64_t)>(
                          [place = item_place(props->documentPlace, &Document::bars, k,
                                              &Bar::kind)](int64_t i) { set_bar_kind(place, i); }));

    section_heading("Position"_s);
    bar_number(props, k, {"Head: x", "m", false}, &Bar::x);
    bar_number(props, k, {"Head: y", "m", false}, &Bar::y);
    bar_number(props, k, {"Angle below the horizontal", "\u00b0", false}, &Bar::angle);
    bar_number(props, k, {"Length", "m", false}, &Bar::length);
    Array<Str> sides;
    for (int64_t i = 0; i < bar_side_options().size(); ++i)
        sides.push(bar_side_label(bar_side_options().at(i)));
    labelled_dropdown("Runs", sides, static_cast<int64_t>(bar.side),
                      quorin::make_closure<void(int64_t)>(
                          [place = item_place(props->documentPlace, &Document::bars, k,
                                              &Bar::side)](int64_t i) { set_bar_side(place, i); }));
    // Only anchors show the free length. A bar of another kind keeps whatever text its free field
    // already holds.
    if (bar.kind == BarKind::anchor)
        bar_number(props, k, {"Free (unbonded) length", "m", false}, &Bar::free);

    section_heading("Strength"_s);
    // Geogrid values are given per metre, so there is no spacing field. Nails and anchors are
    // given per bar, with a spacing along the slope.
    if (bar.kind == BarKind::geogrid) {
        bar_number(props, k, {"Tensile strength", "kN/m", false}, &Bar::capacity);
        bar_number(props, k, {"Pull-out resistance per metre", "kPa", false}, &Bar::bond);
        bar_number(props, k, {"Stiffness", "kN/m", false}, &Bar::ea);
    } else {
        bar_number(props, k, {"Tensile capacity of one", "kN", false}, &Bar::capacity);
        bar_number(props, k, {"Pull-out resistance per metre", "kN/m", false}, &Bar::bond);
        bar_number(props, k, {"Stiffness EA", "kN", false}, &Bar::ea);
        bar_number(props, k, {"Spacing along the slope", "m", false}, &Bar::spacing);
    }
    editor_toggle("The head is held by a plate or a facing",
                  item_place(props->documentPlace, &Document::bars, k, &Bar::plate));
    hint("A head in front of the ground is brought back onto its face. The tension is limited "
         "by the capacity and by what the bond can build up beyond each point; the strength "
         "reduction doesn't reduce it."_s);

    quorin::end();
    quorin::end();
}

// Takes only the index: unlike a bar's kind, no field of a wall changes which rows are shown.
void wall_editor(const Box<TabProps>& props, int64_t k)
{
    quorin::open_stack(StackKind::scroll, 8, Alignment::centre);
    quorin::open_stack(StackKind::vstack, 5, Alignment::centre);

    section_heading("Position"_s);
    wall_number(props, k, {"x", "m", false}, &Wall::x);
    wall_number(props, k, {"Top: y", "m", false}, &Wall::top);
    wall_number(props, k, {"Toe: y", "m", false}, &Wall::toe);
    // The fields passed as optional are exactly those whose labels give an empty text its own
    // meaning.
    wall_number(props, k, {"Toe: x (empty for straight down)", "m", true}, &Wall::toeX);
    section_heading("Per metre run of the wall"_s);
    wall_number(props, k, {"Bending stiffness EI", "kN\u00b7m\u00b2", false}, &Wall::ei);
    wall_number(props, k, {"Axial stiffness EA", "kN", false}, &Wall::ea);
    wall_number(props, k, {"Moment capacity (empty for no limit)", "kN\u00b7m", true},
                &Wall::moment);
    wall_number(props, k, {"Roughness (0 smooth to 1 rough)", "", false}, &Wall::rough);
    editor_toggle("It stops the seepage",
                  item_place(props->documentPlace, &Document::walls, k, &Wall::tight));
    hint("A beam bonded to the ground on both sides. The roughness is the share of the "
         "ground's strength that sliding along the wall can use (two thirds is usual for "
         "steel). Slip circles don't cut a wall: they pass under its toe. The strength "
         "reduction doesn't reduce the moment capacity. An anchor whose head is on the wall "
         "holds it back."_s);

    quorin::end();
    quorin::end();
}

}  // namespace

// This order fixes the drop-down indices. For example, index 1 is anchor, both in the labels and
// in set_bar_kind.
Array<BarKind> bar_kind_options()
{
    return {BarKind::nail, BarKind::anchor, BarKind::geogrid};
}

Array<BarSide> bar_side_options()
{
    return {BarSide::automatic, BarSide::left, BarSide::right};
}

// Writes 0 to wall, the same value select_wall writes to bar, so selecting a bar drops any wall
// selection.
void select_bar(PictureState& picture, int64_t id)
{
    picture.bar = id;
    picture.wall = 0;
}

void select_wall(PictureState& picture, int64_t id)
{
    picture.wall = id;
    picture.bar = 0;
}

void set_bar_kind(const FieldPlace<BarKind>& place, int64_t index)
{
    // The bounds check means a negative or stale index leaves the place unchanged. For example,
    // index 3 among the three options writes nothing.
    const Array<BarKind> options = bar_kind_options();
    if (index >= 0 && index < options.size())
        place() = options.at(index);
}

void set_bar_side(const FieldPlace<BarSide>& place, int64_t index)
{
    const Array<BarSide> options = bar_side_options();
    if (index >= 0 && index < options.size())
        place() = options.at(index);
}

void support_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit)
{
    // This one record is captured by every closure made below, so taps reach the current places
    // and the commit closure.
    const Box<TabProps> props = open_tab_view(support_view, std::move(documentPlace),
                                              std::move(picturePlace), std::move(onCommit));
    const Document& doc = props->documentPlace();
    const PictureState& picture = props->picturePlace();

    support_list(props, doc, picture);
    add_buttons(props);

    // The loop condition stops at the first match, so a later bar with the same id is highlighted
    // in the list but is never the one edited. A value of -1 means no bar matches.
    int64_t bar = -1;
    for (int64_t k = 0; k < doc.bars.size() && bar < 0; ++k) {
        if (doc.bars.at(k).id == picture.bar)
            bar = k;
    }
    int64_t wall = -1;
    for (int64_t k = 0; k < doc.walls.size() && wall < 0; ++k) {
        if (doc.walls.at(k).id == picture.wall)
            wall = k;
    }
    // A bar match takes precedence over a wall match. The select functions clear the other field,
    // so normally at most one of them is set.
    if (bar >= 0) {
        // The bar is passed by value, so the editor builds from a copy.
        bar_editor(props, doc.bars.at(bar), bar);
    } else if (wall >= 0) {
        wall_editor(props, wall);
    } else {
        // When nothing is selected, a hint and a Spacer take the editor's place.
        hint("Soil nails, ground anchors and layers of geogrid hold the ground back with their "
             "tension. A sheet pile wall holds it back by bending."_s);
        quorin::Spacer();
    }
    // Ends the VStack and the View that open_tab_view opened, in that order.
    close_tab_view();
}

}  // namespace app
