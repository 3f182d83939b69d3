// What the painter's tests share: a tree declared through the builtins, laid out
// with the fake shaper (every character 8 px wide, every line 20 px high) in a
// 400 × 300 window, painted against a window state the test sets up; and the
// painted commands read back as short lines ("fill 232,232,237,255") and as
// rectangles in pixels.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "quorin-runtime/ui/builtins/facade.h"
#include "quorin-runtime/ui/controls/painter.h"
#include "quorin-runtime/ui/layout/layout.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/view_builder.h"

namespace quorin {

// Found by argument-dependent lookup when a comparison fails.
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace paint_test {

inline const FakeShaper shaper{.advance = 8.0, .line_height = 20.0};
constexpr Size window_size{400.0, 300.0};

struct Scene {
    ViewTree tree;
    WindowState window;
    DisplayList list;
};

// The first node of the kind, depth first; null when there is none.
inline const ViewNode* find_kind(const ViewNode& node, ViewKind kind)
{
    if (node.kind == kind)
        return &node;
    for (const ViewNode& child : node.children) {
        if (const ViewNode* found = find_kind(child, kind))
            return found;
    }
    return nullptr;
}

inline ViewId id_of(const Scene& s, ViewKind kind)
{
    const ViewNode* n = find_kind(s.tree.root, kind);
    return n != nullptr ? n->id : 0;
}

inline const ViewNode& node_of(const Scene& s, ViewKind kind)
{
    return *find_kind(s.tree.root, kind);
}

// Builds the tree, lets `before` set up the window (focus, composition, scroll
// offsets), lays the tree out with the window's offsets and composition, lets
// `after` set up what depends on the layout (animations), then paints the root.
template <class Declare, class Before, class After>
Scene paint_scene(Declare declare, Before before, After after, double scale = 1.0)
{
    Scene s;
    s.tree = build_view_tree(make_closure<void()>(std::move(declare)));
    before(s);
    TextFormatCache cache;
    LayoutContext lc{.text = cache, .scroll_offsets = &s.window.caches.scroll_offsets};
    if (s.window.preedit && s.window.text_focus) {
        const TextFocus& f = *s.window.text_focus;
        lc.composition = Composition{s.window.preedit->text, f.view, std::min(f.anchor, f.caret),
                                     std::max(f.anchor, f.caret)};
    }
    measure_view(lc, s.tree.root, window_size.width, window_size.height, TextStyle{});
    place_view(lc, s.tree.root, {0.0, 0.0, window_size.width, window_size.height});
    after(s);
    PaintContext ctx{std::nullopt, s.list, s.window, scale, {}};
    paint_view(ctx, s.tree.root);
    return s;
}

inline void nothing(Scene&) {}

template <class Declare> Scene paint_scene(Declare declare)
{
    return paint_scene(std::move(declare), nothing, nothing);
}

// ---- Reading the commands ----

inline std::string channels(Rgba32 c)
{
    return std::to_string(c & 0xff) + "," + std::to_string(c >> 8 & 0xff) + "," +
           std::to_string(c >> 16 & 0xff) + "," + std::to_string(c >> 24);
}

// The bounds of the path's points and control points under the transform: for
// the painter's rectangles, rounded rectangles and circles, their own bounds.
inline Rect path_box(const Path& path, const Affine& t)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const PathElement e : path_elements(path)) {
        if (e.verb == PathVerb::close_path)
            continue;
        std::vector<Point> points{e.p};
        if (e.verb == PathVerb::quad_to || e.verb == PathVerb::curve_to)
            points.push_back(e.c1);
        if (e.verb == PathVerb::curve_to)
            points.push_back(e.c2);
        for (Point p : points) {
            const Point q = affine_apply(t, p);
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
    }
    if (x0 > x1)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// One short line per command: its kind and colour ("fill 232,232,237,255",
// "stroke 0,122,255,255 w=2", "text \"ab\" override=...", "clip", "pop",
// "picture", "list", "image").
inline std::string line(const DrawCommand& c)
{
    if (const auto* f = std::get_if<FillPath>(&c))
        return "fill " + channels(f->colour);
    if (const auto* s = std::get_if<StrokePath>(&c)) {
        std::string w = std::to_string(s->style.width);
        w.erase(w.find_last_not_of('0') + 1);
        if (w.back() == '.')
            w.pop_back();
        return "stroke " + channels(s->colour) + " w=" + w;
    }
    if (std::holds_alternative<PushLayer>(c))
        return "clip";
    if (std::holds_alternative<PopLayer>(c))
        return "pop";
    if (const auto* t = std::get_if<DrawText>(&c)) {
        std::string l = "text \"" + std::string(layout_text(*t->layout)) + "\"";
        if (t->colour_override)
            l += " override=" + channels(*t->colour_override);
        return l;
    }
    if (std::holds_alternative<DrawPicture>(c))
        return "picture";
    if (std::holds_alternative<DrawList>(c))
        return "list";
    return "image";
}

inline std::vector<std::string> lines(const DisplayList& list)
{
    std::vector<std::string> out;
    for (const DrawCommand& c : list.commands)
        out.push_back(line(c));
    return out;
}

// Where a command draws, in pixels: a path's bounds; a text's top-left corner
// and its layout's size; the origin of a picture, list or image (0 × 0).
inline Rect box(const DrawCommand& c)
{
    if (const auto* f = std::get_if<FillPath>(&c))
        return path_box(f->path, f->transform);
    if (const auto* s = std::get_if<StrokePath>(&c))
        return path_box(s->path, s->transform);
    if (const auto* l = std::get_if<PushLayer>(&c))
        return path_box(layer_clip(*l), l->transform);
    if (const auto* t = std::get_if<DrawText>(&c))
        return {t->transform.e, t->transform.f, t->layout->width * t->transform.a,
                t->layout->height * t->transform.d};
    if (const auto* p = std::get_if<DrawPicture>(&c))
        return {p->transform.e, p->transform.f, 0.0, 0.0};
    if (const auto* l = std::get_if<DrawList>(&c))
        return {l->transform.e, l->transform.f, 0.0, 0.0};
    if (const auto* i = std::get_if<DrawImage>(&c))
        return {i->transform.e, i->transform.f, 0.0, 0.0};
    return {};
}

// The commands whose line starts with `prefix`, in order.
inline std::vector<const DrawCommand*> matching(const DisplayList& list, const std::string& prefix)
{
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : list.commands) {
        if (line(c).rfind(prefix, 0) == 0)
            out.push_back(&c);
    }
    return out;
}

inline std::string fill_of(ThemeEntry e)
{
    return "fill " + channels(theme_colour(e));
}

// Compares rectangles within 1e-9 on every side.
inline ::testing::AssertionResult near(const Rect& got, const Rect& want)
{
    const double d =
        std::max({std::abs(got.x - want.x), std::abs(got.y - want.y),
                  std::abs(got.width - want.width), std::abs(got.height - want.height)});
    if (d <= 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
           << "), want (" << want.x << ", " << want.y << ", " << want.width << ", " << want.height
           << ")";
}

}  // namespace paint_test
}  // namespace quorin
