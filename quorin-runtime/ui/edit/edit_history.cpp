// quorin-runtime/ui/edit/edit_history.cpp: the undo and redo stacks of text
// fields.
#include "quorin-runtime/ui/edit/edit_history.h"

#include <algorithm>
#include <utility>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/edit/edit_field.h"

namespace quorin {
namespace {

void forget(EditHistory& h)
{
    h.undo.clear();
    h.redo.clear();
    h.typing = false;
}

}  // namespace

void record_text_change(WindowState& window, ViewId view, const Str& before, uint64_t anchor,
                        uint64_t caret, bool word_typing, const Str& after)
{
    EditHistory& h = window.caches.edit_history[view];
    if (h.last_text != before)
        forget(h);
    if (!(word_typing && h.typing))
        h.undo.push_back(UndoStep{before, anchor, caret});
    h.typing = word_typing;
    h.redo.clear();
    h.last_text = after;
}

void undo_redo_text(HostState& host, bool redo)
{
    WindowState& w = *host.window;
    std::optional<ViewId> target;
    if (w.text_focus)
        target = w.text_focus->view;
    else
        target = w.last_edited;
    if (!target)
        return;
    const ViewNode* field = find_text_field(w, *target);
    if (field == nullptr)
        return;

    EditHistory& h = w.caches.edit_history[*target];
    const Str current = read_field_text(*field);
    if (h.last_text != current) {
        forget(h);
        return;
    }
    std::vector<UndoStep>& from = redo ? h.redo : h.undo;
    std::vector<UndoStep>& to = redo ? h.undo : h.redo;
    if (from.empty())
        return;
    UndoStep step = std::move(from.back());
    from.pop_back();

    const bool focused = w.text_focus && w.text_focus->view == *target;
    UndoStep back{current, 0, 0};
    if (focused) {
        back.anchor = w.text_focus->anchor;
        back.caret = w.text_focus->caret;
    } else {
        // The field had no caret to return to: put it where the texts part.
        back.anchor = back.caret = common_prefix_length(current.view(), step.text.view());
    }
    to.push_back(std::move(back));

    h.last_text = step.text;
    h.typing = false;
    write_field_text(*field, step.text);

    if (!focused)
        w.text_focus = TextFocus{.view = *target};
    TextFocus& f = *w.text_focus;
    const std::string_view restored = step.text.view();
    f.anchor = utf8_char_start(restored, step.anchor);
    f.caret = utf8_char_start(restored, step.caret);
    w.last_edited = *target;
    host.dirty = true;
}

}  // namespace quorin
