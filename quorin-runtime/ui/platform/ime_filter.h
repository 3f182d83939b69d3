// quorin-runtime/ui/platform/ime_filter.h: how key events and an input method's
// commits meet, for a backend whose input method filters each key event.
//
// A key goes to the input method between begin_key_filter and end_key_filter.
// A commit that arrives meanwhile is what that key typed, and travels as the
// key's text, so each character reaches the host once. A commit at any other
// time is the input method's own (a composition finished by a click, a
// candidate picked) and goes to the host as a commit. A press that the method
// took without committing anything is part of a composition or a dead key, and
// goes no further.
//
// Input methods count a composition's cursor in characters; the host counts
// bytes of UTF-8.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

struct ImeKeyFilter {
    bool in_filter = false;
    std::string committed;  // what the filtered key committed, commits in order
};

// A key is about to go through the input method.
void begin_key_filter(ImeKeyFilter& f);

// A commit from the input method: true when it is the filtered key's text and
// was kept for it; false when the caller hands it to the host as a commit.
bool take_key_commit(ImeKeyFilter& f, std::string_view text);

// What becomes of the key.
struct KeyFilterOutcome {
    // A commit to hand to the host before the key; a release's, since a
    // release types nothing.
    std::optional<std::string> commit;
    bool deliver_key = true;
    // Replaces the key's typed text when set.
    std::optional<std::string> text;
    bool operator==(const KeyFilterOutcome&) const = default;
};

// Ends the filter of a press or a release: `filtered` says whether the input
// method took the key. A press that committed is delivered with what it
// committed as its text; a press taken with no commit (an empty commit is
// none) is swallowed; any other press, and every release, is delivered as it
// came.
KeyFilterOutcome end_key_filter(ImeKeyFilter& f, bool filtered, bool pressed);

// The byte offset of the character offset `chars` in UTF-8 text: 0 for a
// negative offset, the text's length for one past its end. Each byte of an
// ill-formed sequence counts as a character of its own.
uint64_t byte_offset_of_char(std::string_view text, int64_t chars);

}  // namespace quorin
