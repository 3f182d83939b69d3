// tests/app/viewport/expected_lines.h: what the tests of the picture's drawers
// expect, written in the lines of recording_lines.h: a drawing recorded as lines,
// and the lines of a stroke, a fill and a label. Text is laid out by the fake
// shaper (a character is half the size wide, a line 1.2 times the size high),
// which the tests install.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/ui/canvas/canvas.h"
#include "quorin-runtime/ui/theme.h"
#include "tests/app/viewport/recording_lines.h"

namespace app::expected {

using Lines = std::vector<std::string>;
using XY = std::pair<double, double>;

// The fixed colours of the picture, as the lines write them.
inline const std::string blue = "42,120,214,255";
inline const std::string red = "208,59,59,255";
inline const std::string purple = "74,58,167,255";
inline const std::string slate = "48,56,70,255";
inline const std::string highlight = "120,170,255,255";
inline const std::string outline = "110,100,90,255";

// A theme entry as the theme in force resolves it.
inline std::string theme(quorin::ThemeEntry entry)
{
    return recording_colour(quorin::theme_colour(entry));
}

// A colour, fixed or of the theme, as the theme in force resolves it.
inline std::string colour_of(const quorin::ThemeColour& colour)
{
    return recording_colour(quorin::resolve_colour(colour));
}

// What `draw` (called with no arguments) records on a canvas of the given size,
// as the canvas's recording and as lines.
template <class F>
quorin::RecordedCanvas recorded(const F& draw, double width = 800, double height = 600)
{
    const F* d = &draw;
    return quorin::record_canvas(
        quorin::make_closure<void(double, double)>([d](double, double) { (*d)(); }), width, height,
        false);
}
template <class F> Lines drawn(const F& draw, double width = 800, double height = 600)
{
    return recording_lines(*recorded(draw, width, height).list);
}

// One subpath, "pts=(x,y x,y ...)", closed with " Z".
inline std::string pts(std::initializer_list<XY> points, bool closed = false)
{
    std::string out = "pts=(";
    for (const auto& [x, y] : points)
        out += (out.size() > 5 ? " " : "") + recording_point(x, y);
    return out + (closed ? " Z)" : ")");
}

inline std::string solid(const std::string& colour, double width, const std::string& path)
{
    return "stroke " + colour + " w=" + recording_number(width) +
           " dashes=[] join=round caps=round " + path;
}

inline std::string dashed(const std::string& colour, double width, const std::string& dashes,
                          const std::string& path)
{
    return "stroke " + colour + " w=" + recording_number(width) + " dashes=" + dashes +
           " join=round caps=butt " + path;
}

inline std::string filled(const std::string& colour, const std::string& path)
{
    return "fill " + colour + " nonzero " + path;
}

// A text whose anchor (the canvas's codes: 0 left-middle, 3 top-centre, 4 bottom-centre, 5
// top-left, 6 top-right, 7 bottom-left, 8 bottom-right) lies on (x, y), with the
// picture's halo unless `halo` is false.
inline std::string anchored(const std::string& text, double x, double y, double size,
                            const std::string& colour, int anchor, bool halo = true)
{
    double chars = 0;
    for (const char c : text)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const double w = chars * size / 2, h = 1.2 * size;
    // The share of the box's width and height that lies left of and above the point.
    double fx = 0.5, fy = 0.5;
    switch (anchor) {
    case 0:
        fx = 0;
        break;
    case 2:
        fx = 1;
        break;
    case 3:
        fy = 0;
        break;
    case 4:
        fy = 1;
        break;
    case 5:
        fx = 0, fy = 0;
        break;
    case 6:
        fx = 1, fy = 0;
        break;
    case 7:
        fx = 0, fy = 1;
        break;
    case 8:
        fx = 1, fy = 1;
        break;
    default:
        break;
    }
    return "text \"" + text + "\" " + colour + " at=" + recording_point(x - fx * w, y - fy * h) +
           " box=" + recording_number(w) + "x" + recording_number(h) +
           (halo ? " halo=4 halo_colour=" + theme(quorin::ThemeEntry::window_background)
                 : std::string(" halo=0"));
}

// A label standing on (x, y) (anchor bottom-centre) with the picture's halo.
inline std::string label(const std::string& text, double x, double y, double size,
                         const std::string& colour)
{
    return anchored(text, x, y, size, colour, 4);
}

inline Lines with(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace app::expected
