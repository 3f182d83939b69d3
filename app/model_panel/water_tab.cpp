// app/model_panel/water_tab.cpp: the Water tab's views.
#include "app/model_panel/water_tab.h"

#include <utility>

#include "app/model_panel/tab_layout.h"
#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Box;
using quorin::entry_colour;
using quorin::Str;
using quorin::ThemeEntry;

// The salt gives the Water tab's view its own identity; open_tab_view receives it at the start of
// water_tab.
constexpr TabView water_view{view_salt_of("water tab")};

// Draws a picker bound to the document's water mode. Each text inside it is tagged with the mode
// it selects, so choosing a row writes that WaterMode into Document::water.
void mode_picker(const Box<TabProps>& props)
{
    quorin::Picker(field_place(props->documentPlace, &Document::water));
    // The labels and modes are parallel arrays: labels[k] names modes[k]. Both must keep the same
    // order and length.
    constexpr const char* labels[] = {"None", "Water table", "Seepage", "ru"};
    constexpr WaterMode modes[] = {WaterMode::none, WaterMode::table, WaterMode::seepage,
                                   WaterMode::ru};
    // The 4 here is the length of both arrays; adding a mode means growing both arrays and this
    // count together.
    for (int k = 0; k < 4; ++k) {
        quorin::Text(Str(labels[k]));
        quorin::tag(modes[k]);
    }
    // Closes the picker that was opened above; without it, the mode's views would nest inside the
    // picker.
    quorin::end();
}

// The table mode and the seepage mode share this toggle. Both bind it to the same
// Document::drawdown, so switching modes keeps the choice.
void drawdown_toggle(const Box<TabProps>& props, const Str& label)
{
    quorin::Toggle(label, field_place(props->documentPlace, &Document::drawdown));
    quorin::font(13.0, std::nullopt);
    wide_and_leading();
}

// Draws the water-table inputs. One row per point lets the user edit x and y or remove the point.
// The drawdown level appears only while drawdown is on.
void table_mode(const Box<TabProps>& props, const Document& doc)
{
    hint("Below the line the pore pressure is the depth under it times the unit weight of "
         "water, and the soils have their saturated weight. Where the line is above the ground, "
         "the water stands on it and presses on it. Beyond its first and last points the line "
         "carries on level (dashed in the picture)."_s);
    // The number column's width follows the number of points, so the header and every row use the
    // same width.
    const double number_width = number_column_width(doc.table.size());
    table_header("Points of the water table, from left to right"_s,
                 {{"No."_s, number_width}, {"x (m)"_s, 90}, {"y (m)"_s, 90}});
    // Each row is drawn by the lambda for index j, counted from 0. The number shown is j + 1, so
    // the first point reads 1.
    table_rows(props, 0, doc.table.size(), std::nullopt, [&](int64_t j) {
        open_table_row();
        // Points carry no id of their own, so they are numbered by position. Removing one
        // renumbers the points after it.
        item_number(j + 1, false, entry_colour(ThemeEntry::text), {}, number_width);
        cell_field(item_place(props->documentPlace, &Document::table, j, &Point::x), 90, true,
                   false);
        cell_field(item_place(props->documentPlace, &Document::table, j, &Point::y), 90, true,
                   false);
        // The closure keeps props and j by value. It reads the document through documentPlace only
        // when clicked, so the removal acts on the document as it is then.
        remove_button("Remove this point"_s, quorin::make_closure<void()>([props, j] {
                          remove_table_point(props->documentPlace(), props->onCommit, j);
                      }));
        close_table_row();
    });
    drawdown_toggle(props, "Rapid drawdown of the standing water"_s);
    // drawdownLevel is only hidden when drawdown is off; its value stays in the document.
    if (doc.drawdown) {
        number_field("The water falls to the level"_s, "m"_s,
                     field_place(props->documentPlace, &Document::drawdownLevel), false);
        hint("The water standing on the ground drops to this level at once. Soils that don't "
             "drain keep their water: their pore pressure falls only by B\u0304 times the weight "
             "of water taken off the ground above. Soils that drain freely follow the new level. "
             "Set both in the Soils tab."_s);
    }
    // The add button's icon comes from the same tool drawing used for adding a water point. Like
    // removal, adding goes through onCommit.
    add_button_row(ToolDrawing::add_water_point, "Add a point to the water table"_s,
                   quorin::make_closure<void()>(
                       [props] { add_table_point(props->documentPlace(), props->onCommit); }));
}

