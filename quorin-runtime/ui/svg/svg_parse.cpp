// quorin-runtime/ui/svg/svg_parse.cpp: the XML walk over pugixml, the cascade of
// presentation attributes and style declarations, paint references and the
// shapes as paths.
//
// Sections: ---- Properties ---- (names, values, inheritance),
// ---- Paints ---- (colours and gradient references),
// ---- Shapes ---- (each element as a path), ---- Text ---- (glyph outlines),
// ---- The walk ---- (groups, clips, use, nested svg).
#include "quorin-runtime/ui/svg/svg_parse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/render/glyph_outlines.h"
#include "quorin-runtime/ui/render/pango_text.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/svg/svg_colour.h"
#include "quorin-runtime/ui/svg/svg_path_data.h"
#include "quorin-runtime/ui/svg/svg_transform.h"
#include "quorin-runtime/ui/svg/svg_values.h"

namespace quorin {
namespace {

// Deeper groups are left out, which bounds the recursion of the walk (and of the
// tree's destruction) whatever the text.
constexpr int max_depth = 256;
// Gradients that take their stops from another through href, at most this deep.
constexpr int max_href_hops = 32;
// The user space's size, against which percentages resolve.
struct Viewport {
    double width = 100.0, height = 100.0;
    // The reference of lengths that are neither horizontal nor vertical.
    double diagonal() const { return std::sqrt((width * width + height * height) / 2.0); }
};

// ---- Properties ----

enum class Prop {
    fill,
    fill_opacity,
    fill_rule,
    stroke,
    stroke_opacity,
    stroke_width,
    stroke_linecap,
    stroke_linejoin,
    stroke_miterlimit,
    stroke_dasharray,
    stroke_dashoffset,
    paint_order,
    visibility,
    opacity,
    display,
    stop_color,
    stop_opacity,
    clip_rule,
    clip_path,
    mix_blend_mode,
    font_size,
    font_weight,
    font_family,
    font_style,
    text_anchor,
    count,
};

constexpr std::string_view prop_names[] = {
    "fill",
    "fill-opacity",
    "fill-rule",
    "stroke",
    "stroke-opacity",
    "stroke-width",
    "stroke-linecap",
    "stroke-linejoin",
    "stroke-miterlimit",
    "stroke-dasharray",
    "stroke-dashoffset",
    "paint-order",
    "visibility",
    "opacity",
    "display",
    "stop-color",
    "stop-opacity",
    "clip-rule",
    "clip-path",
    "mix-blend-mode",
    "font-size",
    "font-weight",
    "font-family",
    "font-style",
    "text-anchor",
};
static_assert(std::size(prop_names) == size_t(Prop::count));

// The values an element declares, style declarations over attributes; views into
// the XML document.
using Declarations = std::array<std::optional<std::string_view>, size_t(Prop::count)>;

std::optional<Prop> prop_of(std::string_view name)
{
    for (size_t i = 0; i < std::size(prop_names); ++i) {
        if (prop_names[i] == name)
            return Prop(i);
    }
    return std::nullopt;
}

std::string_view attribute(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).value();
}

Declarations declarations_of(const pugi::xml_node& node)
{
    Declarations d;
    for (const pugi::xml_attribute& a : node.attributes()) {
        if (const std::optional<Prop> p = prop_of(a.name()))
            d[size_t(*p)] = trim_svg_space(a.value());
    }
    // style="name: value; ...": each declaration overrides the attribute.
    std::string_view style = attribute(node, "style");
    while (!style.empty()) {
        const size_t end = std::min(style.find(';'), style.size());
        const std::string_view decl = style.substr(0, end);
        style.remove_prefix(std::min(end + 1, style.size()));
        const size_t colon = decl.find(':');
        if (colon == std::string_view::npos)
            continue;
        if (const std::optional<Prop> p = prop_of(trim_svg_space(decl.substr(0, colon))))
            d[size_t(*p)] = trim_svg_space(decl.substr(colon + 1));
    }
    return d;
}

// The inherited properties, resolved.
struct Style {
    std::optional<SvgPaint> fill = SvgColour{};  // none when absent; black at first
    float fill_opacity = 1.0f;
    bool even_odd = false;
    std::optional<SvgPaint> stroke;
    float stroke_opacity = 1.0f;
    float stroke_width = 1.0f;
    float miter_limit = 4.0f;
    SvgLineCap cap = SvgLineCap::butt;
    SvgLineJoin join = SvgLineJoin::miter;
    std::optional<std::vector<float>> dashes;
    float dash_offset = 0.0f;
    bool stroke_first = false;
    bool visible = true;
    bool clip_even_odd = false;  // clip-rule, read by the shapes of a clipPath
    double font_size = 16.0;
    float font_weight = 400.f;
    int font_family = 0;  // 0 proportional, 1 monospace
    int font_style = 0;   // 0 upright, 1 italic
    int text_anchor = 0;  // 0 start, 1 middle, 2 end
};

// A number or a percentage, clamped to 0..1.
std::optional<float> parse_opacity(std::string_view s)
{
    const std::optional<SvgLength> v = parse_svg_length(s);
    if (!v || (v->unit != SvgUnit::none && v->unit != SvgUnit::percent))
        return std::nullopt;
    const double x = v->unit == SvgUnit::percent ? v->value / 100.0 : v->value;
    return float(std::fmin(std::fmax(x, 0.0), 1.0));
}

std::optional<double> parse_length_value(std::string_view s, double reference)
{
    const std::optional<SvgLength> v = parse_svg_length(s);
    if (!v)
        return std::nullopt;
    return svg_length_value(*v, reference);
}

// "none", or lengths separated by white space or commas. An odd count repeats to
// an even one; a negative length makes the whole value invalid; all zeros are
// solid.
std::optional<std::optional<std::vector<float>>> parse_dashes(std::string_view s, double reference)
{
    if (s == "none")
        return std::optional<std::vector<float>>{};
    std::vector<float> dashes;
    double sum = 0.0;
    while (!trim_svg_space(s).empty()) {
        const std::optional<SvgLength> v = read_svg_length(s);
        if (!v)
            return std::nullopt;
        const double x = svg_length_value(*v, reference);
        if (x < 0.0)
            return std::nullopt;
        dashes.push_back(float(x));
        sum += x;
        skip_svg_separator(s);
    }
    if (!(sum > 0.0))
        return std::optional<std::vector<float>>{};
    if (dashes.size() % 2 == 1)
        dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    return std::optional<std::vector<float>>{std::move(dashes)};
}

// Whether the stroke is painted before the fill: the first of the two that the
// list names; fill first when it names neither ("normal", "markers").
std::optional<bool> parse_paint_order(std::string_view s)
{
    if (s == "normal")
        return false;
    std::optional<bool> stroke_first;
    while (!trim_svg_space(s).empty()) {
        skip_svg_space(s);
        size_t n = 0;
        while (n < s.size() && !is_svg_space(s[n]))
            ++n;
        const std::string_view word = s.substr(0, n);
        s.remove_prefix(n);
        if (word != "fill" && word != "stroke" && word != "markers")
            return std::nullopt;
        if (!stroke_first && word != "markers")
            stroke_first = word == "stroke";
    }
    return stroke_first.value_or(false);
}

// ---- Paints ----

// A gradient or clip element read in a viewport: the same element resolves
// its percentages against each viewport apart.
using ReadKey = std::tuple<pugi::xml_node_struct*, double, double>;

// A clipPath's shapes as one path in its own units, and the first shape that
// the clip rule is taken from (none when it has no shape that draws).
struct ReadClip {
    Box<Path> path;
    pugi::xml_node first;
};

// The document being walked. The viewport changes inside a nested svg element
// and is put back after it; `elements` and `points` count down what may still
// be read and drawn, and `using_` holds the elements that the use elements
// being walked refer to, so that a use can't draw itself. Gradients and clips
// are read once for each viewport and shared by every reference.
struct Document {
    std::unordered_map<std::string_view, pugi::xml_node> ids;  // the first element of each id
    Viewport viewport;
    long elements = max_svg_elements;
    long points = max_svg_points;
    std::vector<pugi::xml_node> using_;
    std::map<ReadKey, SvgGradient> gradients;
    std::map<ReadKey, ReadClip> clips;
};

bool is_spent(const Document& doc)
{
    return doc.elements <= 0 || doc.points <= 0;
}

ReadKey read_key(const Document& doc, const pugi::xml_node& node)
{
    return {node.internal_object(), doc.viewport.width, doc.viewport.height};
}

std::string_view element_name(const pugi::xml_node& node)
{
    return node.name();
}

bool is_gradient(const pugi::xml_node& node)
{
    return element_name(node) == "linearGradient" || element_name(node) == "radialGradient";
}

// The element that a same-document reference "#id" names, or none.
pugi::xml_node find_reference(const Document& doc, std::string_view ref)
{
    ref = trim_svg_space(ref);
    if (ref.size() < 2 || ref[0] != '#')
        return {};
    const auto it = doc.ids.find(ref.substr(1));
    return it == doc.ids.end() ? pugi::xml_node{} : it->second;
}

std::string_view href_of(const pugi::xml_node& node)
{
    const pugi::xml_attribute a = node.attribute("href");
    return a ? a.value() : attribute(node, "xlink:href");
}

// A stop with its stop opacity in its colour's alpha.
GradientStop stop_of(const pugi::xml_node& node)
{
    const Declarations d = declarations_of(node);
    float offset = 0.0f;
    SvgColour colour;
    float opacity = 1.0f;
    if (const pugi::xml_attribute o = node.attribute("offset"))
        offset = parse_opacity(o.value()).value_or(offset);
    if (const auto& c = d[size_t(Prop::stop_color)])
        colour = parse_svg_colour(*c).value_or(colour);
    if (const auto& o = d[size_t(Prop::stop_opacity)])
        opacity = parse_opacity(*o).value_or(opacity);
    return GradientStop{offset, rgba32(colour.red, colour.green, colour.blue, svg_alpha(opacity))};
}

// The gradient's attribute, else that of the gradient its href names, and so on.
pugi::xml_attribute gradient_attribute(const Document& doc, pugi::xml_node node, const char* name)
{
    for (int hop = 0; hop < max_href_hops && node && is_gradient(node); ++hop) {
        if (const pugi::xml_attribute a = node.attribute(name))
            return a;
        node = find_reference(doc, href_of(node));
    }
    return {};
}

// A gradient as read: its kind from its own element; its stops, its geometry,
// its units and its transform each its own, else from the gradient its href
// names, and so on. Coordinates in bounding-box units are fractions ("50%" is
// 0.5); in user units percentages are of the viewport. Each gradient element
// followed and each stop read counts as an element read.
SvgGradient read_gradient(Document& doc, pugi::xml_node node)
{
    Gradient g;
    g.kind = element_name(node) == "radialGradient" ? GradientKind::radial : GradientKind::linear;
    pugi::xml_node n = node;
    for (int hop = 0; hop < max_href_hops && n && is_gradient(n) && g.stops.empty(); ++hop) {
        --doc.elements;
        for (const pugi::xml_node& child : n.children()) {
            if (child.type() == pugi::node_element && element_name(child) == "stop") {
                g.stops.push_back(stop_of(child));
                --doc.elements;
            }
        }
        n = find_reference(doc, href_of(n));
    }
    // Each offset at least the one before, as SVG orders stops.
    for (size_t i = 1; i < g.stops.size(); ++i)
        g.stops[i].offset = std::fmax(g.stops[i].offset, g.stops[i - 1].offset);

    const bool bounding_box_units =
        std::string_view(gradient_attribute(doc, node, "gradientUnits").value()) !=
        "userSpaceOnUse";
    SvgGradient out;
    out.bounding_box_units = bounding_box_units;
    const Viewport& vp = doc.viewport;
    const auto coordinate = [&](const char* name, double reference, double fallback) {
        const pugi::xml_attribute a = gradient_attribute(doc, node, name);
        if (!a)
            return fallback;
        const std::optional<SvgLength> v = parse_svg_length(a.value());
        if (!v)
            return fallback;
        return svg_length_value(*v, bounding_box_units ? 1.0 : reference);
    };
    const double w = bounding_box_units ? 1.0 : vp.width;
    const double h = bounding_box_units ? 1.0 : vp.height;
    if (g.kind == GradientKind::linear) {
        g.start = {coordinate("x1", vp.width, 0.0), coordinate("y1", vp.height, 0.0)};
        g.end = {coordinate("x2", vp.width, w), coordinate("y2", vp.height, 0.0)};
    } else {
        g.centre = {coordinate("cx", vp.width, w / 2.0), coordinate("cy", vp.height, h / 2.0)};
        const double diagonal = bounding_box_units ? 1.0 : vp.diagonal();
        g.radius = coordinate("r", diagonal, diagonal / 2.0);
    }
    if (const pugi::xml_attribute t = gradient_attribute(doc, node, "gradientTransform")) {
        if (const std::optional<Affine> m = parse_svg_transform(t.value()))
            out.transform = *m;
    }
    out.gradient = Box<Gradient>{std::move(g)};
    return out;
}

// The gradient, read on its first reference in the current viewport and shared
// by every later one.
SvgGradient gradient_of(Document& doc, const pugi::xml_node& node)
{
    const ReadKey key = read_key(doc, node);
    if (const auto it = doc.gradients.find(key); it != doc.gradients.end())
        return it->second;
    return doc.gradients.emplace(key, read_gradient(doc, node)).first->second;
}

enum class PaintKind { invalid, inherit, none, paint };

struct PaintValue {
    PaintKind kind = PaintKind::invalid;
    SvgPaint paint;
};

PaintValue colour_or_none(std::string_view s)
{
    if (s == "none")
        return {PaintKind::none, {}};
    // "currentColor" itself was replaced by the foreground before parsing; in
    // another spelling it stands for the initial colour, black.
    if (equal_ignoring_case(s, "currentcolor"))
        return {PaintKind::paint, SvgColour{}};
    if (const std::optional<SvgColour> c = parse_svg_colour(s))
        return {PaintKind::paint, *c};
    return {};
}

// A url(#id) value: the reference inside the parentheses, its quotes taken
// off, and the position of the closing parenthesis.
struct UrlValue {
    std::string_view ref;
    size_t close = 0;
};

// Nothing when the value doesn't start with "url(" or has no ")".
std::optional<UrlValue> url_of(std::string_view s)
{
    if (s.substr(0, 4) != "url(")
        return std::nullopt;
    const size_t close = s.find(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view ref = trim_svg_space(s.substr(4, close - 4));
    if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') && ref.back() == ref.front())
        ref = ref.substr(1, ref.size() - 2);
    return UrlValue{ref, close};
}

// A fill or stroke value: none, a colour, or url(#id) with an optional fallback
// colour used when the reference names no gradient or pattern.
PaintValue parse_paint(Document& doc, std::string_view s)
{
    if (s == "inherit")
        return {PaintKind::inherit, {}};
    if (s.substr(0, 4) != "url(")
        return colour_or_none(s);
    const std::optional<UrlValue> url = url_of(s);
    if (!url)
        return {};
    const pugi::xml_node target = find_reference(doc, url->ref);
    if (target && is_gradient(target))
        return {PaintKind::paint, gradient_of(doc, target)};
    if (target && element_name(target) == "pattern")
        return {PaintKind::paint, SvgPattern{}};
    const std::string_view fallback = trim_svg_space(s.substr(url->close + 1));
    if (fallback.empty())
        return {PaintKind::none, {}};
    return colour_or_none(fallback);
}

void apply_paint(Document& doc, std::string_view s, std::optional<SvgPaint>& out)
{
    PaintValue v = parse_paint(doc, s);
    if (v.kind == PaintKind::none)
        out.reset();
    else if (v.kind == PaintKind::paint)
        out = std::move(v.paint);
}

// The element's inherited properties from its parent's and its declarations. A
// value that does not parse is ignored, as if it were not declared.
Style cascade(Document& doc, const Style& parent, const Declarations& d)
{
    Style s = parent;
    const double diagonal = doc.viewport.diagonal();
    auto value = [&](Prop p) -> std::optional<std::string_view> {
        const auto& v = d[size_t(p)];
        if (!v || *v == "inherit")
            return std::nullopt;
        return v;
    };
    if (const auto v = value(Prop::fill))
        apply_paint(doc, *v, s.fill);
    if (const auto v = value(Prop::fill_opacity))
        s.fill_opacity = parse_opacity(*v).value_or(s.fill_opacity);
    if (const auto v = value(Prop::fill_rule)) {
        if (*v == "evenodd" || *v == "nonzero")
            s.even_odd = *v == "evenodd";
    }
    if (const auto v = value(Prop::stroke))
        apply_paint(doc, *v, s.stroke);
    if (const auto v = value(Prop::stroke_opacity))
        s.stroke_opacity = parse_opacity(*v).value_or(s.stroke_opacity);
    if (const auto v = value(Prop::stroke_width)) {
        const std::optional<double> w = parse_length_value(*v, diagonal);
        if (w && *w >= 0.0)
            s.stroke_width = float(*w);
    }
    if (const auto v = value(Prop::stroke_linecap)) {
        if (*v == "butt")
            s.cap = SvgLineCap::butt;
        else if (*v == "round")
            s.cap = SvgLineCap::round;
        else if (*v == "square")
            s.cap = SvgLineCap::square;
    }
    if (const auto v = value(Prop::stroke_linejoin)) {
        if (*v == "miter")
            s.join = SvgLineJoin::miter;
        else if (*v == "miter-clip")
            s.join = SvgLineJoin::miter_clip;
        else if (*v == "round")
            s.join = SvgLineJoin::round;
        else if (*v == "bevel")
            s.join = SvgLineJoin::bevel;
    }
    if (const auto v = value(Prop::stroke_miterlimit)) {
        const std::optional<SvgLength> m = parse_svg_length(*v);
        if (m && m->unit == SvgUnit::none && m->value >= 1.0)
            s.miter_limit = float(m->value);
    }
    if (const auto v = value(Prop::stroke_dasharray)) {
        if (auto dashes = parse_dashes(*v, diagonal))
            s.dashes = std::move(*dashes);
    }
    if (const auto v = value(Prop::stroke_dashoffset)) {
        if (const std::optional<double> o = parse_length_value(*v, diagonal))
            s.dash_offset = float(*o);
    }
    if (const auto v = value(Prop::paint_order))
        s.stroke_first = parse_paint_order(*v).value_or(s.stroke_first);
    if (const auto v = value(Prop::visibility)) {
        if (*v == "visible" || *v == "hidden" || *v == "collapse")
            s.visible = *v == "visible";
    }
    if (const auto v = value(Prop::clip_rule)) {
        if (*v == "evenodd" || *v == "nonzero")
            s.clip_even_odd = *v == "evenodd";
    }
    if (const auto v = value(Prop::font_size)) {
        // A percentage, em or ex is of the parent's size.
        if (const std::optional<SvgLength> f = parse_svg_length(*v)) {
            double size = svg_length_value(*f, parent.font_size);
            if (f->unit == SvgUnit::em || f->unit == SvgUnit::ex)
                size = f->value * parent.font_size * (f->unit == SvgUnit::ex ? 0.5 : 1.0);
            if (size > 0.0 && std::isfinite(size))
                s.font_size = size;
        }
    }
    if (const auto v = value(Prop::font_weight)) {
        if (*v == "normal") {
            s.font_weight = 400.f;
        } else if (*v == "bold") {
            s.font_weight = 700.f;
        } else if (*v == "bolder") {
            s.font_weight = std::fmin(s.font_weight + 300.f, 900.f);
        } else if (*v == "lighter") {
            s.font_weight = std::fmax(s.font_weight - 300.f, 100.f);
        } else {
            const std::optional<SvgLength> w = parse_svg_length(*v);
            if (w && w->unit == SvgUnit::none && w->value >= 1.0 && w->value <= 1000.0)
                s.font_weight = float(w->value);
        }
    }
    if (const auto v = value(Prop::font_family)) {
        // The toolkit has two families; a list that names a monospaced font
        // (or the generic family) takes the monospaced one.
        const std::string_view f = *v;
        const bool mono = f.find("mono") != std::string_view::npos ||
                          f.find("Mono") != std::string_view::npos ||
                          f.find("ourier") != std::string_view::npos;
        s.font_family = mono ? 1 : 0;
    }
    if (const auto v = value(Prop::font_style)) {
        if (*v == "normal" || *v == "italic" || *v == "oblique")
            s.font_style = *v == "normal" ? 0 : 1;
    }
    if (const auto v = value(Prop::text_anchor)) {
        if (*v == "start" || *v == "middle" || *v == "end")
            s.text_anchor = *v == "start" ? 0 : *v == "middle" ? 1 : 2;
    }
    return s;
}

// mix-blend-mode: none for "normal" or a value that is none of the modes.
BlendMode blend_of(const Declarations& d)
{
    const auto& v = d[size_t(Prop::mix_blend_mode)];
    if (!v)
        return BlendMode::none;
    constexpr std::pair<std::string_view, BlendMode> modes[] = {
        {"multiply", BlendMode::multiply},     {"screen", BlendMode::screen},
        {"overlay", BlendMode::overlay},       {"darken", BlendMode::darken},
        {"lighten", BlendMode::lighten},       {"color-dodge", BlendMode::color_dodge},
        {"color-burn", BlendMode::color_burn}, {"hard-light", BlendMode::hard_light},
        {"soft-light", BlendMode::soft_light}, {"difference", BlendMode::difference},
        {"exclusion", BlendMode::exclusion},   {"hue", BlendMode::hue},
        {"saturation", BlendMode::saturation}, {"color", BlendMode::color},
        {"luminosity", BlendMode::luminosity},
    };
    for (const auto& [name, mode] : modes) {
        if (*v == name)
            return mode;
    }
    return BlendMode::none;
}

// The element's own opacity (not inherited), 1 when absent.
float opacity_of(const Declarations& d)
{
    const auto& v = d[size_t(Prop::opacity)];
    return v ? parse_opacity(*v).value_or(1.0f) : 1.0f;
}

// ---- Shapes ----

// A length attribute in user units; `fallback` when absent or malformed.
double length_attr(const pugi::xml_node& node, const char* name, double reference,
                   double fallback = 0.0)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return fallback;
    return parse_length_value(a.value(), reference).value_or(fallback);
}

// A radius attribute that may be left to its partner: nothing when absent,
// "auto", malformed or negative.
std::optional<double> radius_attr(const pugi::xml_node& node, const char* name, double reference)
{
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    const std::optional<double> r = parse_length_value(a.value(), reference);
    if (!r || *r < 0.0)
        return std::nullopt;
    return r;
}

void add_rect_shape(Path& path, const pugi::xml_node& node, const Viewport& vp)
{
    const double x = length_attr(node, "x", vp.width), y = length_attr(node, "y", vp.height);
    const double w = length_attr(node, "width", vp.width);
    const double h = length_attr(node, "height", vp.height);
    if (!(w > 0.0 && h > 0.0))
        return;
    const std::optional<double> rx = radius_attr(node, "rx", vp.width);
    const std::optional<double> ry = radius_attr(node, "ry", vp.height);
    // One radius given serves for both; each is clamped to half its side.
    const double rx_used = std::fmin(rx.value_or(ry.value_or(0.0)), w / 2.0);
    const double ry_used = std::fmin(ry.value_or(rx.value_or(0.0)), h / 2.0);
    if (rx_used > 0.0 && ry_used > 0.0)
        add_svg_rounded_rect(path, x, y, w, h, rx_used, ry_used);
    else
        add_rect(path, x, y, w, h);
}

void add_ellipse_shape(Path& path, const pugi::xml_node& node, const Viewport& vp, bool circle)
{
    const Point centre{length_attr(node, "cx", vp.width), length_attr(node, "cy", vp.height)};
    double rx = 0.0, ry = 0.0;
    if (circle) {
        rx = ry = length_attr(node, "r", vp.diagonal());
    } else {
        const std::optional<double> a = radius_attr(node, "rx", vp.width);
        const std::optional<double> b = radius_attr(node, "ry", vp.height);
        rx = a.value_or(b.value_or(0.0));
        ry = b.value_or(a.value_or(0.0));
    }
    if (rx > 0.0 && ry > 0.0)
        add_svg_ellipse(path, centre, rx, ry);
}

// The points of a polyline or polygon, up to the first malformed one; an odd
// last coordinate is dropped.
void add_poly_shape(Path& path, const pugi::xml_node& node, bool closed)
{
    std::string_view s = attribute(node, "points");
    std::vector<Point> points;
    while (true) {
        skip_svg_separator(s);
        const std::optional<double> x = read_svg_number(s);
        skip_svg_separator(s);
        const std::optional<double> y = x ? read_svg_number(s) : std::nullopt;
        if (!y)
            break;
        points.push_back(Point{*x, *y});
    }
    if (points.size() < 2)
        return;
    move_to(path, points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        line_to(path, points[i]);
    if (closed)
        close_path(path);
}

// The element's outline in its own units; an empty path for an element that is
// not a shape or draws nothing.
Path shape_path(const pugi::xml_node& node, const Viewport& vp)
{
    const std::string_view name = element_name(node);
    Path path;
    if (name == "path") {
        parse_svg_path_data(attribute(node, "d"), path);
    } else if (name == "rect") {
        add_rect_shape(path, node, vp);
    } else if (name == "circle" || name == "ellipse") {
        add_ellipse_shape(path, node, vp, name == "circle");
    } else if (name == "line") {
        move_to(path, Point{length_attr(node, "x1", vp.width), length_attr(node, "y1", vp.height)});
        line_to(path, Point{length_attr(node, "x2", vp.width), length_attr(node, "y2", vp.height)});
    } else if (name == "polyline" || name == "polygon") {
        add_poly_shape(path, node, name == "polygon");
    }
    return path;
}

bool is_shape(std::string_view name)
{
    return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
           name == "line" || name == "polyline" || name == "polygon";
}

// x rounded to the nearest float. The store through a volatile is deliberate: g++ 12
// at -O2 vectorises (double)(float)x over neighbouring fields and drops the
// rounding of some of them.
double single(double x)
{
    volatile float rounded = float(x);
    return rounded;
}

// Rounds the path's points to single precision. False when a point is not finite
// (huge coordinates or radii), for which nothing can be drawn.
bool round_to_single(Path& path)
{
    for (Point& p : path.points) {
        p.x = single(p.x);
        p.y = single(p.y);
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    return true;
}

Affine round_to_single(const Affine& t)
{
    return Affine{single(t.a), single(t.b), single(t.c), single(t.d), single(t.e), single(t.f)};
}

// ---- Text ----

// The text of a text element: its character data and that of its tspan
// elements in document order; a tspan that gives x or y starts a chunk of its
// own at that place.
struct TextChunk {
    std::optional<double> x, y;
    std::string text;
};

void collect_text(Document& doc, const pugi::xml_node& node, std::vector<TextChunk>& chunks,
                  int depth)
{
    if (depth > max_depth)
        return;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            chunks.back().text += child.value();
        } else if (child.type() == pugi::node_element && element_name(child) == "tspan") {
            --doc.elements;
            const std::optional<std::vector<double>> x =
                parse_svg_number_list(attribute(child, "x"));
            const std::optional<std::vector<double>> y =
                parse_svg_number_list(attribute(child, "y"));
            const bool has_x = x && !x->empty(), has_y = y && !y->empty();
            if (has_x || has_y) {
                chunks.push_back(TextChunk{});
                if (has_x)
                    chunks.back().x = x->front();
                if (has_y)
                    chunks.back().y = y->front();
            }
            collect_text(doc, child, chunks, depth + 1);
        }
    }
}

// White space as SVG lays text out by default: line breaks and tabs become
// spaces and a run of spaces one space.
std::string collapsed_white_space(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

// The glyph outlines of one chunk laid out by the toolkit's text layout, with
// the start (or the middle, or the end) of its baseline at (x, y).
Path text_chunk_path(std::string_view text, const Style& s, double x, double y)
{
    thread_local TextFormatCache formats;
    const TextStyleSpec spec{s.font_size, s.font_weight, s.font_family, s.font_style};
    const Box<TextLayout> layout = text_layout(formats, text, spec, {.colour = 0});
    const PangoText* pango = pango_text(*layout);
    if (!pango || pango->lines.empty())
        return {};
    Path path = layout_outline(*layout);
    const double shift =
        s.text_anchor == 0 ? 0.0 : layout->width * (s.text_anchor == 1 ? 0.5 : 1.0);
    map_path(path, affine_translation(x - shift, y - pango->lines.front().baseline));
    return path;
}

// ---- The walk ----

void walk_children(Document& doc, const pugi::xml_node& parent, const Style& style,
                   const Affine& transform, int depth, SvgGroup& out);
void walk_element(Document& doc, const pugi::xml_node& node, const Style& parent_style,
                  const Affine& parent_transform, int depth, SvgGroup& out);

// A path with the style's paints; nothing when it draws nothing at all.
std::optional<SvgPathNode> styled_path(Path path, const Style& s, const Affine& transform)
{
    SvgPathNode n;
    n.path = std::move(path);
    // A lone move draws nothing.
    if (n.path.verbs.size() < 2 || !round_to_single(n.path))
        return std::nullopt;
    n.visible = s.visible;
    n.transform = round_to_single(transform);
    n.stroke_first = s.stroke_first;
    if (s.fill)
        n.fill = SvgFill{*s.fill, s.fill_opacity, s.even_odd};
    if (s.stroke && s.stroke_width > 0.0f) {
        n.stroke = SvgStroke{*s.stroke, s.stroke_opacity, s.stroke_width, s.miter_limit,
                             s.cap,     s.join,           s.dashes,       s.dash_offset};
    }
    return n;
}

// Takes `cost` points from what is left of the drawing's; false, and nothing
// left, when they don't fit.
bool take_points(Document& doc, long cost)
{
    if (cost > doc.points) {
        doc.points = 0;
        return false;
    }
    doc.points -= cost;
    return true;
}

long stop_count(const std::optional<SvgPaint>& paint)
{
    const SvgGradient* g = paint ? std::get_if<SvgGradient>(&*paint) : nullptr;
    return g ? long(g->gradient->stops.size()) : 0;
}

// The path with the style's paints, when it draws anything and fits in what is
// left of the drawing's points. Its points count whether or not it draws, since
// they were read.
void add_path(Document& doc, SvgGroup& out, Path path, const Style& s, const Affine& transform)
{
    long cost = long(path.points.size());
    std::optional<SvgPathNode> p = styled_path(std::move(path), s, transform);
    if (p)
        cost += stop_count(s.fill) + (p->stroke ? stop_count(s.stroke) : 0);
    if (take_points(doc, cost) && p)
        out.children.push_back(SvgNode{std::move(*p)});
}

// The text element's chunks as paths with the text's paints, in a group of
// their own: the glyph group of the text node.
void add_text(Document& doc, const pugi::xml_node& node, const Style& s, const Affine& transform,
              SvgGroup& out)
{
    std::vector<TextChunk> chunks(1);
    const std::optional<std::vector<double>> x = parse_svg_number_list(attribute(node, "x"));
    const std::optional<std::vector<double>> y = parse_svg_number_list(attribute(node, "y"));
    if (x && !x->empty())
        chunks.front().x = x->front();
    if (y && !y->empty())
        chunks.front().y = y->front();
    collect_text(doc, node, chunks, 0);
    SvgGroup glyphs;
    double at_x = 0.0, at_y = 0.0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        at_x = chunks[i].x.value_or(at_x);
        at_y = chunks[i].y.value_or(at_y);
        std::string text = collapsed_white_space(chunks[i].text);
        // Spaces at the ends of the whole text are dropped.
        if (i == 0 && !text.empty() && text.front() == ' ')
            text.erase(0, 1);
        if (i + 1 == chunks.size() && !text.empty() && text.back() == ' ')
            text.pop_back();
        // Laying a text out is its cost, whether or not its glyphs have outlines.
        if (text.empty() || !take_points(doc, long(text.size())))
            continue;
        add_path(doc, glyphs, text_chunk_path(text, s, at_x, at_y), s, transform);
    }
    if (!glyphs.children.empty())
        out.children.push_back(SvgNode{std::move(glyphs)});
}

// A clipPath's shapes (each under its own transform and the clipPath's) as one
// path in the user space of what it clips. Each child element read counts as
// an element read.
ReadClip read_clip(Document& doc, const pugi::xml_node& clip)
{
    ReadClip out;
    Path all;
    Affine clip_transform;
    if (const pugi::xml_attribute a = clip.attribute("transform")) {
        if (const std::optional<Affine> t = parse_svg_transform(a.value()))
            clip_transform = *t;
    }
    for (const pugi::xml_node& child : clip.children()) {
        if (child.type() != pugi::node_element)
            continue;
        --doc.elements;
        if (!is_shape(element_name(child)))
            continue;
        if (declarations_of(child)[size_t(Prop::display)] == "none")
            continue;
        Path path = shape_path(child, doc.viewport);
        if (path.verbs.size() < 2 || !round_to_single(path))
            continue;
        Affine t = clip_transform;
        if (const pugi::xml_attribute a = child.attribute("transform")) {
            if (const std::optional<Affine> own = parse_svg_transform(a.value()))
                t = affine_multiply(clip_transform, *own);
        }
        map_path(path, t);
        if (!out.first)
            out.first = child;
        all.verbs.insert(all.verbs.end(), path.verbs.begin(), path.verbs.end());
        all.points.insert(all.points.end(), path.points.begin(), path.points.end());
    }
    out.path = Box<Path>{std::move(all)};
    return out;
}

// The clip that clip-path="url(#id)" names: the clipPath's shapes, read on its
// first reference in the current viewport and shared by every later one, in
// the user space of the element that refers to it, by the clip-rule of its
// first shape. Nothing when the value names no clipPath: the element is drawn
// unclipped. Each reference draws the clip's points again, and counts them.
std::optional<SvgClip> clip_of(Document& doc, const Declarations& d, const Style& style,
                               const Affine& transform)
{
    const auto& v = d[size_t(Prop::clip_path)];
    const std::optional<UrlValue> url = v ? url_of(*v) : std::nullopt;
    if (!url)
        return std::nullopt;
    const pugi::xml_node clip = find_reference(doc, url->ref);
    if (!clip || element_name(clip) != "clipPath")
        return std::nullopt;
    const ReadKey key = read_key(doc, clip);
    auto it = doc.clips.find(key);
    if (it == doc.clips.end())
        it = doc.clips.emplace(key, read_clip(doc, clip)).first;
    const ReadClip& read = it->second;
    SvgClip out{read.path, round_to_single(transform), false};
    if (read.first) {
        const Style clip_style = cascade(doc, style, declarations_of(clip));
        out.even_odd = cascade(doc, clip_style, declarations_of(read.first)).clip_even_odd;
    }
    // A clip that doesn't fit spends what is left, so that nothing it would
    // clip is drawn unclipped.
    take_points(doc, long(read.path->points.size()));
    return out;
}

// Puts the element's content into `out`: as it is, or in a group of its own
// when the element has an opacity below 1, a clip or a blend mode (a shape's
// own opacity composites fill and stroke together, as a group of one does).
// A g element always makes a group.
void add_content(SvgGroup& out, SvgGroup content, bool always_group)
{
    if (content.children.empty())
        return;
    if (always_group || content.opacity < 1.0f || content.clip ||
        content.blend != BlendMode::none) {
        out.children.push_back(SvgNode{std::move(content)});
        return;
    }
    for (SvgNode& child : content.children)
        out.children.push_back(std::move(child));
}

struct ViewBox {
    double x, y, width, height;
};

std::optional<ViewBox> view_box_of(const pugi::xml_node& root)
{
    const std::optional<std::vector<double>> v = parse_svg_number_list(attribute(root, "viewBox"));
    if (!v || v->size() != 4 || !((*v)[2] > 0.0) || !((*v)[3] > 0.0))
        return std::nullopt;
    return ViewBox{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

// The view box mapped into a viewport of the size at the origin: as large as
// it fits at its own aspect, centred (xMidYMid meet).
Affine view_box_transform(const ViewBox& vb, double width, double height)
{
    const double k = std::fmin(width / vb.width, height / vb.height);
    return Affine{k,
                  0.0,
                  0.0,
                  k,
                  (width - vb.width * k) / 2.0 - vb.x * k,
                  (height - vb.height * k) / 2.0 - vb.y * k};
}

// A nested svg element: a new viewport at (x, y) of its width and height
// (100% of the enclosing one by default), its view box mapped into it, and its
// content clipped to it.
void walk_nested_svg(Document& doc, const pugi::xml_node& node, const Style& style,
                     const Affine& transform, int depth, SvgGroup& out)
{
    const Viewport outer = doc.viewport;
    const double x = length_attr(node, "x", outer.width), y = length_attr(node, "y", outer.height);
    const double w = length_attr(node, "width", outer.width, outer.width);
    const double h = length_attr(node, "height", outer.height, outer.height);
    if (!(w > 0.0 && h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    SvgGroup viewport;
    Path rect;
    add_rect(rect, x, y, w, h);
    take_points(doc, long(rect.points.size()));
    viewport.clip = SvgClip{Box<Path>{std::move(rect)}, round_to_single(transform), false};
    Affine inner = affine_multiply(transform, affine_translation(x, y));
    const std::optional<ViewBox> vb = view_box_of(node);
    if (vb)
        inner = affine_multiply(inner, view_box_transform(*vb, w, h));
    doc.viewport = vb ? Viewport{vb->width, vb->height} : Viewport{w, h};
    walk_children(doc, node, style, inner, depth + 1, viewport);
    doc.viewport = outer;
    add_content(out, std::move(viewport), false);
}

// A use element: the element it refers to, drawn as if it stood in the use's
// place, moved by (x, y), inheriting the use's style. No element is drawn
// through a chain of uses that leads back to it.
void walk_use(Document& doc, const pugi::xml_node& node, const Style& style,
              const Affine& transform, int depth, SvgGroup& out)
{
    const pugi::xml_node target = find_reference(doc, href_of(node));
    if (!target || std::find(doc.using_.begin(), doc.using_.end(), target) != doc.using_.end())
        return;
    for (pugi::xml_node up = node; up; up = up.parent()) {
        if (up == target)
            return;  // a use inside what it refers to
    }
    const Affine moved =
        affine_multiply(transform, affine_translation(length_attr(node, "x", doc.viewport.width),
                                                      length_attr(node, "y", doc.viewport.height)));
    doc.using_.push_back(target);
    if (element_name(target) == "symbol") {
        // A symbol draws only through a use, as a group; its expansion counts
        // as an element read, as walking any other element does.
        --doc.elements;
        const Declarations d = declarations_of(target);
        if (d[size_t(Prop::display)] != "none") {
            SvgGroup content;
            content.opacity = opacity_of(d);
            walk_children(doc, target, cascade(doc, style, d), moved, depth + 1, content);
            add_content(out, std::move(content), false);
        }
    } else {
        walk_element(doc, target, style, moved, depth + 1, out);
    }
    doc.using_.pop_back();
}

void walk_element(Document& doc, const pugi::xml_node& node, const Style& parent_style,
                  const Affine& parent_transform, int depth, SvgGroup& out)
{
    if (depth > max_depth || is_spent(doc))
        return;
    --doc.elements;
    const std::string_view name = element_name(node);
    const bool is_group = name == "g" || name == "a";
    const bool is_other = name == "svg" || name == "use" || name == "text";
    // Definitions, clip paths, symbols, gradients and the like draw only
    // through what refers to them; images are not drawn.
    if (!is_group && !is_other && !is_shape(name))
        return;
    const Declarations d = declarations_of(node);
    if (d[size_t(Prop::display)] == "none")
        return;
    const Style style = cascade(doc, parent_style, d);
    Affine transform = parent_transform;
    if (const pugi::xml_attribute a = node.attribute("transform")) {
        if (const std::optional<Affine> t = parse_svg_transform(a.value()))
            transform = affine_multiply(parent_transform, *t);
    }
    SvgGroup g;
    g.opacity = opacity_of(d);
    g.clip = clip_of(doc, d, style, transform);
    g.blend = blend_of(d);
    if (is_group)
        walk_children(doc, node, style, transform, depth + 1, g);
    else if (name == "svg")
        walk_nested_svg(doc, node, style, transform, depth, g);
    else if (name == "use")
        walk_use(doc, node, style, transform, depth, g);
    else if (name == "text")
        add_text(doc, node, style, transform, g);
    else
        add_path(doc, g, shape_path(node, doc.viewport), style, transform);
    add_content(out, std::move(g), name == "g");
}

void walk_children(Document& doc, const pugi::xml_node& parent, const Style& style,
                   const Affine& transform, int depth, SvgGroup& out)
{
    if (depth > max_depth)
        return;
    for (const pugi::xml_node& child : parent.children()) {
        if (is_spent(doc))
            return;
        if (child.type() == pugi::node_element)
            walk_element(doc, child, style, transform, depth, out);
    }
}

void collect_ids(const pugi::xml_node& root, Document& doc)
{
    // Iterative, in document order, so that the first element of an id wins.
    for (pugi::xml_node n = root; n;) {
        if (const pugi::xml_attribute id = n.attribute("id"))
            doc.ids.emplace(std::string_view(id.value()), n);
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            continue;
        }
        while (n && n != root && !n.next_sibling())
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// The root's width or height; a percentage (100% when absent) of the view box's.
double root_size(const pugi::xml_node& root, const char* name, double view_box_side)
{
    const pugi::xml_attribute a = root.attribute(name);
    const std::optional<SvgLength> v =
        a ? parse_svg_length(a.value()) : SvgLength{100.0, SvgUnit::percent};
    return v ? svg_length_value(*v, view_box_side) : 0.0;
}

}  // namespace

std::optional<SvgDocument> parse_svg(std::string_view text)
{
    // parse_default reads no DOCTYPE (it is skipped whole) and expands only XML's
    // predefined entities and character references; other references stay as text.
    pugi::xml_document xml;
    const pugi::xml_parse_result r =
        xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r)
        return std::nullopt;
    const pugi::xml_node root = xml.document_element();
    if (element_name(root) != "svg")
        return std::nullopt;

    const std::optional<ViewBox> vb = view_box_of(root);
    SvgDocument out;
    out.width = root_size(root, "width", vb ? vb->width : 100.0);
    out.height = root_size(root, "height", vb ? vb->height : 100.0);
    if (!(out.width > 0.0 && out.height > 0.0) || !std::isfinite(out.width) ||
        !std::isfinite(out.height))
        return std::nullopt;

    Document doc;
    doc.viewport = vb ? Viewport{vb->width, vb->height} : Viewport{out.width, out.height};
    collect_ids(root, doc);

    // The view box fills the size as far as it can at its own aspect, centred.
    const Affine transform = vb ? view_box_transform(*vb, out.width, out.height) : Affine{};
    const Declarations d = declarations_of(root);
    out.root.opacity = opacity_of(d);
    out.root.blend = blend_of(d);
    if (d[size_t(Prop::display)] == "none")
        return out;
    const Style style = cascade(doc, Style{}, d);
    out.root.clip = clip_of(doc, d, style, transform);
    walk_children(doc, root, style, transform, 0, out.root);
    return out;
}

}  // namespace quorin
