// tools/ui_sheet/dlist_page.cpp: `ui-sheet dlist`, a sampler of the display
// list as the player draws it: the two fill rules, caps, joins and dashes, an
// opacity layer with a rounded clip, text with a halo and a coloured range, a
// list drawn nested under other transforms, and an image.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/render/text.h"
#include "tools/ui_sheet/sheet.h"

using namespace quorin;
using namespace ui_sheet;

namespace {

// layer() keeps only the low 24 bits of red and blue and puts its own alpha in the top byte, so
// the colour of each of these constants must sit in those low bits.
constexpr Rgba32 red = rgba32(220, 50, 47, 255), blue = rgba32(38, 110, 210, 255),
                 green = rgba32(40, 160, 80, 255), ink = rgba32(40, 40, 48, 255),
                 guide = rgba32(150, 150, 160, 255);

// Moves the path into a FillPath command with its second field left empty; `even_odd` chooses the
// fill rule, and non-zero is the default.
void fill(Path path, Rgba32 c, bool even_odd = false)
{
    push_command(FillPath{std::move(path), {}, c, even_odd});
}

// Same as fill() but for a StrokePath, whose fields take the style first and the path second.
void stroke(Path path, StrokeStyle style, Rgba32 c)
{
    push_command(StrokePath{std::move(style), std::move(path), {}, c});
}

// An open path of one straight piece, used for the cap lines, their guides and the dash samples.
Path segment(double x1, double y1, double x2, double y2)
{
    Path p;
    move_to(p, {x1, y1});
    line_to(p, {x2, y2});
    return p;
}

// A five-pointed star drawn in one stroke, which crosses itself: its centre is
// wound twice.
Path star(double cx, double cy, double r)
{
    Path p;
    for (int i = 0; i < 5; ++i) {
        // Starting at the top (−π/2) and stepping 4π/5 (144°) visits every second vertex of a
        // regular pentagon, for example i = 1 at 54°. Skipping vertices is what makes the stroke
        // cross itself.
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        const Point q{cx + r * std::cos(a), cy + r * std::sin(a)};
        if (i == 0)
            move_to(p, q);
        else
            line_to(p, q);
    }
    // Closing joins the fifth point back to the first, so the fill has its fifth edge.
    close_path(p);
    return p;
}

void fill_rules(double x, double y)
{
    heading("Fill rules", x, y);
    caption("non-zero: all filled; even-odd: the centre and the overlap stay empty", x, y + 20);
    for (int i = 0; i < 2; ++i) {
        const bool even_odd = i == 1;
        const double cx = x + 70 + i * 170;
        fill(star(cx, y + 110, 60), blue, even_odd);
        // Both circles go into one path with centres 40 apart and radius 32, so they overlap in a
        // lens 24 wide. That lens is wound twice, so even-odd leaves it empty.
        Path rings;
        add_circle(rings, {cx - 20, y + 215}, 32);
        add_circle(rings, {cx + 20, y + 215}, 32);
        fill(std::move(rings), green, even_odd);
        caption(even_odd ? "even-odd" : "non-zero", cx - 25, y + 255);
    }
}

void caps_and_joins(double x, double y)
{
    heading("Caps and joins", x, y);
    caption("butt, square, round caps on 14-unit lines; the guides mark the ends", x, y + 20);
    const StrokeCap caps[] = {StrokeCap::butt, StrokeCap::square, StrokeCap::round};
    for (int i = 0; i < 3; ++i) {
        // Three rows 30 apart at y+55, y+85 and y+115, all running from x+30 to x+190.
        const double ly = y + 55 + i * 30;
        stroke(segment(x + 30, ly, x + 190, ly), line_style(14, caps[i]), ink);
    }
    // The guides run from y+40 to y+130, crossing all three rows at the segments' ends. Square and
    // round caps reach half the width, 7 units, past them, while butt caps stop on them.
    for (const double gx : {x + 30, x + 190})
        stroke(segment(gx, y + 40, gx, y + 130), line_style(1), red);
    caption("bevel, miter (limit 4), round joins", x, y + 150);
    const StrokeJoin joins[] = {StrokeJoin::bevel, StrokeJoin::miter, StrokeJoin::round};
    for (int i = 0; i < 3; ++i) {
        // Each zigzag is an inverted V with legs 30 across and 70 up, so the apex is a sharp
        // corner where the three joins differ.
        const double jx = x + 10 + i * 80;
        Path zig;
        move_to(zig, {jx, y + 250});
        line_to(zig, {jx + 30, y + 180});
        line_to(zig, {jx + 60, y + 250});
        stroke(std::move(zig), line_style(12, StrokeCap::butt, joins[i]), blue);
    }
}

void dashes(double x, double y)
{
    heading("Dashes", x, y);
    struct Dash {
        const char* what;
        StrokeStyle style;
    };
    const Dash samples[] = {
        {"12 on, 6 off, butt caps", line_style(4, StrokeCap::butt, StrokeJoin::miter, {12, 6})},
        {"the same from offset 6", line_style(4, StrokeCap::butt, StrokeJoin::miter, {12, 6}, 6)},
        {"dots: 0.01 on, 10 off, round caps",
         line_style(6, StrokeCap::round, StrokeJoin::miter, {0.01, 10})},
        {"20, 5, 5, 5, square caps",
         line_style(3, StrokeCap::square, StrokeJoin::miter, {20, 5, 5, 5})},
    };
    double ly = y + 40;
    for (const Dash& d : samples) {
        stroke(segment(x + 10, ly, x + 250, ly), d.style, ink);
        caption(d.what, x + 10, ly + 8);
        // Rows are 42 apart, and each caption sits 8 below its line.
        ly += 42;
    }
    Path ring;
    add_circle(ring, {x + 330, y + 110}, 55);
    stroke(std::move(ring), line_style(5, StrokeCap::butt, StrokeJoin::miter, {14, 7}), green);
    caption("a dashed circle", x + 290, y + 175);
}

void layer(double x, double y)
{
    heading("Layer: opacity 0.5, rounded clip", x, y);
    caption("each disc at half alpha mixes where they overlap; the layer is", x, y + 20);
    caption("blended once, so its overlap shows only the blue; its corners are round", x, y + 34);
    for (int i = 0; i < 2; ++i) {
        const double lx = x + 10 + i * 190;
        const bool in_layer = i == 1;
        if (in_layer) {
            Path clip;
            // The clip spans lx+20 to lx+150 and y+75 to y+175. The discs cover lx to lx+170 and
            // y+70 to y+180, so all four rounded corners cut through paint.
            add_rounded_rect(clip, lx + 20, y + 75, 130, 100, 28);
            // Everything pushed until the matching PopLayer goes into the layer, which is clipped
            // to `clip` and blended at 0.5; each PushLayer needs its PopLayer.
            push_command(PushLayer{Box<Path>{std::move(clip)}, {}, 0.5f});
        }
        // Outside the layer each disc carries alpha 0x80 (128 of 255). Inside it the discs are
        // opaque, so blue covers red in the overlap before the whole layer is halved.
        const Rgba32 alpha = in_layer ? 0xff000000u : 0x80000000u;
        Path a, b;
        add_circle(a, {lx + 55, y + 125}, 55);
        add_circle(b, {lx + 115, y + 125}, 55);
        fill(std::move(a), (red & 0x00ffffffu) | alpha);
        fill(std::move(b), (blue & 0x00ffffffu) | alpha);
        if (in_layer)
            push_command(PopLayer{});
        caption(in_layer ? "in the layer" : "without a layer", lx + 50, y + 190);
    }
}

void text(double x, double y)
{
    heading("Text: halo and coloured range", x, y);
    // Stripes behind, so that the halo shows.
    for (int i = 0; i < 10; ++i) {
        Path bar;
        // Ten bars 18 wide at a 36-unit pitch, spanning the area under both lines of text.
        add_rect(bar, x + 10 + i * 36, y + 40, 18, 100);
        fill(std::move(bar), rgba32(70, 80, 100, 255));
    }
    const std::string_view sample = "Factor of safety 1.42";
    // Characters 17 up to 21 (end exclusive) of the sample are "1.42". This run gives them weight
    // 700, a style of their own and red.
    const TextRun number{
        .size = 26, .weight = 700, .style = 2, .start = 17, .end = 21, .colour = red};
    // One layout is shared by both DrawText commands below.
    const Box<TextLayout> layout =
        text_layout(canvas_text_formats(), sample, TextStyleSpec{.size = 26, .weight = 600},
                    {.colour = ink, .runs = {&number, 1}});
    // The first draw has a white halo 6 wide and no colour in its last field, so the run keeps its
    // red.
    push_command(DrawText{Halo{rgba32(255, 255, 255, 255), 6}, layout,
                          affine_translation(x + 20, y + 50), std::nullopt});
    // Drawn 45 lower from the same layout, with no halo and blue in the last field.
    push_command(DrawText{std::nullopt, layout, affine_translation(x + 20, y + 95), blue});
    caption("a white halo 6 wide, \"1.42\" in a colour of its own;", x, y + 150);
    caption("below, an override colour for the whole text", x, y + 164);
}

// A small shared drawing: a house with a door, and a label.
Box<DisplayList> house()
{
    DisplayList l;
    Path walls;
    add_rect(walls, 0, 20, 40, 30);
    push(l, FillPath{std::move(walls), {}, green, false});
    Path roof;
    // The roof runs from (−5, 22) to (45, 22), overhanging the 40-wide walls by 5 on each side; it
    // peaks at y = 0, above the walls' top at 20.
    move_to(roof, {-5, 22});
    line_to(roof, {20, 0});
    line_to(roof, {45, 22});
    push(l,
         StrokePath{line_style(3, StrokeCap::butt, StrokeJoin::round), std::move(roof), {}, ink});
    Path door;
    add_rect(door, 15, 32, 10, 18);
    push(l, FillPath{std::move(door), {}, ink, false});
    // The list's coordinates start at its own origin, so each DrawList places it with its own
    // transform.
    return Box<DisplayList>(std::move(l));
}

void nested(double x, double y)
{
    heading("Nested lists", x, y);
    caption("one list drawn four times: as it is, at 1.5, turned 30°, and inside", x, y + 20);
    caption("another list under a second transform (twice, at 0.6)", x, y + 34);
    // One list is built once and referred to by all five draws in this function.
    const Box<DisplayList> shared = house();
    push_command(DrawList{shared, affine_translation(x + 20, y + 70)});
    push_command(DrawList{
        shared, affine_multiply(affine_translation(x + 90, y + 60), affine_scale(1.5, 1.5))});
    const double a = std::numbers::pi / 6;
    // The six fields give a rotation by π/6 (30°) with translation (x+190, y+60) in the last two.
    push_command(DrawList{
        shared, Affine{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), x + 190, y + 60}});
    // The outer list holds the house twice, the second moved 50 to the right.
    DisplayList outer;
    push(outer, DrawList{shared, {}});
    push(outer, DrawList{shared, affine_translation(50, 0)});
    const Box<DisplayList> pair(std::move(outer));
    // Under the outer scale of 0.6, the inner offset of 50 becomes 30 on the page.
    push_command(DrawList{
        pair, affine_multiply(affine_translation(x + 260, y + 80), affine_scale(0.6, 0.6))});
}

