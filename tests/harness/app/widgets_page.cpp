// tests/harness/app/widgets_page.cpp: one of each shared widget, bound to the
// harness's own fields, each action printed.
#include <cstdint>
#include <string>

#include "app/widgets/widgets.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "tests/harness/app/harness_view.h"

namespace harness {
namespace {

using quorin::Box;
using quorin::Str;

// The closure keeps the pointer, not a copy of the text; every caller here passes a string
// literal.
quorin::Closure<void()> printing(const char* line)
{
    return quorin::make_closure<void()>([line] { print_line(Str(line)); });
}

// Prints "chosen: I" and stores the index in the field.
quorin::Closure<void(int64_t)> choosing(const Box<HarnessState>& s,
                                        int64_t WidgetsPageFields::*field)
{
    // The member pointer lets one helper serve both drop-downs; the index is printed first, then
    // stored.
    return quorin::make_closure<void(int64_t)>([s, field](int64_t i) {
        print_line(
            quorin::str_interpolate({quorin::interp_str("chosen: "_s), quorin::interp_int(i)}));
        s->widgets.*field = i;
    });
}

app::FieldPlace<Str> text_place(const Box<HarnessState>& s, Str WidgetsPageFields::*field)
{
    // Returns a reference to the live field, so typed text stays in the state record across
    // rebuilds.
    return quorin::make_closure<Str&()>([s, field]() -> Str& { return s->widgets.*field; });
}

quorin::Closure<void()> selecting_tab(const Box<HarnessState>& s, int64_t tab, const char* line)
{
    // Prints, then stores the tab; the next build marks the matching tab_button selected from
    // w.tab.
    return quorin::make_closure<void()>([s, tab, line] {
        print_line(Str(line));
        s->widgets.tab = tab;
    });
}

void row_begin()
{
    quorin::open_stack(1, 8, 1);
}

}  // namespace

void widgets_page(const Box<HarnessState>& s)
{
    // Read only to show the current selections at build time; every write goes through `s` inside
    // the closures.
    const WidgetsPageFields& w = s->widgets;
    quorin::open_stack(0, 8, 0);

    app::notice("Check the model."_s, true);
    app::notice("Nothing to run yet."_s, false);

    quorin::Array<Str> options;
    // Labels run "Option 1" to "Option 20"; the initial selection 2 is zero-based, so the face
    // shows "Option 3".
    for (int i = 1; i <= 20; ++i)
        options.push(Str("Option " + std::to_string(i)));
    app::dropdown(options, w.option, 100, choosing(s, &WidgetsPageFields::option));
    // The initial -1 selects neither entry, and the tests find the face as a lone dash Text.
    app::dropdown({"Left"_s, "Right"_s}, w.side, 220, choosing(s, &WidgetsPageFields::side));

    app::number_field("Required number"_s, "m"_s, text_place(s, &WidgetsPageFields::requiredNumber),
                      false);
    app::number_field("Optional number"_s, "kPa"_s,
                      text_place(s, &WidgetsPageFields::optionalNumber), true);

    row_begin();
    app::cell_field(text_place(s, &WidgetsPageFields::cellNumber), 72, true, false);
    app::cell_field(text_place(s, &WidgetsPageFields::cellName), 124, false, false);
    quorin::end();

    row_begin();
    app::tab_button("First"_s, w.tab == 0, selecting_tab(s, 0, "action: first"));
    app::tab_button("Second"_s, w.tab == 1, selecting_tab(s, 1, "action: second"));
    quorin::end();

    row_begin();
    app::tool_button(app::ToolDrawing::run, "Run it"_s, false, printing("action: run"));
    app::tool_button(app::ToolDrawing::add_ground_box, "Add a box"_s, true,
                     printing("action: box"));
    quorin::end();

    row_begin();
    app::icon_button("trash", "Remove it"_s, printing("action: remove"));
    app::icon_button("plus", "Add it"_s, printing("action: add"));
    quorin::end();

    app::section_heading("Strength (Mohr-Coulomb)"_s);
    quorin::open_stack(1, 4, 1);
    app::column_header({"No."_s, 30});
    app::column_header({"Name"_s, 124});
    quorin::Spacer();
    quorin::end();
    app::hint("A hint under the inputs."_s);

    quorin::end();
    quorin::padding(12, 12, 12, 12);
}

}  // namespace harness
