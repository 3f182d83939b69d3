// SVG drawn in a foreground colour: the recorded commands, the picture cache and
// the natural size.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "quorin-runtime/ui/svg/render_svg.h"
#include "quorin-runtime/ui/svg/svg_parse.h"
#include "tests/quorin-runtime/ui/path_elements.h"
#include "tests/quorin-runtime/ui/svg/hostile_drawings.h"

namespace quorin {
namespace {

std::string hex_colour(Rgba32 c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x/%u", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF,
                  c >> 24);
    return buf;
}

const char* join_name(StrokeJoin j)
{
    return j == StrokeJoin::miter ? "miter" : j == StrokeJoin::round ? "round" : "bevel";
}

const char* cap_name(StrokeCap c)
{
    return c == StrokeCap::butt ? "butt" : c == StrokeCap::round ? "round" : "square";
}

// The list as text, one entry per command: "fill #rrggbb/alpha [evenodd]",
// "stroke #rrggbb/alpha width join cap [dash d,d.. @offset]", "gfill KIND
// STOPS [evenodd]" and "gstroke KIND STOPS width" with the stops as
// "#rrggbb/alpha@offset,...", "layer opacity [evenodd] [blend N]", "pop",
// "image" or "other".
std::string gradient_text(const Box<Gradient>& gradient)
{
    if (!gradient)
        return "absent";
    const Gradient& g = *gradient;
    std::string out = g.kind == GradientKind::linear ? "linear " : "radial ";
    char buf[32];
    for (size_t i = 0; i < g.stops.size(); ++i) {
        std::snprintf(buf, sizeof buf, "@%g", g.stops[i].offset);
        out += (i ? "," : "") + hex_colour(g.stops[i].colour) + buf;
    }
    return out;
}

std::string describe(const DisplayList& list)
{
    std::string out;
    char buf[64];
    for (const DrawCommand& c : list.commands) {
        if (!out.empty())
            out += "; ";
        if (const auto* f = std::get_if<FillPath>(&c)) {
            out += "fill " + hex_colour(f->colour) + (f->even_odd ? " evenodd" : "");
        } else if (const auto* s = std::get_if<StrokePath>(&c)) {
            const StrokeStyle& st = s->style;
            EXPECT_EQ(st.start_cap, st.end_cap);
            std::snprintf(buf, sizeof buf, " %g %s %s", st.width, join_name(st.join),
                          cap_name(st.end_cap));
            out += "stroke " + hex_colour(s->colour) + buf;
            if (!st.dashes.empty()) {
                out += " dash";
                for (size_t i = 0; i < st.dashes.size(); ++i) {
                    std::snprintf(buf, sizeof buf, "%s%g", i ? "," : " ", st.dashes[i]);
                    out += buf;
                }
                std::snprintf(buf, sizeof buf, " @%g", st.dash_offset);
                out += buf;
            }
        } else if (const auto* g = std::get_if<GradientFill>(&c)) {
            out += "gfill " + gradient_text(g->gradient) + (g->even_odd ? " evenodd" : "");
        } else if (const auto* g = std::get_if<GradientStroke>(&c)) {
            std::snprintf(buf, sizeof buf, " %g", g->style.width);
            out += "gstroke " + gradient_text(g->gradient) + buf;
        } else if (const auto* l = std::get_if<PushLayer>(&c)) {
            std::snprintf(buf, sizeof buf, "layer %g", l->opacity);
            out += buf;
            if (l->even_odd)
                out += " evenodd";
            if (l->blend != BlendMode::none)
                out += " blend " + std::to_string(int(l->blend));
        } else if (std::holds_alternative<PopLayer>(c)) {
            out += "pop";
        } else if (std::holds_alternative<DrawImage>(c)) {
            out += "image";
        } else {
            out += "other";
        }
    }
    return out;
}

std::string svg(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" "
           "viewBox=\"0 0 24 24\">" +
           body + "</svg>";
}

constexpr const char* square = "d=\"M4 4h16v16H4z\"";

// The commands of two lists are the same, geometry and transforms included.
void expect_same_list(const DisplayList& a, const DisplayList& b)
{
    ASSERT_EQ(describe(a), describe(b));
    for (size_t i = 0; i < a.commands.size(); ++i) {
        if (const auto* f = std::get_if<FillPath>(&a.commands[i])) {
            EXPECT_EQ(f->path, std::get<FillPath>(b.commands[i]).path);
            EXPECT_EQ(f->transform, std::get<FillPath>(b.commands[i]).transform);
        } else if (const auto* s = std::get_if<StrokePath>(&a.commands[i])) {
            EXPECT_EQ(s->path, std::get<StrokePath>(b.commands[i]).path);
            EXPECT_EQ(s->transform, std::get<StrokePath>(b.commands[i]).transform);
        }
    }
}

TEST(RenderSvg, RecordedCommands)
{
    const std::string lucide_like =
        "<!-- a comment -->\n<svg class=\"lucide lucide-x\" xmlns=\"http://www.w3.org/2000/svg\" "
        "width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"currentColor\" "
        "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
        "<path d=\"M18 6 6 18\" /><path d=\"m6 6 12 12\" /></svg>";
    const std::string gradient_defs =
        "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"red\" "
        "stop-opacity=\"0.5\"/><stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
        "<radialGradient id=\"r\" href=\"#g\"/><linearGradient id=\"empty\"/>"
        "<pattern id=\"p\" width=\"4\" height=\"4\"><rect width=\"2\" height=\"2\"/></pattern>"
        "</defs>";
    struct Case {
        const char* what;
        std::string text;
        Rgba32 foreground;
        const char* commands;
    } const cases[] = {
        {"an icon strokes in the foreground, its alpha byte unused", lucide_like, 0xFF3A45FF,
         "stroke #ff453a/255 2 round round; stroke #ff453a/255 2 round round"},
        {"a transparent foreground still strokes at alpha 255", lucide_like, 0x003A45FF,
         "stroke #ff453a/255 2 round round; stroke #ff453a/255 2 round round"},
        {"a group at opacity 0.5 is a layer around its content",
         svg("<g opacity=\"0.5\"><path fill=\"#0000ff\" " + std::string(square) + "/></g>"),
         0xFF000000, "layer 0.5; fill #0000ff/255; pop"},
        {"a group at opacity 1 gives no layer",
         svg("<g opacity=\"1\"><path fill=\"#0000ff\" " + std::string(square) + "/></g>"),
         0xFF000000, "fill #0000ff/255"},
        {"a shape's own opacity is a layer of its own",
         svg("<path opacity=\"25%\" fill=\"lime\" " + std::string(square) + "/>"), 0xFF000000,
         "layer 0.25; fill #00ff00/255; pop"},
        {"nested layers close in order",
         svg("<g opacity=\".5\"><g style=\"opacity:0.2\"><path " + std::string(square) +
             "/></g><path fill=\"red\" " + square + "/></g>"),
         0xFF000000, "layer 0.5; layer 0.2; fill #000000/255; pop; fill #ff0000/255; pop"},
        {"a gradient fills with its stops, their opacity in their alpha",
         svg(gradient_defs + "<path fill=\"url(#g)\" " + square + "/>"), 0xFF000000,
         "gfill linear #ff0000/128@0,#0000ff/255@1"},
        {"a gradient takes its stops through href; its fill opacity is a layer",
         svg(gradient_defs + "<path fill=\"url(#r)\" fill-opacity=\"0.5\" " + square + "/>"),
         0xFF000000, "layer 0.5; gfill radial #ff0000/128@0,#0000ff/255@1; pop"},
        {"a gradient stroke",
         svg(gradient_defs + "<path fill=\"none\" stroke=\"url(#g)\" stroke-width=\"3\" " + square +
             "/>"),
         0xFF000000, "gstroke linear #ff0000/128@0,#0000ff/255@1 3"},
        {"a gradient without stops and a pattern paint nothing",
         svg(gradient_defs + "<path fill=\"url(#empty)\" stroke=\"url('#p')\" " + square + "/>"),
         0xFF000000, ""},
        {"a reference to no gradient takes its fallback, else none",
         svg("<path fill=\"url(#missing) #00f\" stroke=\"url(#missing)\" " + std::string(square) +
             "/>"),
         0xFF000000, "fill #0000ff/255"},
        {"fill first by default",
         svg("<path fill=\"red\" stroke=\"blue\" " + std::string(square) + "/>"), 0xFF000000,
         "fill #ff0000/255; stroke #0000ff/255 1 miter butt"},
        {"paint-order stroke records the stroke first",
         svg("<path fill=\"red\" stroke=\"blue\" paint-order=\"stroke\" " + std::string(square) +
             "/>"),
         0xFF000000, "stroke #0000ff/255 1 miter butt; fill #ff0000/255"},
        {"paint-order markers stroke, inherited",
         svg("<g style=\"paint-order: markers stroke\"><path fill=\"red\" stroke=\"blue\" " +
             std::string(square) + "/></g>"),
         0xFF000000, "stroke #0000ff/255 1 miter butt; fill #ff0000/255"},
        {"opacities multiply into the alpha, halves away from zero",
         svg("<path fill=\"red\" fill-opacity=\"0.5\" stroke=\"blue\" stroke-opacity=\"0.1\" " +
             std::string(square) + "/>"),
         0xFF000000, "fill #ff0000/128; stroke #0000ff/26 1 miter butt"},
        {"miter-clip joins are miters, caps apply to both ends",
         svg("<path fill=\"none\" stroke=\"#123\" stroke-linejoin=\"miter-clip\" "
             "stroke-linecap=\"square\" stroke-width=\"3\" " +
             std::string(square) + "/>"),
         0xFF000000, "stroke #112233/255 3 miter square"},
        {"dashes with their offset, an odd list repeated",
         svg("<path fill=\"none\" stroke=\"#000\" stroke-linejoin=\"bevel\" "
             "style=\"stroke-dasharray: 4 2 1; stroke-dashoffset: 1.5\" " +
             std::string(square) + "/>"),
         0xFF000000, "stroke #000000/255 1 bevel butt dash 4,2,1,4,2,1 @1.5"},
        {"an offset without dashes stays solid",
         svg("<path fill=\"none\" stroke=\"#000\" stroke-dashoffset=\"3\" " + std::string(square) +
             "/>"),
         0xFF000000, "stroke #000000/255 1 miter butt"},
        {"the even-odd rule", svg("<path fill-rule=\"evenodd\" " + std::string(square) + "/>"),
         0xFF000000, "fill #000000/255 evenodd"},
        {"hidden paths, display none and zero-width strokes draw nothing",
         svg("<path visibility=\"hidden\" " + std::string(square) + "/><g display=\"none\"><path " +
             square + "/></g><path style=\"display:none\" " + square +
             "/><path fill=\"none\" stroke=\"red\" stroke-width=\"0\" " + square + "/>"),
         0xFF000000, ""},
        {"a visible child of a hidden group draws",
         svg("<g visibility=\"hidden\"><path " + std::string(square) +
             "/><path visibility=\"visible\" fill=\"red\" " + square + "/></g>"),
         0xFF000000, "fill #ff0000/255"},
        {"a text with a DOCTYPE entity and an external image",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY red \"#ff0000\">\n"
         "<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n]>\n" +
             svg("<path fill=\"&red;\" " + std::string(square) +
                 "/><image href=\"file:///etc/passwd\" width=\"24\" height=\"24\"/>"
                 "<image xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                 "xlink:href=\"http://example.invalid/a.png\" width=\"24\" height=\"24\"/>"
                 "<text>&ext;</text>"),
         // The entity is drawn as the text it stands as; nothing is read.
         0xFF000000, "fill #000000/255; fill #000000/255"},
        {"text and use are drawn, masks and images are not",
         svg("<text x=\"1\" y=\"10\">Hi</text><use href=\"#s\"/><mask id=\"m\"><path " +
             std::string(square) + "/></mask><path id=\"s\" fill=\"teal\" " + square + "/>"),
         0xFF000000, "fill #000000/255; fill #008080/255; fill #008080/255"},
        {"a chain of uses that leads back to its start ends there",
         svg("<g id=\"a\"><use href=\"#b\"/></g><g id=\"b\"><use href=\"#a\"/>"
             "<path fill=\"red\" " +
             std::string(square) + "/></g>"),
         0xFF000000, "fill #ff0000/255; fill #ff0000/255; fill #ff0000/255"},
        {"a clip-path is a layer with the clipPath's rule",
         svg("<clipPath id=\"c\" clip-rule=\"evenodd\"><path " + std::string(square) +
             "/></clipPath><path clip-path=\"url(#c)\" fill=\"red\" " + square + "/>"),
         0xFF000000, "layer 1 evenodd; fill #ff0000/255; pop"},
        {"a blend mode is a layer; an unknown one is none",
         svg("<g style=\"mix-blend-mode: multiply\"><path " + std::string(square) +
             "/></g><g mix-blend-mode=\"sideways\"><path " + square + "/></g>"),
         0xFF000000, "layer 1 blend 2; fill #000000/255; pop; fill #000000/255"},
        {"a nested svg clips to its viewport",
         svg("<svg x=\"2\" y=\"2\" width=\"10\" height=\"10\" viewBox=\"0 0 5 5\"><path " +
             std::string(square) + "/></svg>"),
         0xFF000000, "layer 1; fill #000000/255; pop"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Box<Picture> picture = render_svg(t.text, t.foreground);
        ASSERT_TRUE(picture);
        EXPECT_EQ(describe(picture->list), t.commands);
    }

    // The entity is left as it stands: the fill did not take its red.
    const std::string entity_text = "<!DOCTYPE svg [<!ENTITY red \"#ff0000\">]>" +
                                    svg("<path fill=\"&red;\" d=\"M0 0h1v1z\"/>");
    EXPECT_EQ(describe(render_svg(entity_text, 0xFF000000)->list), "fill #000000/255");

    // Quotes: a single-quoted drawing is its double-quoted twin.
    const std::string double_quoted = svg(
        "<g transform=\"translate(1 2)\" stroke=\"currentColor\"><path d=\"M2 3a4 4 0 0 1 8 0\" "
        "fill=\"url(#g)\"/><circle cx=\"12\" cy=\"12\" r=\"5\" stroke-dasharray=\"1 2\"/></g>"
        "<defs><linearGradient id=\"g\"><stop stop-color=\"#abc\"/></linearGradient></defs>");
    std::string single_quoted = double_quoted;
    for (char& c : single_quoted) {
        if (c == '"')
            c = '\'';
    }
    const Box<Picture> a = render_svg(double_quoted, 0xFF336699);
    const Box<Picture> b = render_svg(single_quoted, 0xFF336699);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.raw(), b.raw()) << "two texts, two pictures";
    EXPECT_EQ(describe(a->list),
              "gfill linear #aabbcc/255@0; stroke #996633/255 1 miter butt; fill #000000/255; "
              "stroke #996633/255 1 miter butt dash 1,2 @0");
    expect_same_list(a->list, b->list);
}

TEST(RenderSvg, PathsKeepTheirAbsoluteTransform)
{
    // The view box 0 0 12 12 in 24 × 48: scale 2, centred vertically (xMidYMid meet).
    const Box<Picture> p = render_svg(
        "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='48' viewBox='0 0 12 12'>"
        "<g transform='translate(1,2)'><path transform='scale(3)' d='M0 0L1 0 .5 .5z'/></g>"
        "</svg>",
        0xFF000000);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 24.0);
    EXPECT_EQ(p->height, 48.0);
    ASSERT_EQ(p->list.commands.size(), 1u);
    const FillPath& f = std::get<FillPath>(p->list.commands[0]);
    EXPECT_EQ(f.transform, (Affine{6, 0, 0, 6, 2, 16}));
    ASSERT_EQ(elements(f.path).size(), 4u);
    EXPECT_EQ(elements(f.path)[2].p, (Point{0.5, 0.5}));
}

