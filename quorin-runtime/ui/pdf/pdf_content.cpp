// quorin-runtime/ui/pdf/pdf_content.cpp: the command walk, layers, graphics
// states and images.
#include "quorin-runtime/ui/pdf/pdf_content.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <variant>

#include "quorin-runtime/ui/curves.h"
#include "quorin-runtime/ui/pdf/pdf_gradient.h"
#include "quorin-runtime/ui/pdf/pdf_range.h"
#include "quorin-runtime/ui/pdf/pdf_text.h"
#include "quorin-runtime/ui/stroke_outline.h"

namespace quorin {

namespace {

// Every one of the six entries must be finite; a single NaN or infinity rejects the whole
// transform before anything is written or inverted under it.
bool is_finite(const Affine& t)
{
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.e) && std::isfinite(t.f);
}

// The byte at `shift` scaled to 0..1: a byte of 0x80 gives 128/255, about 0.502.
std::string colour_component(Rgba32 colour, int shift)
{
    return pdf_real(float((colour >> shift) & 0xFF) / 255.0f);
}

// The top byte is alpha: 0x80FFFFFF gives 128/255.
float alpha_of(Rgba32 colour)
{
    return float(colour >> 24) / 255.0f;
}

}  // namespace

// The low byte is red, then green, then blue: 0xFF0000FF gives red 1, green 0, blue 0, its top
// byte left out.
void write_colour(std::string& buffer, Rgba32 colour, std::string_view op)
{
    write_operator(
        buffer,
        {colour_component(colour, 0), colour_component(colour, 8), colour_component(colour, 16)},
        op);
}

void write_matrix(std::string& buffer, const Affine& t)
{
    write_operator(buffer,
                   {content_real(t.a), content_real(t.b), content_real(t.c), content_real(t.d),
                    content_real(t.e), content_real(t.f)},
                   "cm");
}

bool is_invertible_transform(const Affine& t)
{
    if (!is_finite(t))
        return false;
    // Both the transform and its inverse must be finite; an inverse that exists but has a
    // non-finite entry still refuses the transform.
    const std::optional<Affine> inverse = affine_invert(t);
    return inverse && is_finite(*inverse);
}

