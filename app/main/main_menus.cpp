// app/main/main_menus.cpp: the menu bar's items and their actions.
#include "app/main/main_menus.h"

#include <string_view>
#include <utility>

#include "app/main/analysis_runs.h"
#include "app/main/documents.h"
#include "app/main/pending_commands.h"
#include "app/main/picture_export.h"
#include "app/main/report_export.h"
#include "app/state/model_changes.h"
#include "app/widgets/shortcuts.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/ui/builtins/facade.h"

namespace app {
namespace {

using quorin::Box;
using quorin::Str;

// The same value opens the bar in MenuList and closes it in end_menu_list, so the two calls must
// keep to one constant.
constexpr int32_t menu_bar_form = 1;

// An item whose action calls `action` with the state.
void item(const Box<AppState>& s, const char* label, std::string_view shortcut, bool checked,
          void (*action)(AppState&))
{
    // The closure holds the shared Box, not a copy of the state, so a click acts on the state as
    // it stands then, not as it was at declaration.
    quorin::MenuItem(Str(label), Str(shortcut), checked, [s, action] { action(*s); });
}

// The flag passed to export_report picks the format: true here for the PDF item, false in
// menu_export_html for the HTML one.
void menu_export_pdf(AppState& state)
{
    export_report(state, true);
}

void menu_export_html(AppState& state)
{
    export_report(state, false);
}

// `key` is kept as a bare pointer inside the closure; every caller passes a string literal, which
// lives for the whole run, so the pointer outlives the rebuild that made the item.
void guide_item(const Box<AppState>& s, const char* label, const char* key)
{
    quorin::MenuItem(Str(label), Str(), false, [s, key] { menu_guide_topic(*s, Str(key)); });
}

void file_menu(const Box<AppState>& s)
{
    quorin::Menu(Str("File"));
    item(s, "New", "cmd+n", false, menu_new);
    item(s, "New Slope…", "cmd+shift+n", false, menu_new_template);
    quorin::MenuDivider();
    item(s, "Open…", "cmd+o", false, menu_open);
    item(s, "Save", "cmd+s", false, menu_save);
    item(s, "Save As…", "cmd+shift+s", false, menu_save_as);
    quorin::MenuDivider();
    item(s, "Export Report as PDF…", "cmd+e", false, menu_export_pdf);
    // An empty shortcut text gives the item no key.
    item(s, "Export Report as HTML…", "", false, menu_export_html);
    item(s, "Export Picture…", "cmd+shift+e", false, export_picture);
    quorin::end();
}

void edit_menu(const Box<AppState>& s)
{
    quorin::Menu(Str("Edit"));
    // undo_shortcut, run_shortcut and fit_shortcut come from shortcuts.h, the same constants the
    // toolbar's tooltips print, so the menu and the tooltips can't disagree.
    item(s, "Undo Model Change", undo_shortcut, false, undo_model_change);
    item(s, "Redo Model Change", "cmd+shift+z", false, redo_model_change);
    quorin::end();
}

void analysis_menu(const Box<AppState>& s)
{
    quorin::Menu(Str("Analysis"));
    item(s, "Run", run_shortcut, false, menu_run);
    item(s, "Stop", "", false, menu_stop);
    quorin::end();
}

void view_menu(const Box<AppState>& s)
{
    quorin::Menu(Str("View"));
    // The check marks are read while declaring, so they show the tab and the picture switches as
    // of this rebuild.
    item(s, "Model", "cmd+1", s->sideTab == SideTab::model, menu_show_model);
    item(s, "Results", "cmd+2", s->sideTab == SideTab::results, menu_show_results);
    quorin::MenuDivider();
    item(s, "Fit", fit_shortcut, false, menu_fit);
    item(s, "Mesh", "", s->picture.mesh, menu_toggle_mesh);
    item(s, "Slip Circle", "", s->picture.slipCircle, menu_toggle_slip_circle);
    quorin::end();
}

// The catalogue's entries whose published flag is `published`, in its order,
// each item holding its whole entry.
void example_items(const Box<AppState>& s, bool published)
{
    // Fetched on every rebuild, so a change to the catalogue shows in both menus at the next one.
    const quorin::Array<ExampleEntry> catalogue = example_catalogue();
    quorin::Array<ExampleEntry> shown;
    for (const ExampleEntry& entry : catalogue)
        if (entry.published == published)
            shown.push(entry);
    // Both actions end in menu_open_example and ask with the entry's id alone; the pointer only
    // keeps the two menus' items apart.
    void (*action)(AppState&, const ExampleEntry&) =
        published ? menu_open_published : menu_open_example;
    for (const ExampleEntry& entry : shown)
        quorin::MenuItem(entry.title, Str(), false, [s, entry, action] { action(*s, entry); });
}

void examples_menu(const Box<AppState>& s)
{
    quorin::Menu(Str("Examples"));
    example_items(s, false);
    quorin::end();
}

void published_menu(const Box<AppState>& s)
{
    quorin::Menu(Str("Published"));
    example_items(s, true);
    // The guide item sits below the published examples, after a divider.
    quorin::MenuDivider();
    guide_item(s, "About These Comparisons", "published");
    quorin::end();
}

void help_menu(const Box<AppState>& s)
{
    quorin::Menu(Str("Help"));
    guide_item(s, "Clivo Guide", "start");
    guide_item(s, "Tutorial: A First Slope", "first");
    guide_item(s, "Tutorial: A Canal, Full and Emptied", "canal");
    guide_item(s, "About the Examples", "examples");
    guide_item(s, "Methods and Limits", "methods");
    quorin::end();
}

}  // namespace

void main_menu_bar(const Box<AppState>& state)
{
    // The menus appear on the bar in the order they are declared between these two calls.
    quorin::MenuList(menu_bar_form);
    file_menu(state);
    edit_menu(state);
    analysis_menu(state);
    view_menu(state);
    examples_menu(state);
    published_menu(state);
    help_menu(state);
    quorin::end_menu_list(menu_bar_form);
}

void menu_new(AppState& state)
{
    // New and Open carry no id; only an example sends one.
    ask_for_command(state, PendingCommand{PendingKind::new_document, Str()});
}

void menu_new_template(AppState& state)
{
    // Only a flag: the window itself is declared by new_slope_window in the main window's next
    // rebuild.
    state.newSlopeOpen = true;
}

void menu_open(AppState& state)
{
    ask_for_command(state, PendingCommand{PendingKind::open, Str()});
}

void menu_open_example(AppState& state, const ExampleEntry& entry)
{
    ask_for_command(state, PendingCommand{PendingKind::example, entry.id});
}

void menu_open_published(AppState& state, const ExampleEntry& entry)
{
    menu_open_example(state, entry);
}

void menu_save(AppState& state)
{
    // The answer is dropped; success or failure reaches the user through the status line that
    // save_document sets.
    save_document(state);
}

void menu_save_as(AppState& state)
{
    save_document_as(state);
}

void menu_run(AppState& state)
{
    start_analysis(state);
}

void menu_stop(AppState& state)
{
    stop_analysis(state);
}

void menu_show_model(AppState& state)
{
    state.sideTab = SideTab::model;
}

void menu_show_results(AppState& state)
{
    state.sideTab = SideTab::results;
}

void menu_fit(AppState& state)
{
    state.picture.fitRequested = true;
}

void menu_toggle_mesh(AppState& state)
{
    // A picture switch, not a model change: the document and the undo stacks are left alone.
    state.picture.mesh = !state.picture.mesh;
}

void menu_toggle_slip_circle(AppState& state)
{
    state.picture.slipCircle = !state.picture.slipCircle;
}

void menu_guide_topic(AppState& state, const Str& key)
{
    // Only the topic is overwritten, so an open guide switches to it and a closed one opens at it.
    state.guideTopic = key;
    state.guideOpen = true;
}

}  // namespace app