TEST(RenderSvg, OnePicturePerTextAndColour)
{
    const std::string icon = svg("<path stroke=\"currentColor\" d=\"M20 6 9 17l-5-5\"/>");
    const Box<Picture> black = render_svg(icon, 0xFF000000);
    const Box<Picture> black_again = render_svg(icon, 0xFF000000);
    const Box<Picture> white = render_svg(icon, 0xFFFFFFFF);
    ASSERT_TRUE(black && white);
    EXPECT_EQ(black.raw(), black_again.raw()) << "one colour, one picture";
    EXPECT_NE(black.raw(), white.raw()) << "two colours, two pictures";
    EXPECT_EQ(describe(black->list), "fill #000000/255; stroke #000000/255 1 miter butt");
    EXPECT_EQ(describe(white->list), "fill #000000/255; stroke #ffffff/255 1 miter butt");
    // Only the colour's bytes count: the alpha byte makes another entry, drawn alike.
    const Box<Picture> clear_white = render_svg(icon, 0x00FFFFFF);
    EXPECT_NE(clear_white.raw(), white.raw());
    EXPECT_EQ(describe(clear_white->list), describe(white->list));
}

TEST(RenderSvg, TextsThatDoNotParseAreRememberedAsNothing)
{
    const char* broken[] = {"", "<svg", "<svg width='0' height='24'/>", "<html/>",
                            "<svg viewBox='0 0 24 24' width='-2'/>"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        const size_t before = svg_cache_size();
        EXPECT_FALSE(render_svg(text, 0xFF102030));
        EXPECT_FALSE(svg_natural_size(text));
        EXPECT_EQ(svg_cache_size(), std::min(before + 1, svg_cache_capacity));
        EXPECT_FALSE(render_svg(text, 0xFF102030));
        EXPECT_EQ(svg_cache_size(), std::min(before + 1, svg_cache_capacity));
    }
}