namespace {

// Takes the path by value, so the caller's path is left as it was and only the copy is mapped.
Path transformed(Path path, const Affine& t)
{
    map_path(path, t);
    return path;
}

bool is_in_content_range(const Affine& t)
{
    for (const double v : {t.a, t.b, t.c, t.d, t.e, t.f}) {
        // Written as !(|v| <= max) so that a NaN entry fails the test as well.
        if (!(std::fabs(v) <= max_content_real))
            return false;
    }
    return true;
}

// A stroke as it can be written: its path under its matrix, both within the
// range a content stream holds. Most strokes are so already. One that reaches
// outside it is cut to its lines within the range on the page and mapped back
// into its own space, so that its width and dashes still scale with its
// transform; when even that leaves numbers out of range (a transform that
// shrinks enormous coordinates onto the page), the cut lines are written on
// the page itself, the width and the dashes scaled by the transform's mean
// scale. An empty path: nothing of the stroke lies in the range.
struct InRangeStroke {
    Path path;
    Affine matrix;
    StrokeStyle style;
};

InRangeStroke stroke_in_content_range(const StrokePath& s, const Affine& t)
{
    // The common case: transform and path already within range, so the stroke passes through
    // unchanged.
    if (is_in_content_range(t) && is_in_content_range(s.path))
        return {s.path, t, s.style};
    const Path on_page = cut_lines_to_content_range(transformed(s.path, t));
    const std::optional<Affine> inverse = affine_invert(t);
    if (inverse) {
        Path own = transformed(on_page, *inverse);
        // t is tested again because the first test may have failed on t itself, and an in-range
        // path is no use under a matrix that can't be written.
        if (is_in_content_range(t) && is_in_content_range(own))
            return {std::move(own), t, s.style};
    }
    // k is the square root of |determinant|: scaling x by 4 and y by 1 gives determinant 4, so k =
    // 2 and a width of 1.5 becomes 3.
    const double k = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    StrokeStyle style = s.style;
    style.width *= k;
    for (double& d : style.dashes)
        d *= k;
    style.dash_offset *= k;
    // Reached also when t has no inverse; the cut lines are already in page space, so the identity
    // is their matrix.
    return {on_page, Affine{}, std::move(style)};
}

// Whether the rectangle (0, 0)–(w, h) under t lies wholly beyond one side of
// the content range, where nothing of it can be seen.
bool is_beyond_content_range(const Affine& t, double w, double h)
{
    // An affine map sends the rectangle to a parallelogram with these four corners, so all four
    // past one side puts all of it there.
    const Point corners[4] = {affine_apply(t, {0, 0}), affine_apply(t, {w, 0}),
                              affine_apply(t, {0, h}), affine_apply(t, {w, h})};
    const auto all = [&](auto beyond) {
        return std::all_of(std::begin(corners), std::end(corners), beyond);
    };
    // Each side is tested on its own: corners spread past two different sides give false, since
    // the shape may cross the range.
    return all([](Point p) { return p.x > max_content_real; }) ||
           all([](Point p) { return p.x < -max_content_real; }) ||
           all([](Point p) { return p.y > max_content_real; }) ||
           all([](Point p) { return p.y < -max_content_real; });
}

std::string_view line_cap_code(StrokeCap cap)
{
    // These are PDF's line cap numbers; butt, and any value outside the enum, falls through to 0.
    switch (cap) {
    case StrokeCap::round:
        return "1";
    case StrokeCap::square:
        return "2";
    case StrokeCap::butt:
        break;
    }
    return "0";
}

std::string_view line_join_code(StrokeJoin join)
{
    switch (join) {
    case StrokeJoin::round:
        return "1";
    case StrokeJoin::bevel:
        return "2";
    case StrokeJoin::miter:
        break;
    }
    return "0";
}

void fill_path(PdfWriter& writer, std::vector<ContentLayer>& layers, const FillPath& f,
               const Affine& t)
{
    // A fully transparent colour draws nothing, and a non-finite transform can't be written, so
    // either skips the fill with no operators emitted.
    if ((f.colour >> 24) == 0 || !is_finite(t))
        return;
    // Fills are written in page space, so the mapped path is cut there rather than drawn under a
    // cm.
    const Path path = cut_area_to_content_range(transformed(f.path, t));
    // The q comes before the graphics state, so the Q below undoes both the opacity and the
    // colour.
    write_operator(layers.back().buffer, {}, "q");
    // The fill alpha goes to /ca; /CA stays 1 since nothing is stroked.
    set_opacity(writer, layers, alpha_of(f.colour), 1.0f, BlendMode::normal);
    std::string& buffer = layers.back().buffer;
    write_colour(buffer, f.colour, "rg");
    write_path(buffer, path);
    write_operator(buffer, {}, f.even_odd ? "f*" : "f");
    write_operator(buffer, {}, "Q");
}

void stroke_path(PdfWriter& writer, std::vector<ContentLayer>& layers, const StrokePath& s,
                 const Affine& t)
{
    // The screen draws no stroke of width 0 or less, while "0 w" is the
    // thinnest line a device can show.
    if (!(s.style.width > 0.0) || (s.colour >> 24) == 0 || !is_invertible_transform(t))
        return;
    const InRangeStroke in_range = stroke_in_content_range(s, t);
    // An empty path means nothing of the stroke lies within range, so not even q is written.
    if (in_range.path.verbs.empty())
        return;
    const StrokeStyle& style = in_range.style;
    write_operator(layers.back().buffer, {}, "q");
    set_opacity(writer, layers, 1.0f, alpha_of(s.colour), BlendMode::normal);
    std::string& buffer = layers.back().buffer;
    // The matrix comes first so that the width and the dashes after it are measured in the
    // matrix's own space.
    write_matrix(buffer, in_range.matrix);
    write_operator(buffer, {content_real(style.width)}, "w");
    // Only the start cap is written, as PDF has one cap style for both ends.
    write_operator(buffer, {line_cap_code(style.start_cap)}, "J");
    write_operator(buffer, {line_join_code(style.join)}, "j");
    write_operator(buffer, {content_real(style.miter_limit)}, "M");
    // Readers refuse other patterns; the screen strokes them solid, and so
    // does the page.
    if (has_usable_dashes(style)) {
        std::string dashes = "[";
        // A blank goes before every length but the first: dashes {3, 2} give the array [3 2].
        for (const double d : style.dashes) {
            if (dashes.size() > 1)
                dashes += ' ';
            dashes += content_real(d);
        }
        dashes += ']';
        write_operator(buffer, {dashes, content_real(style.dash_offset)}, "d");
    }
    write_colour(buffer, s.colour, "RG");
    write_path(buffer, in_range.path);
    write_operator(buffer, {}, "S");
    write_operator(buffer, {}, "Q");
}

void push_layer(std::vector<ContentLayer>& layers, const PushLayer& l, const Affine& t)
{
    const bool has_clip = is_finite(t);
    const Path clip = has_clip ? transformed(layer_clip(l), t) : Path{};
    // Written so that a NaN opacity counts as 1, as on screen.
    if (!(l.opacity < 1.0f) && !is_blending(l.blend)) {
        ContentLayer& top = layers.back();
        write_operator(top.buffer, {}, "q");
        if (has_clip)
            clip_path(top.buffer, clip, l.even_odd);
        // The level is counted even when no clip was written, so that pop_layer's Q matches the q
        // written here.
        ++top.clip_levels;
        return;
    }
    ContentLayer group;
    group.clip = clip;
    group.has_clip = has_clip;
    // Above 1 and NaN become 1; values below 0 are kept here and clamped by set_opacity when the
    // group is painted.
    group.opacity = l.opacity < 1.0f ? l.opacity : 1.0f;
    group.even_odd = l.even_odd;
    group.blend = l.blend;
    // An empty clip also goes inside the group: poppler paints a group under a
    // zero-area clip over one whole pixel at the rectangle's corner.
    if (has_clip && clip.verbs.empty())
        clip_path(group.buffer, clip, false);
    // The group is now the top layer, so every later command writes into its buffer until the
    // matching PopLayer.
    layers.push_back(std::move(group));
}

void fill_gradient(PdfWriter& writer, std::vector<ContentLayer>& layers, const GradientFill& f,
                   const Affine& t)
{
    if (is_finite(t) && f.gradient)
        paint_gradient(writer, layers, transformed(f.path, t), f.even_odd, *f.gradient,
                       affine_multiply(t, f.gradient_transform));
}

// PDF can't clip to a stroke, so the stroke becomes its outline, made in the
// command's own space (where the width and the dashes are measured) and then
// mapped to the page, filled with the gradient by the non-zero rule. The
// outlines of a document share one bound of points, so that many strokes
// can't multiply it.
void stroke_gradient(PdfWriter& writer, std::vector<ContentLayer>& layers, const GradientStroke& s,
                     const Affine& t)
{
    if (!is_invertible_transform(t) || !s.gradient || s.gradient->stops.empty())
        return;
    // tolerance_under turns the page tolerance into the stroke's own units, and the remaining
    // point bound limits how large the outline can grow.
    Path outline = stroke_outline(s.path, s.style, tolerance_under(t, gradient_stroke_tolerance),
                                  writer.outline_points_left);
    writer.outline_points_left -= int64_t(outline.points.size());
    if (outline.verbs.empty())
        return;
    map_path(outline, t);
    paint_gradient(writer, layers, outline, false, *s.gradient,
                   affine_multiply(t, s.gradient_transform));
}

void draw_image(PdfWriter& writer, std::vector<ContentLayer>& layers, const DrawImage& d,
                const Affine& t)
{
    if (!d.image || !is_invertible_transform(t) ||
        is_beyond_content_range(t, d.image->width, d.image->height))
        return;
    std::string name;
    // Images are keyed by their raw pointer, so an image drawn many times is encoded once and
    // later draws reuse its name.
    if (const auto found = writer.images.find(d.image.raw()); found != writer.images.end()) {
        name = found->second.resource.name;
    } else {
        const std::optional<ImagePixels> pixels =
            writer.services->image_pixels ? writer.services->image_pixels(*d.image) : std::nullopt;
        if (!pixels || pixels->width == 0 || pixels->height == 0)
            return;
        const size_t count = size_t(pixels->width) * pixels->height;
        // The RGBA pixels, four bytes each, are split into a three-byte RGB plane and a one-byte
        // alpha plane.
        std::string rgb(count * 3, '\0'), alpha(count, '\0');
        bool has_alpha = false;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = &pixels->rgba[i * 4];
            rgb[i * 3] = char(p[0]), rgb[i * 3 + 1] = char(p[1]), rgb[i * 3 + 2] = char(p[2]);
            alpha[i] = char(p[3]);
            // Only a pixel with alpha below 255 makes a soft mask worth writing; a fully opaque
            // image gets none.
            has_alpha = has_alpha || p[3] != 255;
        }
        const std::string size_entries =
            "/Type /XObject /Subtype /Image /Width " + pdf_int(pixels->width) + " /Height " +
            pdf_int(pixels->height) + " /BitsPerComponent 8 /Filter /FlateDecode";
        // The image's number is taken before the mask's, though the mask is written first, since
        // the image refers to it by /SMask.
        const int64_t number = take_number(writer);
        std::string image_entries = size_entries + " /ColorSpace /DeviceRGB";
        if (has_alpha) {
            const int64_t mask = take_number(writer);
            write_stream(writer.file, mask, size_entries + " /ColorSpace /DeviceGray",
                         compress_stream(alpha));
            image_entries += " /SMask " + pdf_ref(mask);
        }
        write_stream(writer.file, number, image_entries, compress_stream(rgb));
        // Named by the count before this one is added: the third image gets I2.
        name = "I" + std::to_string(writer.images.size());
        const PdfResource resource{name, number};
        writer.images.emplace(d.image.raw(), RegisteredImage{d.image, resource});
        writer.xobjects.push_back(resource);
    }
    // The image's unit square, flipped upright, spans (0, 0)–(w, h) of the
    // command's own space.
    const double w = d.image->width, h = d.image->height;
    write_operator(layers.back().buffer, {}, "q");
    set_opacity(writer, layers, d.opacity, d.opacity, BlendMode::normal);
    std::string& buffer = layers.back().buffer;
    // For a 200 × 100 image, (0, 0) of the unit square goes to (0, 100) and (1, 1) to (200, 0),
    // before t.
    write_matrix(buffer, affine_multiply(t, Affine{w, 0.0, 0.0, -h, 0.0, h}));
    write_operator(buffer, {pdf_name(name)}, "Do");
    write_operator(buffer, {}, "Q");
}

}  // namespace

