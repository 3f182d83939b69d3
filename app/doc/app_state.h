// app/doc/app_state.h: the application's state record, as far as the document's
// helpers read it. TODO: the shell's other members (the documents and their
// copies, the picture, the results, the undo stacks) join this record with the
// shell itself; nothing before the shell needs them.
#pragma once
#include "quorin-runtime/lib/str.h"

namespace app {

struct AppState {
    // The full path of the file the document was last opened from or saved to;
    // empty while the document has no file.
    quorin::Str path;
};

}  // namespace app
