// app/viewport/picture_style.cpp: the picture's texts.
#include "app/viewport/picture_style.h"

#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {
namespace {

// The halo colour of a text drawn without one.
constexpr quorin::ThemeColour theme_clear{12, std::nullopt};

}  // namespace

void draw_label(const quorin::Str& text, double x, double y, double size,
                const quorin::ThemeColour& colour, int64_t weight, int64_t anchor)
{
    quorin::canvas_text(text, x, y, size, colour, weight, anchor, 0.0, theme_background, 2.0);
}

void draw_plain_text(const quorin::Str& text, double x, double y, double size,
                     const quorin::ThemeColour& colour, int64_t weight, int64_t anchor)
{
    quorin::canvas_text(text, x, y, size, colour, weight, anchor, 0.0, theme_clear, 0.0);
}

}  // namespace app
