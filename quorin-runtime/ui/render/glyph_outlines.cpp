// quorin-runtime/ui/render/glyph_outlines.cpp: glyph contours through
// HarfBuzz's drawing callbacks on the font that Pango shaped each run with.
#include "quorin-runtime/ui/render/glyph_outlines.h"

#include "quorin-runtime/ui/render/layout_runs.h"

#include <hb.h>
#include <pango/pango.h>

namespace quorin {

namespace {

// Where a glyph's contours go: font units scaled to pixels, y flipped from
// the font's upwards to the layout's downwards, moved to the glyph's origin.
struct Pen {
    Path* path = nullptr;
    double x = 0.0, y = 0.0;    // the glyph's origin in the layout
    double sx = 0.0, sy = 0.0;  // pixels per unit of the font's scale
    bool open = false;          // a contour was begun and not closed
    Point at(float fx, float fy) const { return {x + fx * sx, y - fy * sy}; }
};

void pen_move(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    auto* pen = static_cast<Pen*>(data);
    move_to(*pen->path, pen->at(x, y));
    pen->open = true;
}

void pen_line(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*)
{
    auto* pen = static_cast<Pen*>(data);
    line_to(*pen->path, pen->at(x, y));
}

void pen_quad(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y,
              void*)
{
    auto* pen = static_cast<Pen*>(data);
    quad_to(*pen->path, pen->at(cx, cy), pen->at(x, y));
}

void pen_cubic(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x,
               float c2y, float x, float y, void*)
{
    auto* pen = static_cast<Pen*>(data);
    curve_to(*pen->path, pen->at(c1x, c1y), pen->at(c2x, c2y), pen->at(x, y));
}

void pen_close(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*)
{
    auto* pen = static_cast<Pen*>(data);
    close_path(*pen->path);
    pen->open = false;
}

// One set of callbacks for every thread; HarfBuzz's objects are thread-safe
// once made immutable.
hb_draw_funcs_t* draw_funcs()
{
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, pen_move, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, pen_line, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, pen_quad, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, pen_cubic, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, pen_close, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

double em_pixels(PangoFont* font)
{
    PangoFontDescription* d = pango_font_describe_with_absolute_size(font);
    const double size = double(pango_font_description_get_size(d)) / PANGO_SCALE;
    pango_font_description_free(d);
    return size;
}

}  // namespace

Path layout_outline(const TextLayout& layout)
{
    Path path;
    for (const PlacedGlyphRun& run : layout_glyph_runs(layout)) {
        PangoFont* font = run.run->item->analysis.font;
        hb_font_t* hb = font ? pango_font_get_hb_font(font) : nullptr;
        if (!hb)
            continue;
        int x_scale = 0, y_scale = 0;
        hb_font_get_scale(hb, &x_scale, &y_scale);
        const double em = em_pixels(font);
        if (x_scale == 0 || y_scale == 0 || !(em > 0.0))
            continue;
        const PangoGlyphString* glyphs = run.run->glyphs;
        int64_t advance = 0;  // Pango units, summed as the renderer places glyphs
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = glyphs->glyphs[i];
            const bool drawn =
                g.glyph != PANGO_GLYPH_EMPTY && (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0;
            if (drawn) {
                Pen pen{&path, run.x + double(advance + g.geometry.x_offset) / PANGO_SCALE,
                        run.baseline + double(g.geometry.y_offset) / PANGO_SCALE, em / x_scale,
                        em / y_scale};
                hb_font_get_glyph_shape(hb, g.glyph, draw_funcs(), &pen);
                if (pen.open)
                    close_path(path);
            }
            advance += g.geometry.width;
        }
    }
    return path;
}

}  // namespace quorin
