// quorin-runtime/ui/platform/system_platform.h: the window system this build
// runs the interactive mode on. It is defined by the backend's own library
// (ui/platform/gtk), which only the programs that open windows link, so that
// the seam, its fake and the host's tests stay free of the window library. The
// script mode needs no window system and never asks for this one.
#pragma once

#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

// The build's backend; its state lives for the whole process.
Platform system_platform();

}  // namespace quorin