// Draws the seepage inputs: one row per water level, with its head and x range. A fifth "After"
// column appears while drawdown is on.
void seepage_mode(const Box<TabProps>& props, const Document& doc)
{
    hint("Each water level stands against the ground between its two x. There the head is held; "
         "the rest of the surface lets water out where it reaches it; the base is watertight. The "
         "water finds its own top through the ground."_s);
    // The header must match the cells each row draws: five columns (number, level, from, to,
    // after) with drawdown, four without. The widths 30 and 80 repeat the cells' widths.
    if (doc.drawdown)
        table_header("Water levels"_s, {{"No."_s, 30},
                                        {"Level (m)"_s, 80},
                                        {"From x (m)"_s, 80},
                                        {"To x (m)"_s, 80},
                                        {"After (m)"_s, 80}});
    else
        table_header(
            "Water levels"_s,
            {{"No."_s, 30}, {"Level (m)"_s, 80}, {"From x (m)"_s, 80}, {"To x (m)"_s, 80}});
    table_rows(props, 1, doc.heads.size(), std::nullopt, [&](int64_t i) {
        // Water levels keep their own id, which both opens the row and is shown as its number.
        // Removing a level leaves the others' numbers unchanged, unlike the water-table points.
        open_item_row(doc.heads.at(i).id);
        item_number(doc.heads.at(i).id, false, entry_colour(ThemeEntry::text), {});
        // The three member pointers run in the same order as the header's Level, From x and To x
        // columns.
        for (Str WaterLevel::*field : {&WaterLevel::head, &WaterLevel::x1, &WaterLevel::x2})
            cell_field(item_place(props->documentPlace, &Document::heads, i, field), 80, true,
                       false);
        if (doc.drawdown)
            cell_field(item_place(props->documentPlace, &Document::heads, i, &WaterLevel::after),
                       80, true, true);
        // The index i is captured by value and passed to remove_water_level with the document as
        // it is at the click.
        remove_button("Remove this water level"_s, quorin::make_closure<void()>([props, i] {
                          remove_water_level(props->documentPlace(), props->onCommit, i);
                      }));
        close_table_row();
    });
    drawdown_toggle(props, "Rapid drawdown of the water levels"_s);
    if (doc.drawdown)
        hint("Give each level that falls its level after the drawdown (below the ground for "
             "water that's gone altogether). The seepage is found for the levels before; then "
             "soils that don't drain keep their water and lose B\u0304 times the weight of water "
             "taken off above them, and soils that drain freely take the seepage of the levels "
             "after."_s);
    add_button_row(ToolDrawing::add_water_level, "Add a water level"_s,
                   quorin::make_closure<void()>(
                       [props] { add_water_level(props->documentPlace(), props->onCommit); }));
}

// Draws one ru field per soil, labelled with the soil's name and bound to that soil's ru. With no
// soils, only the hint and the spacer are drawn.
void ru_mode(const Box<TabProps>& props, const Document& doc)
{
    hint("The pore pressure at a point is the soil's ru times the weight of the ground above it. "
         "Give each soil its ru in the Soils tab."_s);
    for (int64_t k = 0; k < doc.soils.size(); ++k) {
        Str label("ru of ");
        label += doc.soils.at(k).name;
        number_field(label, ""_s, item_place(props->documentPlace, &Document::soils, k, &Soil::ru),
                     false);
    }
    // The spacer takes the rest of the tab below the fields, as the dry case does below its hint.
    quorin::Spacer();
}

}  // namespace

// open_tab_view and close_tab_view bracket everything the tab declares; every mode's views are
// drawn between them.
void water_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit)
{
    const Box<TabProps> props = open_tab_view(water_view, std::move(documentPlace),
                                              std::move(picturePlace), std::move(onCommit));
    // The document is read once. Its mode picks which inputs are drawn, and its lists set the row
    // counts for this pass.
    const Document& doc = props->documentPlace();

    mode_picker(props);
    // Only the chosen mode's inputs are drawn; the other modes' data stays in the document
    // untouched.
    switch (doc.water) {
    case WaterMode::none:
        hint("The ground is dry: no pore pressures."_s);
        quorin::Spacer();
        break;
    case WaterMode::table:
        table_mode(props, doc);
        break;
    case WaterMode::seepage:
        seepage_mode(props, doc);
        break;
    case WaterMode::ru:
        ru_mode(props, doc);
        break;
    }
    // The unit weight of water is asked for only in the table and seepage modes, whose hints
    // derive pore pressure from it. The ru and dry modes do not.
    if (doc.water == WaterMode::table || doc.water == WaterMode::seepage)
        number_field("Unit weight of water"_s, "kN/m\u00b3"_s,
                     field_place(props->documentPlace, &Document::gammaW), false);
    close_tab_view();
}

}  // namespace app
