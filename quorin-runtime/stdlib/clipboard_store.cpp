// quorin-runtime/stdlib/clipboard_store.cpp: the per-thread kept clipboard text.
#include "quorin-runtime/stdlib/clipboard_store.h"

#include <string>

namespace quorin {
namespace {

// A copy goes in and a copy comes out, so no string handed out shares the store.
thread_local std::string t_kept;

}  // namespace

void keep_clipboard_text(const Str& bytes)
{
    t_kept.assign(bytes.view());
}

Str kept_clipboard_text()
{
    return Str(t_kept);
}

}  // namespace quorin
