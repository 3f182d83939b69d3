// quorin-runtime/ui/render/renderer.cpp: the command walk over cairo, the
// targets and the off-screen render.
#include "quorin-runtime/ui/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <variant>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/render/layout_runs.h"
#include "quorin-runtime/ui/render/small_fills.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace quorin {

namespace {

constexpr double flattening_tolerance = 0.1;  // px
// A run of fills of small shapes is painted through a mask when it holds at
// least this many; fewer cost cairo no more than the mask would.
constexpr int64_t min_masked_shapes = 8;
// The largest mask, in pixels: a larger run is cairo's (a window's surface
// is far smaller). And the most pixels of mask a shape may bring: painting
// through a mask costs about a nanosecond for every two of its pixels, and
// cairo some two microseconds a fill, so a run whose few shapes lie far apart
// is cairo's too.
constexpr int64_t max_mask_pixels = int64_t(1) << 24;
constexpr int64_t max_mask_pixels_a_shape = 4096;

bool is_finite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

cairo_matrix_t cairo_matrix(const Affine& m)
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.e, m.f);
    return c;
}

// Whether cairo takes the matrix without falling into its lasting error state:
// finite, with a determinant (computed as cairo does) that is finite and not 0.
// The inverse must be finite too, or cairo would stroke and place glyphs with
// infinities.
bool is_drawable_matrix(const Affine& m)
{
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.e) || !std::isfinite(m.f))
        return false;
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && det != 0.0 && std::isfinite(1.0 / det);
}

void set_colour(cairo_t* cr, Rgba32 c)
{
    cairo_set_source_rgba(cr, double(c & 0xFF) / 255.0, double((c >> 8) & 0xFF) / 255.0,
                          double((c >> 16) & 0xFF) / 255.0, double(c >> 24) / 255.0);
}

// Makes the path cairo's current path, each point mapped by `map` when given
// (fills and clips, into device pixels) or as stored (strokes, which cairo maps
// by its matrix). False, with no current path, when the path makes no
// geometry: its first element is not a MoveTo, or a point is not finite. An
// empty path makes an empty geometry.
bool set_geometry(cairo_t* cr, const Path& path, const Affine* map)
{
    cairo_new_path(cr);
    if (path.verbs.empty())
        return true;
    if (path.verbs.front() != PathVerb::move_to)
        return false;
    const auto place = [map](Point p) { return map ? affine_apply(*map, p) : p; };
    Point current;  // in the path's own units
    Point start;    // of the current subpath
    for (const PathElement e : path_elements(path)) {
        switch (e.verb) {
        case PathVerb::move_to: {
            const Point p = place(e.p);
            if (!is_finite(p))
                break;
            cairo_move_to(cr, p.x, p.y);
            current = start = e.p;
            continue;
        }
        case PathVerb::line_to: {
            const Point p = place(e.p);
            if (!is_finite(p))
                break;
            cairo_line_to(cr, p.x, p.y);
            current = e.p;
            continue;
        }
        case PathVerb::quad_to: {
            const CubicControls k = quad_to_cubic(current, e.c1, e.p);
            const Point c1 = place(k.c1), c2 = place(k.c2), p = place(e.p);
            if (!is_finite(c1) || !is_finite(c2) || !is_finite(p))
                break;
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
            current = e.p;
            continue;
        }
        case PathVerb::curve_to: {
            const Point c1 = place(e.c1), c2 = place(e.c2), p = place(e.p);
            if (!is_finite(c1) || !is_finite(c2) || !is_finite(p))
                break;
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
            current = e.p;
            continue;
        }
        case PathVerb::close_path:
            cairo_close_path(cr);
            current = start;
            continue;
        }
        // A point that is not finite (or an unknown verb): no geometry.
        cairo_new_path(cr);
        return false;
    }
    return true;
}

