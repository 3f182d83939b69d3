// app/model_panel/item_actions.cpp: the list actions of the model panel.
#include "app/model_panel/item_actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/doc/ids.h"
#include "app/doc/numbers.h"
#include "app/doc/points.h"
#include "app/doc/shapes.h"
#include "geo/geometry/polygon.h"
#include "geo/geometry/section.h"
#include "quorin-runtime/lib/number_text.h"

namespace app {

namespace {

using quorin::Array;
using quorin::Str;

// Where new items go: the extent of the drawable regions and the ground on it.
struct Placement {
    // The region polygons the extent and ground heights are taken from. Each item action computes
    // them afresh from the document.
    Array<geo::RegionPolygon> polygons;
    // The defaults cover a 1 by 1 square. placement_of always overwrites all four values from the
    // bounding box.
    double xmin = 0, ymin = 0, xmax = 1, ymax = 1;

    double width() const { return xmax - xmin; }
    double height() const { return ymax - ymin; }
    // The centre of the extent across x. New bars and the first wall are placed here.
    double middle() const { return (xmin + xmax) * 0.5; }
    // The highest ground on the vertical line at x, or ymax where there is none.
    double ground_at(double x) const
    {
        // Where the vertical line meets no region, ymax is returned, so an item there sits level
        // with the top of the extent.
        const geo::Section section = geo::vertical_section(polygons, x);
        return section.tops.empty() ? ymax : section.tops.at(0);
    }
};

Placement placement_of(const Document& document)
{
    Placement p;
    p.polygons = region_polygons(document);
    // The box is read as xmin, ymin, xmax, ymax in that order.
    const Array<double> box = geo::bounding_box(p.polygons);  // [0, 0, 1, 1] for none
    p.xmin = box.at(0);
    p.ymin = box.at(1);
    p.xmax = box.at(2);
    p.ymax = box.at(3);
    return p;
}

template <class Item> int64_t new_id(const Array<Item>& items)
{
    // The ids are collected in list order, and next_id chooses the new one from them.
    Array<int64_t> ids = Array<int64_t>::with_capacity(items.size());
    for (const Item& item : items)
        ids.push(item.id);
    return next_id(ids);
}

template <class Item> bool holds(const Array<Item>& items, int64_t position)
{
    // Negative positions and positions at or past the end both count as stale.
    return position >= 0 && position < items.size();
}

// The number a text holds, or `fallback` when it holds none.
double number_or(const Str& text, double fallback)
{
    const ParsedNumber n = parse_number(text);
    // A text that doesn't parse falls back. Callers use 0 for corner coordinates and the middle of
    // the extent for bar and wall x.
    return n.ok ? n.value : fallback;
}

Str numbered(const Str& word, int64_t id)
{
    // The word is followed directly by the id: "Soil " with id 7 gives "Soil 7".
    return quorin::str_interpolate({quorin::interp_str(word), quorin::interp_int(id)});
}

// Commits and removes the item at `position` of the list that `list_of` picks
// out of the document; nothing at all when the position is stale.
template <class ListOf>
void remove_item(Document& document, const CommitClosure& on_commit, int64_t position,
                 ListOf list_of)
{
    // A stale position commits nothing. After the commit the list is looked up again and the
    // position checked once more before anything is removed.
    if (!holds(list_of(document), position))
        return;
    on_commit();
    auto& list = list_of(document);
    if (holds(list, position))
        list.remove(position);
}

}  // namespace

// ---- Soils tab ----

void add_soil(Document& document, PictureState& picture, const CommitClosure& on_commit)
{
    // The commit runs first so the new soil forms its own undo step. picture.soil then selects the
    // new soil by id.
    on_commit();
    const int64_t id = new_id(document.soils);
    Soil soil = default_soil();
    soil.id = id;
    soil.name = numbered("Soil "_s, id);
    document.soils.push(std::move(soil));
    picture.soil = id;
}

void remove_soil(Document& document, PictureState& picture, const CommitClosure& on_commit,
                 int64_t soil)
{
    // The last remaining soil is never removed: at least two are needed before anything happens.
    if (!holds(document.soils, soil) || document.soils.size() < 2)
        return;
    on_commit();
    if (!holds(document.soils, soil))
        return;
    const int64_t removed = document.soils.at(soil).id;
    // Every soil with that id goes: ids can repeat in a file.
    for (int64_t i = document.soils.size() - 1; i >= 0; --i) {
        if (document.soils.at(i).id == removed)
            document.soils.remove(i);
    }
    // The list can be empty only when every soil shared the removed id. For example, [4, 4] leaves
    // none, and the regions then get soil 1.
    const int64_t replacement = document.soils.empty() ? 1 : document.soils.at(0).id;
    for (int64_t i = 0; i < document.regions.size(); ++i) {
        if (document.regions.at(i).soil == removed)
            document.regions.mut(i).soil = replacement;
    }
    // The selection moves to the replacement soil, so it never names a soil that is gone.
    picture.soil = replacement;
}

void select_soil(const Document& document, PictureState& picture, int64_t soil)
{
    if (holds(document.soils, soil))
        picture.soil = document.soils.at(soil).id;
}

// ---- Geometry tab ----

void add_ground_box(Document& document, PictureState& picture, const CommitClosure& on_commit)
{
    on_commit();
    // Without regions, the box is 30 m wide and 10 m deep, with its corner at the origin.
    Array<double> corners{0, 0, 30, 0, 30, 10, 0, 10};
    if (!document.regions.empty()) {
        // Under the lowest ground, as wide as the extent; std::round takes
        // halves away from zero, so 4.5 m gives 5.
        const Placement e = placement_of(document);
        // Using the extent's height: 15 m gives 4.5, rounded to 5, and a bottom 5 m below ymin. A
        // height of 1 m gives 0.3, rounded to 0, which is raised to the 1 m minimum.
        const double depth = std::max(std::round(0.3 * e.height()), 1.0);
        const double bottom = e.ymin - depth;
        // The corners are in the same order as the default box. The box's top side lies along
        // ymin, the extent's lowest y.
        corners = {e.xmin, bottom, e.xmax, bottom, e.xmax, e.ymin, e.xmin, e.ymin};
    }
    const int64_t id = new_id(document.regions);
    // The first soil's id is used, or 1 when the list is empty, the same fallback remove_soil
    // uses.
    const int64_t soil = document.soils.empty() ? 1 : document.soils.at(0).id;
    document.regions.push(Region{.id = id,
                                 .name = numbered("Region "_s, id),
                                 .soil = soil,
                                 .points = coords_to_points(corners),
                                 .size = {}});
    // The new region becomes selected with no corner, so the corners table shows it next.
    picture.region = id;
    picture.corner = -1;
}

void remove_region(Document& document, PictureState& picture, const CommitClosure& on_commit,
                   int64_t region)
{
    if (!holds(document.regions, region))
        return;
    on_commit();
    if (!holds(document.regions, region))
        return;
    const int64_t removed = document.regions.at(region).id;
    // A backward scan that removes every region sharing the id, as remove_soil does for soils.
    for (int64_t i = document.regions.size() - 1; i >= 0; --i) {
        if (document.regions.at(i).id == removed)
            document.regions.remove(i);
    }
    if (picture.region == removed) {
        // When the selected region is removed, the selection moves to the first remaining region,
        // or to 0 when none is left.
        picture.region = document.regions.empty() ? 0 : document.regions.at(0).id;
        picture.corner = -1;
    }
}

void add_corner_after(Document& document, PictureState& picture, const CommitClosure& on_commit,
                      int64_t region, int64_t corner)
{
    // One test is used before and after the commit, so a corner is added only where both positions
    // still hold.
    auto stale = [&] {
        return !holds(document.regions, region) ||
               !holds(document.regions.at(region).points, corner);
    };
    if (stale())
        return;
    on_commit();
    if (stale())
        return;
    const Array<Point>& points = document.regions.at(region).points;
    const Point& p = points.at(corner);
    // The modulo wraps the last corner onto the first. With 4 corners, corner 3 pairs with corner
    // 0, so the new corner lands on the closing side.
    const Point& q = points.at((corner + 1) % points.size());
    // A coordinate that doesn't parse counts as 0. For example, corners (0, 0) and (5, 3) give a
    // middle at 2.5, 1.5, formatted to 3 places.
    const double x = (number_or(p.x, 0) + number_or(q.x, 0)) * 0.5;
    const double y = (number_or(p.y, 0) + number_or(q.y, 0)) * 0.5;
    Point middle{format_number(x, 3), format_number(y, 3)};
    document.regions.mut(region).points.insert(corner + 1, std::move(middle));
    // The new corner, at position corner + 1, becomes the selected one.
    picture.corner = corner + 1;
}

void remove_corner(Document& document, PictureState& picture, const CommitClosure& on_commit,
                   int64_t region, int64_t corner)
{
    // Removal is refused at 3 corners or fewer, so a region always keeps at least three.
    auto refused = [&] {
        return !holds(document.regions, region) ||
               !holds(document.regions.at(region).points, corner) ||
               document.regions.at(region).points.size() <= 3;
    };
    if (refused())
        return;
    on_commit();
    if (refused())
        return;
    document.regions.mut(region).points.remove(corner);
    picture.corner = -1;
}

// ---- Water tab ----

void add_table_point(Document& document, const CommitClosure& on_commit)
{
    on_commit();
    const Placement e = placement_of(document);
    if (document.table.empty()) {
        // The first table is a level line at 60% of the height, spanning the extent. With ymin 0
        // and height 10, both points get y 6.
        const Str y = format_number(e.ymin + 0.6 * e.height(), 2);
        document.table.push(Point{format_number(e.xmin, 4), y});
        document.table.push(Point{format_number(e.xmax, 4), y});
        return;
    }
    const Point& last = document.table.back();
    // fmin gives xmax for a result that is not a number.
    const double x = std::fmin(e.xmax, number_or(last.x, 0) + 0.2 * e.width());
    // The new point copies the last point's y text, so the table continues level.
    Point next{format_number(x, 2), last.y};
    document.table.push(std::move(next));
}

void remove_table_point(Document& document, const CommitClosure& on_commit, int64_t point)
{
    remove_item(document, on_commit, point, [](Document& d) -> auto& { return d.table; });
}

void add_water_level(Document& document, const CommitClosure& on_commit)
{
    on_commit();
    const Placement e = placement_of(document);
    // The first level sits at xmin, 80% of the way up the height. Later levels sit at xmax, 30% of
    // the way up.
    const bool first = document.heads.empty();
    const Str x = format_number(first ? e.xmin : e.xmax, 4);
    document.heads.push(
        WaterLevel{.id = new_id(document.heads),
                   .head = format_number(e.ymin + (first ? 0.8 : 0.3) * e.height(), 2),
                   .x1 = x,
                   .x2 = x,
                   .after = {}});
}

void remove_water_level(Document& document, const CommitClosure& on_commit, int64_t level)
{
    remove_item(document, on_commit, level, [](Document& d) -> auto& { return d.heads; });
}

// ---- Loads tab ----

void add_surcharge(Document& document, const CommitClosure& on_commit)
{
    on_commit();
    const Placement e = placement_of(document);
    // The surcharge spans 10% to 25% of the width from xmin, with q1 set to 10 and q2 left empty.
    document.surcharges.push(Surcharge{.id = new_id(document.surcharges),
                                       .x1 = format_number(e.xmin + 0.1 * e.width(), 1),
                                       .x2 = format_number(e.xmin + 0.25 * e.width(), 1),
                                       .q1 = "10"_s,
                                       .q2 = {}});
}

void remove_surcharge(Document& document, const CommitClosure& on_commit, int64_t surcharge)
{
    remove_item(document, on_commit, surcharge, [](Document& d) -> auto& { return d.surcharges; });
}

void add_line_load(Document& document, const CommitClosure& on_commit)
{
    on_commit();
    const Placement e = placement_of(document);
    // The line load is placed at 20% of the width from xmin, with a downward value of 50 and a
    // rightward value of 0.
    document.lineLoads.push(LineLoad{.id = new_id(document.lineLoads),
                                     .x = format_number(e.xmin + 0.2 * e.width(), 1),
                                     .down = "50"_s,
                                     .right = "0"_s});
}

void remove_line_load(Document& document, const CommitClosure& on_commit, int64_t load)
{
    remove_item(document, on_commit, load, [](Document& d) -> auto& { return d.lineLoads; });
}

// ---- Support tab ----

void new_bar(Document& document, PictureState& picture, const CommitClosure& on_commit,
             BarKind kind)
{
    on_commit();
    const Placement e = placement_of(document);
    Bar bar = default_bar();
    bar.id = new_id(document.bars);
    bar.kind = kind;
    // With no bar before it, the new bar starts at the middle of the extent.
    double x = e.middle();
    if (!document.bars.empty()) {
        // The settings of the last bar, whatever its kind, and its place.
        const Bar& last = document.bars.back();
        bar.angle = last.angle;
        bar.length = last.length;
        bar.side = last.side;
        bar.capacity = last.capacity;
        bar.spacing = last.spacing;
        bar.bond = last.bond;
        bar.ea = last.ea;
        bar.free = last.free;
        bar.plate = last.plate;
        // A last x that doesn't parse falls back to the middle, so the new bar stands where the
        // last one does.
        x = number_or(last.x, e.middle());
    }
    // These are applied after the copy from the last bar, so a geogrid always gets angle 0 and no
    // plate, whatever the last bar had.
    if (kind == BarKind::geogrid) {
        bar.angle = "0"_s;
        bar.plate = false;
    }
    bar.x = format_number(x, 2);
    // The bar's y is the highest ground at its x, or ymax where no region lies beneath it.
    bar.y = format_number(e.ground_at(x), 2);
    const int64_t id = bar.id;
    document.bars.push(std::move(bar));
    picture.bar = id;
    // The wall selection becomes 0, the value remove_region also uses when no id is left, so only
    // the new bar is selected.
    picture.wall = 0;
}

void add_nail(Document& document, PictureState& picture, const CommitClosure& on_commit)
{
    new_bar(document, picture, on_commit, BarKind::nail);
}

void add_anchor(Document& document, PictureState& picture, const CommitClosure& on_commit)
{
    new_bar(document, picture, on_commit, BarKind::anchor);
}

void add_geogrid(Document& document, PictureState& picture, const CommitClosure& on_commit)
{
    new_bar(document, picture, on_commit, BarKind::geogrid);
}

void add_wall(Document& document, PictureState& picture, const CommitClosure& on_commit)
{
    on_commit();
    const Placement e = placement_of(document);
    Wall wall = default_wall();
    wall.id = new_id(document.walls);
    double x = e.middle();
    if (!document.walls.empty()) {
        const Wall& last = document.walls.back();
        wall.ea = last.ea;
        wall.ei = last.ei;
        wall.moment = last.moment;
        wall.rough = last.rough;
        wall.tight = last.tight;
        // Each new wall stands 10% of the width to the right of the last one. For an extent 30 m
        // wide, a last wall at 12 gives 15.
        x = number_or(last.x, e.middle()) + 0.1 * e.width();
    }
    const double top = e.ground_at(x);
    wall.x = format_number(x, 2);
    wall.top = format_number(top, 2);
    // The toe lies halfway between the top and ymin. A top at 10 with ymin 0 gives a toe at 5.
    wall.toe = format_number((top + e.ymin) * 0.5, 2);
    const int64_t id = wall.id;
    document.walls.push(std::move(wall));
    picture.wall = id;
    // The bar selection becomes 0, mirroring new_bar, so only the new wall is selected.
    picture.bar = 0;
}

void remove_bar(Document& document, const CommitClosure& on_commit, int64_t bar)
{
    remove_item(document, on_commit, bar, [](Document& d) -> auto& { return d.bars; });
}

void remove_wall(Document& document, const CommitClosure& on_commit, int64_t wall)
{
    remove_item(document, on_commit, wall, [](Document& d) -> auto& { return d.walls; });
}

}  // namespace app
