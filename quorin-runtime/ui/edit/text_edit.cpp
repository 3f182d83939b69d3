// quorin-runtime/ui/edit/text_edit.cpp: the editing operations, the clipboard,
// the composition and the pointer's presses and drags in a field.
#include "quorin-runtime/ui/edit/text_edit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "quorin-runtime/lib/str_ops.h"
#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/stdlib/clipboard_store.h"
#include "quorin-runtime/ui/controls/widget_geometry.h"
#include "quorin-runtime/ui/edit/caret_scroll.h"
#include "quorin-runtime/ui/edit/edit_field.h"
#include "quorin-runtime/ui/edit/edit_history.h"
#include "quorin-runtime/ui/platform/platform.h"
#include "quorin-runtime/ui/text/caret.h"
#include "quorin-runtime/ui/text/words.h"

#include <unicode/utf8.h>

namespace quorin {
namespace {

// TextFocus::mode, set by the last press.
constexpr uint8_t selecting_characters = 0;
constexpr uint8_t selecting_words = 1;
constexpr uint8_t selecting_all = 2;

// ---- Clipboard ----

void put_on_clipboard(const HostState& host, std::string_view text)
{
    if (host.clipboard == ClipboardMode::private_store) {
        keep_clipboard_text(Str(text));
        return;
    }
    if (Platform* p = thread_platform())
        platform_set_clipboard_text(*p, text);
}

// Empty when the clipboard holds no text or can't be read.
std::string clipboard_text(const HostState& host)
{
    if (host.clipboard == ClipboardMode::private_store)
        return kept_clipboard_text().std_string();
    Platform* p = thread_platform();
    return p != nullptr ? platform_clipboard_text(*p).value_or(std::string()) : std::string();
}

// ---- Targets ----

// An insert that continues a word: not empty, and nothing but word characters.
bool is_word_typing(std::string_view text)
{
    if (text.empty())
        return false;
    for (size_t i = 0; i < text.size();) {
        size_t bad = 0;
        const size_t n = utf8_sequence(text, i, bad);
        if (n == 0)
            return false;
        UChar32 c = 0;
        U8_NEXT_UNSAFE(reinterpret_cast<const uint8_t*>(text.data()), i, c);
        if (!is_word_char(char32_t(c)))
            return false;
    }
    return true;
}

// Where a point in the field's text coordinates falls: on the first line whose
// bottom lies below it (the last line when none does), at the stop nearest its x.
uint64_t index_at_point(const TextLayout& layout, Point p)
{
    if (layout.lines.empty())
        return 0;
    size_t line = layout.lines.size() - 1;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].bottom > p.y) {
            line = i;
            break;
        }
    }
    return caret_stop_at_x(layout, line, p.x);
}

// The target of deleting or moving backwards from the caret. Layout answers
// stops and lines, the text answers words; both are brought into the text,
// which the application may have changed since the field was laid out.
uint64_t backward_target(const TextLayout& layout, std::string_view text, uint64_t caret,
                         EditMode mode)
{
    uint64_t target = 0;
    switch (mode) {
    case EditMode::character:
        target = prev_caret_stop(layout, caret);
        break;
    case EditMode::word:
        target = prev_word_start(text, caret);
        break;
    case EditMode::line:
        target = layout.lines.empty() ? 0 : layout.lines[line_index_at(layout, caret)].start;
        break;
    }
    return utf8_char_start(text, target);
}

uint64_t forward_target(const TextLayout& layout, std::string_view text, uint64_t caret,
                        EditMode mode)
{
    uint64_t target = text.size();
    switch (mode) {
    case EditMode::character:
        target = next_caret_stop(layout, caret);
        break;
    case EditMode::word:
        target = next_word_end(text, caret);
        break;
    case EditMode::line:
        target = line_end_at(layout, caret);
        break;
    }
    return utf8_char_start(text, target);
}

// ---- One operation ----

