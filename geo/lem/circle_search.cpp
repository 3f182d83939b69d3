// geo/lem/circle_search.cpp
#include "geo/lem/circle_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "geo/geometry/polygon.h"
#include "geo/geometry/section.h"
#include "geo/lem/bishop.h"
#include "geo/lem/circle_cuts_wall.h"
#include "geo/lem/spencer.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace geo {

using quorin::Array;
using quorin::Str;

namespace {

// The search's fixed settings. Lengths across the ground are shares of its width
// W, lengths about a circle shares of its radius r.
struct SearchSettings {
    // The ground profile: 601 samples from 0.001·W to 0.999·W, sample j at
    // (profile_span·j + profile_start)/profile_steps of W.
    int64_t profile_samples = 601;
    double profile_span = 0.998;
    double profile_start = 0.6;
    double profile_steps = 600;
    // Where the surface between the profile's outermost sample and the ground's
    // end is not level, the search goes on to that end: the profile takes the
    // surface end_inset·W inside the end and either side of every corner there,
    // and the refinement's ends may go as far. Where the surface rises more than
    // the surface tolerance over that inset (a face steeper than 10 to 1 runs to
    // the end), the outermost sample moves nearer the end, to where the surface
    // stands the surface tolerance above its foot: the toe of a face a hair off
    // vertical, not a point up the face.
    double end_inset = 1e-7;
    // Points along the surface less than this share of W apart are one point, and
    // ground whose points all lie within it of each other's height is level.
    double surface_tolerance = 1e-6;
    // The grid: at least this many divisions of the surface, the circles cut into
    // half the slices but at least grid_least_slices, and the sagitta ratios
    // evenly from least_ratio over ratio_span (0.03 to 0.48).
    int64_t least_divisions = 6;
    int64_t grid_least_slices = 12;
    double least_ratio = 0.03;
    double ratio_span = 0.45;
    // A trial circle: its ends no further from the centre than this share of r,
    // the ground looked up this share of r inside the arc, and the surface there
    // no more than this share of r above the circle. Where a face too steep for
    // that rises from the end, the face is read end_face and twice end_face of r
    // inside the arc: far below any face's run that the search must reach (a
    // millionth of the width), far above the rounding of x.
    double end_reach = 0.9995;
    double end_inward = 1e-6;
    double end_above = 0.01;
    double end_face = 1e-9;
    // Refinement: from the six best circles whose two ends are not both within
    // seed_apart·W/divisions of a seed taken before, a pattern search of at most
    // 120 sweeps whose ends keep end_margin·W inside the ground (end_inset·W at an
    // end that is not level) and min_chord·W apart, whose ratio stays within
    // [pattern_least_ratio, pattern_greatest_ratio], which takes a move that lowers
    // the factor by more than improvement, and which ends when its x step falls
    // below min_step·W.
    int64_t max_seeds = 6;
    double seed_apart = 1.5;
    int max_sweeps = 120;
    double end_margin = 0.0005;
    double min_chord = 0.005;
    double pattern_least_ratio = 0.01;
    double pattern_greatest_ratio = 0.499;
    double improvement = 1e-7;
    double min_step = 2e-5;
    // The ground at an end is thin, a toe on the base with nothing below it, when
    // it is at most thin_end surface tolerances deep where the search stops; it
    // overhangs there when its underside rises toward the end more steeply than
    // overhang_steepness (45°, steeper than any base).
    double thin_end = 2;
    double overhang_steepness = 1;
    // Progress: the grid's entry points take the first grid_share of the search,
    // each seed seed_share more.
    double grid_share = 0.8;
    double seed_share = 0.03;
    // A circle without a factor is given no_factor, so that any circle with one
    // is lower; the search's best is taken for none while it stays above
    // some_factor, which no factor of a real circle comes near.
    double no_factor = 1e30;
    double some_factor = 1e29;
};
constexpr SearchSettings search{};

// A point on the ground surface.
struct SurfacePoint {
    double x = 0, y = 0;
};

// A trial circle as drawn through the ground surface, and its Bishop factor.
struct TrialCircle {
    double factor = 0;
    double xa = 0, xb = 0;  // entry and exit x on the surface
    double ratio = 0;       // sagitta over chord
};

struct CircleGeometry {
    double xc = 0, yc = 0, r = 0;
};

// The circle through (xa, ya) and (xb, yb) that bulges below the chord by
// h = ratio·c: R = (h² + c²/4)/(2h), its centre R − h from the chord's midpoint
// on the left of the direction from a to b (above the chord when a is left of b).
CircleGeometry circle_through(double xa, double ya, double xb, double yb, double ratio)
{
    const double dx = xb - xa, dy = yb - ya;
    const double c = std::sqrt(dx * dx + dy * dy);
    const double h = ratio * c;
    const double r = (h * h + c * c / 4) / (2 * h);
    return CircleGeometry{(xa + xb) / 2 + (r - h) * (-dy / c), (ya + yb) / 2 + (r - h) * (dx / c),
                          r};
}

// The ground surface at x: the top of the section's highest interval; nothing
// where there is no ground.
std::optional<double> surface_at(const BuiltModel& model, double x, SectionBuffer& s)
{
    vertical_section(model.regions, x, s);
    if (s.tops.empty())
        return std::nullopt;
    return s.tops[0];
}

// The x of the profile's sample j, 0 ≤ j < search.profile_samples.
double profile_x(double xmin, double width, int64_t j)
{
    return xmin +
           width * (search.profile_span * double(j) + search.profile_start) / search.profile_steps;
}

// The top of the ground at x and the lowest bottom under it; nothing where there
// is no ground.
struct GroundSpan {
    double top = 0, bottom = 0;
};

std::optional<GroundSpan> ground_span(const BuiltModel& model, double x, SectionBuffer& s)
{
    vertical_section(model.regions, x, s);
    if (s.tops.empty())
        return std::nullopt;
    double bottom = s.bottoms[0];
    for (const double b : s.bottoms)
        bottom = std::min(bottom, b);
    return GroundSpan{s.tops[0], bottom};
}

// One end of the ground as the search sees it. The surface between the
// profile's outermost sample at `edge` and the ground's end at `end` is looked up
// search.end_inset·W inside the end and either side of every region corner
// strictly between the two, in ascending x. The surface is straight between
// corners, so these tops tell whether it is level there. `open` when it is not: a
// face or a slope that runs to the end, a ledge narrower than the band, or a gap
// in the ground; the search then goes on to that end, and the samples are kept.
// `reach` is the furthest the refinement's ends may go: the outermost sample of
// an open end, else search.end_margin·W short of the end.
//
// Where the ground at `reach` is thin, the end is a toe on the base: a circle
// that goes as far leaves the ground at its base, and no ground beyond could
// take it deeper. Where the surface falls inward from the very end (the end is
// the top of a slope or face, with no level ground behind that top) or the
// ground overhangs at the end, no circle can pass behind the end: the ground
// drawn stops it (`top`).
struct EndBand {
    bool open = false;
    double reach = 0;
    bool thin = false;
    bool top = false;
    Array<double> x, y;
};

EndBand end_band(const BuiltModel& model, double edge, double end, double width,
                 SectionBuffer& section)
{
    const double inset = search.end_inset * width;
    const double tol = search.surface_tolerance * width;
    const double inward = end < edge ? 1.0 : -1.0;
    const double end_x = end + inward * inset;
    const double lo = std::min(edge, end), hi = std::max(edge, end);
    std::vector<double> xs;
    for (const RegionPolygon& poly : model.regions) {
        const int64_t n = poly.pts.size() / 2;
        const double* pts = poly.pts.data();
        for (int64_t k = 0; k < n; ++k) {
            const double c = pts[2 * k];
            if (c > lo && c < hi) {
                xs.push_back(c - inset);
                xs.push_back(c + inset);
            }
        }
    }
    xs.push_back(end_x);
    std::sort(xs.begin(), xs.end());

    EndBand band;
    const std::optional<double> edge_top = surface_at(model, edge, section);
    for (const double x : xs) {
        if (!(x > lo && x < hi) || (!band.x.empty() && !(x > band.x.back())))
            continue;
        const std::optional<double> top = surface_at(model, x, section);
        if (!top || !edge_top || !(std::fabs(*top - *edge_top) <= tol))
            band.open = true;
        if (top) {
            band.x.push(x);
            band.y.push(*top);
        }
    }
    if (!band.open)
        band = EndBand{};
    band.reach = end + inward * (band.open ? inset : search.end_margin * width);

    // The end's own sample and the one next inward, or the profile's outermost
    // sample: the surface is straight between them.
    const int64_t n = band.x.size();
    const int64_t o = inward > 0 ? 0 : n - 1;
    std::optional<SurfacePoint> next;
    if (n >= 2)
        next = SurfacePoint{band.x.at(o + int64_t(inward)), band.y.at(o + int64_t(inward))};
    else if (edge_top)
        next = SurfacePoint{edge, *edge_top};
    if (n > 0 && band.x.at(o) == end_x && next) {
        // Only at a foot: at the top of a face the sample just inside already
        // stands as high as the ground does there.
        const double rise = (next->y - band.y.at(o)) / std::fabs(end_x - next->x) * inset;
        if (rise > tol) {
            const double nearer = end + inward * (inset * (tol / rise));
            const std::optional<double> top = surface_at(model, nearer, section);
            if (nearer != end && top) {
                band.x.set(o, nearer);
                band.y.set(o, *top);
                band.reach = nearer;
            }
        }
        band.top = band.y.at(o) - next->y > tol;
    }

    const std::optional<GroundSpan> at_reach = ground_span(model, band.reach, section);
    if (at_reach) {
        band.thin = at_reach->top - at_reach->bottom <= search.thin_end * tol;
        const std::optional<GroundSpan> at_edge = ground_span(model, edge, section);
        if (at_edge && at_reach->bottom - at_edge->bottom >
                           search.overhang_steepness * std::fabs(band.reach - edge))
            band.top = true;
    }
    return band;
}

// The ground surface sampled at search.profile_samples points across the middle
// 99.8 % of the width, and beyond them to each end that is open, with the length
// along it from the first sample; x where there is no ground is left out.
struct GroundProfile {
    Array<double> x, y, length;
};

void extend_profile(GroundProfile& p, double x, double top)
{
    double length = 0;
    if (!p.x.empty()) {
        const double dx = x - p.x.back(), dy = top - p.y.back();
        length = p.length.back() + std::sqrt(dx * dx + dy * dy);
    }
    p.x.push(x);
    p.y.push(top);
    p.length.push(length);
}

GroundProfile ground_profile(const BuiltModel& model, double xmin, double width,
                             const EndBand& left, const EndBand& right, SectionBuffer& section)
{
    GroundProfile p;
    for (int64_t k = 0; k < left.x.size(); ++k)
        extend_profile(p, left.x.at(k), left.y.at(k));
    for (int64_t j = 0; j < search.profile_samples; ++j) {
        const double x = profile_x(xmin, width, j);
        if (const std::optional<double> top = surface_at(model, x, section))
            extend_profile(p, x, *top);
    }
    for (int64_t k = 0; k < right.x.size(); ++k)
        extend_profile(p, right.x.at(k), right.y.at(k));
    return p;
}

// m + 1 points evenly spaced by length along the profile, less those that would
// not lie more than the surface tolerance right of the previous one or that have
// no ground. With `toe_last` (the profile runs on to an open right end) the last
// point is the profile's own end and takes the place of those too near it: the
// points up a face a hair off vertical lie within the tolerance of its toe, and
// the toe is the one that counts. (At the left end the first point is always the
// profile's first sample.)
Array<SurfacePoint> surface_points(const BuiltModel& model, const GroundProfile& p, int64_t m,
                                   double width, bool toe_last, SectionBuffer& section)
{
    Array<SurfacePoint> points;
    const int64_t n = p.x.size();
    if (n < 2)
        return points;
    const double* px = p.x.data();
    const double* len = p.length.data();
    const double total = len[n - 1];
    const double tol = search.surface_tolerance * width;
    int64_t k = 0;
    for (int64_t i = 0; i <= m; ++i) {
        const double s = double(i) * total / double(m);
        while (s > len[k + 1] && k < n - 2)
            ++k;
        const double span = len[k + 1] - len[k];
        const double t = span == 0 ? 0.0 : quorin::clamp_float((s - len[k]) / span, 0, 1);
        double x = px[k] + t * (px[k + 1] - px[k]);
        if (!points.empty() && !(x > points.back().x + tol)) {
            if (!(toe_last && i == m))
                continue;
            x = px[n - 1];
            while (points.size() > 1 && !(x > points.back().x + tol))
                points.remove(points.size() - 1);
            if (!(x > points.back().x + tol))
                continue;
        }
        const std::optional<double> top = surface_at(model, x, section);
        if (!top)
            continue;
        points.push(SurfacePoint{x, *top});
    }
    return points;
}

// Level ground between points i and j: no circle through them can slide.
bool level_between(const SurfacePoint* pts, int64_t i, int64_t j, double tol)
{
    if (!(std::fabs(pts[j].y - pts[i].y) < tol))
        return false;
    for (int64_t k = i; k <= j; ++k) {
        if (!(std::fabs(pts[k].y - pts[i].y) <= tol))
            return false;
    }
    return true;
}

// Why no circle of the grid has a factor: where the ground drawn ends at the top
// of a slope or face, no circle can pass behind it, and that end is named.
Str no_circle_problem(bool left_top, bool right_top)
{
    if (left_top && right_top)
        return "No slip circle could be analysed: the ground drawn ends at the top of a slope or "
               "face at its left and right ends, so no circle can pass behind them: draw more "
               "ground beyond those ends."_s;
    if (left_top || right_top)
        return quorin::str_concat(
            {"No slip circle could be analysed: the ground drawn ends at the top of a slope or "
             "face at its "_s,
             left_top ? "left"_s : "right"_s,
             " end, so no circle can pass behind it: draw more ground beyond that end."_s});
    return "No slip circle could be analysed: the ground may be level, or the smallest depth "
           "too large."_s;
}

Str tried_text(int64_t tried)
{
    return quorin::str_interpolate({quorin::interp_str("Slip circles: "_s),
                                    quorin::interp_int(tried), quorin::interp_str(" tried"_s)});
}

// Reports how far the search got; true when it must stop.
bool report(const ProgressFn& progress, double fraction, int64_t tried)
{
    return progress && progress(fraction, tried_text(tried));
}

LemResult stopped(LemResult result)
{
    result.stopped = true;
    return result;
}

// What every trial circle of one search is evaluated against, and the buffers
// in which it slices them.
struct SearchGround {
    const BuiltModel& model;
    const Mesh& mesh;
    const PoreResult& pore;
    const SliceGrids& grid;
    double minDepth;
    SliceBuffers& buffers;
};

// Bishop's factor of the circle through the ground surface at c.xa and c.xb with
// ratio c.ratio; the tops there are ya and yb.
std::optional<double> try_through(const SearchGround& g, const TrialCircle& c, double ya, double yb,
                                  int64_t count)
{
    const CircleGeometry k = circle_through(c.xa, ya, c.xb, yb, c.ratio);
    return try_circle(g.model, g.mesh, g.pore, g.grid, LemCircle{k.xc, k.yc, k.r, c.xa, c.xb},
                      count, g.minDepth, g.buffers);
}

// Where the pattern search may go, and its starting steps.
struct PatternLimits {
    double xlo = 0, xhi = 0;  // the ends stay within these, the ground's ends or just inside
    double min_chord = 0;     // 0.5 % of the width
    double min_step = 0;      // the search ends when the x step falls below this
    double x_step = 0, ratio_step = 0;
};

// The six moves of a sweep in the order tried: the entry x, the exit x and the
// ratio, each first down, then up; each is one step times x_step (the ends) or
// ratio_step (the ratio).
constexpr double moves[6][3] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};

