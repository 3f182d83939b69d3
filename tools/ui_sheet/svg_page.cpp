// tools/ui_sheet/svg_page.cpp: `ui-sheet svg`, what the SVG drawing draws
// beyond plain fills and strokes: gradients as fills and strokes, clips by
// either rule, every blend mode, use, nested svg elements and text, each cell
// an SVG of its own with a caption that says what it should look like.
// `ui-sheet pdf` draws the same sampler as its third page.
#include <string>
#include <string_view>

#include "quorin-runtime/ui/svg/render_svg.h"
#include "tools/ui_sheet/sheet.h"

using namespace quorin;
using namespace ui_sheet;

namespace {

// Four columns of 280 plus the 20 margin give 1140, which fits svg_sampler_size's 1160 width.
// Eight samples fill two rows: 50 + 2 × 205 = 460, inside the height of 470.
constexpr double svg_cell_w = 280, svg_cell_h = 205, svg_margin = 20, svg_top = 50;
constexpr int svg_columns = 4;

// A cell's heading, its picture and up to two caption lines.
struct Sample {
    const char* title;
    const char* expect;  // two lines at most
    // Coordinates are in the 240 × 130 viewBox that svg() adds.
    std::string body;    // the content of a 240 × 130 svg element
};

// Because the viewBox equals the width and height, one body unit is one picture unit. The picture
// is then 240 × 130 and sits between a cell's heading and its captions.
std::string svg(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"130\" "
           "viewBox=\"0 0 240 130\">" +
           body + "</svg>";
}

// Builds sixteen red discs in two rows of eight over a full-size gradient, each disc with the mode
// at its index. For i = 9 the disc's top-left is at x = 6 + 29 = 35 and y = 12 + 60 = 72, so it is
// centred at (47, 92). The last column's disc is centred at 221 with radius 13 and ends at 234,
// inside 240.
std::string blend_row()
{
    static const char* const modes[] = {
        "normal",      "multiply",   "screen",     "overlay",    "darken",     "lighten",
        "color-dodge", "color-burn", "hard-light", "soft-light", "difference", "exclusion",
        "hue",         "saturation", "color",      "luminosity",
    };
    std::string body =
        "<defs><linearGradient id=\"under\"><stop offset=\"0\" stop-color=\"#1d3557\"/>"
        "<stop offset=\"1\" stop-color=\"#e9c46a\"/></linearGradient></defs>"
        "<rect width=\"240\" height=\"130\" fill=\"url(#under)\"/>";
    // The bound 16 matches the number of entries in modes; a longer loop would read past that
    // array.
    for (int i = 0; i < 16; ++i) {
        const int x = 6 + (i % 8) * 29, y = 12 + (i / 8) * 60;
        body += "<circle cx=\"" + std::to_string(x + 12) + "\" cy=\"" + std::to_string(y + 20) +
                "\" r=\"13\" fill=\"#e63946\" style=\"mix-blend-mode: " + modes[i] + "\"/>";
    }
    return body;
}

// Order sets the position on the sheet: entries 0–3 form the first row and 4–7 the second.
// blend_row runs once, when this array is initialised.
const Sample samples[] = {
    {"Linear gradient", "red, orange, navy from left to right;\nthe second from top to bottom",
     "<defs><linearGradient id=\"a\"><stop offset=\"0\" stop-color=\"#d62828\"/>"
     "<stop offset=\".5\" stop-color=\"#f77f00\"/><stop offset=\"1\" stop-color=\"#003049\"/>"
     "</linearGradient><linearGradient id=\"b\" href=\"#a\" x2=\"0\" y2=\"1\"/></defs>"
     "<rect x=\"10\" y=\"10\" width=\"140\" height=\"110\" rx=\"12\" fill=\"url(#a)\"/>"
     "<rect x=\"165\" y=\"10\" width=\"65\" height=\"110\" fill=\"url(#b)\"/>"},
    {"Radial gradient", "gold at the centre to teal at the edge;\nthe ellipse squeezed",
     "<defs><radialGradient id=\"r\"><stop offset=\"0\" stop-color=\"#fcbf49\"/>"
     "<stop offset=\"1\" stop-color=\"#2a9d8f\"/></radialGradient></defs>"
     "<circle cx=\"65\" cy=\"65\" r=\"55\" fill=\"url(#r)\"/>"
     "<ellipse cx=\"180\" cy=\"65\" rx=\"50\" ry=\"30\" fill=\"url(#r)\"/>"},
    {"Gradient strokes",
     "a wave whose stroke runs through the\ngradient; a dashed ring in its middle",
     "<defs><linearGradient id=\"s\" gradientUnits=\"userSpaceOnUse\" x1=\"10\" x2=\"230\">"
     "<stop offset=\"0\" stop-color=\"#264653\"/><stop offset=\"1\" stop-color=\"#e76f51\"/>"
     "</linearGradient></defs>"
     "<path d=\"M15 40 C60 0 90 80 130 40 S200 0 225 40\" fill=\"none\" stroke=\"url(#s)\" "
     "stroke-width=\"10\" stroke-linecap=\"round\"/>"
     "<circle cx=\"120\" cy=\"95\" r=\"25\" fill=\"none\" stroke=\"url(#s)\" stroke-width=\"6\" "
     "stroke-dasharray=\"12 6\"/>"},
    {"Group clips", "left: a square ring (even-odd);\nright: the whole square (non-zero)",
     "<defs><clipPath id=\"eo\" clip-rule=\"evenodd\"><path d=\"M10 10h100v100H10z "
     "M35 35h50v50H35z\"/></clipPath><clipPath id=\"nz\"><path d=\"M130 10h100v100H130z "
     "M155 35h50v50h-50z\"/></clipPath></defs>"
     "<g clip-path=\"url(#eo)\"><rect width=\"240\" height=\"130\" fill=\"#6a4c93\"/></g>"
     "<g clip-path=\"url(#nz)\"><rect width=\"240\" height=\"130\" fill=\"#1982c4\"/></g>"},
    {"Blend modes",
     "a red disc in each of the 16 modes over\na navy to sand gradient, normal first", blend_row()},
    {"use and symbol",
     "three copies of one star, the last turned,\nand a symbol, each in its own colour",
     "<defs><path id=\"star\" d=\"M20 0l6 13 14 2-10 10 2 14-12-7-12 7 2-14L0 15l14-2z\"/>"
     "<symbol id=\"sq\"><rect width=\"30\" height=\"30\" rx=\"6\"/></symbol></defs>"
     "<use href=\"#star\" x=\"10\" y=\"20\" fill=\"#ffbe0b\"/>"
     "<use href=\"#star\" x=\"60\" y=\"20\" fill=\"#fb5607\"/>"
     "<use href=\"#star\" x=\"110\" y=\"20\" fill=\"#3a86ff\" transform=\"rotate(10 130 40)\"/>"
     "<use href=\"#sq\" x=\"170\" y=\"25\" fill=\"#8338ec\"/>"},
    {"Nested svg", "three circles, two cut off at the edge\nof the inner viewport (the grey frame)",
     "<rect x=\"40\" y=\"15\" width=\"160\" height=\"100\" fill=\"none\" stroke=\"#999\"/>"
     "<svg x=\"40\" y=\"15\" width=\"160\" height=\"100\" viewBox=\"0 0 80 50\">"
     "<circle cx=\"0\" cy=\"0\" r=\"20\" fill=\"#06d6a0\"/>"
     "<circle cx=\"80\" cy=\"50\" r=\"20\" fill=\"#ef476f\"/>"
     "<circle cx=\"40\" cy=\"25\" r=\"15\" fill=\"#118ab2\"/></svg>"},
    {"Text", "bold text filled with a gradient, italic\ntext stroked, text centred on x = 120",
     "<defs><linearGradient id=\"t\"><stop offset=\"0\" stop-color=\"#7209b7\"/>"
     "<stop offset=\"1\" stop-color=\"#f72585\"/></linearGradient></defs>"
     "<text x=\"10\" y=\"40\" font-size=\"34\" font-weight=\"bold\" fill=\"url(#t)\">Slope</text>"
     "<text x=\"130\" y=\"40\" font-size=\"30\" font-style=\"italic\" fill=\"none\" "
     "stroke=\"#2b2d42\" stroke-width=\"1\">φ′ 30°</text>"
     "<text x=\"120\" y=\"100\" font-size=\"18\" text-anchor=\"middle\" fill=\"#2b2d42\">"
     "F = 1.52</text>"},
};

}  // namespace

