// app/doc/numbers.cpp: reading and writing the document's number texts.
#include "app/doc/numbers.h"

#include <optional>
#include <string_view>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {

ParsedNumber parse_number(const quorin::Str& text)
{
    const std::optional<double> read = quorin::parse_float(quorin::trim_white_space(text.view()));
    if (!read || !quorin::is_finite(*read))
        return {};
    return {true, *read};
}

quorin::Str format_number(double value, int64_t decimals)
{
    const quorin::Str fixed = quorin::format_float(value, decimals);
    std::string_view t = fixed.view();
    if (t.find('.') != std::string_view::npos) {
        while (t.ends_with('0'))
            t.remove_suffix(1);
        if (t.ends_with('.'))
            t.remove_suffix(1);
    }
    if (t == "-0")
        return "0"_s;
    if (t.size() == fixed.view().size())
        return fixed;
    return quorin::Str(t);
}

}  // namespace app
