// app/doc/numbers.h: how the document's texts become numbers and numbers become
// texts. Every reader of the document goes through parse_number at the moment of
// use; a text that is not a number is never changed by reading it.
#pragma once
#include <cstdint>

#include "quorin-runtime/lib/str.h"

namespace app {

struct ParsedNumber {
    bool ok = false;
    double value = 0.0;  // 0 when not ok
};

// The number a text holds, with white space around it ignored. Not ok (value 0)
// when the text is no number, and also for inf, Infinity and nan, which read as
// numbers but are not finite. "-0" gives an ok −0.
ParsedNumber parse_number(const quorin::Str& text);

// The value with `decimals` fixed decimals, then trailing zeros and a bare
// trailing point removed ("2.5", "3"); a text without a point keeps its zeros
// ("100"). A value that rounds to zero is "0", never "-0".
quorin::Str format_number(double value, int64_t decimals);

}  // namespace app
