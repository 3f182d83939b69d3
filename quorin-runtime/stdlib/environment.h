// quorin-runtime/stdlib/environment.h: the process environment as text, and the
// name of the operating system. Configuration is by environment variables only.
#pragma once
#include <optional>

#include "quorin-runtime/lib/str.h"

namespace quorin {

// The variable's value; nothing when it is not set or its value is not valid
// UTF-8. A variable set to the empty value gives the empty text. A name that no
// variable can have (empty, or holding "=" or a zero byte) gives nothing.
std::optional<Str> get_env(const Str& name);

// "linux".
Str os_name();

}  // namespace quorin
