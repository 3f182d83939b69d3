// quorin-runtime/ui/edit/edit_history.h: undo and redo of a text field's own
// edits, per field and across rebuilds of the view tree. Each window keeps one
// EditHistory per TextField, by its ViewId, in its caches.
//
// A history holds only while the field's text is the one it last saw
// (`last_text`): once something else (the application, a reloaded document) has
// changed the text, the history is dropped instead of undoing over that change.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/window_state.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// Records a change of the field's text from `before` (with the selection it had,
// anchor and caret) to `after`. A change that inserts word characters only
// (`word_typing`) right after another such change joins that one's step, so a
// word typed letter by letter undoes at once; any other change is a step of its
// own. Empties the redo stack.
void record_text_change(WindowState& window, ViewId view, const Str& before, uint64_t anchor,
                        uint64_t caret, bool word_typing, const Str& after);

// Ctrl+Z (`redo` false) and Ctrl+Shift+Z in the focused field, else in the one
// edited last, which then gets the text focus with the selection of the step.
// Nothing when there is no such TextField, when its stack is empty, or when its
// text was changed elsewhere (the history is emptied then). Writes the restored
// text through the field's binding and marks the host dirty.
void undo_redo_text(HostState& host, bool redo);

}  // namespace quorin
