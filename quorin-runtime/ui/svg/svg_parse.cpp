// quorin-runtime/ui/svg/svg_parse.cpp: the XML walk over pugixml, the cascade of
// presentation attributes and style declarations, paint references and the
// shapes as paths.
//
// Sections: ---- Properties ---- (names, values, inheritance),
// ---- Paints ---- (colours and gradient references),
// ---- Shapes ---- (each element as a path), ---- The walk ----.
#include "quorin-runtime/ui/svg/svg_parse.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include <pugixml.hpp>

#include "quorin-runtime/ui/curves.h"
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

struct Document {
    std::unordered_map<std::string_view, pugi::xml_node> ids;  // the first element of each id
    Viewport viewport;
};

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

SvgStop stop_of(const pugi::xml_node& node)
{
    const Declarations d = declarations_of(node);
    SvgStop stop;
    if (const auto& c = d[size_t(Prop::stop_color)]) {
        if (const std::optional<SvgColour> colour = parse_svg_colour(*c))
            stop.colour = *colour;
    }
    if (const auto& o = d[size_t(Prop::stop_opacity)]) {
        if (const std::optional<float> opacity = parse_opacity(*o))
            stop.opacity = *opacity;
    }
    return stop;
}

// A gradient's stops: its own, else those of the gradient its href names, and so
// on.
SvgGradient gradient_of(const Document& doc, pugi::xml_node node)
{
    SvgGradient g;
    for (int hop = 0; hop < max_href_hops && node && is_gradient(node); ++hop) {
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element && element_name(child) == "stop")
                g.stops.push_back(stop_of(child));
        }
        if (!g.stops.empty())
            break;
        node = find_reference(doc, href_of(node));
    }
    return g;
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

// A fill or stroke value: none, a colour, or url(#id) with an optional fallback
// colour used when the reference names no gradient or pattern.
PaintValue parse_paint(const Document& doc, std::string_view s)
{
    if (s == "inherit")
        return {PaintKind::inherit, {}};
    if (s.substr(0, 4) != "url(")
        return colour_or_none(s);
    const size_t close = s.find(')');
    if (close == std::string_view::npos)
        return {};
    std::string_view ref = trim_svg_space(s.substr(4, close - 4));
    if (ref.size() >= 2 && (ref.front() == '\'' || ref.front() == '"') && ref.back() == ref.front())
        ref = ref.substr(1, ref.size() - 2);
    const pugi::xml_node target = find_reference(doc, ref);
    if (target && is_gradient(target))
        return {PaintKind::paint, gradient_of(doc, target)};
    if (target && element_name(target) == "pattern")
        return {PaintKind::paint, SvgPattern{}};
    const std::string_view fallback = trim_svg_space(s.substr(close + 1));
    if (fallback.empty())
        return {PaintKind::none, {}};
    return colour_or_none(fallback);
}

void apply_paint(const Document& doc, std::string_view s, std::optional<SvgPaint>& out)
{
    PaintValue v = parse_paint(doc, s);
    if (v.kind == PaintKind::none)
        out.reset();
    else if (v.kind == PaintKind::paint)
        out = std::move(v.paint);
}

// The element's inherited properties from its parent's and its declarations. A
// value that does not parse is ignored, as if it were not declared.
Style cascade(const Document& doc, const Style& parent, const Declarations& d)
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
    return s;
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

// ---- The walk ----

void walk_children(const Document& doc, const pugi::xml_node& parent, const Style& style,
                   const Affine& transform, int depth, SvgGroup& out);

// A shape as a path node; nothing when it draws nothing at all.
std::optional<SvgPathNode> path_node(const pugi::xml_node& node, const Viewport& vp, const Style& s,
                                     const Affine& transform)
{
    SvgPathNode n;
    n.path = shape_path(node, vp);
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

void walk_element(const Document& doc, const pugi::xml_node& node, const Style& parent_style,
                  const Affine& parent_transform, int depth, SvgGroup& out)
{
    const std::string_view name = element_name(node);
    const bool group = name == "g";
    if (!group && !is_shape(name))
        return;  // definitions, text, images, use, nested svg ... are not drawn
    const Declarations d = declarations_of(node);
    if (d[size_t(Prop::display)] == "none")
        return;
    const Style style = cascade(doc, parent_style, d);
    Affine transform = parent_transform;
    if (const pugi::xml_attribute a = node.attribute("transform")) {
        if (const std::optional<Affine> t = parse_svg_transform(a.value()))
            transform = affine_multiply(parent_transform, *t);
    }
    const float opacity = opacity_of(d);
    if (group) {
        SvgGroup g{opacity, {}};
        walk_children(doc, node, style, transform, depth + 1, g);
        if (!g.children.empty())
            out.children.push_back(SvgNode{std::move(g)});
        return;
    }
    std::optional<SvgPathNode> p = path_node(node, doc.viewport, style, transform);
    if (!p)
        return;
    if (opacity < 1.0f) {
        // A shape's own opacity composites it as a whole, fill and stroke together,
        // as a group of one does.
        SvgGroup g{opacity, {}};
        g.children.push_back(SvgNode{std::move(*p)});
        out.children.push_back(SvgNode{std::move(g)});
    } else {
        out.children.push_back(SvgNode{std::move(*p)});
    }
}

void walk_children(const Document& doc, const pugi::xml_node& parent, const Style& style,
                   const Affine& transform, int depth, SvgGroup& out)
{
    if (depth > max_depth)
        return;
    for (const pugi::xml_node& child : parent.children()) {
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
    Affine transform;
    if (vb) {
        const double k = std::fmin(out.width / vb->width, out.height / vb->height);
        transform = Affine{k,
                           0.0,
                           0.0,
                           k,
                           (out.width - vb->width * k) / 2.0 - vb->x * k,
                           (out.height - vb->height * k) / 2.0 - vb->y * k};
    }
    const Declarations d = declarations_of(root);
    out.root.opacity = opacity_of(d);
    if (d[size_t(Prop::display)] == "none")
        return out;
    walk_children(doc, root, cascade(doc, Style{}, d), transform, 0, out.root);
    return out;
}

}  // namespace quorin
