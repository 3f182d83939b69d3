// What the text-editing tests share: a 400 × 300 window with two TextFields,
// 200 wide, in a VStack, declared through the builtins and laid out with the
// fake shaper (every character 8 px wide, lines 20 high), and a small frame:
// rebuild, lay out with the composition, then the caret-scroll pass.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/app/host_state.h"
#include "quorin-runtime/ui/app/keys/key_routing.h"
#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/edit/caret_scroll.h"
#include "quorin-runtime/ui/edit/edit_history.h"
#include "quorin-runtime/ui/edit/text_edit.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin::edit_test {

constexpr double advance = 8.0;
constexpr double field_width = 200.0;

// Two-byte and four-byte characters: "é" and DESERET CAPITAL LETTER LONG I, a
// letter, so a word character.
constexpr std::string_view e_acute = "\xC3\xA9";
constexpr std::string_view long_i = "\xF0\x90\x90\x80";

class Editor {
  public:
    Editor() { run_frame(); }
    // The window of the caller's views instead of the two fields.
    explicit Editor(std::function<void()> declare) : view_(make_closure<void()>(std::move(declare)))
    {
        run_frame();
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    HostState host;
    Str first, second;  // the fields' texts, in the application

    WindowState& window() { return *host.window; }

    // The field's id: 0 the first, 1 the second.
    ViewId field(int which) const
    {
        int seen = 0;
        const ViewNode& stack = host.window->root->children.at(0);
        for (const ViewNode& n : stack.children) {
            if (n.kind == ViewKind::text_field && seen++ == which)
                return n.id;
        }
        return 0;
    }

    // Rebuilds and lays out the window as the frame does, then keeps the caret
    // in view.
    void run_frame()
    {
        WindowState& w = window();
        host.dirty = false;
        w.root = std::move(build_view_tree(view_).root);
        if (!w.text_focus)
            w.preedit.reset();
        LayoutContext lc{.text = cache_, .scroll_offsets = &w.caches.scroll_offsets};
        if (w.preedit && w.text_focus) {
            const TextFocus& f = *w.text_focus;
            lc.composition = Composition{w.preedit->text, f.view, std::min(f.anchor, f.caret),
                                         std::max(f.anchor, f.caret)};
        }
        measure_view(lc, *w.root, 400.0, 300.0, TextStyle{});
        place_view(lc, *w.root, {0.0, 0.0, 400.0, 300.0});
        update_caret_scroll(w);
    }

    void focus(int which, uint64_t anchor, uint64_t caret)
    {
        window().text_focus = TextFocus{.view = field(which), .anchor = anchor, .caret = caret};
    }

    // One operation, and the frame when it left the host dirty.
    void run(const EditOp& op)
    {
        edit_text(host, op);
        if (host.dirty)
            run_frame();
    }

    // Each character as typed text, a frame after each.
    void type(std::string_view text)
    {
        for (size_t i = 0; i < text.size();) {
            size_t bad = 0;
            const size_t n = std::max<size_t>(utf8_sequence(text, i, bad), 1);
            insert_text(host, Str(text.substr(i, n)));
            if (host.dirty)
                run_frame();
            i += n;
        }
    }

    void undo(bool redo = false)
    {
        undo_redo_text(host, redo);
        if (host.dirty)
            run_frame();
    }

    const TextFocus& focused() { return *window().text_focus; }

  private:
    void declare()
    {
        open_stack(0, 8.0, 1);
        TextField(Str("First"), [this]() -> Str& { return first; });
        frame({.width = field_width});
        TextField(Str("Second"), [this]() -> Str& { return second; });
        frame({.width = field_width});
        end();
    }

    FakeShaperScope fake_{{.advance = advance, .line_height = 20.0}};
    TextFormatCache cache_;
    Closure<void()> view_ = make_closure<void()>([this] { declare(); });
};

// ---- Operations as keys and the pointer make them ----

inline EditOp key(EditCode op, EditMode mode = EditMode::character, bool extend = false)
{
    return EditOp{.op = op, .mode = mode, .extend = extend};
}

inline EditOp typed(std::string_view text)
{
    return EditOp{.op = EditCode::insert, .text = Str(text)};
}

// A press on the character at `column` (its left half), in text coordinates.
inline EditOp press(double column, uint32_t clicks, bool extend = false)
{
    return EditOp{.op = EditCode::press_at,
                  .extend = extend,
                  .clicks = clicks,
                  .point = {column * advance + 1.0, 10.0}};
}

inline EditOp drag(double column)
{
    return EditOp{.op = EditCode::drag_to, .point = {column * advance + 1.0, 10.0}};
}

}  // namespace quorin::edit_test