void write_operator(std::string& buffer, std::initializer_list<std::string_view> operands,
                    std::string_view op)
{
    for (const std::string_view operand : operands) {
        buffer += operand;
        buffer += ' ';
    }
    buffer += op;
    buffer += '\n';
}

std::string compressed_content(std::string_view buffer)
{
    // Only one trailing line feed goes; an empty buffer is compressed as it is.
    if (!buffer.empty() && buffer.back() == '\n')
        buffer.remove_suffix(1);
    return compress_stream(buffer);
}

void write_path(std::string& buffer, const Path& path)
{
    // Both start at (0, 0); current is kept because converting a quadratic needs its start, which
    // PDF's c leaves implicit.
    Point current, start;
    for (const PathElement e : path_elements(path)) {
        switch (e.verb) {
        case PathVerb::move_to:
            write_operator(buffer, {content_real(e.p.x), content_real(e.p.y)}, "m");
            current = start = e.p;
            break;
        case PathVerb::line_to:
            write_operator(buffer, {content_real(e.p.x), content_real(e.p.y)}, "l");
            current = e.p;
            break;
        case PathVerb::quad_to: {
            const CubicControls k = quad_to_cubic(current, e.c1, e.p);
            write_operator(buffer,
                           {content_real(k.c1.x), content_real(k.c1.y), content_real(k.c2.x),
                            content_real(k.c2.y), content_real(e.p.x), content_real(e.p.y)},
                           "c");
            current = e.p;
            break;
        }
        case PathVerb::curve_to:
            write_operator(buffer,
                           {content_real(e.c1.x), content_real(e.c1.y), content_real(e.c2.x),
                            content_real(e.c2.y), content_real(e.p.x), content_real(e.p.y)},
                           "c");
            current = e.p;
            break;
        case PathVerb::close_path:
            write_operator(buffer, {}, "h");
            current = start;
            break;
        }
    }
}