TEST(RenderSvg, ANewTextPastTheCapacityClearsTheCache)
{
    // Fill the cache to its capacity with distinct texts, whatever it held before
    // (a full cache starts over at the first of them).
    int n = 0;
    std::string last;
    do {
        last = svg("<path d=\"M0 0h" + std::to_string(++n) + "v1z\"/>");
        render_svg(last, 0xFF000000);
    } while (svg_cache_size() < svg_cache_capacity);
    const Box<Picture> kept = render_svg(last, 0xFF000000);
    EXPECT_EQ(svg_cache_size(), svg_cache_capacity) << "a hit does not clear";
    EXPECT_EQ(render_svg(last, 0xFF000000).raw(), kept.raw());

    render_svg(svg("<path d=\"M0 0h0.5v1z\"/>"), 0xFF000000);
    EXPECT_EQ(svg_cache_size(), 1u) << "the new text starts the cache over";
    const Box<Picture> again = render_svg(last, 0xFF000000);
    EXPECT_NE(again.raw(), kept.raw()) << "the old entry was dropped";
    EXPECT_EQ(svg_cache_size(), 2u);
}

template <class T> std::vector<const T*> commands_of(const DisplayList& list)
{
    std::vector<const T*> out;
    for (const DrawCommand& c : list.commands) {
        if (const T* t = std::get_if<T>(&c))
            out.push_back(t);
    }
    return out;
}

