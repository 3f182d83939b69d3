// quorin-runtime/stdlib/data_dir.h: the folder where an application keeps its own
// files (its statistics state, the guide's pictures, temporary report pictures).
#pragma once

#include "quorin-runtime/lib/str.h"

namespace quorin {

// The path of the data folder called `name`, created with its parents: under
// $XDG_DATA_HOME when that holds an absolute path, else under
// $HOME/.local/share when HOME is set and not empty, else `name` alone, relative
// to the working folder. A variable whose value is not valid UTF-8 counts as not
// set. Never fails: when the folder can't be made the path is still returned,
// and a later write into it fails instead.
Str data_dir(const Str& name);

}  // namespace quorin
