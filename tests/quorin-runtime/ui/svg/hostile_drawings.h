// Small SVG texts that once made the drawing run for hours or run out of
// memory, shared by the tests that check what bounds them and the benchmark
// that times them (bench/svg_bench.cpp).
#pragma once
#include <cstdio>
#include <string>

namespace quorin::hostile {

inline std::string svg_text(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">" + body +
           "</svg>";
}

// A dashed gradient stroke with round caps, drawn at a ten-thousandth of its
// size: 10 wide on the page, its dashes a fifty-thousandth of that apart, and
// 5·10⁸ of them along the line. At a tolerance fixed in the stroke's own units
// each cap was a polygon of 1 024 corners.
inline std::string dashed_gradient_stroke()
{
    return svg_text(
        "<linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" x2=\"1e9\">"
        "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/>"
        "</linearGradient>"
        "<path transform=\"scale(0.0001)\" d=\"M0 500000H1000000000\" fill=\"none\" "
        "stroke=\"url(#g)\" stroke-width=\"100000\" stroke-linecap=\"round\" "
        "stroke-dasharray=\"1 1\"/>");
}

// `levels` groups, each of `fan` uses of the one before, over a first element
// with the id "a0" (by default a group that draws nothing), and a use of the
// last group: fan^levels copies of the first to walk (10¹⁰ from 10 and 10, in
// 2 KB). `after` is drawn after them.
inline std::string use_fan_out(int levels, int fan, const std::string& after = "",
                               const std::string& first = "<g id=\"a0\"/>")
{
    std::string defs = "<defs>" + first;
    for (int level = 1; level <= levels; ++level) {
        defs += "<g id=\"a" + std::to_string(level) + "\">";
        for (int i = 0; i < fan; ++i)
            defs += "<use href=\"#a" + std::to_string(level - 1) + "\"/>";
        defs += "</g>";
    }
    defs += "</defs>";
    return svg_text(defs + "<use href=\"#a" + std::to_string(levels) + "\"/>" + after);
}

// One square painted with a gradient of `stops` stops and clipped by a path of
// `clip_points` corners, drawn 10^levels times through uses. With 1 000 stops,
// 4 000 corners and 5 levels, 68 KB that held a copy of the stops and of the
// clip for each of its 10⁵ squares: 8 GB.
inline std::string shared_paints(int stops, int clip_points, int levels)
{
    std::string body = "<defs><linearGradient id=\"g\">";
    char buf[96];
    for (int i = 0; i < stops; ++i) {
        std::snprintf(buf, sizeof buf, "<stop offset=\"%.4f\" stop-color=\"#%06x\"/>",
                      double(i) / (stops > 1 ? stops - 1 : 1), (i * 2654435761u) & 0xFFFFFF);
        body += buf;
    }
    body += "</linearGradient><clipPath id=\"c\"><path d=\"M0 0";
    for (int i = 1; i < clip_points; ++i) {
        std::snprintf(buf, sizeof buf, "L%d %d", i % 97, (i * 31) % 89);
        body += buf;
    }
    body += "z\"/></clipPath>"
            "<rect id=\"r0\" width=\"10\" height=\"10\" fill=\"url(#g)\" clip-path=\"url(#c)\"/>";
    for (int level = 1; level <= levels; ++level) {
        body += "<g id=\"r" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i)
            body += "<use href=\"#r" + std::to_string(level - 1) + "\"/>";
        body += "</g>";
    }
    body += "</defs><use href=\"#r" + std::to_string(levels) + "\"/>";
    return svg_text(body);
}

}  // namespace quorin::hostile
