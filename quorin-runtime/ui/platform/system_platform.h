// quorin-runtime/ui/platform/system_platform.h: the window system this build
// runs the interactive mode on. No backend is built in yet, so its loop can't
// be created: an interactive start fails with "no window system in this build",
// which the host prints after its own prefix. The script mode needs no window
// system and never asks for this one.
#pragma once

#include "quorin-runtime/ui/platform/platform.h"

namespace quorin {

// The build's backend; its state lives for the whole process.
Platform system_platform();

}  // namespace quorin
