// app/model_panel/loads_tab.cpp: the Loads tab's views.
#include "app/model_panel/loads_tab.h"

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

constexpr TabView loads_view{view_salt_of("loads tab")};

void surcharges_table(const Box<TabProps>& props, const Document& doc)
{
    table_header("Surcharges on the ground (kPa, downward)"_s, {{"No."_s, 30},
                                                                {"From x"_s, 72},
                                                                {"To x"_s, 72},
                                                                {"Pressure"_s, 72},
                                                                {"at the end"_s, 72}});
    table_rows(props, 0, doc.surcharges.size(), 120, [&](int64_t i) {
        open_item_row(doc.surcharges.at(i).id);
        item_number(doc.surcharges.at(i).id, false, entry_colour(ThemeEntry::text), {});
        cell_field(item_place(props->documentPlace, &Document::surcharges, i, &Surcharge::x1), 72,
                   true, false);
        cell_field(item_place(props->documentPlace, &Document::surcharges, i, &Surcharge::x2), 72,
                   true, false);
        cell_field(item_place(props->documentPlace, &Document::surcharges, i, &Surcharge::q1), 72,
                   true, false);
        cell_field(item_place(props->documentPlace, &Document::surcharges, i, &Surcharge::q2), 72,
                   true, true);
        remove_button("Remove this surcharge"_s, quorin::make_closure<void()>([props, i] {
                          remove_surcharge(props->documentPlace(), props->onCommit, i);
                      }));
        close_table_row();
    });
    add_button_row(ToolDrawing::add_surcharge, "Add a surcharge"_s,
                   quorin::make_closure<void()>(
                       [props] { add_surcharge(props->documentPlace(), props->onCommit); }));
}

void line_loads_table(const Box<TabProps>& props, const Document& doc)
{
    table_header("Line loads on the ground (kN per metre run)"_s,
                 {{"No."_s, 30}, {"x (m)"_s, 72}, {"Down"_s, 72}, {"To the right"_s, 72}});
    table_rows(props, 1, doc.lineLoads.size(), 100, [&](int64_t i) {
        open_item_row(doc.lineLoads.at(i).id);
        item_number(doc.lineLoads.at(i).id, false, entry_colour(ThemeEntry::text), {});
        for (Str LineLoad::*field : {&LineLoad::x, &LineLoad::down, &LineLoad::right})
            cell_field(item_place(props->documentPlace, &Document::lineLoads, i, field), 72, true,
                       false);
        remove_button("Remove this line load"_s, quorin::make_closure<void()>([props, i] {
                          remove_line_load(props->documentPlace(), props->onCommit, i);
                      }));
        close_table_row();
    });
    add_button_row(ToolDrawing::add_line_load, "Add a line load"_s,
                   quorin::make_closure<void()>(
                       [props] { add_line_load(props->documentPlace(), props->onCommit); }));
}

}  // namespace

void loads_tab(DocumentPlace documentPlace, PicturePlace picturePlace, CommitClosure onCommit)
{
    const Box<TabProps> props = open_tab_view(loads_view, std::move(documentPlace),
                                              std::move(picturePlace), std::move(onCommit));
    const Document& doc = props->documentPlace();

    surcharges_table(props, doc);
    line_loads_table(props, doc);
    section_heading("Earthquake (pseudo-static)"_s);
    number_field("Horizontal coefficient kh"_s, ""_s,
                 field_place(props->documentPlace, &Document::kh), false);
    number_field("Vertical coefficient kv"_s, ""_s,
                 field_place(props->documentPlace, &Document::kv), false);
    hint("The ground is pushed sideways by kh times its weight: a positive kh pushes to the "
         "right, a negative one to the left. Give it the sign that pushes the slope outward. A "
         "positive kv adds to the weight."_s);
    quorin::Spacer();
    close_tab_view();
}

}  // namespace app
