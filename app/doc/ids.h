// app/doc/ids.h: the id of a new item in one of the document's lists.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/array.h"

namespace app {

// The largest id plus 1, or 1 for an empty list. Ids need not be unique, positive
// or in order ([-4] gives -3). When the largest id is the largest 64-bit integer,
// which a file can carry, there is no larger one: the smallest positive id not in
// the list is given instead, so adding an item never ends the program.
int64_t next_id(const quorin::Array<int64_t>& ids);

}  // namespace app