void clip_path(std::string& buffer, const Path& path, bool even_odd)
{
    const Path cut = cut_area_to_content_range(path);
    // A path wholly outside the range is cut to nothing: it clips everything
    // away, as an empty one does.
    if (cut.verbs.empty())
        write_operator(buffer, {"0", "0", "0", "0"}, "re");
    else
        write_path(buffer, cut);
    // W only marks the path for clipping; n ends the path without painting it, and the clip takes
    // effect then.
    write_operator(buffer, {}, even_odd ? "W*" : "W");
    write_operator(buffer, {}, "n");
}

void set_opacity(PdfWriter& writer, std::vector<ContentLayer>& layers, float fill, float stroke,
                 BlendMode blend)
{
    // Opacities outside 0..1 are clamped, as on screen; NaN stays NaN and is
    // written 0.
    fill = std::clamp(fill, 0.0f, 1.0f);
    stroke = std::clamp(stroke, 0.0f, 1.0f);
    // Keys compare bit patterns, so equal opacities share one state, and NaN, never equal to
    // itself as a float, still matches by its bits.
    const GraphicsStateKey key{std::bit_cast<uint32_t>(fill), std::bit_cast<uint32_t>(stroke),
                               blend};
    auto found = writer.graphics_states.find(key);
    if (found == writer.graphics_states.end()) {
        // A new state's name counts those made before it, so the third distinct state is G2; its
        // object number is taken now.
        const PdfResource resource{"G" + std::to_string(writer.graphics_states.size()),
                                   take_number(writer)};
        std::string object =
            "<< /Type /ExtGState /ca " + pdf_real(fill) + " /CA " + pdf_real(stroke);
        if (const std::string_view mode = blend_mode_name(blend); !mode.empty())
            object += " /BM " + pdf_name(mode);
        object += " >>";
        write_object(writer.file, resource.object, object);
        found = writer.graphics_states.emplace(key, resource).first;
        writer.graphics_state_order.push_back(resource);
    }
    write_operator(layers.back().buffer, {pdf_name(found->second.name)}, "gs");
}