// Where a pattern search ended, and the x step of its last sweep: an end nearer
// than that to its limit was held there.
struct PatternEnd {
    TrialCircle at;
    double x_step = 0;
};

// The pattern search from `at`, whose factor with `slices` slices is at.factor
// (no_factor when it has none): each move that lowers the factor by more than
// the improvement is taken at once, and a sweep that takes none halves the steps. Counts
// every circle it evaluates in `counts`.
PatternEnd pattern_search(const SearchGround& g, TrialCircle at, const PatternLimits& lim,
                          int64_t slices, LemResult& counts)
{
    double x_step = lim.x_step, ratio_step = lim.ratio_step;
    double last_step = x_step;
    for (int sweep = 0; sweep < search.max_sweeps && x_step >= lim.min_step; ++sweep) {
        last_step = x_step;
        bool moved = false;
        for (const auto& move : moves) {
            TrialCircle next = at;
            next.xa += move[0] * x_step;
            next.xb += move[1] * x_step;
            next.ratio += move[2] * ratio_step;
            if (next.xa < lim.xlo || next.xb > lim.xhi || next.xb - next.xa < lim.min_chord ||
                next.ratio < search.pattern_least_ratio ||
                next.ratio > search.pattern_greatest_ratio)
                continue;
            const std::optional<double> ya = surface_at(g.model, next.xa, g.buffers.section);
            const std::optional<double> yb = surface_at(g.model, next.xb, g.buffers.section);
            if (!ya || !yb)
                continue;
            ++counts.tried;
            const std::optional<double> f = try_through(g, next, *ya, *yb, slices);
            if (!f)
                continue;
            ++counts.valid;
            if (*f < at.factor - search.improvement) {
                next.factor = *f;
                at = next;
                moved = true;
            }
        }
        if (!moved) {
            x_step /= 2;
            ratio_step /= 2;
        }
    }
    return PatternEnd{at, last_step};
}

