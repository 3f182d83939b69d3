// quorin-runtime/stdlib/utf8.h: whether bytes from the outside world (a file, an
// environment variable) are text. The string builtins assume UTF-8; the builtins
// that turn outside bytes into text refuse anything else with this test.
#pragma once
#include <string_view>

namespace quorin {

// True when the bytes are well-formed UTF-8 as a whole: no overlong forms, no
// surrogates, nothing above U+10FFFF, no sequence cut short. The empty text is valid.
bool is_valid_utf8(std::string_view bytes);

}  // namespace quorin