void pop_layer(PdfWriter& writer, std::vector<ContentLayer>& layers)
{
    ContentLayer& top = layers.back();
    // A PopLayer closes the latest opening: clip levels made inside the top group close before the
    // group itself.
    if (top.clip_levels > 0) {
        write_operator(top.buffer, {}, "Q");
        --top.clip_levels;
        return;
    }
    if (layers.size() == 1)
        return;  // the page's own layer: a PopLayer with nothing open
    // Moved out before pop_back, since a reference into the vector would dangle once the element
    // is removed.
    const ContentLayer group = std::move(layers.back());
    layers.pop_back();
    const int64_t number = take_number(writer);
    // The form's bounding box is a fixed square reaching 100000 units each way from the origin,
    // and all forms share one resources object.
    write_stream(writer.file, number,
                 "/Type /XObject /Subtype /Form /Filter /FlateDecode"
                 " /BBox [-100000 -100000 100000 100000] /Resources " +
                     pdf_ref(pdf_resources_number) +
                     " /Group << /Type /Group /S /Transparency /I false /K false >>",
                 compressed_content(group.buffer));
    const PdfResource resource{"X" + std::to_string(writer.xobjects.size()), number};
    writer.xobjects.push_back(resource);
    // In the layer below, the form is drawn between q and Q, so its clip and graphics state end
    // with it.
    write_operator(layers.back().buffer, {}, "q");
    if (group.has_clip)
        clip_path(layers.back().buffer, group.clip, group.even_odd);
    set_opacity(writer, layers, group.opacity, group.opacity, group.blend);
    write_operator(layers.back().buffer, {pdf_name(resource.name)}, "Do");
    write_operator(layers.back().buffer, {}, "Q");
}

void write_content(PdfWriter& writer, std::vector<ContentLayer>& layers, const DisplayList& list,
                   const Affine& transform)
{
    // Commands are written in list order; a command of a kind not tested below writes nothing.
    for (const DrawCommand& command : list.commands) {
        if (std::holds_alternative<PopLayer>(command)) {
            pop_layer(writer, layers);
        } else if (const auto* f = std::get_if<FillPath>(&command)) {
            fill_path(writer, layers, *f, affine_multiply(transform, f->transform));
        } else if (const auto* s = std::get_if<StrokePath>(&command)) {
            stroke_path(writer, layers, *s, affine_multiply(transform, s->transform));
        } else if (const auto* g = std::get_if<GradientFill>(&command)) {
            fill_gradient(writer, layers, *g, affine_multiply(transform, g->transform));
        } else if (const auto* gs = std::get_if<GradientStroke>(&command)) {
            stroke_gradient(writer, layers, *gs, affine_multiply(transform, gs->transform));
        } else if (const auto* l = std::get_if<PushLayer>(&command)) {
            push_layer(layers, *l, affine_multiply(transform, l->transform));
        } else if (const auto* t = std::get_if<DrawText>(&command)) {
            const Affine m = affine_multiply(transform, t->transform);
            if (is_invertible_transform(m) &&
                !(t->layout && is_beyond_content_range(m, t->layout->width, t->layout->height)))
                write_text(writer, layers, *t, m);
        } else if (const auto* i = std::get_if<DrawImage>(&command)) {
            draw_image(writer, layers, *i, affine_multiply(transform, i->transform));
        } else if (const auto* p = std::get_if<DrawPicture>(&command)) {
            const Affine m = affine_multiply(transform, p->transform);
            // Nested lists write into the same layers under m, so their PushLayer and PopLayer
            // commands pair with the stack as it stands.
            if (p->picture && is_finite(m))
                write_content(writer, layers, p->picture->list, m);
        } else if (const auto* n = std::get_if<DrawList>(&command)) {
            const Affine m = affine_multiply(transform, n->transform);
            if (n->list && is_finite(m))
                write_content(writer, layers, *n->list, m);
        }
    }
}

}  // namespace quorin