// A seed already taken has both ends within `near` of the candidate's.
bool near_a_seed(const Array<TrialCircle>& seeds, const TrialCircle& c, double near)
{
    for (const TrialCircle& s : seeds) {
        if (std::fabs(c.xa - s.xa) < near && std::fabs(c.xb - s.xb) < near)
            return true;
    }
    return false;
}

// Whether a face too steep for the ground just inside the arc to stand within
// end_above·r of the circle rises from the circle's end at x: the surface read
// end_face·r and twice that inside the arc (`inward` is +1 or −1) lies on one
// straight line, that line meets the end within end_above·r of the circle's y
// there, and carried on to the look-up it rises at least as high as the ground
// found there (`top`). A step in front of the end, as at the foot of a vertical
// face, is no such face: the line misses the end, or runs flat below the step.
bool face_from_end(const BuiltModel& model, double x, double inward, double r, double y, double top,
                   SectionBuffer& section)
{
    const double x1 = x + inward * search.end_face * r;
    const double x2 = x + inward * 2 * search.end_face * r;
    if (!(x1 != x && x2 != x1))
        return false;
    const std::optional<double> t1 = surface_at(model, x1, section);
    const std::optional<double> t2 = surface_at(model, x2, section);
    if (!t1 || !t2)
        return false;
    const double per_x = (*t2 - *t1) / (x2 - x1);
    const double foot = *t1 - per_x * (x1 - x);
    const double at_lookup = foot + per_x * inward * search.end_inward * r;
    return std::fabs(foot - y) <= search.end_above * r && at_lookup >= top - search.end_above * r;
}

}  // namespace

