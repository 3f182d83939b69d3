// quorin-runtime/ui/svg/render_svg.cpp: the per-thread picture cache and the walk
// of a parsed document into drawing commands.
#include "quorin-runtime/ui/svg/render_svg.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/siphash.h"
#include "quorin-runtime/ui/svg/svg_colour.h"
#include "quorin-runtime/ui/svg/svg_parse.h"

namespace quorin {
namespace {

// Only the text's hash and the colour are compared; the text is not kept.
struct CacheKey {
    uint64_t text_hash = 0;
    Rgba32 colour = 0;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    size_t operator()(const CacheKey& k) const
    {
        return size_t(k.text_hash ^ (uint64_t(k.colour) * 0x9E3779B97F4A7C15u));
    }
};

// An empty box stands for a text that did not parse.
using SvgCache = std::unordered_map<CacheKey, Box<Picture>, CacheKeyHash>;

SvgCache& svg_cache()
{
    thread_local SvgCache cache;
    return cache;
}

// The text with every "currentColor" written as the foreground's "#rrggbb".
std::string with_foreground(std::string_view text, Rgba32 foreground)
{
    constexpr std::string_view keyword = "currentColor";
    constexpr char hex[] = "0123456789abcdef";
    char colour[8] = {'#'};
    for (int i = 0; i < 3; ++i) {
        const unsigned channel = (foreground >> (8 * i)) & 0xFF;  // red in the low byte
        colour[1 + 2 * i] = hex[channel >> 4];
        colour[2 + 2 * i] = hex[channel & 0xF];
    }
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(keyword); at != std::string_view::npos;
         at = text.find(keyword, from)) {
        out.append(text.substr(from, at - from));
        out.append(colour, 7);
        from = at + keyword.size();
    }
    out.append(text.substr(from));
    return out;
}

// The paint's colour at the given opacity; nothing for a gradient (drawn by
// the gradient commands) or a pattern (which paints nothing).
std::optional<Rgba32> paint_colour(const SvgPaint& paint, float opacity)
{
    const SvgColour* c = std::get_if<SvgColour>(&paint);
    if (!c)
        return std::nullopt;
    return rgba32(c->red, c->green, c->blue, svg_alpha(opacity));
}

void include(Point p, Point& low, Point& high)
{
    low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y)};
    high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y)};
}

// The points where one coordinate of the cubic (p0, c1, c2, p3) turns, for t
// strictly inside 0..1: the roots of its derivative, a quadratic in t.
void include_cubic_turns(Point p0, Point c1, Point c2, Point p3, Point& low, Point& high)
{
    const auto at = [&](double t) {
        const double u = 1.0 - t;
        const auto mix = [&](double a, double b, double c, double d) {
            return u * u * u * a + 3.0 * u * u * t * b + 3.0 * u * t * t * c + t * t * t * d;
        };
        return Point{mix(p0.x, c1.x, c2.x, p3.x), mix(p0.y, c1.y, c2.y, p3.y)};
    };
    for (int axis = 0; axis < 2; ++axis) {
        const auto v = [axis](Point p) { return axis == 0 ? p.x : p.y; };
        const double a = -v(p0) + 3.0 * v(c1) - 3.0 * v(c2) + v(p3);
        const double b = 2.0 * (v(p0) - 2.0 * v(c1) + v(c2));
        const double c = v(c1) - v(p0);
        std::vector<double> roots;
        if (std::fabs(a) < 1e-12) {
            if (std::fabs(b) > 1e-12)
                roots.push_back(-c / b);
        } else {
            const double disc = b * b - 4.0 * a * c;
            if (disc >= 0.0) {
                roots.push_back((-b + std::sqrt(disc)) / (2.0 * a));
                roots.push_back((-b - std::sqrt(disc)) / (2.0 * a));
            }
        }
        for (const double t : roots) {
            if (t > 0.0 && t < 1.0)
                include(at(t), low, high);
        }
    }
}

