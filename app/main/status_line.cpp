// app/main/status_line.cpp: fitting the status message to its room.
#include "app/main/status_line.h"

#include <string_view>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
namespace {

constexpr std::string_view ellipsis = "…";
constexpr int64_t regular = 0;  // the canvas weight index of 400

}  // namespace

double status_text_width(const quorin::Str& text)
{
    return quorin::canvas_measure_text(text, status_text_size, regular);
}

quorin::Str fitted_status(const quorin::Str& message, double room)
{
    if (!(room > 0) || status_text_width(message) <= room)
        return message;
    const std::string_view text = message.view();
    // The longest beginning that fits, by bisection over the byte count, each
    // cut moved back to the start of its character.
    const auto shown = [&](size_t bytes) {
        std::string_view head = text.substr(0, quorin::utf8_char_start(text, bytes));
        while (!head.empty() && head.back() == ' ')
            head.remove_suffix(1);
        quorin::Str s(head);
        s += ellipsis;
        return s;
    };
    size_t fits = 0, too_long = text.size();
    while (too_long - fits > 1) {
        const size_t mid = fits + (too_long - fits) / 2;
        if (status_text_width(shown(mid)) <= room)
            fits = mid;
        else
            too_long = mid;
    }
    return shown(fits);
}

}  // namespace app
