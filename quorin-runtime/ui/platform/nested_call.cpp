// quorin-runtime/ui/platform/nested_call.cpp: the nested-call depth and its
// check.
#include "quorin-runtime/ui/platform/nested_call.h"

#include <cstdio>
#include <cstdlib>

namespace quorin {
namespace {

// A count rather than a flag lets guards nest: the thread stays marked until the outermost guard
// is destroyed.
thread_local int t_depth = 0;

}  // namespace

NestedSystemCall::NestedSystemCall()
{
    ++t_depth;
}

NestedSystemCall::~NestedSystemCall()
{
    --t_depth;
}

bool inside_nested_system_call()
{
    return t_depth > 0;
}

void check_view_function_allowed()
{
    if (t_depth == 0)
        return;
    std::fputs("fatal: the view function ran inside a nested window-system loop\n", stderr);
    // The flush makes sure the line is out before abort ends the process.
    std::fflush(stderr);
    std::abort();
}

}  // namespace quorin
