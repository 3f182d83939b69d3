// quorin-runtime/ui/app/host_state.cpp: the host's record.
#include "quorin-runtime/ui/app/host_state.h"

namespace quorin {

HostState::HostState()
{
    auto main = std::make_unique<WindowState>();
    window = main.get();
    windows.emplace(0, std::move(main));
}

}  // namespace quorin