// The state of one operation on the focused field: the focus as it will be
// stored, and the new text once something replaced a range.
struct Edit {
    TextFocus focus;
    std::string_view text;  // before the operation
    std::optional<Str> changed = {};
    bool word_typing = false;

    uint64_t start() const { return std::min(focus.anchor, focus.caret); }
    uint64_t end() const { return std::max(focus.anchor, focus.caret); }
    bool has_selection() const { return focus.anchor != focus.caret; }

    // The bytes between a and b (either order) replaced; the caret after them.
    void replace(uint64_t a, uint64_t b, std::string_view inserted)
    {
        ReplacedSelection r = replace_selection(text, a, b, inserted);
        changed = std::move(r.text);
        focus.anchor = r.anchor;
        focus.caret = r.caret;
    }
    // Replaces the selection; an empty text with nothing selected is no change.
    void replace_selection_with(std::string_view inserted)
    {
        if (has_selection() || !inserted.empty())
            replace(focus.anchor, focus.caret, inserted);
    }
};

void press_at(Edit& e, const TextLayout& layout, const EditOp& op)
{
    TextFocus& f = e.focus;
    const uint64_t index = utf8_char_start(e.text, index_at_point(layout, op.point));
    if (op.extend) {
        f.caret = index;
        f.mode = selecting_characters;
    } else if (op.clicks <= 1) {
        f.anchor = f.caret = index;
        f.mode = selecting_characters;
    } else if (op.clicks == 2) {
        const TextRange word = word_range_at(e.text, index);
        f.anchor = word.start;
        f.caret = word.end;
        f.mode = selecting_words;
        f.word_anchor_start = word.start;
        f.word_anchor_end = word.end;
    } else {
        f.anchor = 0;
        f.caret = e.text.size();
        f.mode = selecting_all;
    }
}

void drag_to(Edit& e, const TextLayout& layout, const EditOp& op)
{
    TextFocus& f = e.focus;
    const uint64_t index = utf8_char_start(e.text, index_at_point(layout, op.point));
    if (f.mode == selecting_characters) {
        f.caret = index;
    } else if (f.mode == selecting_words) {
        // The word the double click selected stays selected; the other end
        // moves by whole words.
        const TextRange word = word_range_at(e.text, index);
        if (word.start < f.word_anchor_start) {
            f.anchor = f.word_anchor_end;
            f.caret = word.start;
        } else {
            f.anchor = f.word_anchor_start;
            f.caret = std::max(word.end, f.word_anchor_end);
        }
    }
}

void apply(HostState& host, Edit& e, const TextLayout& layout, const EditOp& op)
{
    TextFocus& f = e.focus;
    switch (op.op) {
    case EditCode::insert:
        // A field holds one line: a line break typed or pasted into it becomes a
        // space, so that no break reaches the places its text is shown on one
        // line (a table, a report).
        e.replace_selection_with(line_breaks_as_spaces(op.text).view());
        e.word_typing = e.changed && is_word_typing(op.text.view());
        break;
    case EditCode::delete_backward:
    case EditCode::delete_forward: {
        if (e.has_selection()) {
            e.replace(f.anchor, f.caret, {});
            break;
        }
        const uint64_t target = op.op == EditCode::delete_backward
                                    ? backward_target(layout, e.text, f.caret, op.mode)
                                    : forward_target(layout, e.text, f.caret, op.mode);
        if (target != f.caret)
            e.replace(target, f.caret, {});
        break;
    }
    case EditCode::move_left:
    case EditCode::move_right: {
        const bool left = op.op == EditCode::move_left;
        if (op.extend || op.mode != EditMode::character || !e.has_selection()) {
            f.caret = left ? backward_target(layout, e.text, f.caret, op.mode)
                           : forward_target(layout, e.text, f.caret, op.mode);
            if (!op.extend)
                f.anchor = f.caret;
        } else {
            f.anchor = f.caret = left ? e.start() : e.end();
        }
        break;
    }
    case EditCode::move_up:
    case EditCode::move_down:
        f.caret = utf8_char_start(e.text,
                                  vertical_caret_stop(layout, f.caret, op.op == EditCode::move_up));
        if (!op.extend)
            f.anchor = f.caret;
        break;
    case EditCode::select_all:
        f.anchor = 0;
        f.caret = e.text.size();
        break;
    case EditCode::copy:
    case EditCode::cut:
        if (!e.has_selection())
            break;
        put_on_clipboard(host, e.text.substr(e.start(), e.end() - e.start()));
        if (op.op == EditCode::cut)
            e.replace(f.anchor, f.caret, {});
        break;
    case EditCode::paste:
        e.replace_selection_with(line_breaks_as_spaces(Str(clipboard_text(host))).view());
        break;
    case EditCode::press_at:
        press_at(e, layout, op);
        break;
    case EditCode::drag_to:
        drag_to(e, layout, op);
        break;
    }
}

}  // namespace