cairo_line_cap_t cairo_cap(StrokeCap cap)
{
    switch (cap) {
    case StrokeCap::square:
        return CAIRO_LINE_CAP_SQUARE;
    case StrokeCap::round:
        return CAIRO_LINE_CAP_ROUND;
    case StrokeCap::butt:
        break;
    }
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairo_join(StrokeJoin join)
{
    switch (join) {
    case StrokeJoin::bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    case StrokeJoin::round:
        return CAIRO_LINE_JOIN_ROUND;
    case StrokeJoin::miter:
        break;
    }
    return CAIRO_LINE_JOIN_MITER;
}

struct OpenLayer {
    bool is_group = false;  // drawn into a group that is painted with `opacity` and `blend`
    double opacity = 1.0;
    BlendMode blend = BlendMode::none;
};

cairo_operator_t blend_operator(BlendMode mode)
{
    switch (mode) {
    case BlendMode::none:
    case BlendMode::normal:
        break;
    case BlendMode::multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::screen:
        return CAIRO_OPERATOR_SCREEN;
    case BlendMode::overlay:
        return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::darken:
        return CAIRO_OPERATOR_DARKEN;
    case BlendMode::lighten:
        return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::color_dodge:
        return CAIRO_OPERATOR_COLOR_DODGE;
    case BlendMode::color_burn:
        return CAIRO_OPERATOR_COLOR_BURN;
    case BlendMode::hard_light:
        return CAIRO_OPERATOR_HARD_LIGHT;
    case BlendMode::soft_light:
        return CAIRO_OPERATOR_SOFT_LIGHT;
    case BlendMode::difference:
        return CAIRO_OPERATOR_DIFFERENCE;
    case BlendMode::exclusion:
        return CAIRO_OPERATOR_EXCLUSION;
    case BlendMode::hue:
        return CAIRO_OPERATOR_HSL_HUE;
    case BlendMode::saturation:
        return CAIRO_OPERATOR_HSL_SATURATION;
    case BlendMode::color:
        return CAIRO_OPERATOR_HSL_COLOR;
    case BlendMode::luminosity:
        return CAIRO_OPERATOR_HSL_LUMINOSITY;
    }
    return CAIRO_OPERATOR_OVER;
}

struct PatternFree {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternFree>;

// The gradient as a cairo pattern whose space `to_user` maps into the user
// space it is painted in; null when it paints nothing (no stop) or can't be
// placed (a matrix that is not finite or can't be inverted, which would put
// cairo into its lasting error state). Offsets are clamped into 0..1, NaN
// taken as 0, and the stops added in the order given: cairo keeps stops of
// equal offset in that order, which makes a hard edge, as the PDF's function
// does. Beyond its ends the pattern pads, as the PDF's shading extends.
PatternPtr gradient_pattern(const Box<Gradient>& gradient, const Affine& to_user)
{
    if (!gradient || gradient->stops.empty() || !is_drawable_matrix(to_user))
        return nullptr;
    const Gradient& g = *gradient;
    PatternPtr pattern(g.kind == GradientKind::radial
                           ? cairo_pattern_create_radial(g.centre.x, g.centre.y, 0.0, g.centre.x,
                                                         g.centre.y, std::max(g.radius, 0.0))
                           : cairo_pattern_create_linear(g.start.x, g.start.y, g.end.x, g.end.y));
    if (cairo_pattern_status(pattern.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    std::vector<GradientStop> stops = g.stops;
    for (GradientStop& s : stops)
        s.offset = s.offset >= 0.0f ? std::min(s.offset, 1.0f) : 0.0f;  // NaN gives 0
    std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) {
        return a.offset < b.offset;
    });
    for (const GradientStop& s : stops) {
        const Rgba32 c = s.colour;
        cairo_pattern_add_color_stop_rgba(
            pattern.get(), s.offset, double(c & 0xFF) / 255.0, double((c >> 8) & 0xFF) / 255.0,
            double((c >> 16) & 0xFF) / 255.0, double(c >> 24) / 255.0);
    }
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    // cairo's pattern matrix maps user space into the pattern's space.
    const std::optional<Affine> inverse = affine_invert(to_user);
    if (!inverse || !is_drawable_matrix(*inverse))
        return nullptr;
    const cairo_matrix_t m = cairo_matrix(*inverse);
    cairo_pattern_set_matrix(pattern.get(), &m);
    return pattern;
}

struct Player {
    cairo_t* cr = nullptr;
    RenderCaches& caches;
    std::vector<OpenLayer> layers;  // shared by the top list and every nested one
    SmallShapes run;                // the fills of small shapes being gathered
};

void fill_path(Player& pl, const FillPath& f, const Affine& m)
{
    if (!set_geometry(pl.cr, f.path, &m))
        return;
    cairo_set_fill_rule(pl.cr, f.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    set_colour(pl.cr, f.colour);
    cairo_fill(pl.cr);
}

// Paints the run's shapes through one mask, in the colour made opaque (its
// alpha goes into the mask). False, with nothing painted, when the mask would
// be too large, or too large for the shapes: then the fills are cairo's.
bool fill_through_mask(Player& pl, const SmallShapes& run, Rgba32 colour)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(pl.cr, &x1, &y1, &x2, &y2);
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (size_t k = 0; k < run.left.size(); ++k) {
        left = std::min(left, run.left[k]);
        top = std::min(top, run.top[k]);
        right = std::max(right, run.right[k]);
        bottom = std::max(bottom, run.bottom[k]);
    }
    left = std::max(left, int64_t(std::floor(x1)));
    top = std::max(top, int64_t(std::floor(y1)));
    right = std::min(right, int64_t(std::ceil(x2)) - 1);
    bottom = std::min(bottom, int64_t(std::ceil(y2)) - 1);
    if (right < left || bottom < top)
        return true;  // nothing of it can show
    const int64_t pixels = (right - left + 1) * (bottom - top + 1);
    if (pixels > max_mask_pixels || pixels > shape_count(run) * max_mask_pixels_a_shape)
        return false;
    CoverageMask mask = coverage_mask(left, top, right - left + 1, bottom - top + 1);
    add_coverage(mask, run, uint8_t(colour >> 24));
    SurfacePtr surface(cairo_image_surface_create_for_data(
        mask.alpha.data(), CAIRO_FORMAT_A8, int(mask.width), int(mask.height), int(mask.stride)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    set_colour(pl.cr, colour | 0xFF000000u);
    cairo_mask_surface(pl.cr, surface.get(), double(mask.left), double(mask.top));
    cairo_set_source_rgb(pl.cr, 0.0, 0.0, 0.0);  // lets go of the surface
    return true;
}

// Draws the fill at commands[i] and the fills of its colour that follow it.
// While each is a fill of small shapes (small_fills.h), they are a run, painted
// through one mask when it holds enough shapes; what is not is cairo's, one
// fill at a time. Returns the index after the last fill drawn.
size_t fill_paths(Player& pl, const std::vector<DrawCommand>& commands, size_t i,
                  const Affine& enclosing)
{
    const FillPath& first = std::get<FillPath>(commands[i]);
    SmallShapes& run = pl.run;
    clear_small_shapes(run);
    size_t end = i;
    for (; end < commands.size(); ++end) {
        const auto* f = std::get_if<FillPath>(&commands[end]);
        if (f == nullptr || f->colour != first.colour || f->even_odd ||
            !add_small_shapes(run, f->path, affine_multiply(enclosing, f->transform)))
            break;
    }
    if (end == i) {
        fill_path(pl, first, affine_multiply(enclosing, first.transform));
        return i + 1;
    }
    if (shape_count(run) < min_masked_shapes || !fill_through_mask(pl, run, first.colour))
        for (size_t k = i; k < end; ++k) {
            const FillPath& f = std::get<FillPath>(commands[k]);
            fill_path(pl, f, affine_multiply(enclosing, f.transform));
        }
    return end;
}

void fill_gradient(Player& pl, const GradientFill& f, const Affine& m)
{
    PatternPtr pattern = gradient_pattern(f.gradient, affine_multiply(m, f.gradient_transform));
    if (!pattern || !set_geometry(pl.cr, f.path, &m))
        return;
    cairo_set_fill_rule(pl.cr, f.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source(pl.cr, pattern.get());
    cairo_fill(pl.cr);
}

// Strokes the path as stored under the matrix m with the source already set.
void stroke_with_source(cairo_t* cr, const Path& path, const StrokeStyle& st, const Affine& m,
                        cairo_pattern_t* pattern, std::optional<Rgba32> colour)
{
    const cairo_matrix_t cm = cairo_matrix(m);
    cairo_set_matrix(cr, &cm);
    if (set_geometry(cr, path, nullptr)) {
        cairo_set_line_width(cr, st.width);
        cairo_set_line_cap(cr, cairo_cap(st.end_cap));
        cairo_set_line_join(cr, cairo_join(st.join));
        cairo_set_miter_limit(cr, st.miter_limit);
        // In the path's units, like the width: cairo measures them under the
        // matrix, so they scale with it.
        // cairo refuses any other pattern with a lasting error.
        if (has_usable_dashes(st))
            cairo_set_dash(cr, st.dashes.data(), int(st.dashes.size()), st.dash_offset);
        else
            cairo_set_dash(cr, nullptr, 0, 0.0);
        if (pattern)
            cairo_set_source(cr, pattern);
        else
            set_colour(cr, *colour);
        cairo_stroke(cr);
    }
    cairo_identity_matrix(cr);
}

void stroke_path(Player& pl, const StrokePath& s, const Affine& m)
{
    if (is_drawable_matrix(m))
        stroke_with_source(pl.cr, s.path, s.style, m, nullptr, s.colour);
}

void stroke_gradient(Player& pl, const GradientStroke& s, const Affine& m)
{
    if (!is_drawable_matrix(m))
        return;
    // The pattern is read in the stroke's own space, which the matrix maps.
    PatternPtr pattern = gradient_pattern(s.gradient, s.gradient_transform);
    if (pattern)
        stroke_with_source(pl.cr, s.path, s.style, m, pattern.get(), std::nullopt);
}

void push_layer(Player& pl, const PushLayer& l, const Affine& m)
{
    cairo_t* cr = pl.cr;
    cairo_save(cr);
    if (set_geometry(cr, layer_clip(l), &m)) {
        cairo_set_fill_rule(cr, l.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
    }
    // Written so that a NaN opacity counts as 1.
    const double opacity = l.opacity < 1.0f ? std::max(double(l.opacity), 0.0) : 1.0;
    const bool is_group = opacity < 1.0 || is_blending(l.blend);
    if (is_group)
        cairo_push_group(cr);
    pl.layers.push_back({is_group, opacity, l.blend});
}

void pop_layer(Player& pl)
{
    if (pl.layers.empty())
        return;
    const OpenLayer layer = pl.layers.back();
    pl.layers.pop_back();
    if (layer.is_group) {
        cairo_pop_group_to_source(pl.cr);
        // cairo_restore below puts the operator back.
        cairo_set_operator(pl.cr, blend_operator(layer.blend));
        cairo_paint_with_alpha(pl.cr, layer.opacity);
    }
    cairo_restore(pl.cr);
}

// Draws the runs displaced by `at` in the text's own units, in `colour` when
// given, else each in its own colour.
void show_runs(cairo_t* cr, const std::vector<PlacedGlyphRun>& runs, Point at,
               std::optional<Rgba32> colour)
{
    if (colour)
        set_colour(cr, *colour);
    for (const PlacedGlyphRun& r : runs) {
        PangoFont* font = r.run->item->analysis.font;
        if (!font)
            continue;
        if (!colour)
            set_colour(cr, r.colour);
        cairo_move_to(cr, r.x + at.x, r.baseline + at.y);
        pango_cairo_show_glyph_string(cr, font, r.run->glyphs);
    }
    cairo_new_path(cr);
}

void draw_text(Player& pl, const DrawText& t, const Affine& m)
{
    if (!t.layout || !is_drawable_matrix(m))
        return;
    const std::vector<PlacedGlyphRun> runs = layout_glyph_runs(*t.layout);
    if (runs.empty())
        return;
    cairo_t* cr = pl.cr;
    const cairo_matrix_t cm = cairo_matrix(m);
    cairo_set_matrix(cr, &cm);
    if (t.halo && std::isfinite(t.halo->width))
        for (const Point at : halo_offsets(t.halo->width))
            show_runs(cr, runs, at, t.halo->colour);
    show_runs(cr, runs, Point{}, t.colour_override);
    cairo_identity_matrix(cr);
}

// The image's surface, wrapped on first use; null (and nothing cached) when the
// record is not a whole-pixel image of a size cairo takes with all its pixels.
cairo_surface_t* image_surface(RenderCaches& caches, const Box<ImageRecord>& image)
{
    const auto found = caches.bitmaps.find(image.raw());
    if (found != caches.bitmaps.end())
        return found->second.surface.get();
    ImageRecord& record = *image;
    const auto is_side = [](double v) {
        return v >= 1.0 && v <= double(max_render_side) && v == std::floor(v);
    };
    if (!is_side(record.width) || !is_side(record.height))
        return nullptr;
    const int w = int(record.width), h = int(record.height);
    const int64_t stride = image_stride(record);
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != stride ||
        int64_t(record.pixels.size()) < stride * h)
        return nullptr;
    // cairo only reads a source; the record's pixels never change.
    SurfacePtr surface(cairo_image_surface_create_for_data(record.pixels.data(),
                                                           CAIRO_FORMAT_ARGB32, w, h, int(stride)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_t* s = surface.get();
    caches.bitmaps.emplace(image.raw(), CachedBitmap{image, std::move(surface)});
    return s;
}

void draw_image(Player& pl, const DrawImage& d, const Affine& m)
{
    // Written so that a NaN opacity draws nothing.
    if (!d.image || !(d.opacity > 0.0f) || !is_drawable_matrix(m))
        return;
    cairo_surface_t* surface = image_surface(pl.caches, d.image);
    if (!surface)
        return;
    cairo_t* cr = pl.cr;
    cairo_save(cr);
    const cairo_matrix_t cm = cairo_matrix(m);
    cairo_set_matrix(cr, &cm);
    // Padding the edge pixels outwards and clipping to the image's rectangle
    // gives hard edges; without padding, bilinear filtering fades them out.
    cairo_rectangle(cr, 0.0, 0.0, d.image->width, d.image->height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, surface, 0.0, 0.0);
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_pattern_set_filter(source, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, std::min(double(d.opacity), 1.0));
    cairo_restore(cr);
}

bool draw_from_pixels(Player& pl, const DisplayList& list, ListRaster& r, const Affine& m);

void play(Player& pl, const DisplayList& list, const Affine& enclosing)
{
    const std::vector<DrawCommand>& commands = list.commands;
    for (size_t i = 0; i < commands.size();) {
        if (std::holds_alternative<FillPath>(commands[i])) {
            i = fill_paths(pl, commands, i, enclosing);
            continue;
        }
        const DrawCommand& command = commands[i++];
        if (std::holds_alternative<PopLayer>(command)) {
            pop_layer(pl);
        } else if (const auto* s = std::get_if<StrokePath>(&command)) {
            stroke_path(pl, *s, affine_multiply(enclosing, s->transform));
        } else if (const auto* g = std::get_if<GradientFill>(&command)) {
            fill_gradient(pl, *g, affine_multiply(enclosing, g->transform));
        } else if (const auto* gs = std::get_if<GradientStroke>(&command)) {
            stroke_gradient(pl, *gs, affine_multiply(enclosing, gs->transform));
        } else if (const auto* l = std::get_if<PushLayer>(&command)) {
            push_layer(pl, *l, affine_multiply(enclosing, l->transform));
        } else if (const auto* t = std::get_if<DrawText>(&command)) {
            draw_text(pl, *t, affine_multiply(enclosing, t->transform));
        } else if (const auto* i = std::get_if<DrawImage>(&command)) {
            draw_image(pl, *i, affine_multiply(enclosing, i->transform));
        } else if (const auto* p = std::get_if<DrawPicture>(&command)) {
            if (p->picture)
                play(pl, p->picture->list, affine_multiply(enclosing, p->transform));
        } else if (const auto* n = std::get_if<DrawList>(&command)) {
            if (!n->list)
                continue;
            const Affine m = affine_multiply(enclosing, n->transform);
            ListRaster* r = n->list->raster ? &*n->list->raster : nullptr;
            if (r != nullptr && r->play_first)
                r->play_first = false;  // pixels only if the list is drawn again
            else if (r != nullptr && draw_from_pixels(pl, *n->list, *r, m))
                continue;
            play(pl, *n->list, m);
        }
    }
}

// Plays the list under the transform and closes what it left open; false when
// cairo failed on the way (out of memory), which leaves the target in some
// state between.
bool play_top_list(const DisplayList& list, cairo_surface_t* surface, RenderCaches& caches,
                   const Affine& transform = Affine{})
{
    cairo_t* cr = cairo_create(surface);
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_set_tolerance(cr, flattening_tolerance);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
        Player pl{cr, caches, {}, {}};
        play(pl, list, transform);
        while (!pl.layers.empty())
            pop_layer(pl);
        ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return ok;
}

// ---- Kept pixels of a nested list ----

// The list drawn under (sx, 0, 0, sy, fx, fy) into the raster's pixels, a
// bitmap of w × h: the whole pixels that hold its extent, transparent but for
// what the list draws there. False, with the pixels emptied, when cairo can't.
bool draw_into_pixels(const DisplayList& list, ListRaster& r, RenderCaches& caches, int64_t w,
                      int64_t h, const Affine& m)
{
    ImageRecord& image = r.pixels;
    image.pixels.assign(size_t(w) * size_t(h) * 4, 0);
    image.width = double(w);
    image.height = double(h);
    SurfacePtr surface(cairo_image_surface_create_for_data(image.pixels.data(), CAIRO_FORMAT_ARGB32,
                                                           int(w), int(h), int(w * 4)));
    // No clip of the extent's own: the writer's clip takes off what lies
    // beyond it, and a second one would dim its edge pixels twice.
    const bool ok = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS &&
                    play_top_list(list, surface.get(), caches, m);
    if (!ok)
        image = ImageRecord{};
    return ok;
}

// Paints the list from the raster's pixels, drawing them first when they were
// made under another scale or part of a pixel (or never). False when pixels
// can't stand in for the list under `m`: then nothing was painted.
bool draw_from_pixels(Player& pl, const DisplayList& list, ListRaster& r, const Affine& m)
{
    // Only a scale and a translation keep the pixels' grid on the target's.
    if (m.b != 0.0 || m.c != 0.0 || !(m.a > 0.0) || !(m.d > 0.0) || !is_drawable_matrix(m))
        return false;
    const double left = std::floor(m.e), top = std::floor(m.f);
    const double fx = m.e - left, fy = m.f - top;
    const double w = std::ceil(fx + r.width * m.a), h = std::ceil(fy + r.height * m.d);
    // Written so that a NaN extent also refuses; the origin stays within what
    // cairo's fixed-point coordinates hold.
    if (!(w >= 1.0 && h >= 1.0 && w <= double(max_render_side) && h <= double(max_render_side)) ||
        !(std::fabs(left) <= double(max_render_side) && std::fabs(top) <= double(max_render_side)))
        return false;
    const bool current = !r.pixels.pixels.empty() && r.pixels.width == w && r.pixels.height == h &&
                         r.scale_x == m.a && r.scale_y == m.d && r.offset_x == fx &&
                         r.offset_y == fy;
    if (!current) {
        if (!draw_into_pixels(list, r, pl.caches, int64_t(w), int64_t(h),
                              Affine{m.a, 0.0, 0.0, m.d, fx, fy}))
            return false;
        r.scale_x = m.a;
        r.scale_y = m.d;
        r.offset_x = fx;
        r.offset_y = fy;
        ++r.draws;
    }
    ImageRecord& image = r.pixels;
    SurfacePtr surface(cairo_image_surface_create_for_data(image.pixels.data(), CAIRO_FORMAT_ARGB32,
                                                           int(image.width), int(image.height),
                                                           int(image_stride(image))));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    // A whole-pixel move: every pixel lands on one of the target's.
    cairo_set_source_surface(pl.cr, surface.get(), left, top);
    cairo_pattern_set_filter(cairo_get_source(pl.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(pl.cr);
    cairo_set_source_rgb(pl.cr, 0.0, 0.0, 0.0);  // lets go of the surface
    return true;
}

bool is_render_side(int64_t v)
{
    return v >= 1 && v <= max_render_side;
}

}  // namespace

void SurfaceFree::operator()(cairo_surface_t* surface) const
{
    cairo_surface_destroy(surface);
}

RenderTarget create_render_target(int64_t width, int64_t height)
{
    if (!is_render_side(width) || !is_render_side(height))
        return {};
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    return {std::move(surface), width, height};
}

void resize_render_target(RenderTarget& target, int64_t width, int64_t height)
{
    RenderTarget resized =
        create_render_target(std::max<int64_t>(width, 1), std::max<int64_t>(height, 1));
    if (resized.surface)
        target = std::move(resized);
}

void clear_render_target(RenderTarget& target, Rgba32 colour)
{
    if (!target.surface)
        return;
    cairo_t* cr = cairo_create(target.surface.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    set_colour(cr, colour);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target.surface.get());
}

void render_display_list(const DisplayList& list, RenderTarget& target, RenderCaches& caches)
{
    if (target.surface)
        play_top_list(list, target.surface.get(), caches);
}

std::vector<uint8_t> render_to_bitmap(const DisplayList& list, int64_t width, int64_t height,
                                      std::optional<Rgba32> background)
{
    if (!is_render_side(width) || !is_render_side(height))
        return {};
    // In 64 bits: a side may reach 32767, and 32767² · 4 bytes is near 4 GiB.
    const int64_t stride = width * 4;
    const size_t bytes = size_t(stride) * size_t(height);
    // cairo draws straight into the returned bytes, so the bitmap is held once.
    // Memory that can't be had is a failure of this render, as a refused size
    // is, not the end of the program.
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(bytes);
    } catch (const std::bad_alloc&) {
        return {};
    }
    bool ok = false;
    {
        RenderTarget target{
            SurfacePtr(cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32,
                                                           int(width), int(height), int(stride))),
            width, height};
        if (cairo_surface_status(target.surface.get()) == CAIRO_STATUS_SUCCESS) {
            if (background)
                clear_render_target(target, *background);
            RenderCaches caches;
            ok = play_top_list(list, target.surface.get(), caches);
        }
    }
    if (!ok)
        return {};
    to_straight_rgba(pixels);
    return pixels;
}

}  // namespace quorin
