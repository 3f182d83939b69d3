// app/main/pending_commands.h: the commands that would replace or abandon the
// document (New, Open…, an example, Create in the New Slope window, a file the
// system asks the program to open, the main window's close button). Each is
// written into `pending` and carried out at once when the document has no
// unsaved changes; otherwise it waits there while the confirm bar asks whether
// to save first, and the bar's answer carries it out or drops it. A second
// command asked for while the bar shows replaces the first.
//
// The command is a tagged value, never a text to be compared, so a file whose
// name reads "close", "new" or "example:gravel" is opened as a file like any
// other.
#pragma once
#include "app/state/app_state.h"
#include "quorin-runtime/lib/str.h"

namespace app {

// True when the document differs from its saved copy by deep equality.
bool is_edited(const AppState& state);

// The one way of asking for a command, shared by File › New, File › Open…, the
// Examples and Published menus, Create in the New Slope window and on_open_file:
// `pending` becomes the command, then it is carried out unless the document is
// edited.
void ask_for_command(AppState& state, const PendingCommand& command);

// Takes the pending command, clears `pending` and carries the command out:
// close quits; new and template load their template section without a file,
// "New slope"; an example loads without a file, with the catalogue title of its
// id ("Example" for an id it doesn't list); open asks "Open a slope" for a .clivo
// file and opens the choice (a cancel does nothing); file opens its path.
void run_pending_action(AppState& state);

// The main content's handler of a file the system asks the program to open (a
// command-line argument, the script's open command): asks for it as a file.
void on_open_file(AppState& state, const quorin::Str& path);

// The main window's close button: closes the window at once (which ends the
// program) when nothing is edited; otherwise the close waits in `pending` and
// the window stays.
void on_close_request(AppState& state);

// The confirm bar's answers. Don't Save carries the command out. Cancel clears
// `pending` and changes nothing else. Save saves as File › Save does and carries
// the command out only when the document was written; after a cancelled dialog
// or a failed write the bar stays with the same command.
void confirm_dont_save(AppState& state);
void confirm_cancel(AppState& state);
void confirm_save(AppState& state);

}  // namespace app