std::optional<double> try_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                                 const SliceGrids& grid, LemCircle circle, int64_t count,
                                 double minDepth)
{
    SliceBuffers buffers;
    return try_circle(model, mesh, pore, grid, circle, count, minDepth, buffers);
}

std::optional<double> try_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                                 const SliceGrids& grid, LemCircle circle, int64_t count,
                                 double minDepth, SliceBuffers& buffers)
{
    const double xc = circle.xc, yc = circle.yc, r = circle.r, xa = circle.xa, xb = circle.xb;
    // Both ends must meet the ground surface: the ground is looked up just inside
    // the arc, where an end on a region's edge still finds that region.
    const double ends[2] = {xa, xb};
    const double inward[2] = {1, -1};
    for (int e = 0; e < 2; ++e) {
        const double x = ends[e];
        if (std::fabs(x - xc) > search.end_reach * r)
            return std::nullopt;
        const std::optional<double> top =
            surface_at(model, x + inward[e] * search.end_inward * r, buffers.section);
        if (!top)
            return std::nullopt;
        const double y = yc - std::sqrt(r * r - (x - xc) * (x - xc));
        if (*top - y > search.end_above * r &&
            !face_from_end(model, x, inward[e], r, y, *top, buffers.section))
            return std::nullopt;
    }
    if (circle_cuts_wall(model, circle))
        return std::nullopt;
    Array<double> no_bars;
    if (!make_slices(model, mesh, pore, grid, circle, count, minDepth, no_bars, buffers))
        return std::nullopt;
    const double d = sliding_direction(buffers.slices, xc);
    return bishop_factor(buffers.slices, circle, d);
}

