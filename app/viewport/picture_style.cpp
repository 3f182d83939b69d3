// app/viewport/picture_style.cpp: the picture's labels.
#include "app/viewport/picture_style.h"

#include "quorin-runtime/ui/canvas/canvas_text.h"

namespace app {

void draw_label(const quorin::Str& text, double x, double y, double size,
                const quorin::ThemeColour& colour, int64_t weight, int64_t anchor)
{
    quorin::canvas_text(text, x, y, size, colour, weight, anchor, 0.0, theme_background, 2.0);
}

}  // namespace app
