// quorin-runtime/ui/app/edit_state.h: what a window keeps of its text fields'
// editing across rebuilds: the text focus with its caret and selection, the
// input method's composition, and each field's undo history. The field's text
// itself lives in the application, behind the field's binding; these records
// only point into it. Text positions are byte indices into the UTF-8 text and
// always fall on character boundaries.
//
// Records only: text-field editing and its undo history fill and read them.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The focused text field. The selection runs between anchor and caret, in
// either order; it is empty when they are equal.
struct TextFocus {
    uint8_t mode = 0;  // set by the last press: 0 characters, 1 words, 2 all
    // The word that a double click selected; a drag in word mode keeps it.
    uint64_t word_anchor_start = 0, word_anchor_end = 0;
    ViewId view = 0;
    uint64_t anchor = 0;    // the fixed end of the selection
    uint64_t caret = 0;     // the moving end, where the caret is drawn
    double scroll_x = 0.0;  // how far the text is scrolled to the left, >= 0
};

// The input method's composition text, shown in the focused field.
struct Preedit {
    Str text;
    std::optional<uint64_t> cursor;  // a byte index into the text
};

// A field's text and selection before one recorded change.
struct UndoStep {
    Str text;
    uint64_t anchor = 0, caret = 0;
};

struct EditHistory {
    std::vector<UndoStep> undo;  // the most recent last
    std::vector<UndoStep> redo;  // the most recent last
    bool typing = false;         // the last change inserted word characters only
    Str last_text;               // the text as the last change or undo left it
};

// What the last caret-scroll pass saw, so that an unchanged field is not
// scrolled again.
struct CaretCache {
    ViewId view = 0;
    uint64_t selection_start = 0;
    uint64_t caret = 0;
    uint64_t text_length = 0;  // bytes of the laid-out text
    bool operator==(const CaretCache&) const = default;
};

}  // namespace quorin
