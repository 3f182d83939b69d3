// quorin-runtime/ui/platform/ime_filter.cpp: the key filter's decisions and the
// composition cursor's conversion.
#include "quorin-runtime/ui/platform/ime_filter.h"

#include <utility>

#include "quorin-runtime/lib/utf8.h"

namespace quorin {

void begin_key_filter(ImeKeyFilter& f)
{
    f.in_filter = true;
    // Clearing here starts each key with no text, so only commits taken before end_key_filter
    // become this key's.
    f.committed.clear();
}

bool take_key_commit(ImeKeyFilter& f, std::string_view text)
{
    if (!f.in_filter)
        return false;
    f.committed += text;
    return true;
}

KeyFilterOutcome end_key_filter(ImeKeyFilter& f, bool filtered, bool pressed)
{
    f.in_filter = false;
    // A moved-from string is valid but unspecified, so the clear that follows leaves the buffer
    // empty for the next key.
    std::string committed = std::move(f.committed);
    f.committed.clear();
    KeyFilterOutcome out;
    // A release types nothing, so what it committed goes out as a commit of its own.
    if (!pressed) {
        if (!committed.empty())
            out.commit = std::move(committed);
        return out;
    }
    if (!committed.empty())
        out.text = std::move(committed);
    else if (filtered)
        out.deliver_key = false;
    return out;
}

uint64_t byte_offset_of_char(std::string_view text, int64_t chars)
{
    size_t i = 0;
    for (int64_t n = 0; n < chars && i < text.size(); ++n) {
        size_t bad = 0;
        const size_t length = utf8_sequence(text, i, bad);
        // A length of 0 still moves on one byte, which keeps the loop going; with "é" taking two
        // bytes, "éa" at chars 1 gives 2.
        i += length > 0 ? length : 1;
    }
    return i;
}

}  // namespace quorin
