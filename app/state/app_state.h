// app/state/app_state.h: the application's one record of state: the document
// being edited and its copies, the file it came from, the command waiting for the
// unsaved-changes question, the status text, the side panel's tab, the picture's
// state, the last run's results and the run that is going, the undo and redo
// stacks, the New Slope window's parameters and the guide window's state.
//
// The main view keeps the record in a view-state slot for the whole run; every
// action and handler of the shell changes it in place on the UI thread, and the
// next rebuild shows the change. A run's worker never sees it. Documents, lists and
// texts in it are runtime values: a copy taken out of it (onto the undo stack, into
// a run's job) shares what it has in common with the original and is never changed
// by a later edit of either.
//
// Contract kept by every action of the shell:
// - `running` is true exactly while `task` is not 0;
// - `pending` is none except while the confirm bar asks whether to save the
//   changes before the command is carried out.
#pragma once
#include <cstdint>

#include "app/analysis/results.h"
#include "app/doc/document.h"
#include "app/examples/template_document.h"
#include "app/state/picture_state.h"
#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/tasks/handle_id.h"

namespace app {

// The id of a background task, drawn from the UI thread's counter; 0 is no task.
using HandleId = quorin::HandleId;

// A command that would replace or abandon the document, as it waits for the
// answer to the unsaved-changes question. A tag rather than a text, so that no
// file path can ever read as one of the other commands.
enum class PendingKind : uint32_t {
    none = 0,           // nothing waits; the confirm bar is hidden
    new_document = 1,   // File › New: the template section with the default parameters
    from_template = 2,  // Create in the New Slope window: the section of `template`
    open = 3,           // File › Open…: the open dialog, then the chosen file
    example = 4,        // a built-in example; `argument` is its id
    close = 5,          // the main window's close button: quit
    file = 6,           // a file the system asked the program to open; `argument` is its path
};

struct PendingCommand {
    PendingKind kind = PendingKind::none;
    quorin::Str argument;  // the example id or the file path; empty for the other kinds

    friend bool operator==(const PendingCommand&, const PendingCommand&) = default;
};

// The New Slope window's parameters, in the order template_document takes them
// (not the order the window shows them). The numbers are texts as typed; the
// default member values are the first pass's.
struct TemplateParams {
    quorin::Str height = "10"_s;  // height of the slope, m
    quorin::Str slope = "2"_s;    // horizontal run of the face per metre of height
    quorin::Str crest = "15"_s;   // width of the crest, m
    quorin::Str beyond = "15"_s;  // width of ground beyond the toe, m
    quorin::Str depth = "5"_s;    // depth of ground below the toe, m
    bool otherSoilBelow = false;  // a different soil below the toe
    bool facesLeft = false;       // the slope faces left

    friend bool operator==(const TemplateParams&, const TemplateParams&) = default;
};

// The side panel's tabs, as `sideTab` holds them.
namespace SideTab {
constexpr uint32_t model = 0;
constexpr uint32_t results = 1;
}  // namespace SideTab

// The template section with the default New Slope parameters: the document of a
// fresh start and of File › New. Each call makes a document of its own.
Document default_template_document();

// The default member values are the first pass's. The three template sections
// are made apart, so that they are equal but share nothing: a fresh start is not
// edited and has nothing to commit. `template_` is the New Slope window's
// `template` (a C++ keyword).
struct AppState {
    Document doc = default_template_document();       // the document being edited
    Document savedDoc = default_template_document();  // as last opened, saved or made
    quorin::Str path;                                 // its file; empty for none
    PendingCommand pending;                           // waits for the confirm bar
    quorin::Str status = "Ready"_s;                   // the status bar's left text
    quorin::Str heldStatus;  // a failure put on view (show_failure); held while `status` reads it
    uint32_t sideTab = SideTab::model;                    // a SideTab code
    PictureState picture;                                 // the picture's view and editing
    Results results;                                      // the last run's; empty for none
    Document analysedDoc = blank_document();              // what the last run analysed
    bool running = false;                                 // an analysis run is going
    HandleId task = 0;                                    // its background task; 0 for none
    double progress = 0;                                  // its progress fraction, 0 to 1
    quorin::Str progressText;                             // its latest progress message
    quorin::Array<Document> undo;                         // undo steps, oldest first; <= 100
    quorin::Array<Document> redo;                         // redo steps; the last comes next
    Document committedDoc = default_template_document();  // as of the last commit
    bool started = false;                                 // the start-up handler has run
    TemplateParams template_;                             // the New Slope window's parameters
    bool newSlopeOpen = false;                            // the New Slope window is open
    bool guideOpen = false;                               // the guide window is open
    quorin::Str guideTopic = "start"_s;                   // key of the guide topic shown
    HandleId lastTask = 0;  // the run started last: only its results are applied
    // Changes whenever the results panel should show its top again: a document
    // loaded, or results of another model than the last arrived.
    uint64_t resultsPanelKey = 0;
};

// The record as the main view's first pass fills it: a default AppState.
AppState first_pass_state();

// Whether the results are those of the document as it stands: the last run is
// done and what it analysed equals `doc`. The picture, the results panel and
// the exports all go by this.
bool results_current(const AppState& state);

// ---- Failures in the status line ----
// A failure stays on view until the user acts: until the next command that
// reports in the status line (a save, an open, undo, a run, an export, a region
// closed …) puts its own message there, whatever it is. Edits in the panels put
// none and leave it. Meanwhile what works in the background (an export's task,
// a run) doesn't hide it: its progress isn't shown, and its outcome is named
// after the failure ("Couldn't export a.pdf: the disk is full. Exported
// b.html"), the whole held in its place.

// Puts a failure in the status line and holds it.
void show_failure(AppState& state, const quorin::Str& text);
// Whether a failure is held: the status still reads what show_failure or
// show_outcome put there.
bool failure_on_view(const AppState& state);
// Progress of work in the background: the status unless a failure is held.
void show_progress(AppState& state, const quorin::Str& text);
// The outcome of work in the background: the status, held when `failed`; while
// a failure is held, the held text, then the outcome as a sentence of its own,
// held together.
void show_outcome(AppState& state, const quorin::Str& text, bool failed);

}  // namespace app
