// app/examples/template_document.cpp: the blank document and the simple slope.
#include "app/examples/template_document.h"

#include <algorithm>

#include "app/doc/numbers.h"
#include "app/doc/points.h"

namespace app {
namespace {

// The number a dimension's text holds, at least `bound`; `fallback` when the text
// is no number.
double dimension(const quorin::Str& text, double fallback, double bound)
{
    const ParsedNumber n = parse_number(text);
    return n.ok ? std::max(n.value, bound) : fallback;
}

// A corner that, as written, repeats the one before it is left out: with no width
// beyond the toe (typed, or too small for 4 decimals) the section's side reaches
// the toe's level at the toe itself.
Region template_region(int64_t id, const quorin::Str& name, quorin::Array<double> coords)
{
    quorin::Array<Point> points;
    for (const Point& p : coords_to_points(coords)) {
        if (points.empty() || !(p == points.back()))
            points.push(p);
    }
    return Region{.id = id, .name = name, .soil = id, .points = points, .size = {}};
}

}  // namespace

Soil template_soil(int64_t id, const quorin::Str& name, const quorin::Str& c,
                   const quorin::Str& phi)
{
    Soil soil = default_soil();
    soil.id = id;
    soil.name = name;
    soil.gamma = "20"_s;
    soil.c = c;
    soil.phi = phi;
    return soil;
}

Document blank_document()
{
    Document doc;
    doc.water = WaterMode::none;
    doc.gammaW = "9.81"_s;
    doc.drawdown = false;
    doc.kh = "0"_s;
    doc.kv = "0"_s;
    doc.grade = false;
    doc.runFem = true;
    doc.runLem = true;
    doc.tolerance = "0.0001"_s;
    doc.limit = "1000"_s;
    doc.accuracy = "0.01"_s;
    doc.slices = "40"_s;
    doc.circleGiven = false;
    return doc;
}

Document template_document(const quorin::Str& height, const quorin::Str& slope,
                           const quorin::Str& crest, const quorin::Str& beyondToe,
                           const quorin::Str& depth, bool foundationSoil, bool facesLeft)
{
    const double h = dimension(height, 10.0, 0.1);
    const double n = dimension(slope, 2.0, 0.0);
    const double c = dimension(crest, 15.0, 0.1);
    // A depth that the corners, written to 4 decimals as coords_to_points writes
    // them, would put at y = 0 is no depth: its corners would fall on the base and
    // on each other.
    const double read_depth = dimension(depth, 5.0, 0.0);
    const double d = format_number(read_depth, 4) == "0" ? 0.0 : read_depth;
    // Without ground below the toe there is nothing for ground beyond it to stand on.
    const double t = d > 0.0 ? dimension(beyondToe, 15.0, 0.0) : 0.0;
    const double toe = n * h + c;
    const double w = t + toe;
    const double top = h + d;
    // Mirroring changes x only; the corners keep their order, so a mirrored
    // outline turns clockwise.
    auto x = [&](double v) { return facesLeft ? w - v : v; };

    Document doc = blank_document();
    doc.soils.push(template_soil(1, "Fill"_s, "10"_s, "20"_s));
    if (!(d > 0.0)) {
        doc.regions.push(
            template_region(1, "Slope"_s, {x(0.0), 0.0, x(toe), 0.0, x(c), h, x(0.0), h}));
    } else if (!foundationSoil) {
        doc.regions.push(template_region(
            1, "Slope"_s, {x(0.0), 0.0, x(w), 0.0, x(w), d, x(toe), d, x(c), top, x(0.0), top}));
    } else {
        // Both outlines carry the corners (0, D) and (toe, D), so the regions share
        // that edge corner for corner.
        doc.regions.push(
            template_region(1, "Slope"_s, {x(0.0), d, x(toe), d, x(c), top, x(0.0), top}));
        doc.regions.push(template_region(2, "Foundation"_s,
                                         {x(0.0), 0.0, x(w), 0.0, x(w), d, x(toe), d, x(0.0), d}));
        doc.soils.push(template_soil(2, "Foundation"_s, "20"_s, "25"_s));
    }
    return doc;
}

}  // namespace app