struct Bounds {
    Point low, high;
};

// The path's exact bounding box in its own units (curves by their extremes,
// not their control points), as SVG measures an object's bounding box.
std::optional<Bounds> path_bounds(const Path& path)
{
    Point low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    Point current, start;
    for (const PathElement e : path_elements(path)) {
        switch (e.verb) {
        case PathVerb::move_to:
            start = e.p;
            break;
        case PathVerb::line_to:
            break;
        case PathVerb::quad_to: {
            const CubicControls k = quad_to_cubic(current, e.c1, e.p);
            include_cubic_turns(current, k.c1, k.c2, e.p, low, high);
            break;
        }
        case PathVerb::curve_to:
            include_cubic_turns(current, e.c1, e.c2, e.p, low, high);
            break;
        case PathVerb::close_path:
            current = start;
            continue;
        }
        include(e.p, low, high);
        current = e.p;
    }
    if (!(low.x <= high.x && low.y <= high.y))
        return std::nullopt;
    return Bounds{low, high};
}

// The transform from the gradient's space into the path's: in bounding-box
// units the box's corner is (0, 0) and its opposite corner (1, 1), so one
// shared gradient lands on each path by that path's own box. Nothing when the
// gradient paints nothing: no stop, or bounding-box units on a path whose box
// has no width or no height, as SVG leaves such an element unpainted.
std::optional<Affine> gradient_space(const SvgGradient& g, const Path& path)
{
    if (!g.gradient || g.gradient->stops.empty())
        return std::nullopt;
    if (!g.bounding_box_units)
        return g.transform;
    const std::optional<Bounds> box = path_bounds(path);
    if (!box)
        return std::nullopt;
    const double w = box->high.x - box->low.x, h = box->high.y - box->low.y;
    if (!(w > 0.0 && h > 0.0))
        return std::nullopt;
    return affine_multiply(Affine{w, 0.0, 0.0, h, box->low.x, box->low.y}, g.transform);
}

// The clip of a layer that exists for its opacity or its blend mode alone: it
// reaches far beyond any drawing. One per thread, shared by all such layers.
Box<Path> unbounded_clip()
{
    thread_local const Box<Path> clip = [] {
        Path path;
        add_rect(path, -1e6, -1e6, 2e6, 2e6);
        return Box<Path>{std::move(path)};
    }();
    return clip;
}

// A gradient paint's command, inside a layer of the fill's or stroke's
// opacity when that is below 1: the stops' own opacity goes into their
// colours, which the PDF export doesn't draw, while a layer's opacity is
// drawn by both players.
void push_with_opacity(DisplayList& list, float opacity, DrawCommand command)
{
    if (!(opacity > 0.0f))
        return;
    const bool layer = opacity < 1.0f;
    if (layer)
        push(list, PushLayer{unbounded_clip(), Affine{}, opacity});
    push(list, std::move(command));
    if (layer)
        push(list, PopLayer{});
}

StrokeCap cap_of(SvgLineCap cap)
{
    switch (cap) {
    case SvgLineCap::butt:
        return StrokeCap::butt;
    case SvgLineCap::round:
        return StrokeCap::round;
    case SvgLineCap::square:
        return StrokeCap::square;
    }
    return StrokeCap::butt;
}

StrokeJoin join_of(SvgLineJoin join)
{
    switch (join) {
    case SvgLineJoin::miter:
    case SvgLineJoin::miter_clip:
        return StrokeJoin::miter;
    case SvgLineJoin::round:
        return StrokeJoin::round;
    case SvgLineJoin::bevel:
        return StrokeJoin::bevel;
    }
    return StrokeJoin::miter;
}