TEST(RenderSvg, AGradientAndAClipNamedByManyShapesAreHeldOnce)
{
    // 10⁵ squares through uses, each painted with a gradient of 1 000 stops
    // and clipped by a path of 4 000 corners: one copy of each in the
    // picture, and as many squares as the bound of points drawn lets in,
    // each costing its 4 corners, the stops and the clip again.
    const Box<Picture> p = render_svg(hostile::shared_paints(1000, 4000, 5), 0xFF000000);
    ASSERT_TRUE(p);
    const auto fills = commands_of<GradientFill>(p->list);
    const auto layers = commands_of<PushLayer>(p->list);
    std::set<const BoxObject*> gradients, clips;
    long drawn = 0;
    for (const GradientFill* f : fills) {
        gradients.insert(f->gradient.raw());
        drawn += long(f->path.points.size() + f->gradient->stops.size());
    }
    for (const PushLayer* l : layers) {
        clips.insert(l->clip.raw());
        drawn += long(layer_clip(*l).points.size());
    }
    ASSERT_EQ(gradients.size(), 1u);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(fills.front()->gradient->stops.size(), 1000u);
    EXPECT_EQ(layer_clip(*layers.front()).points.size(), 4000u);
    EXPECT_EQ(fills.size(), layers.size());
    EXPECT_EQ(long(fills.size()), max_svg_points / (4 + 1000 + 4000));
    EXPECT_LE(drawn, max_svg_points);
}