namespace ui_sheet {

// width and height size only the ground. Every cell is placed from the fixed constants, so a
// smaller canvas crops the cells rather than rescaling them.
void draw_svg_sampler(double width, double height)
{
    ground(0, 0, width, height);
    heading("SVG drawing: gradients, clips, blend modes, use, nested svg, text", svg_margin, 12);
    for (size_t i = 0; i < std::size(samples); ++i) {
        const Sample& s = samples[i];
        // Index i goes to column i % 4 and row i / 4. For example, i = 5 gives x = 20 + 280 = 300
        // and y = 50 + 205 = 255.
        const double x = svg_margin + double(i % svg_columns) * svg_cell_w;
        const double y = svg_top + double(i / svg_columns) * svg_cell_h;
        heading(s.title, x, y);
        // Opaque black is passed as render_svg's foreground. If the picture is null, the cell
        // keeps its heading and captions with nothing between them.
        const Box<Picture> picture = render_svg(svg(s.body), rgba32(0, 0, 0, 255));
        if (picture)
            push_command(DrawPicture{picture, affine_translation(x, y + 22)});
        // Two lines, so that a caption stays inside its cell.
        const std::string_view expect = s.expect;
        // With no newline, cut is npos, so substr(0, npos) gives the whole text and the second
        // caption is skipped. Any text after a second newline stays on the second caption line.
        const size_t cut = expect.find('\n');
        // The picture spans y + 22 to y + 152, so the captions start just below it, 14 units
        // apart.
        caption(expect.substr(0, cut), x, y + 154);
        if (cut != std::string_view::npos)
            caption(expect.substr(cut + 1), x, y + 168);
    }
}

}  // namespace ui_sheet

// Uses the same size as the third page of `ui-sheet pdf`, so the PNG and the PDF page show
// identical layouts.
int run_svg(int argc, char** argv)
{
    const char* out = output_argument(argc, argv, "svg");
    if (!out)
        return 2;
    return write_sheet(
        out, svg_sampler_size.width, svg_sampler_size.height,
        make_closure<void(double, double)>([](double w, double h) { draw_svg_sampler(w, h); }));
}
