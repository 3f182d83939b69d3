// app/state/model_changes.cpp: commits, undo and redo of the document.
#include "app/state/model_changes.h"

namespace app {
namespace {

// An undo or redo replaces the document under a drag; the drag ends so that no
// later move works on corners that were grabbed in another document. Outside a
// drag the picture stays as it is.
void end_drag(PictureState& picture)
{
    if (picture.drag == DragKind::view)
        return;
    picture.drag = DragKind::view;
    picture.selected = {};
    picture.snapKind = SnapKind::none;
}

// Moves the newest document of `from` into `doc`, the current one onto `to`.
void step(AppState& state, quorin::Array<Document>& from, quorin::Array<Document>& to)
{
    to.push(state.doc);
    state.doc = from.remove(from.size() - 1);
    state.committedDoc = state.doc;
}

}  // namespace

bool commit_model_change(AppState& state)
{
    if (state.picture.drag != DragKind::view)
        return false;
    if (state.doc == state.committedDoc)
        return false;
    state.undo.push(state.committedDoc);
    if (state.undo.size() > max_undo_steps)
        state.undo.remove(0);
    state.committedDoc = state.doc;
    state.redo = {};
    return true;
}

bool auto_commit_tick(AppState& state)
{
    return commit_model_change(state);
}

void undo_model_change(AppState& state)
{
    end_drag(state.picture);
    commit_model_change(state);
    if (state.undo.empty()) {
        state.status = "Nothing to undo"_s;
        return;
    }
    step(state, state.undo, state.redo);
    state.status = "Undone"_s;
}

void redo_model_change(AppState& state)
{
    end_drag(state.picture);
    commit_model_change(state);
    if (state.redo.empty()) {
        state.status = "Nothing to redo"_s;
        return;
    }
    step(state, state.redo, state.undo);
    state.status = "Redone"_s;
}

}  // namespace app