void record_fill(const SvgPathNode& n, DisplayList& list)
{
    const SvgFill& f = *n.fill;
    if (const SvgGradient* g = std::get_if<SvgGradient>(&f.paint)) {
        if (const std::optional<Affine> space = gradient_space(*g, n.path)) {
            push_with_opacity(list, f.opacity,
                              GradientFill{n.path, g->gradient, *space, n.transform, f.even_odd});
        }
        return;
    }
    if (const std::optional<Rgba32> colour = paint_colour(f.paint, f.opacity))
        push(list, FillPath{n.path, n.transform, *colour, f.even_odd});
}

void record_stroke(const SvgPathNode& n, DisplayList& list)
{
    const SvgStroke& s = *n.stroke;
    const SvgGradient* gradient = std::get_if<SvgGradient>(&s.paint);
    const std::optional<Rgba32> colour = paint_colour(s.paint, s.opacity);
    if (!colour && !gradient)
        return;
    StrokeStyle style;
    style.width = s.width;
    style.join = join_of(s.join);
    style.start_cap = style.end_cap = cap_of(s.cap);
    style.miter_limit = s.miter_limit;
    if (s.dashes) {
        style.dashes.assign(s.dashes->begin(), s.dashes->end());
        style.dash_offset = s.dash_offset;
    }
    if (colour) {
        push(list, StrokePath{std::move(style), n.path, n.transform, *colour});
        return;
    }
    // SVG places a stroke's gradient by the bounding box of the path, not of
    // the stroke.
    if (const std::optional<Affine> space = gradient_space(*gradient, n.path)) {
        push_with_opacity(
            list, s.opacity,
            GradientStroke{std::move(style), n.path, gradient->gradient, *space, n.transform});
    }
}

void record_path(const SvgPathNode& n, DisplayList& list)
{
    if (!n.visible)
        return;
    if (n.stroke_first && n.stroke)
        record_stroke(n, list);
    if (n.fill)
        record_fill(n, list);
    if (!n.stroke_first && n.stroke)
        record_stroke(n, list);
}

void record_group(const SvgGroup& g, DisplayList& list)
{
    const bool layer = g.opacity < 1.0f || g.clip || g.blend != BlendMode::none;
    if (layer) {
        PushLayer push_layer;
        if (g.clip) {
            push_layer.clip = g.clip->path;
            push_layer.transform = g.clip->transform;
            push_layer.even_odd = g.clip->even_odd;
        } else {
            push_layer.clip = unbounded_clip();
        }
        push_layer.opacity = g.opacity < 1.0f ? g.opacity : 1.0f;
        push_layer.blend = g.blend;
        push(list, std::move(push_layer));
    }
    for (const SvgNode& child : g.children) {
        if (const SvgPathNode* p = std::get_if<SvgPathNode>(&child.value))
            record_path(*p, list);
        else
            record_group(std::get<SvgGroup>(child.value), list);
    }
    if (layer)
        push(list, PopLayer{});
}

}  // namespace

DisplayList record_svg(const SvgDocument& document)
{
    DisplayList list;
    record_group(document.root, list);
    return list;
}

Box<Picture> render_svg(std::string_view text, Rgba32 foreground)
{
    SipHasher h;
    siphash_write_text(h, text);  // the bytes, then 0xFF
    const CacheKey key{siphash_finish(h), foreground};
    SvgCache& cache = svg_cache();
    if (const auto it = cache.find(key); it != cache.end())
        return it->second;
    if (cache.size() >= svg_cache_capacity)
        cache.clear();
    Box<Picture> picture;
    if (const std::optional<SvgDocument> doc = parse_svg(with_foreground(text, foreground)))
        picture = Box<Picture>{Picture{record_svg(*doc), doc->width, doc->height}};
    cache.emplace(key, picture);
    return picture;
}

size_t svg_cache_size()
{
    return svg_cache().size();
}

std::optional<SvgSize> svg_natural_size(std::string_view text)
{
    const std::optional<SvgDocument> doc = parse_svg(text);
    if (!doc)
        return std::nullopt;
    return SvgSize{doc->width, doc->height};
}

}  // namespace quorin
