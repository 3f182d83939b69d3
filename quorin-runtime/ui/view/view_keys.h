// quorin-runtime/ui/view/view_keys.h: the numbers that tell one View from
// another, made at compile time rather than numbered by hand. A declaration's
// salt is the hash of a name the application gives it (the application keeps
// its names in one list and checks them unique); a state key is the hash of the
// props type's name, so that a View whose props type changes starts afresh
// instead of reading a record of another type.
#pragma once
#include <cstdint>
#include <string_view>

namespace quorin {

// FNV-1a, 64 bits, over the name's bytes: small enough to run at compile time,
// and the callers' lists check that their names hash apart.
constexpr uint64_t view_name_hash(std::string_view name)
{
    uint64_t h = 0xcbf29ce484222325;
    for (const char c : name) {
        h ^= uint8_t(c);
        h *= 0x100000001b3;
    }
    return h;
}

// The declaration salt of the View named `name`.
constexpr uint64_t view_salt(std::string_view name)
{
    return view_name_hash(name);
}

// The state key of a View whose props record is a T: the hash of this
// function's name as the compiler spells it, which names T in full (its
// namespaces included).
template <class T> constexpr uint64_t view_state_key()
{
    return view_name_hash(__PRETTY_FUNCTION__);
}

}  // namespace quorin
