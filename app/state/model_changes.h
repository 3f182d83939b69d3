// app/state/model_changes.h: undo and redo of the document. Edits are not
// recorded one by one: the state keeps a committed copy of the document, and a
// commit turns the difference between the two into one undo step. A repeating
// timer commits, so the edits between two ticks form one step; every action that
// changes the document in one go (a list action of the model panel, a press in the
// picture, closing a region, Delete) commits first, so the action forms a step of
// its own. Undo and redo move whole documents between the two stacks; the stored
// documents are values that share unchanged lists with the current one.
//
// After a commit, an undo or a redo `committedDoc` equals `doc` (except a commit
// skipped during a drag), and `undo` and `redo` together hold at most 100
// documents. None of these functions touch the selection, the drawing state, the
// results, `analysedDoc`, `savedDoc` or `path`: whether the results are current or
// the document edited follows from comparing documents.
#pragma once
#include "app/state/app_state.h"

namespace app {

// The most undo steps kept; a commit beyond it drops the oldest.
constexpr int64_t max_undo_steps = 100;

// Commits a model change when there is one: nothing while a drag in the picture
// moves corners or a water-table point (the press committed what came before, so
// the first commit after the release makes the whole drag one step), nothing when
// `doc` equals `committedDoc`; otherwise the committed copy becomes the newest
// undo step, `doc` the committed copy, and the redo stack is emptied. Sets no
// status. True when it committed.
bool commit_model_change(AppState& state);

// The repeating timer's tick: a commit. True when it committed, the one time
// the windows need to be drawn again for it (the Edit menu's undo step).
bool auto_commit_tick(AppState& state);

// Edit › Undo Model Change. A drag going on ends first (the moves that follow pan
// the picture), then the document is committed, so edits not yet committed are
// undone too and Redo brings them back. "Nothing to undo" with an empty stack;
// else the current document goes onto the redo stack, the newest undo step
// becomes the document and the committed copy, and the status reads "Undone".
void undo_model_change(AppState& state);

// Edit › Redo Model Change: the mirror image of undo ("Redone", "Nothing to
// redo"). It trims nothing: the two stacks together never exceed the limit.
void redo_model_change(AppState& state);

}  // namespace app
