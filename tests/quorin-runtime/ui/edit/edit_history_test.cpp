// Undo and redo of a field's own edits, and the caret-scroll pass, driven
// through typing, keys and the composition as the host drives them.
#include <gtest/gtest.h>

#include <string>

#include "tests/quorin-runtime/ui/edit/edit_test_support.h"

namespace quorin {
namespace {

using namespace edit_test;
using C = EditCode;
using M = EditMode;

size_t undo_steps(Editor& ed, int which)
{
    const auto h = ed.window().caches.edit_history.find(ed.field(which));
    return h == ed.window().caches.edit_history.end() ? 0 : h->second.undo.size();
}

TEST(EditHistory, WordsUndoAsOneStepAndRedoInTheOppositeOrder)
{
    Editor ed;
    ed.focus(0, 0, 0);
    ed.type("ab cd");
    EXPECT_EQ(undo_steps(ed, 0), 3u) << "\"ab\", the space and \"cd\"";

    ed.undo();
    EXPECT_EQ(ed.first.view(), "ab ");
    EXPECT_EQ(ed.focused().caret, 3u);
    ed.undo();
    EXPECT_EQ(ed.first.view(), "ab");
    ed.undo();
    EXPECT_EQ(ed.first.view(), "");
    ed.undo();
    EXPECT_EQ(ed.first.view(), "") << "a fourth undo does nothing";
    EXPECT_EQ(ed.focused().caret, 0u);

    ed.undo(true);
    EXPECT_EQ(ed.first.view(), "ab");
    ed.undo(true);
    EXPECT_EQ(ed.first.view(), "ab ");
    ed.undo(true);
    EXPECT_EQ(ed.first.view(), "ab cd");
    EXPECT_EQ(ed.focused().caret, 5u);

    ed.undo();
    ed.undo();
    EXPECT_EQ(ed.first.view(), "ab");
    ed.type("x");  // a new edit: nothing left to redo
    ed.undo(true);
    EXPECT_EQ(ed.first.view(), "abx");
    ed.undo();
    EXPECT_EQ(ed.first.view(), "ab");
}

TEST(EditHistory, ATextReplacedElsewhereDropsTheHistory)
{
    Editor ed;
    ed.focus(0, 0, 0);
    ed.type("ab ");
    ed.first = Str("from the document");
    ed.run_frame();
    ed.undo();
    EXPECT_EQ(ed.first.view(), "from the document");
    EXPECT_EQ(undo_steps(ed, 0), 0u);
    ed.undo(true);
    EXPECT_EQ(ed.first.view(), "from the document");

    // Editing starts a new history from the new text.
    ed.focus(0, 4, 4);
    ed.run(key(C::delete_backward, M::word));
    EXPECT_EQ(ed.first.view(), " the document");
    ed.undo();
    EXPECT_EQ(ed.first.view(), "from the document");
}

TEST(EditHistory, UndoWithoutFocusRestoresTheFieldAndItsSelection)
{
    // "aé" with "é" selected becomes "aè"; the two texts part inside the
    // second character's bytes (C3 A9 against C3 A8).
    Editor ed;
    ed.first = Str(std::string("a") + std::string(e_acute));
    ed.run_frame();
    ed.focus(0, 1, 3);
    ed.type("\xC3\xA8");
    ed.window().text_focus.reset();
    ed.run_frame();

    ed.undo();
    EXPECT_EQ(ed.first.view(), std::string("a") + std::string(e_acute));
    ASSERT_TRUE(ed.window().text_focus);
    EXPECT_EQ(ed.focused().view, ed.field(0));
    EXPECT_EQ(ed.focused().anchor, 1u);
    EXPECT_EQ(ed.focused().caret, 3u);
    EXPECT_EQ(ed.focused().mode, 0);
    EXPECT_EQ(ed.window().last_edited, ed.field(0));

    ed.undo(true);
    EXPECT_EQ(ed.first.view(), "a\xC3\xA8");
    EXPECT_EQ(ed.focused().anchor, 1u) << "where the texts part, in whole characters";
    EXPECT_EQ(ed.focused().caret, 1u);

    // With neither a focus nor an edited field, nothing happens.
    Editor fresh;
    fresh.undo();
    EXPECT_FALSE(fresh.window().text_focus);
}

TEST(EditHistory, AnEditThatChangesNothingRecordsNoStep)
{
    Editor ed;
    ed.first = Str("abc");
    ed.run_frame();
    ed.focus(0, 0, 0);
    ed.run(key(C::delete_backward));
    ed.run(key(C::paste));  // an empty clipboard and no selection
    ed.run(typed(""));
    EXPECT_EQ(undo_steps(ed, 0), 0u);
    EXPECT_FALSE(ed.host.dirty);
    EXPECT_FALSE(ed.window().last_edited);
}

// ---- Caret scrolling: the field is 200 wide, so 184 px of text show ----

double caret_window_x(Editor& ed)
{
    const TextFieldGeometry g = *text_field_geometry(ed.window(), ed.focused().view);
    // The fake shaper's caret stands at 8 px per character before it.
    return g.origin_x + advance * double(ed.focused().caret) - g.scroll_x;
}

TEST(CaretScroll, AFittingTextNeverScrolls)
{
    Editor ed;
    ed.first = Str("abc");
    ed.run_frame();
    ed.focus(0, 0, 0);
    for (const EditOp& op : {key(C::move_right, M::line), key(C::move_left),
                             key(C::move_left, M::line), key(C::select_all)}) {
        ed.run(op);
        EXPECT_EQ(ed.focused().scroll_x, 0.0);
    }
}

TEST(CaretScroll, TypingAtTheEndKeepsTheCaretAtTheRightInnerEdge)
{
    Editor ed;
    ed.first = Str(std::string(30, 'x'));
    ed.run_frame();
    ed.focus(0, 30, 30);
    ed.run_frame();
    EXPECT_DOUBLE_EQ(ed.focused().scroll_x, 240.0 - 184.0);
    const ViewNode& field = ed.window().root->children.at(0).children.at(0);
    const double inner_right = field.bounds.x + field.bounds.width - 8.0;
    for (int i = 0; i < 3; ++i) {
        ed.type("y");
        EXPECT_DOUBLE_EQ(caret_window_x(ed), inner_right);
    }
    EXPECT_DOUBLE_EQ(ed.focused().scroll_x, 264.0 - 184.0);

    ed.run(key(C::move_left));  // still in view: no scroll
    EXPECT_DOUBLE_EQ(ed.focused().scroll_x, 80.0);
    ed.run(key(C::move_left, M::line));
    EXPECT_EQ(ed.focused().scroll_x, 0.0);

    // Deleting the end of the text scrolls back within what is left.
    ed.run(key(C::move_right, M::line));
    ed.run(key(C::delete_backward, M::line));
    EXPECT_EQ(ed.first.view(), "");
    EXPECT_EQ(ed.focused().scroll_x, 0.0);
}

TEST(CaretScroll, ACompositionsCursorIsScrolledIntoView)
{
    Editor ed;
    ed.first = Str(std::string(30, 'x'));
    ed.run_frame();
    ed.focus(0, 5, 5);
    ed.run_frame();
    EXPECT_EQ(ed.focused().scroll_x, 0.0);

    // 20 characters at the caret with the cursor after the 20th: x = 8 * 25.
    set_preedit(ed.host, Str(std::string(20, 'k')), 20);
    ed.run_frame();
    EXPECT_DOUBLE_EQ(ed.focused().scroll_x, 200.0 - 184.0);
    // No cursor reported: the composition's end counts; x = 8 * 30.
    set_preedit(ed.host, Str(std::string(25, 'k')), std::nullopt);
    ed.run_frame();
    EXPECT_DOUBLE_EQ(ed.focused().scroll_x, 240.0 - 184.0);
    // A cursor past the composition's end stands at its end.
    set_preedit(ed.host, Str(std::string(4, 'k')), 90);
    ed.run_frame();
    EXPECT_DOUBLE_EQ(ed.focused().scroll_x, 56.0) << "x = 72 lies within the 56 scrolled";
    set_preedit(ed.host, Str(std::string(4, 'k')), 0);
    ed.run_frame();
    EXPECT_DOUBLE_EQ(ed.focused().scroll_x, 40.0);

    set_preedit(ed.host, Str(), std::nullopt);
    EXPECT_FALSE(ed.window().preedit);
}

TEST(CaretScroll, AFocusWhoseViewIsGoneIsCleared)
{
    Editor ed;
    ed.first = Str("abc");
    ed.run_frame();
    ed.window().text_focus = TextFocus{.view = 4242, .anchor = 9, .caret = 9};
    ed.run(key(C::move_left));  // does nothing, and the focus stays meanwhile
    ASSERT_TRUE(ed.window().text_focus);
    EXPECT_EQ(ed.focused().caret, 9u);
    ed.run_frame();
    EXPECT_FALSE(ed.window().text_focus);

    // A focus past the end of a shorter text comes back inside it.
    ed.focus(0, 9, 2);
    ed.run_frame();
    EXPECT_EQ(ed.focused().anchor, 3u);
    EXPECT_EQ(ed.focused().caret, 2u);
}

}  // namespace
}  // namespace quorin
