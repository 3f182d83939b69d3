// quorin-runtime/ui/edit/caret_scroll.h: keeps the focused text field's caret
// in view by scrolling its single line of text sideways. Editing runs it after
// an operation when no rebuild is pending; otherwise the frame runs it after
// the next layout, when the field's TextLayout shows the new text.
#pragma once

#include "quorin-runtime/ui/app/window_state.h"

namespace quorin {

// Clears the text focus when its view is gone (or the window has no tree);
// otherwise puts anchor and caret back inside the field's text on character
// boundaries and, when the caret (a composition's cursor while one runs) moved
// since the last pass, scrolls just far enough that it shows within the field's
// width less 16. The scroll always stays within [0, max(0, text width - that)].
void update_caret_scroll(WindowState& window);

}  // namespace quorin
