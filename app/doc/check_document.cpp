// app/doc/check_document.cpp: the validation steps, one function each, in the
// order their messages appear. Each step reads its inputs through check_number,
// so a value contributes at most one message of its own, and appends a message the
// moment its test fails.
#include "app/doc/check_document.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/doc/numbers.h"
#include "app/doc/points.h"
#include "app/doc/shapes.h"
#include "geo/geometry/outline_crossing.h"
#include "geo/geometry/polygon.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {

// A point of the ground, a bar, a wall, the water table, a water level (before
// and after a drawdown) or a given circle's centre may lie no farther out than
// 1000 km, far beyond any slope. Much farther and the meshing's tolerances, sums
// of squares and the steps of its searches lose their meaning (a corner at
// y = -1e200 kept the mesh from ever finishing), and a head 1e29 m up drives a
// seepage whose flow and pore pressures mean nothing.
bool too_far(double x, double y)
{
    return !(std::fabs(x) <= farthest && std::fabs(y) <= farthest);
}

namespace {

using quorin::Array;
using quorin::Str;

constexpr double no_bound = 1e30;

// Whether a level read with check_number lies too far out. One past the range
// has its message already, so a value still gets only one.
bool too_far_level(double level)
{
    return std::fabs(level) > farthest && std::fabs(level) <= no_bound;
}

// Whether some point of a flat coordinate list lies too far out.
bool has_far_point(const Array<double>& coords)
{
    const double* c = coords.data();
    for (int64_t k = 0; k + 1 < coords.size(); k += 2) {
        if (too_far(c[k], c[k + 1]))
            return true;
    }
    return false;
}

Str text(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (const std::string_view p : parts)
        s += p;
    return Str(s);
}

bool is_blank(const Str& s)
{
    return quorin::trim_white_space(s.view()).empty();
}

// The number as an integer, truncated toward zero. The value is finite (the
// parser refuses the rest) but may be far outside 64 bits ("1e300" for the
// iteration limit, already reported out of range); converting such a double is
// undefined, so it saturates instead.
int64_t truncate_to_int(double v)
{
    constexpr double two_to_63 = 9223372036854775808.0;
    if (v >= two_to_63)
        return INT64_MAX;
    if (v < -two_to_63)
        return INT64_MIN;
    return int64_t(v);
}

double distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

bool in_ground(const Array<geo::RegionPolygon>& regions, double x, double y)
{
    return geo::region_at(regions, x, y) >= 0;
}

// ---- Soils ----

void check_soils(const Document& doc, geo::AnalysisModel& m)
{
    if (doc.soils.empty())
        m.errors.push("There are no soils."_s);
    for (const Soil& soil : doc.soils) {
        const std::string label = text({"Soil \"", soil.name.view(), "\":"}).std_string();
        auto read = [&](const Str& value, std::string_view suffix, double lo, double hi) {
            return check_number(m.errors, value, text({label, suffix}), lo, hi);
        };
        geo::ModelSoil s;
        s.name = soil.name;
        s.gamma = read(soil.gamma, " unit weight", 0.1, 100);
        s.gammaSat = read(soil.gammaSat, " saturated unit weight", 0.1, 100);
        s.c = read(soil.c, " cohesion", 0, no_bound);
        s.phi = read(soil.phi, " friction angle", 0, 75);
        s.psi = read(soil.psi, " dilation angle", 0, 75);
        s.e = read(soil.e, " Young's modulus", 1, no_bound);
        s.nu = read(soil.nu, " Poisson's ratio", 0, 0.49);
        s.kx = read(soil.kx, " permeability kx", 1e-20, no_bound);
        s.ky = read(soil.ky, " permeability ky", 1e-20, no_bound);
        s.ru = read(soil.ru, " ru", 0, 1);
        s.drains = soil.drains;
        s.bbar = read(soil.bbar, " B-bar", 0, 1);
        // A c or φ that isn't a number has its own message; its 0 says nothing of
        // the soil's strength.
        const bool strength_read = parse_number(soil.c).ok && parse_number(soil.phi).ok;
        if (strength_read && s.c <= 0 && s.phi <= 0)
            m.errors.push(text({label, " has no strength (c and φ are both zero)."}));
        m.built.soils.push(s);
    }
}

// ---- Regions ----

// The outline without corners that repeat the corner before them in the
// document's list (the first compared with the last). Every corner is compared
// with its original neighbour, so a run of equal corners keeps only its last.
Array<double> without_repeated_corners(const Array<double>& coords)
{
    const int64_t n = coords.size() / 2;
    if (n < 2)
        return coords;
    const double* c = coords.data();
    Array<double> kept = Array<double>::with_capacity(2 * n);
    for (int64_t i = 0; i < n; ++i) {
        const int64_t j = i == 0 ? n - 1 : i - 1;
        const bool repeated =
            std::fabs(c[2 * i] - c[2 * j]) < 1e-9 && std::fabs(c[2 * i + 1] - c[2 * j + 1]) < 1e-9;
        if (!repeated) {
            kept.push(c[2 * i]);
            kept.push(c[2 * i + 1]);
        }
    }
    return kept;
}

void check_regions(const Document& doc, geo::AnalysisModel& m)
{
    if (doc.regions.empty())
        m.errors.push("There are no regions: draw the ground first."_s);
    for (const Region& region : doc.regions) {
        const std::string name = text({"Region \"", region.name.view(), "\""}).std_string();
        const ReadCoords read = region_coords(region);
        if (!read.ok) {
            m.errors.push(text({name, " has a coordinate that isn't a number."}));
            continue;
        }
        if (has_far_point(read.coords)) {
            m.errors.push(text({name, " has a corner more than ", farthest_text,
                                " from the origin: check its coordinates."}));
            continue;
        }
        Array<double> outline = without_repeated_corners(read.coords);
        if (outline.size() < 6) {
            m.errors.push(text({name, " needs at least three points."}));
            continue;
        }
        if (std::fabs(geo::signed_area(outline)) < 1e-9) {
            m.errors.push(text({name, " has no area."}));
            continue;
        }
        if (geo::outline_crosses_itself(outline)) {
            m.errors.push(text({name, " has sides that cross: move its corners so that its "
                                      "outline doesn't cross itself."}));
            continue;
        }
        int64_t soil = -1;
        for (int64_t i = 0; i < doc.soils.size(); ++i) {
            if (doc.soils.data()[i].id == region.soil) {
                soil = i;
                break;
            }
        }
        if (soil < 0) {
            m.errors.push(text({name, " has no soil."}));
            continue;
        }
        const double size = is_blank(region.size)
                                ? 0.0
                                : check_number(m.errors, region.size,
                                               text({name, ": its element size"}), 1e-6, no_bound);
        m.built.regions.push(geo::RegionPolygon{std::move(outline), soil, size});
    }
}

// ---- Water ----

void check_water_table(const Document& doc, geo::AnalysisModel& m)
{
    if (doc.drawdown) {
        m.built.drawdown = true;
        m.built.drawdownLevel = check_number(m.errors, doc.drawdownLevel,
                                             "The level the water falls to"_s, -no_bound, no_bound);
        if (too_far_level(m.built.drawdownLevel))
            m.errors.push(text({"The level the water falls to is more than ", farthest_text,
                                " from the origin: check the drawdown."}));
    }
    m.built.table = parse_points(doc.table);
    const int64_t n = m.built.table.size() / 2;
    if (n < 2 || n < doc.table.size()) {
        m.errors.push("The water table needs two or more points, all numbers."_s);
        return;
    }
    if (has_far_point(m.built.table)) {
        m.errors.push(text({"The water table has a point more than ", farthest_text,
                            " from the origin: check its points."}));
        return;
    }
    const double* t = m.built.table.data();
    for (int64_t k = 1; k < n; ++k) {
        if (t[2 * k] < t[2 * (k - 1)]) {
            m.errors.push("The water table's points must go from left to right."_s);
            return;
        }
    }
}

void check_seepage(const Document& doc, geo::AnalysisModel& m)
{
    m.built.drawdown = doc.drawdown;
    for (const WaterLevel& level : doc.heads) {
        const std::string label = "Water level " + std::to_string(level.id);
        auto read = [&](const Str& value, std::string_view suffix) {
            return check_number(m.errors, value, text({label, suffix}), -no_bound, no_bound);
        };
        geo::ModelWaterLevel w;
        w.head = read(level.head, ": its level");
        if (too_far_level(w.head))
            m.errors.push(text(
                {label, " is more than ", farthest_text, " from the origin: check its level."}));
        w.after = w.head;
        if (m.built.drawdown && !is_blank(level.after)) {
            w.after = read(level.after, ": its level after the drawdown");
            if (too_far_level(w.after))
                m.errors.push(text({label, " is more than ", farthest_text,
                                    " from the origin after the drawdown: check its level after "
                                    "the drawdown."}));
            if (w.after > w.head)
                m.errors.push(text({label, " is higher after the drawdown than before it."}));
        }
        w.x1 = read(level.x1, ": from x");
        w.x2 = read(level.x2, ": to x");
        m.built.heads.push(w);
    }
    if (doc.heads.empty())
        m.errors.push("Seepage needs at least one water level."_s);
}

void check_water(const Document& doc, geo::AnalysisModel& m)
{
    m.built.gammaW = check_number(m.errors, doc.gammaW, "The unit weight of water"_s, 0.1, 20);
    m.built.water = doc.water;
    switch (doc.water) {
    case WaterMode::none:
    case WaterMode::ru:
        break;
    case WaterMode::table:
        check_water_table(doc, m);
        break;
    case WaterMode::seepage:
        check_seepage(doc, m);
        break;
    }
}

// ---- Loads and earthquake ----

void check_loads(const Document& doc, geo::AnalysisModel& m)
{
    for (const Surcharge& load : doc.surcharges) {
        const std::string label = "Surcharge " + std::to_string(load.id);
        auto read = [&](const Str& value, std::string_view suffix) {
            return check_number(m.errors, value, text({label, suffix}), -no_bound, no_bound);
        };
        geo::ModelSurcharge s;
        s.q1 = read(load.q1, ": its pressure");
        s.q2 = is_blank(load.q2) ? s.q1 : read(load.q2, ": its end pressure");
        s.x1 = read(load.x1, ": from x");
        s.x2 = read(load.x2, ": to x");
        if (s.x1 >= s.x2) {
            m.errors.push(text({label, " must end to the right of where it starts."}));
            continue;
        }
        m.built.surcharges.push(s);
    }
    for (const LineLoad& load : doc.lineLoads) {
        const std::string label = "Line load " + std::to_string(load.id);
        auto read = [&](const Str& value, std::string_view suffix) {
            return check_number(m.errors, value, text({label, suffix}), -no_bound, no_bound);
        };
        geo::ModelLineLoad l;
        l.x = read(load.x, ": x");
        l.down = read(load.down, ": its force");
        l.right = read(load.right, ": its sideways force");
        m.built.lineLoads.push(l);
    }
    m.built.kh = check_number(m.errors, doc.kh, "The seismic coefficient kh"_s, -1, 1);
    m.built.kv = check_number(m.errors, doc.kv, "The seismic coefficient kv"_s, -1, 1);
}

// ---- Element sizes ----

void check_mesh_sizes(const Document& doc, geo::AnalysisModel& m)
{
    m.built.size = is_blank(doc.size)
                       ? auto_element_size(m.built.regions)
                       : check_number(m.errors, doc.size, "The element size"_s, 1e-6, no_bound);
    m.built.grade = doc.grade;
    const Array<double> box = geo::bounding_box(m.built.regions);
    m.built.gradeDepth = is_blank(doc.gradeDepth)
                             ? 0.2 * (box.at(3) - box.at(1))
                             : check_number(m.errors, doc.gradeDepth,
                                            "The depth of the fine elements"_s, 1e-6, no_bound);
}

// ---- Bars ----

// Where the line from the head H to the end E (which lies in the ground) enters
// the ground: H itself when it is in the ground, else the first of 200 equal
// steps along the line that is, refined by 40 halvings of the last step.
void entry_point(const Array<geo::RegionPolygon>& regions, double hx, double hy, double ex,
                 double ey, double& px, double& py)
{
    px = hx;
    py = hy;
    if (in_ground(regions, hx, hy))
        return;
    const double dx = ex - hx, dy = ey - hy;
    double t_out = 0.0, t_in = 1.0;
    for (int k = 1; k <= 200; ++k) {
        const double t = k / 200.0;
        if (in_ground(regions, hx + t * dx, hy + t * dy)) {
            t_out = (k - 1) / 200.0;
            t_in = t;
            break;
        }
    }
    for (int i = 0; i < 40; ++i) {
        const double t = (t_out + t_in) / 2.0;
        if (in_ground(regions, hx + t * dx, hy + t * dy))
            t_in = t;
        else
            t_out = t;
    }
    px = hx + t_in * dx;
    py = hy + t_in * dy;
}

void check_bars(const Document& doc, geo::AnalysisModel& m)
{
    for (const Bar& bar : doc.bars) {
        const std::string label =
            text({bar_kind_label(bar.kind).view(), " ", std::to_string(bar.id), ":"}).std_string();
        auto read = [&](const Str& value, std::string_view suffix, double lo, double hi) {
            return check_number(m.errors, value, text({label, suffix}), lo, hi);
        };
        const bool is_geogrid = bar.kind == BarKind::geogrid;
        const double spacing = is_geogrid ? 1.0 : read(bar.spacing, " spacing", 0.01, no_bound);
        const double capacity = read(bar.capacity, " capacity", 0, no_bound);
        const double bond = read(bar.bond, " pull-out resistance", 0, no_bound);
        const double ea = read(bar.ea, " stiffness EA", 1, no_bound);
        const double free =
            bar.kind == BarKind::anchor ? read(bar.free, " free length", 0, no_bound) : 0.0;

        auto reject = [&](std::string_view why) { m.errors.push(text({label, why})); };
        // bar_line also refuses a length that is a number but not above zero;
        // that one is told as what it is.
        const ParsedNumber length_read = parse_number(bar.length);
        if (length_read.ok && !(length_read.value > 0.0)) {
            reject(" its length must be above zero.");
            continue;
        }
        const ReadCoords line = bar_line(bar, m.built.regions);
        if (!line.ok) {
            reject(" its position, angle or length isn't a number.");
            continue;
        }
        const double* l = line.coords.data();
        const double hx = l[0], hy = l[1], ex = l[2], ey = l[3];
        if (too_far(hx, hy) || too_far(ex, ey)) {
            reject(text({" it reaches more than ", farthest_text, " from the origin."}).view());
            continue;
        }
        if (!in_ground(m.built.regions, ex, ey)) {
            reject(" its end is outside the ground.");
            continue;
        }
        double sx, sy;
        entry_point(m.built.regions, hx, hy, ex, ey, sx, sy);
        // A bar that enters just below the surface starts on it, so its head
        // load acts on the ground's outline.
        const BoundaryPoint b = nearest_boundary_point(m.built.regions, sx, sy);
        if (b.distance < 0.05 * m.built.size) {
            sx = b.x;
            sy = b.y;
        }
        const double length = distance(sx, sy, ex, ey);
        if (length < 0.2 * m.built.size) {
            reject(" it's too short.");
            continue;
        }
        if (free >= length) {
            reject(" its free length leaves nothing bonded.");
            continue;
        }
        m.built.bars.push(geo::ModelBar{sx, sy, ex, ey, capacity / spacing, bond / spacing,
                                        ea / spacing, free, bar.plate});
    }
}

// ---- Walls ----

void check_walls(const Document& doc, geo::AnalysisModel& m)
{
    for (const Wall& wall : doc.walls) {
        const std::string label = "Sheet pile " + std::to_string(wall.id) + ":";
        auto read = [&](const Str& value, std::string_view suffix, double lo, double hi) {
            return check_number(m.errors, value, text({label, suffix}), lo, hi);
        };
        const double ea = read(wall.ea, " stiffness EA", 1, no_bound);
        const double ei = read(wall.ei, " stiffness EI", 1e-6, no_bound);
        const double moment =
            is_blank(wall.moment) ? 0.0 : read(wall.moment, " moment capacity", 0, no_bound);
        const double rough = read(wall.rough, " roughness", 0, 1);

        auto reject = [&](std::string_view why) { m.errors.push(text({label, why})); };
        const ReadCoords line = wall_line(wall);
        if (!line.ok) {
            reject(" its position isn't a number.");
            continue;
        }
        const double* l = line.coords.data();
        double tx = l[0], ty = l[1];
        const double bx = l[2], by = l[3];
        if (too_far(tx, ty) || too_far(bx, by)) {
            reject(text({" it reaches more than ", farthest_text, " from the origin."}).view());
            continue;
        }
        const BoundaryPoint near_top = nearest_boundary_point(m.built.regions, tx, ty);
        if (near_top.distance < 0.05 * m.built.size) {
            tx = near_top.x;
            ty = near_top.y;
        } else if (!in_ground(m.built.regions, tx, ty)) {
            reject(" its top is outside the ground.");
            continue;
        }
        if (distance(tx, ty, bx, by) < 0.5 * m.built.size) {
            reject(" it's too short.");
            continue;
        }
        if (!(by < ty)) {
            reject(" its toe must be below its top.");
            continue;
        }
        // Ten points down the wall, each just short of its tenth: a wall along a
        // region's side counts as in the ground, and the test a hair below a point
        // keeps a point on a horizontal side from falling either way.
        bool leaves = false;
        for (int k = 1; k <= 10 && !leaves; ++k) {
            const double t = k / 10.0 - 0.001;
            const double qx = tx + t * (bx - tx), qy = ty + t * (by - ty);
            leaves =
                !in_ground(m.built.regions, qx, qy - 1e-9) &&
                !(nearest_boundary_point(m.built.regions, qx, qy).distance <= 1e-6 * m.built.size);
        }
        if (leaves) {
            reject(" it leaves the ground.");
            continue;
        }
        m.built.walls.push(geo::ModelWall{tx, ty, bx, by, ea, ei, moment, rough, wall.tight});
    }
}

// ---- Analysis settings ----

void check_settings(const Document& doc, geo::AnalysisModel& m)
{
    m.tolerance = check_number(m.errors, doc.tolerance, "The convergence tolerance"_s, 1e-8, 0.01);
    m.limit =
        truncate_to_int(check_number(m.errors, doc.limit, "The iteration limit"_s, 50, 20000));
    m.accuracy =
        check_number(m.errors, doc.accuracy, "The accuracy of the factor of safety"_s, 0.0005, 0.5);
    m.slices =
        truncate_to_int(check_number(m.errors, doc.slices, "The number of slices"_s, 10, 400));
    m.earlyStop = true;
    m.surfaceSteps = 36;
    m.depthSteps = 12;

    const Array<double> box = geo::bounding_box(m.built.regions);
    m.minDepth = is_blank(doc.minDepth) ? 0.02 * (box.at(3) - box.at(1))
                                        : check_number(m.errors, doc.minDepth,
                                                       "The smallest slip depth"_s, 0, no_bound);
}

void check_given_circle(const Document& doc, geo::AnalysisModel& m)
{
    if (!doc.circleGiven || !doc.runLem)
        return;
    m.circleGiven = true;
    m.circleX =
        check_number(m.errors, doc.circleX, "The slip circle's centre x"_s, -no_bound, no_bound);
    m.circleY =
        check_number(m.errors, doc.circleY, "The slip circle's centre y"_s, -no_bound, no_bound);
    m.circleR = check_number(m.errors, doc.circleR, "The slip circle's radius"_s, 1e-6, no_bound);
    if (too_far(m.circleX, m.circleY))
        m.errors.push(text({"The slip circle's centre is more than ", farthest_text,
                            " from the origin: check its x and y."}));
    if (is_blank(doc.circleFrom) && is_blank(doc.circleTo))
        return;
    m.arcGiven = true;
    m.circleFrom = check_number(m.errors, doc.circleFrom, "The slip circle's arc: from x"_s,
                                -no_bound, no_bound);
    m.circleTo =
        check_number(m.errors, doc.circleTo, "The slip circle's arc: to x"_s, -no_bound, no_bound);
    const bool inside = m.circleFrom < m.circleTo && m.circleX - m.circleR <= m.circleFrom &&
                        m.circleTo <= m.circleX + m.circleR;
    if (!inside)
        m.errors.push("The slip circle's arc must run from left to right, inside the circle."_s);
}

}  // namespace

double check_number(Array<Str>& errors, const Str& text, const Str& label, double lo, double hi)
{
    const ParsedNumber n = parse_number(text);
    if (!n.ok) {
        Str message = label;
        message += " isn't a number.";
        errors.push(message);
        return 0.0;
    }
    if (n.value < lo || n.value > hi) {
        Str message = label;
        message += " is out of range.";
        errors.push(message);
    }
    return n.value;
}

geo::AnalysisModel check_document(const Document& doc)
{
    geo::AnalysisModel m;
    check_soils(doc, m);
    check_regions(doc, m);
    check_water(doc, m);
    check_loads(doc, m);
    check_mesh_sizes(doc, m);
    check_bars(doc, m);
    check_walls(doc, m);
    check_settings(doc, m);
    check_given_circle(doc, m);
    return m;
}

}  // namespace app
