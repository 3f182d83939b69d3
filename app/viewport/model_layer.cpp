// app/viewport/model_layer.cpp: the model layer and the soil palette.
#include "app/viewport/model_layer.h"

#include <cmath>

#include "app/doc/numbers.h"
#include "app/doc/points.h"
#include "app/viewport/bars_and_walls.h"
#include "app/viewport/fitting.h"
#include "app/viewport/picture_style.h"
#include "app/viewport/water_and_loads.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/ui/canvas/canvas.h"

namespace app {
namespace {

using quorin::Alignment;
using quorin::Array;
using quorin::FontWeight;
using quorin::Str;
using quorin::ThemeColour;

// The theme's colours that the editing aids use; they follow the light or dark
// theme, unlike the colours of the things of the model.
constexpr ThemeColour theme_orange = quorin::entry_colour(quorin::ThemeEntry::orange);
constexpr ThemeColour theme_blue = quorin::entry_colour(quorin::ThemeEntry::blue);

// The text as typed, then the unit.
Str with_unit(const Str& prefix, const Str& text, std::string_view unit)
{
    Str out = prefix;
    out += text;
    out += unit;
    return out;
}

// The position of the first soil with the id, 0 when none has it.
int64_t soil_index(const Document& document, int64_t soil_id)
{
    for (int64_t i = 0; i < document.soils.size(); ++i) {
        if (document.soils.at(i).id == soil_id)
            return i;
    }
    return 0;
}

// ---- Regions ----

// Closer than this to the handle drawn before it, a corner gets none: on a
// surveyed ground line of thousands of corners a handle and a number each would
// be a smudge that costs as much to draw as the rest of the picture. The
// active corner always has its handle; zooming in brings the others back.
constexpr double handle_spacing = 12.0;

void draw_corner_handles(ViewTransform view, const Array<double>& coords, int64_t active)
{
    std::optional<CanvasPoint> last;
    for (int64_t i = 0; i < coords.size() / 2; ++i) {
        const CanvasPoint p = to_canvas(view, coords.at(2 * i), coords.at(2 * i + 1));
        const bool is_active = i == active;
        if (!is_active && last && std::hypot(p.x - last->x, p.y - last->y) < handle_spacing)
            continue;
        last = p;
        const ThemeColour& fill = is_active ? theme_orange : theme_background;
        const ThemeColour& outline = is_active ? theme_orange : theme_blue;
        quorin::canvas_fill_rounded_rect(p.x - 4.0, p.y - 4.0, 8.0, 8.0, fill, 0.0);
        quorin::canvas_stroke_rounded_rect(p.x - 4.0, p.y - 4.0, 8.0, 8.0, outline, 1.5, 0.0);
        char buf[quorin::int_text_capacity];
        draw_label(Str(quorin::int_to_text(i + 1, buf)), p.x + 7.0, p.y - 6.0, 10.0,
                   theme_secondary, FontWeight::regular, Alignment::bottom_leading);
    }
}

void draw_regions(ViewTransform view, const Document& document, const PictureState& picture,
                  bool editing)
{
    for (const Region& region : document.regions) {
        const ReadCoords corners = region_coords(region);
        if (!corners.ok || corners.coords.size() < 6)
            continue;
        Array<double> mapped = Array<double>::with_capacity(corners.coords.size());
        for (int64_t i = 0; i + 1 < corners.coords.size(); i += 2) {
            const CanvasPoint p = to_canvas(view, corners.coords.at(i), corners.coords.at(i + 1));
            mapped.push(p.x);
            mapped.push(p.y);
        }
        quorin::canvas_begin_path();
        quorin::canvas_polyline(mapped, true);
        quorin::canvas_fill_path(soil_colour(soil_index(document, region.soil)), false);
        // Selection 0 stands for none, as for bars and walls: a region whose id
        // is 0 is not highlighted while nothing is selected.
        const bool highlighted = editing && picture.region != 0 && region.id == picture.region;
        stroke_solid(highlighted ? theme_blue : region_outline, highlighted ? 2.0 : 1.0);
        if (highlighted && picture.modelTab == ModelTab::geometry)
            draw_corner_handles(view, corners.coords, picture.corner);
    }
}

// ---- Water ----

void draw_water_table(ViewTransform view, const Document& document,
                      const Array<geo::RegionPolygon>& polygons, const PictureState& picture,
                      bool editing)
{
    const Array<double> points = parse_points(document.table);
    const int64_t count = points.size() / 2;
    const Array<double> extent = model_extent(document, polygons);
    const double xmin = extent.at(0), xmax = extent.at(2);
    if (count >= 2) {
        // The table carried level to the model's edges from its first and last
        // points; a point beyond an edge gives a segment of no length.
        const double x0 = points.at(0), y0 = points.at(1);
        const double xn = points.at(2 * count - 2), yn = points.at(2 * count - 1);
        const CanvasPoint a = to_canvas(view, std::fmin(x0, xmin), y0);
        const CanvasPoint b = to_canvas(view, x0, y0);
        const CanvasPoint c = to_canvas(view, xn, yn);
        const CanvasPoint d = to_canvas(view, std::fmax(xn, xmax), yn);
        quorin::canvas_begin_path();
        quorin::canvas_move_to(a.x, a.y);
        quorin::canvas_line_to(b.x, b.y);
        quorin::canvas_move_to(c.x, c.y);
        quorin::canvas_line_to(d.x, d.y);
        quorin::canvas_stroke_path(water_blue, 1.5, Array<double>{6.0, 4.0});
    }
    draw_water_line(view, points, false);

    const ParsedNumber level = parse_number(document.drawdownLevel);
    if (document.drawdown && level.ok) {
        const CanvasPoint a = to_canvas(view, xmin, level.value);
        const CanvasPoint b = to_canvas(view, xmax, level.value);
        dashed_line(a.x, a.y, b.x, b.y, marker_red, 1.5, Array<double>{3.0, 3.0});
        draw_label(with_unit("after the drawdown: "_s, document.drawdownLevel, " m"), b.x - 4.0,
                   b.y - 3.0, 10.0, marker_red, FontWeight::medium, Alignment::bottom_trailing);
    }

    if (picture.modelTab == ModelTab::water && editing) {
        for (int64_t i = 0; i < count; ++i) {
            const CanvasPoint p = to_canvas(view, points.at(2 * i), points.at(2 * i + 1));
            quorin::canvas_fill_circle(p.x, p.y, 4.5, theme_background);
            quorin::canvas_stroke_circle(p.x, p.y, 4.5, water_blue, 1.5);
        }
    }
}

void draw_water_levels(ViewTransform view, const Document& document)
{
    for (const WaterLevel& level : document.heads) {
        const ParsedNumber head = parse_number(level.head);
        const ParsedNumber x1 = parse_number(level.x1), x2 = parse_number(level.x2);
        if (!head.ok || !x1.ok || !x2.ok)
            continue;
        const double a = std::fmin(x1.value, x2.value), b = std::fmax(x1.value, x2.value);
        // A level given at a single x shows as a line 28 px long centred on it.
        const double pad = std::fabs(x2.value - x1.value) < 1e-9 ? 14.0 / view.scale : 0.0;
        draw_water_line(view, Array<double>{a - pad, head.value, b + pad, head.value}, false);
        const double middle = to_canvas(view, (x1.value + x2.value) / 2, 0.0).x;
        draw_label(with_unit(Str(), level.head, " m"), middle,
                   to_canvas(view, 0.0, head.value).y - 14.0, 10.0, water_blue, FontWeight::medium,
                   Alignment::bottom);

        const ParsedNumber after = parse_number(level.after);
        if (!document.drawdown || !after.ok)
            continue;
        const CanvasPoint p = to_canvas(view, a - pad, after.value);
        const CanvasPoint q = to_canvas(view, b + pad, after.value);
        dashed_line(p.x, p.y, q.x, q.y, marker_red, 1.5, Array<double>{3.0, 3.0});
        draw_label(with_unit("after: "_s, level.after, " m"), middle, p.y + 4.0, 10.0, marker_red,
                   FontWeight::medium, Alignment::top);
    }
}

// ---- The earthquake note ----

void draw_seismic_note(ViewTransform view, const Document& document)
{
    // A coefficient that is no number counts as 0.
    const double kh = parse_number(document.kh).value;
    const double kv = parse_number(document.kv).value;
    if (kh == 0.0 && kv == 0.0)
        return;
    Str note = "Seismic: kh = "_s;
    note += format_number(kh, 4);
    note += kh > 0.0 ? " →" : kh < 0.0 ? " ←" : "";
    note += ", kv = ";
    note += format_number(kv, 4);
    // A positive kv adds to the weight: it acts downwards.
    note += kv > 0.0 ? " ↓" : kv < 0.0 ? " ↑" : "";
    draw_plain_text(note, view.width - 12.0, 12.0, 11.0, theme_secondary, FontWeight::regular,
                    Alignment::top_trailing);
}

// ---- Editing aids ----

void draw_new_region(ViewTransform view, const PictureState& picture)
{
    const int64_t count = picture.picked.size() / 2;
    Array<double> line = Array<double>::with_capacity(2 * count + 2);
    for (int64_t i = 0; i < count; ++i) {
        const CanvasPoint p =
            to_canvas(view, picture.picked.at(2 * i), picture.picked.at(2 * i + 1));
        line.push(p.x);
        line.push(p.y);
    }
    const CanvasPoint preview = to_canvas(view, picture.hoverX, picture.hoverY);
    if (picture.hovering) {
        line.push(preview.x);
        line.push(preview.y);
    }
    if (line.size() >= 4) {
        quorin::canvas_begin_path();
        quorin::canvas_polyline(line, false);
        quorin::canvas_stroke_path(theme_blue, 2.0, Array<double>{6.0, 4.0});
    }
    for (int64_t i = 0; i < count; ++i)
        quorin::canvas_fill_circle(line.at(2 * i), line.at(2 * i + 1), 3.5, theme_blue);
    if (picture.hovering) {
        Str label = format_number(picture.hoverX, 3);
        label += ", ";
        label += format_number(picture.hoverY, 3);
        draw_label(label, preview.x + 10.0, preview.y - 10.0, 11.0, theme_blue, FontWeight::regular,
                   Alignment::bottom_leading);
    }
}

void draw_snap_hint(ViewTransform view, const PictureState& picture)
{
    const CanvasPoint s = to_canvas(view, picture.snapX, picture.snapY);
    const double x = s.x, y = s.y;
    const char* word = nullptr;
    switch (picture.snapKind) {
    case SnapKind::corner:
        quorin::canvas_stroke_rounded_rect(x - 7.0, y - 7.0, 14.0, 14.0, theme_orange, 2.0, 0.0);
        word = "corner";
        break;
    case SnapKind::middle:
        quorin::canvas_begin_path();
        quorin::canvas_polyline(Array<double>{x, y - 8.0, x + 8.0, y + 6.0, x - 8.0, y + 6.0},
                                true);
        stroke_solid(theme_orange, 2.0);
        word = "middle";
        break;
    case SnapKind::side:
        quorin::canvas_line(x - 6.0, y - 6.0, x + 6.0, y + 6.0, theme_orange, 2.0);
        quorin::canvas_line(x - 6.0, y + 6.0, x + 6.0, y - 6.0, theme_orange, 2.0);
        word = "on side";
        break;
    default:  // none and grid show nothing
        return;
    }
    draw_label(Str(std::string_view(word)), x + 11.0, y + 9.0, 10.0, theme_orange,
               FontWeight::medium, Alignment::top_leading);
}

// The soil palette, by n & 7.
constexpr ThemeColour palette[8] = {
    rgb_colour(224, 201, 158), rgb_colour(178, 199, 163), rgb_colour(201, 172, 152),
    rgb_colour(171, 192, 213), rgb_colour(218, 209, 174), rgb_colour(193, 174, 203),
    rgb_colour(163, 203, 197), rgb_colour(226, 183, 172),
};

}  // namespace

ThemeColour soil_colour(int64_t n)
{
    return palette[n & 7];
}

void draw_model(ViewTransform view, const Document& document,
                const Array<geo::RegionPolygon>& polygons, const PictureState& picture,
                bool editing)
{
    draw_model_under_pointer(view, document, polygons, picture, editing);
    draw_pointer_aids(view, picture, editing);
}

void draw_model_under_pointer(ViewTransform view, const Document& document,
                              const Array<geo::RegionPolygon>& polygons,
                              const PictureState& picture, bool editing)
{
    draw_regions(view, document, picture, editing);
    if (document.water == WaterMode::table)
        draw_water_table(view, document, polygons, picture, editing);
    else if (document.water == WaterMode::seepage)
        draw_water_levels(view, document);
    draw_loads(view, document, polygons);
    const bool on_support = editing && picture.modelTab == ModelTab::support;
    draw_reinforcement(view, document, polygons, on_support ? picture.bar : 0, Array<double>{});
    draw_walls(view, document, on_support ? picture.wall : 0);
    draw_seismic_note(view, document);
}

void draw_pointer_aids(ViewTransform view, const PictureState& picture, bool editing)
{
    if (editing && picture.drawing == Drawing::region)
        draw_new_region(view, picture);
    if (editing && picture.pointerInside)
        draw_snap_hint(view, picture);
}

}  // namespace app