void edit_text(HostState& host, const EditOp& op)
{
    WindowState& w = *host.window;
    if (!w.text_focus)
        return;
    const ViewNode* field = find_text_field(w, w.text_focus->view);
    if (field == nullptr || !field->layout)
        return;
    const Box<TextLayout> layout = field->layout;
    const Str before = read_field_text(*field);

    Edit e{.focus = *w.text_focus, .text = before.view()};
    e.focus.anchor = utf8_char_start(e.text, e.focus.anchor);
    e.focus.caret = utf8_char_start(e.text, e.focus.caret);
    const uint64_t anchor_before = e.focus.anchor, caret_before = e.focus.caret;
    apply(host, e, *layout, op);

    if (e.changed) {
        write_field_text(*field, *e.changed);
        record_text_change(w, e.focus.view, before, anchor_before, caret_before, e.word_typing,
                           *e.changed);
        w.last_edited = e.focus.view;
        host.dirty = true;
    }
    w.text_focus = e.focus;  // its scroll unchanged: the caret-scroll pass moves it
    if (!host.dirty)
        update_caret_scroll(w);
}

void set_preedit(HostState& host, const Str& text, std::optional<uint64_t> cursor)
{
    WindowState& w = *host.window;
    if (!w.text_focus || text.empty())
        w.preedit.reset();
    else
        w.preedit = Preedit{text, cursor};
}

std::optional<TextFieldGeometry> text_field_geometry(const WindowState& window, ViewId view)
{
    const ViewNode* field = find_text_field(window, view);
    if (field == nullptr)
        return std::nullopt;
    const Point o = text_field_origin(*field);
    const bool focused = window.text_focus && window.text_focus->view == view;
    return TextFieldGeometry{o.x, o.y, focused ? window.text_focus->scroll_x : 0.0};
}

void text_field_press(HostState& host, ViewId view, double x, double y, bool extend,
                      uint32_t clicks)
{
    WindowState& w = *host.window;
    w.pressed_control.reset();
    w.key_target.reset();
    const ViewNode* field = find_text_field(w, view);
    if (field == nullptr)
        return;
    if (!w.text_focus || w.text_focus->view != view) {
        const uint64_t end = uint64_t(read_field_text(*field).size());
        w.text_focus = TextFocus{.view = view, .anchor = end, .caret = end};
    }
    const TextFieldGeometry g = *text_field_geometry(w, view);
    edit_text(host, EditOp{.op = EditCode::press_at,
                           .extend = extend,
                           .clicks = clicks,
                           .point = {x - g.origin_x + g.scroll_x, y - g.origin_y}});
}

void text_field_drag(HostState& host, double x, double y)
{
    WindowState& w = *host.window;
    if (!w.text_focus)
        return;
    const auto g = text_field_geometry(w, w.text_focus->view);
    if (!g)
        return;
    edit_text(host, EditOp{.op = EditCode::drag_to,
                           .point = {x - g->origin_x + g->scroll_x, y - g->origin_y}});
}

}  // namespace quorin
