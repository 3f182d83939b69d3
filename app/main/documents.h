// app/main/documents.h: moving documents between the application state and
// .clivo files. Loading makes a document current and resets everything that
// belonged to the one before; opening reads a file; saving writes the current
// document. Each reports to the user only through `status` and the main
// window's title, and names a file by its name alone, never its folder.
//
// A save replaces the file through the runtime's whole-file write, which writes
// a new file beside the target and renames it over the target, so a write that
// fails, or a program killed half-way through one, leaves the previous file as
// it was; where no new file can be made beside it, the save is refused rather
// than written in place. The file dialogs, the title and the task cancel are the host's.
#pragma once
#include "app/doc/document.h"
#include "app/state/app_state.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/stdlib/files.h"

namespace app {

// Makes `document` current under `path` (empty for a document with no file).
// A run that is going is stopped first, with the status "Stopped", and no run
// started before is applied any more (`lastTask` 0): its late results were
// computed for another document and are dropped when they arrive. Then the
// document, its saved and committed copies (equal, sharing nothing that an edit
// could change), empty undo and redo stacks, the path, no results (the results
// panel back at its top), the picture reset for the new document, the Model
// tab, and the window title "Clivo", or "Clivo — " and the file's name. Sets no
// other status.
void load_document(AppState& state, const Document& document, const quorin::Str& path);

// Reads the file as a document and loads it: "Opened " and its name. A file that
// can't be opened gives "Couldn't open NAME: it " and why, in open_document's
// words ("doesn't exist", "isn't JSON at line L column C", …), and a full stop;
// nothing else changes: the document, its stacks, its file, the title, the
// results and a run that is going stay as they were. A file named on the command
// line prints that status line on the standard error stream as well, at the
// first open that tries it. A failure is held in the status line (show_failure).
void open_document(AppState& state, const quorin::Str& path);

// The status of a save of the file NAME that failed: "Couldn't save NAME" and,
// after a colon, why: "the folder doesn't allow new files.", "the disk is
// full.", "the file would be larger than the system allows.", "the file is
// read-only.", "its folder doesn't exist.", "a folder has that name.", "it
// isn't a file." (a pipe, a socket: refused at once, never waited on), "the
// device isn't taking the data." (a terminal that stopped taking it in time);
// the name alone for any other failure.
quorin::Str save_failure_text(const quorin::Str& name, quorin::WriteFailure failure);
// The same for an export of the file NAME (a report, the picture): "Couldn't
// export NAME" and the same reasons.
quorin::Str export_failure_text(const quorin::Str& name, quorin::WriteFailure failure);

// Writes the current document to `path` as pretty JSON. Written: it becomes the
// saved copy under that path, the title names the file and the status reads
// "Saved NAME"; answers true. Not written: save_failure_text, held in the
// status line (show_failure), nothing else changes, the file there is as it
// was byte for byte; answers false. Neither touches the committed copy or the
// undo and redo stacks.
bool write_document(AppState& state, const quorin::Str& path);

// File › Save: writes to `path` without asking, or asks as save_document_as
// when the document has no file. Answers whether it was written.
bool save_document(AppState& state);

// File › Save As…: the save dialog "Save the slope" for .clivo files, proposing
// the display name without any ".clivo" and then ".clivo"; a chosen name
// without the extension gets it. A cancel answers false and changes nothing;
// otherwise answers write_document of the chosen path.
bool save_document_as(AppState& state);

}  // namespace app