TEST(RenderSvg, ASharedGradientOrClipIsPlacedByEachShapeThatNamesIt)
{
    const Box<Picture> p =
        render_svg(svg("<defs><linearGradient id='box'><stop stop-color='red'/>"
                       "<stop offset='1' stop-color='blue'/></linearGradient>"
                       "<linearGradient id='user' gradientUnits='userSpaceOnUse' x2='50%'>"
                       "<stop stop-color='red'/></linearGradient>"
                       "<clipPath id='c'><rect width='5' height='5'/></clipPath></defs>"
                       "<rect width='10' height='10' fill='url(#box)'/>"
                       "<rect x='20' width='40' height='20' fill='url(#box)'/>"
                       "<rect width='10' height='10' fill='url(#user)'/>"
                       "<svg width='12' height='12' viewBox='0 0 12 12'>"
                       "<rect width='10' height='10' fill='url(#user)'/></svg>"
                       "<g clip-path='url(#c)'><path d='M0 0h9v9z'/></g>"
                       "<g clip-path='url(#c)' clip-rule='evenodd' transform='translate(3 4)'>"
                       "<path d='M0 0h9v9z'/></g>"),
                   0xFF000000);
    ASSERT_TRUE(p);
    const auto fills = commands_of<GradientFill>(p->list);
    ASSERT_EQ(fills.size(), 4u);
    // Bounding-box units: one gradient, placed on each square by its own box.
    EXPECT_EQ(fills[0]->gradient.raw(), fills[1]->gradient.raw());
    EXPECT_EQ(fills[0]->gradient_transform, (Affine{10, 0, 0, 10, 0, 0}));
    EXPECT_EQ(fills[1]->gradient_transform, (Affine{40, 0, 0, 20, 20, 0}));
    // User units with a percentage: read again in the nested viewport, half
    // as wide, so a gradient of its own there.
    EXPECT_NE(fills[2]->gradient.raw(), fills[3]->gradient.raw());
    EXPECT_EQ(fills[2]->gradient->end, (Point{12, 0}));
    EXPECT_EQ(fills[3]->gradient->end, (Point{6, 0}));
    // One clip path for both groups, each with its own transform and the rule
    // it inherits; the nested svg's viewport is a clip of its own.
    const auto layers = commands_of<PushLayer>(p->list);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1]->clip.raw(), layers[2]->clip.raw());
    EXPECT_NE(layers[0]->clip.raw(), layers[1]->clip.raw());
    EXPECT_EQ(layers[1]->transform, Affine{});
    EXPECT_EQ(layers[2]->transform, affine_translation(3, 4));
    EXPECT_FALSE(layers[1]->even_odd);
    EXPECT_TRUE(layers[2]->even_odd);
}

TEST(RenderSvg, NaturalSize)
{
    struct Case {
        const char* what;
        const char* text;
        double width, height;
    } const cases[] = {
        {"width and height", "<svg width='24' height='16'/>", 24, 16},
        {"100% of the view box by default", "<svg viewBox='0 0 30 20'/>", 30, 20},
        {"a percentage of the view box", "<svg width='50%' viewBox='0 0 30 20'/>", 15, 20},
        {"units at 96 per inch", "<svg width='1in' height='12pt'/>", 96, 16},
        {"no view box and no size", "<svg/>", 100, 100},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const std::optional<SvgSize> size = svg_natural_size(t.text);
        ASSERT_TRUE(size);
        EXPECT_DOUBLE_EQ(size->width, t.width);
        EXPECT_DOUBLE_EQ(size->height, t.height);
    }
}

}  // namespace
}  // namespace quorin
