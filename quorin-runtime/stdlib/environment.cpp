// quorin-runtime/stdlib/environment.cpp: reading environment variables.
#include "quorin-runtime/stdlib/environment.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "quorin-runtime/lib/utf8.h"

namespace quorin {

std::optional<Str> get_env(const Str& name)
{
    const std::string_view n = name.view();
    // The C library reads the name up to its first zero byte, so a name holding
    // one would ask for another variable.
    if (n.empty() || n.find('=') != n.npos || n.find('\0') != n.npos)
        return std::nullopt;
    const char* value = std::getenv(std::string(n).c_str());
    if (value == nullptr)
        return std::nullopt;
    const std::string_view v(value);
    if (!is_valid_utf8(v))
        return std::nullopt;
    return Str(v);
}

Str os_name()
{
    return "linux"_s;
}

}  // namespace quorin
