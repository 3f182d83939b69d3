// quorin-runtime/ui/view/view_state.h: per-view state that outlives rebuilds.
// The View builtin keeps a record of the application's props type under its
// node's ViewId; the record lives as long as a View with that id and the same key
// is declared in every build, and ends with the first build that doesn't declare
// it or declares another key. Per thread; the UI thread's store is emptied at the
// end of the run.
#pragma once
#include <cstdint>
#include <source_location>

#include "quorin-runtime/lib/descriptor.h"
#include "quorin-runtime/ui/view/view_node.h"

namespace quorin {

// The payload address of the state record kept under `id` (0 outside a build),
// made anew when there is none or its key differs; `is_new` tells which. A new
// record is a box of the type with count 1 whose payload is all zero bytes: the
// caller fills it before reading it. Zero is also what a record swept or
// replaced before it was filled is dropped as. Without a type, nothing.
// A record kept under the same id and key but of another type ends the program
// ("view state of another type under the same key") at the caller's line: the
// caller would read it as a record it is not.
void* view_state(ViewId id, const TypeDescriptor* type, uint64_t key, bool& is_new,
                 std::source_location where = std::source_location::current());

// Releases every record that no View asked for in the given build.
void sweep_view_states(uint64_t build_number);

// Empties the store, then releases the records one by one.
void clear_view_states();

}  // namespace quorin
