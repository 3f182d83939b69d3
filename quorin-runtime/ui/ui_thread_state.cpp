// quorin-runtime/ui/ui_thread_state.cpp: the per-thread block.
#include "quorin-runtime/ui/ui_thread_state.h"

namespace quorin {

UiThreadState& ui_thread_state()
{
    thread_local UiThreadState state;
    return state;
}

}  // namespace quorin
