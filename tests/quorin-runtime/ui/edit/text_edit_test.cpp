// Text-field editing: the operations on a table of texts with two-byte and
// four-byte characters, typing, the clipboard in both modes, and presses in
// window coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorin-runtime/stdlib/clipboard_store.h"
#include "quorin-runtime/ui/platform/fake_platform.h"
#include "tests/quorin-runtime/ui/edit/edit_test_support.h"

namespace quorin {
namespace {

using namespace edit_test;
using C = EditCode;
using M = EditMode;

std::string cat(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (std::string_view p : parts)
        s += p;
    return s;
}

TEST(EditText, OperationsOnCharactersOfEveryWidth)
{
    // "ab dé𐐀 cd": bytes a0 b1 _2 d3 é4 𐐀6 _10 c11 d12, 13 in all; the fake
    // shaper puts the character at column k at x = 8k.
    const std::string t = cat({"ab d", e_acute, long_i, " cd"});
    const std::string a_e_i = cat({"a", e_acute, long_i});  // a0 é1 𐐀3, 7 bytes
    struct Case {
        const char* what;
        std::string text;
        uint64_t anchor, caret;
        std::vector<EditOp> ops;
        std::string want;
        uint64_t want_anchor, want_caret;
        std::string clipboard = {};
    };
    const Case cases[] = {
        {"Shift+Right at the end changes nothing",
         a_e_i,
         7,
         7,
         {key(C::move_right, M::character, true)},
         a_e_i,
         7,
         7},
        {"Right steps over a four-byte character", a_e_i, 3, 3, {key(C::move_right)}, a_e_i, 7, 7},
        {"Shift+Left extends over a two-byte one",
         a_e_i,
         3,
         3,
         {key(C::move_left, M::character, true)},
         a_e_i,
         3,
         1},
        {"an index inside a character moves back to its start first",
         a_e_i,
         2,
         2,
         {key(C::move_right)},
         a_e_i,
         3,
         3},
        {"Backspace at the start changes nothing",
         a_e_i,
         0,
         0,
         {key(C::delete_backward)},
         a_e_i,
         0,
         0},
        {"Backspace deletes a whole two-byte character",
         a_e_i,
         3,
         3,
         {key(C::delete_backward)},
         cat({"a", long_i}),
         1,
         1},
        {"Delete takes a whole four-byte character",
         a_e_i,
         3,
         3,
         {key(C::delete_forward)},
         cat({"a", e_acute}),
         3,
         3},
        {"Delete at the end changes nothing", a_e_i, 7, 7, {key(C::delete_forward)}, a_e_i, 7, 7},
        {"Backspace deletes the selection only", a_e_i, 7, 1, {key(C::delete_backward)}, "a", 1, 1},
        {"Alt+Backspace deletes back to the word's start",
         t,
         10,
         10,
         {key(C::delete_backward, M::word)},
         "ab  cd",
         3,
         3},
        {"Ctrl+Delete deletes to the line's end",
         t,
         4,
         4,
         {key(C::delete_forward, M::line)},
         "ab d",
         4,
         4},
        {"Left with a selection collapses to its start",
         a_e_i,
         7,
         1,
         {key(C::move_left)},
         a_e_i,
         1,
         1},
        {"Right with a selection collapses to its end",
         a_e_i,
         7,
         1,
         {key(C::move_right)},
         a_e_i,
         7,
         7},
        {"Alt+Left goes to the start of the word before and drops the selection",
         t,
         13,
         11,
         {key(C::move_left, M::word)},
         t,
         3,
         3},
        {"Alt+Right goes to the end of the next word",
         t,
         0,
         0,
         {key(C::move_right, M::word)},
         t,
         2,
         2},
        {"Home (and Ctrl+Left, the same op) goes to the line's start",
         t,
         6,
         6,
         {key(C::move_left, M::line)},
         t,
         0,
         0},
        {"Ctrl+Left (the same op) goes there too, past a selection",
         t,
         13,
         6,
         {key(C::move_left, M::line)},
         t,
         0,
         0},
        {"End goes to the line's end", t, 4, 4, {key(C::move_right, M::line)}, t, 13, 13},
        {"Shift+Home keeps the anchor", t, 6, 6, {key(C::move_left, M::line, true)}, t, 6, 0},
        {"Up on the only line goes to the start", t, 6, 6, {key(C::move_up)}, t, 0, 0},
        {"Shift+Down on the only line selects to the end",
         t,
         6,
         6,
         {key(C::move_down, M::character, true)},
         t,
         6,
         13},
        {"Select all", t, 6, 6, {key(C::select_all)}, t, 0, 13},
        {"typing replaces the selection",
         a_e_i,
         0,
         3,
         {typed("\xC3\xBC")},
         cat({"\xC3\xBC", long_i}),
         2,
         2},
        {"Cut deletes the selection", a_e_i, 1, 7, {key(C::cut)}, "a", 1, 1},
        {"Cut without a selection changes nothing", a_e_i, 1, 1, {key(C::cut)}, a_e_i, 1, 1},
        {"pasting lines split by CR LF and by LF gives single spaces",
         "",
         0,
         0,
         {key(C::paste)},
         "one two three",
         13,
         13,
         "one\r\ntwo\nthree"},
        {"pasting over a selection, a lone CR as well",
         cat({"x", e_acute, "y"}),
         1,
         3,
         {key(C::paste)},
         "xa b y",
         5,
         5,
         "a\rb\r\n"},
        {"pasting the other line breaks (U+2028, U+2029, NEL, VT, FF) gives spaces too",
         "",
         0,
         0,
         {key(C::paste)},
         "a b c d e f",
         11,
         11,
         "a\u2028b\u2029c\u0085d\ve\ff"},
        {"typing a line break of any kind gives a space",
         "ab",
         1,
         1,
         {typed("\u2028"), typed("\u2029"), typed("\u0085"), typed("\v"), typed("\f"),
          typed("\r\n"), typed("\n")},
         "a       b",
         8,
         8},
        {"pasting nothing deletes the selection", a_e_i, 1, 7, {key(C::paste)}, "a", 1, 1},
        {"a click places the caret and Shift+click extends",
         t,
         0,
         0,
         {press(2, 1), press(5, 1, true)},
         t,
         2,
         6},
        {"a click past the end goes to the end", t, 0, 0, {press(60, 1)}, t, 13, 13},
        {"a click right of a character's middle goes after it",
         t,
         0,
         0,
         {EditOp{.op = C::press_at, .clicks = 1, .point = {8.0 * 4 + 5.0, 10.0}}},
         t,
         6,
         6},
        {"a double click selects the word, a drag left keeps it and extends by words",
         t,
         0,
         0,
         {press(4, 2), drag(0)},
         t,
         10,
         0},
        {"a double click, then a drag right, extends to the next word's end",
         t,
         0,
         0,
         {press(4, 2), drag(1), drag(8)},
         t,
         3,
         13},
        {"a drag over blanks after a double click", t, 0, 0, {press(7, 2), drag(6)}, t, 13, 10},
        {"a triple click selects all, and a drag after it changes nothing",
         t,
         0,
         0,
         {press(4, 3), drag(0)},
         t,
         0,
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor ed;
        ed.host.clipboard = ClipboardMode::private_store;
        keep_clipboard_text(Str(c.clipboard));
        ed.first = Str(c.text);
        ed.run_frame();
        ed.focus(0, c.anchor, c.caret);
        for (const EditOp& op : c.ops)
            ed.run(op);
        EXPECT_EQ(ed.first.view(), c.want);
        EXPECT_EQ(ed.focused().anchor, c.want_anchor);
        EXPECT_EQ(ed.focused().caret, c.want_caret);
    }
    keep_clipboard_text(Str());
}

// Typed text goes into the focused field through its binding, and the change
// marks the host dirty and the field as the last edited; without a text focus,
// or without a laid-out field, nothing is inserted.
TEST(EditText, TypingInsertsAtTheCaretThroughTheBinding)
{
    Editor ed;
    ed.first = Str("ac");
    ed.run_frame();
    insert_text(ed.host, Str("x"));  // no focus: for the onKey handlers, not the field
    EXPECT_EQ(ed.first.view(), "ac");

    ed.focus(0, 1, 1);
    set_preedit(ed.host, Str("b"), std::nullopt);
    insert_text(ed.host, Str("b"));
    EXPECT_FALSE(ed.window().preedit) << "the commit replaces the composition";
    EXPECT_EQ(ed.first.view(), "abc");
    EXPECT_EQ(ed.focused().caret, 2u);
    EXPECT_TRUE(ed.host.dirty);
    EXPECT_EQ(ed.window().last_edited, ed.field(0));
    EXPECT_EQ(ed.second.view(), "");

    ed.run_frame();
    ed.window().root.reset();  // no tree: nothing to edit
    insert_text(ed.host, Str("z"));
    EXPECT_EQ(ed.first.view(), "abc");
}

TEST(EditText, ScriptModeCopiesAndPastesThroughThePrivateClipboard)
{
    FakePlatform fake;
    fake.clipboard = "system";
    Platform platform = fake_platform(fake);
    set_thread_platform(&platform);
    Editor ed;
    ed.host.clipboard = ClipboardMode::private_store;
    ed.first = Str(cat({"h", e_acute, "llo"}));
    ed.run_frame();
    ed.focus(0, 0, 3);
    ed.run(key(C::copy));
    EXPECT_EQ(kept_clipboard_text().view(), cat({"h", e_acute}));
    ed.run(key(C::move_right, M::line));
    ed.run(key(C::paste));
    EXPECT_EQ(ed.first.view(), cat({"h", e_acute, "llo", "h", e_acute}));
    EXPECT_EQ(fake.clipboard, "system");
    EXPECT_TRUE(fake_calls_starting(fake, "").empty()) << "the window system is never asked";
    set_thread_platform(nullptr);
    keep_clipboard_text(Str());
}

TEST(EditText, InteractiveModeCopiesAndPastesThroughTheSystemClipboard)
{
    FakePlatform fake;
    Platform platform = fake_platform(fake);
    set_thread_platform(&platform);
    keep_clipboard_text(Str("private"));
    Editor ed;
    ed.first = Str("hello");
    ed.run_frame();
    ed.focus(0, 1, 3);
    ed.run(key(C::cut));
    EXPECT_EQ(fake.clipboard, "el");
    EXPECT_EQ(ed.first.view(), "hlo");
    fake.clipboard = "A\r\nB";
    ed.run(key(C::paste));
    EXPECT_EQ(ed.first.view(), "hA Blo");
    fake.clipboard.reset();  // holds no text: pastes nothing
    ed.run(key(C::paste));
    EXPECT_EQ(ed.first.view(), "hA Blo");
    EXPECT_EQ(kept_clipboard_text().view(), "private");
    set_thread_platform(nullptr);
    keep_clipboard_text(Str());
}

// A press in window coordinates: the field gets the focus (the pressed control
// and the key target let go), and a scrolled field's scroll counts.
TEST(EditText, PressInWindowCoordinates)
{
    Editor ed;
    ed.first = Str(std::string(40, 'x'));
    ed.second = Str("abc");
    ed.run_frame();
    ed.window().pressed_control = ed.field(1);
    ed.window().key_target = ed.field(1);

    const TextFieldGeometry g0 = *text_field_geometry(ed.window(), ed.field(0));
    text_field_press(ed.host, ed.field(0), g0.origin_x + 10 * advance + 1.0, g0.origin_y + 5.0,
                     false, 1);
    EXPECT_FALSE(ed.window().pressed_control);
    EXPECT_FALSE(ed.window().key_target);
    ASSERT_TRUE(ed.window().text_focus);
    EXPECT_EQ(ed.focused().view, ed.field(0));
    EXPECT_EQ(ed.focused().caret, 10u);

    ed.run(key(C::move_right, M::line));  // 320 px of text in 184: scrolled by 136
    const TextFieldGeometry g = *text_field_geometry(ed.window(), ed.field(0));
    EXPECT_DOUBLE_EQ(g.scroll_x, 136.0);
    text_field_press(ed.host, ed.field(0), g.origin_x + 1.0, g.origin_y + 5.0, false, 1);
    EXPECT_EQ(ed.focused().caret, 17u);
    text_field_drag(ed.host, g.origin_x + 2 * advance + 1.0, g.origin_y + 5.0);
    EXPECT_EQ(ed.focused().anchor, 17u);
    EXPECT_EQ(ed.focused().caret, 19u);

    // Another field: its geometry has no scroll, and the focus moves there with
    // the caret at the click.
    EXPECT_DOUBLE_EQ(text_field_geometry(ed.window(), ed.field(1))->scroll_x, 0.0);
    const TextFieldGeometry g1 = *text_field_geometry(ed.window(), ed.field(1));
    EXPECT_GT(g1.origin_y, g0.origin_y);
    text_field_press(ed.host, ed.field(1), g1.origin_x + 1.0, g1.origin_y + 5.0, false, 1);
    EXPECT_EQ(ed.focused().view, ed.field(1));
    EXPECT_EQ(ed.focused().caret, 0u);
    EXPECT_FALSE(text_field_geometry(ed.window(), 12345));
}

}  // namespace
}  // namespace quorin