LemResult find_critical_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                               const CircleSearchOptions& options)
{
    const int64_t slices = options.slices, ratios = options.ratios;
    const ProgressFn& progress = options.progress;
    LemResult result;
    const SliceGrids grid = build_slice_grids(mesh, pore);
    SliceBuffers buffers;
    const SearchGround ground{model, mesh, pore, grid, options.minDepth, buffers};
    SectionBuffer& section = buffers.section;
    const Array<double> box = bounding_box(model.regions);
    const double xmin = box.at(0), xmax = box.at(2);
    const double width = xmax - xmin;
    if (!(width > 0)) {
        result.problem = "There is no ground to analyse."_s;
        return result;
    }
    const int64_t m = std::max<int64_t>(options.divisions, search.least_divisions);
    const EndBand left = end_band(model, profile_x(xmin, width, 0), xmin, width, section);
    const EndBand right =
        end_band(model, profile_x(xmin, width, search.profile_samples - 1), xmax, width, section);
    const GroundProfile profile = ground_profile(model, xmin, width, left, right, section);
    const Array<SurfacePoint> points =
        surface_points(model, profile, m, width, right.open, section);
    result.topAtLeftEnd = left.top;
    result.topAtRightEnd = right.top;
    const int64_t point_count = points.size();
    const SurfacePoint* pts = points.data();

    const int64_t grid_slices = std::max<int64_t>(slices / 2, search.grid_least_slices);
    Array<double> ratio_list;
    for (int64_t k = 0; k < std::max<int64_t>(ratios, 1); ++k)
        ratio_list.push(search.ratio_span * double(k) / double(std::max<int64_t>(ratios, 2) - 1) +
                        search.least_ratio);

    // The grid: every pair of surface points, entry left of exit, every ratio.
    Array<TrialCircle> trials;
    for (int64_t i = 0; i < point_count; ++i) {
        if (report(progress, search.grid_share * double(i) / double(point_count), result.tried))
            return stopped(result);
        for (int64_t j = i + 1; j < point_count; ++j) {
            if (level_between(pts, i, j, search.surface_tolerance * width))
                continue;
            for (const double ratio : ratio_list) {
                const TrialCircle c{0, pts[i].x, pts[j].x, ratio};
                ++result.tried;
                const std::optional<double> f =
                    try_through(ground, c, pts[i].y, pts[j].y, grid_slices);
                if (f) {
                    ++result.valid;
                    trials.push(TrialCircle{*f, c.xa, c.xb, ratio});
                }
            }
        }
    }
    if (result.valid == 0) {
        result.problem = no_circle_problem(left.top, right.top);
        return result;
    }

    // Lowest factor first; circles of equal factor stay in the order tried.
    const Array<TrialCircle> ordered = trials.sort_by(
        [](const TrialCircle& a, const TrialCircle& b) { return a.factor < b.factor; });

    // Refinement: a pattern search with the full slice count from each of the six
    // best circles that are not near one refined before, starting at half the
    // grid's spacing of surface points and of ratios.
    PatternLimits limits;
    limits.xlo = left.reach;
    limits.xhi = right.reach;
    limits.min_chord = search.min_chord * width;
    limits.min_step = search.min_step * width;
    limits.x_step = width / double(2 * m);
    limits.ratio_step = search.ratio_span / double(std::max<int64_t>(ratios - 1, 1)) / 2;
    const double near = search.seed_apart * width / double(m);
    PatternEnd best{TrialCircle{search.no_factor, 0, 0, 0}, 0};
    Array<TrialCircle> seeds;
    for (const TrialCircle& candidate : ordered) {
        if (seeds.size() >= search.max_seeds)
            break;
        if (near_a_seed(seeds, candidate, near))
            continue;
        seeds.push(candidate);
        if (report(progress, search.grid_share + search.seed_share * double(seeds.size()),
                   result.tried))
            return stopped(result);
        // A seed over a gap in the regions counts among the six but is not refined.
        const std::optional<double> ya = surface_at(model, candidate.xa, section);
        const std::optional<double> yb = surface_at(model, candidate.xb, section);
        if (!ya || !yb)
            continue;
        // The seed again with the full slice count; this one is not counted.
        TrialCircle start = candidate;
        start.factor = try_through(ground, start, *ya, *yb, slices).value_or(search.no_factor);
        const PatternEnd local = pattern_search(ground, start, limits, slices, result);
        if (local.at.factor < best.at.factor)
            best = local;
    }
    if (best.at.factor > search.some_factor) {
        result.problem = "No slip circle could be analysed."_s;
        return result;
    }
    // An end that the limits kept from moving on, at its finest step, may have gone
    // further on ground that goes on: its factor says nothing of that. Not so at a
    // toe on the base, where no ground beyond could take it deeper.
    result.atLeftEnd = best.at.xa - limits.xlo < best.x_step && !left.thin;
    result.atRightEnd = limits.xhi - best.at.xb < best.x_step && !right.thin;

    // The critical circle, cut into the full number of slices and analysed by
    // all three methods, with the forces it mobilises in the bars.
    const TrialCircle& c = best.at;
    const double ya = surface_at(model, c.xa, section).value_or(0);
    const double yb = surface_at(model, c.xb, section).value_or(0);
    const CircleGeometry g = circle_through(c.xa, ya, c.xb, yb, c.ratio);
    const LemCircle critical{g.xc, g.yc, g.r, c.xa, c.xb};
    result.circle = critical;
    result.barForce = Array<double>::filled(model.bars.size(), 0.0);
    std::optional<Array<Slice>> cut =
        make_slices(model, mesh, pore, grid, critical, slices, 0, result.barForce);
    if (!cut) {
        result.bishop = c.factor;
        result.done = true;
        return result;
    }
    Array<Slice>& s = *cut;
    const double d = sliding_direction(s, g.xc);
    result.direction = d;
    result.bishop = bishop_factor(s, critical, d).value_or(c.factor);
    result.ordinary = ordinary_factor(s, critical, d);
    if (const auto spencer = spencer_factor(s, critical, d, result.bishop)) {
        result.spencer = spencer->factor;
        result.lambda = spencer->lambda;
        result.spencerOk = true;
    }
    result.slices = s;
    result.done = true;
    return result;
}

}  // namespace geo