// 48 × 48 pixels: hue across, fading to transparent downwards, premultiplied.
Box<ImageRecord> gradient_image()
{
    constexpr int n = 48;
    ImageRecord image{n, n, std::vector<uint8_t>(n * n * 4)};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // t runs from 0 at the left column to 1 at column 47. Red falls, blue rises and green
            // follows a sine that peaks in the middle.
            const double t = x / double(n - 1);
            const unsigned r = unsigned(255 * (1 - t)), g = unsigned(255 * std::sin(t * 3.14159)),
                           b = unsigned(255 * t), a = unsigned(255 - y * 5);
            // Pixels are stored row by row with 4 bytes each, so pixel (x, y) starts at byte (y·48
            // + x)·4.
            uint8_t* p = &image.pixels[size_t(y * n + x) * 4];
            // The bytes are written in blue, green, red, alpha order, each colour premultiplied
            // with rounding. For example, blue 255 at alpha 20 gives (5100 + 127) / 255 = 20.
            p[0] = uint8_t((b * a + 127) / 255);
            p[1] = uint8_t((g * a + 127) / 255);
            p[2] = uint8_t((r * a + 127) / 255);
            p[3] = uint8_t(a);
        }
    }
    return Box<ImageRecord>(std::move(image));
}

void image(double x, double y)
{
    heading("Image", x, y);
    caption("48 × 48 px fading downwards: as it is, at 3 (smooth, hard edges), at opacity 0.4", x,
            y + 20);
    // A checkerboard behind, so that the transparency shows.
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 8; ++j) {
            // Only cells where i + j is even are filled, giving a 16 × 8 board of 18-unit squares
            // behind the images.
            if ((i + j) % 2 != 0)
                continue;
            Path cell;
            add_rect(cell, x + 10 + i * 18, y + 45 + j * 18, 18, 18);
            fill(std::move(cell), rgba32(200, 200, 205, 255));
        }
    }
    const Box<ImageRecord> picture = gradient_image();
    push_command(DrawImage{picture, affine_translation(x + 20, y + 55), 1.0f});
    // A diagonal scale of 3 draws the 48-pixel image 144 units square.
    push_command(DrawImage{picture, Affine{3, 0, 0, 3, x + 80, y + 45}, 1.0f});
    // The last field is the image's opacity, 0.4 here against 1.0 above.
    push_command(DrawImage{picture, affine_translation(x + 240, y + 55), 0.4f});
}

}  // namespace

void ui_sheet::draw_dlist_sampler(double w, double h)
{
    // The ground is pushed first so every section is drawn over it. Sections sit at fixed page
    // positions in three bands, at y = 20, 320 and 580.
    ground(0, 0, w, h);
    fill_rules(20, 20);
    caps_and_joins(400, 20);
    dashes(760, 20);
    layer(20, 320);
    text(400, 320);
    nested(780, 320);
    image(20, 580);
}

int run_dlist(int argc, char** argv)
{
    const char* out = output_argument(argc, argv, "dlist");
    // Returns 2 when no output path can be had from the arguments, and otherwise whatever
    // write_sheet returns.
    if (!out)
        return 2;
    return write_sheet(
        out, dlist_sampler_size.width, dlist_sampler_size.height,
        make_closure<void(double, double)>([](double w, double h) { draw_dlist_sampler(w, h); }));
}
