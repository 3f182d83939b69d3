// app/main/main_menus.h: the main window's menu bar, the shell's command
// surface: File, Edit, Analysis, View, Examples, Published and Help. It is
// declared anew on every rebuild, so the check marks show the state as it
// stands then and the two example menus follow the catalogue. The host adds its
// standard items (the Edit commands, Quit) and routes the shortcuts; "cmd" is
// the Ctrl key here.
//
// The commands that would replace the document (New, Open…, an example) only
// ask for themselves (ask_for_command): the confirm bar comes first when the
// document is edited. Everything else acts at once.
#pragma once
#include "app/examples/example_catalogue.h"
#include "app/state/app_state.h"
#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// Declares the menu bar on the view declared last (the main content). Every
// item's action holds the state.
void main_menu_bar(const quorin::Box<AppState>& state);

// ---- The items' actions ----

void menu_new(AppState& state);           // asks for File › New
void menu_open(AppState& state);          // asks for File › Open…
void menu_new_template(AppState& state);  // opens the New Slope window
// Ask for the example; only the entry's id is used.
void menu_open_example(AppState& state, const ExampleEntry& entry);
void menu_open_published(AppState& state, const ExampleEntry& entry);
void menu_save(AppState& state);     // save_document
void menu_save_as(AppState& state);  // save_document_as
void menu_run(AppState& state);      // start_analysis
void menu_stop(AppState& state);     // stop_analysis: nothing while idle
void menu_show_model(AppState& state);
void menu_show_results(AppState& state);
void menu_fit(AppState& state);  // a fit at the next paint
void menu_toggle_mesh(AppState& state);
void menu_toggle_slip_circle(AppState& state);
// Opens the guide at the topic `key`, or switches the open guide to it.
void menu_guide_topic(AppState& state, const quorin::Str& key);

}  // namespace app
