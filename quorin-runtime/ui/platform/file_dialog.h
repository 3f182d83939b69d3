// quorin-runtime/ui/platform/file_dialog.h: the file_dialog builtin, with which
// the application asks for a file to open or a name to save under. While the
// thread's host runs a script it answers from the script's queue of answers, so
// a scripted run never blocks on a dialog; otherwise it shows the platform's
// native dialog. Either way the answer is a path or nothing.
#pragma once
#include <deque>
#include <optional>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {

// The script's answers, first in first out: a path, or nothing for cancel. The
// script's answer command appends; each dialog takes the front one.
struct DialogAnswers {
    std::deque<std::optional<Str>> answers;
};

// The calling thread's queue, empty at first.
DialogAnswers& dialog_answers();

// A chosen path, or nothing when nothing was chosen (a cancelled dialog, an
// empty queue, a cancel answer, no platform on this thread). Leading dots of
// each extension are dropped. The native dialog gets the title unless it is
// empty; one filter named by the extensions (".png, .jpg") when there are any;
// and, to save, the default name unless it is empty. A path whose lower case
// ends in "." and one of the extensions in lower case is answered as it is; a
// save with extensions otherwise gets "." and the first extension appended;
// when a file of that name exists, the native dialog is shown again proposing
// it, since its overwrite confirmation only saw the name without the extension.
// A path that is not well-formed UTF-8 is answered with U+FFFD in its place.
std::optional<Str> file_dialog(bool save, const Str& title, const Str& default_name,
                               const Array<Str>& extensions);

}  // namespace quorin
