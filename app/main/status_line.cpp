// app/main/status_line.cpp: fitting the status message to its room.
#include "app/main/status_line.h"

#include <cstdint>
#include <string_view>

#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
namespace {

constexpr std::string_view ellipsis = "…";

}  // namespace

double status_text_width(const quorin::Str& text)
{
    return quorin::canvas_measure_text(text, status_text_size, quorin::FontWeight::regular);
}

quorin::Str fitted_status(const quorin::Str& message, double room)
{
    // The status is fitted in every frame: a long message (one that names a
    // long soil, say) is laid out only as far as the room reaches.
    if (!(room > 0) ||
        quorin::canvas_text_fit(message, status_text_size, quorin::FontWeight::regular, room) >=
            uint64_t(message.size()))
        return message;
    const quorin::Str mark(ellipsis);
    const double cut_room = room - status_text_width(mark);
    const uint64_t fit =
        quorin::canvas_text_fit(message, status_text_size, quorin::FontWeight::regular, cut_room);
    std::string_view head = message.view().substr(0, fit);
    // The fit keeps the first character even where it doesn't fit; then the
    // ellipsis stands alone.
    if (status_text_width(quorin::Str(head)) > cut_room)
        head = {};
    while (!head.empty() && head.back() == ' ')
        head.remove_suffix(1);
    quorin::Str shown(head);
    shown += mark;
    return shown;
}

}  // namespace app
