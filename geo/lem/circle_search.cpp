// geo/lem/circle_search.cpp
//
// Sections: the search's settings and records; the ground as the search sees it
// (its profile, its ends and the points of the grid); one pass of the search
// (its grid and its refinement), which the search and its measures beyond the
// ends share; a trial circle; the measures beyond the ends and the texts of a
// search without a circle; find_critical_circle itself.
#include "geo/lem/circle_search.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "geo/geometry/polygon.h"
#include "geo/geometry/section.h"
#include "geo/lem/bishop.h"
#include "geo/lem/circle_cuts_wall.h"
#include "geo/lem/ground_ends.h"
#include "geo/lem/spencer.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace geo {

using quorin::Array;
using quorin::Str;

namespace {

// ---- Settings and records ----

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
    // An arc may run above the ground by up to 0.02·r (make_slices), but over
    // water standing on the ground only by this share of r. The water between the
    // ground and a floating arc is pressed on from below, through the ground, and
    // not from above, through the arc, so it weighs on the circle as if it slid
    // with it: a lens of unbuoyed water that turns the flat circles of a wide toe
    // under deep water far below any real slip. Its weight against the slip's own
    // is about 0.1·k/ρ² for a lens k·r high at sagitta ratio ρ: at a millionth
    // of r (as the ground is looked up inside an end) under a thousandth even at
    // the refinement's least ratio of 0.01, and far above the rounding of the arc.
    double above_water = 1e-6;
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
    // More ground beyond an end of the ground drawn is carried on beyond_heights
    // times the ground's whole height (its highest point less its lowest), with
    // beyond_points surface points on it at most. Of all the lower circles beyond
    // an end found on the examples and on cuts, faces, benches and trenches built
    // to fall, the one that reaches furthest past the end (a deep circle in clay
    // through three lifts on benches) does so by three quarters of the height:
    // three heights leave four times that. Six points settle the figures that
    // fall: twelve move none by more than 0.03 %, three move one by 2 %; and each
    // point adds a pair with every point of the grid, so six add about a third
    // to the search's own grid of 37 points. The pass that measures it needs
    // the lowest circle beyond to a few parts in a thousand, not to the search's
    // own precision: it refines beyond_seeds circles, until its x step falls
    // below beyond_min_step·W.
    double beyond_heights = 3;
    int64_t beyond_points = 6;
    int64_t beyond_seeds = 3;
    double beyond_min_step = 2e-4;
    // More ground beyond an end lowers the factor where the lowest factor found
    // beyond it is below falls_by times that of the ground drawn.
    double falls_by = 0.99;
    // Progress, reckoned in slices cut: a pattern search is expected to take
    // sweeps_per_halving sweeps for each halving of its step still to come (its
    // moves that lower the factor take sweeps of their own: from one and a half
    // to two and a half per halving on most examples, more for a seed that
    // travels far, which the estimate then trails). The progress is asked
    // whether to stop each time ask_every more slices have been cut, a few
    // milliseconds of work on the heaviest ground and a tenth of a millisecond on
    // light ground, and told a new fraction of the search only when it has grown
    // by report_step since the last it was told.
    double sweeps_per_halving = 2;
    double ask_every = 2000;
    double report_step = 0.01;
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

// ---- The ground as the search sees it ----

// One end of the ground as the search sees it. The surface between the
// profile's outermost sample at `edge` and the ground's end at `end` is looked up
// search.end_inset·W inside the end and either side of every region corner
// strictly between the two, in ascending x. The surface is straight between
// corners, so these tops tell whether it is level there. `open` when it is not: a
// face or a slope that runs to the end, a ledge narrower than the band, or a gap
// in the ground; the search then goes on to that end, and the samples are kept.
// `reach` is the furthest the refinement's ends may go: the outermost sample of
// an open end, else search.end_margin·W short of the end.
struct EndBand {
    bool open = false;
    double reach = 0;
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

// m + 1 points evenly spaced by length along the profile, less those that have no
// ground or would lie within the surface tolerance of the previous one, in x and
// in height: points up a face narrower than the tolerance stay apart, so that a
// circle can leave a narrow column part way up its face. With `toe_last` (the
// profile runs on to an open right end) the last point is the profile's own end
// and takes the place of those too near it: the toe, not a point beside it, is
// the one that counts. (At the left end the first point is always the profile's
// first sample.)
bool near_point(const SurfacePoint& p, double x, double y, double tol)
{
    return !(x > p.x + tol) && !(std::fabs(y - p.y) > tol);
}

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
        std::optional<double> top = surface_at(model, x, section);
        if (!top)
            continue;
        if (!points.empty() && near_point(points.back(), x, *top, tol)) {
            if (!(toe_last && i == m))
                continue;
            x = px[n - 1];
            top = surface_at(model, x, section);
            if (!top)
                continue;
            while (points.size() > 1 && near_point(points.back(), x, *top, tol))
                points.remove(points.size() - 1);
            if (near_point(points.back(), x, *top, tol))
                continue;
        }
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

// ---- One pass: its grid and its refinement ----

Str tried_text(int64_t tried)
{
    return quorin::str_interpolate({quorin::interp_str("Slip circles: "_s),
                                    quorin::interp_int(tried), quorin::interp_str(" tried"_s)});
}

// The circles one pass tried, those that gave a factor, those refused only for
// keeping shallower than the smallest depth, and those that may reach it.
struct SearchCounts {
    int64_t tried = 0, valid = 0, shallow = 0;
    int64_t may_be_deep = 0;  // circles that may reach the smallest depth (Trial)
};

// How far a whole search has got, its passes over the ground drawn and beyond
// its ends together, in slices cut: slicing takes nearly all of a search's
// time, and about as long for each slice, so a share of the slices is a share
// of the time. The fraction told is the slices cut over those cut and those
// still expected: those of the step under way, which its caller estimates, and
// `later`, those of the passes and seeds still to come. The estimates only fall
// as the search goes on, and the fraction never goes back. The message counts
// the circles of the search itself (`counted`), not those of the measures beyond
// the ends, which the results do not count either.
struct SearchProgress {
    const ProgressFn& progress;
    const SearchCounts& counted;
    double done = 0;      // slices cut
    double later = 0;     // slices expected of what comes after the step under way
    double asked = 0;     // `done` when the progress was last asked
    double fraction = 0;  // of the last report made
    Str message;          // of the last report made; empty before the first
    bool stopped = false;
};

// Tells the progress how far the search got, `left` the slices still expected
// of the step under way: a new report where the fraction has grown by
// report_step since the last one (or there was none), else the last one again,
// which only asks whether to stop. True, and `stopped` set, when it must.
bool tell(SearchProgress& p, double left)
{
    const double total = p.done + left + p.later;
    const double f = total > 0 ? p.done / total : 0.0;
    if (p.message.empty() || f >= p.fraction + search.report_step) {
        p.fraction = f;
        p.message = tried_text(p.counted.tried);
    }
    p.asked = p.done;
    p.stopped = p.progress && p.progress(p.fraction, p.message);
    return p.stopped;
}

// `work` more slices cut, `left` still expected of the step under way; asks
// whether to stop once search.ask_every slices have been cut since the last
// question. True when the search must stop.
bool tick(SearchProgress& p, double work, double left)
{
    p.done += work;
    return p.done - p.asked >= search.ask_every && tell(p, left);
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
    double top = 0, bottom = 0;  // the ground's highest and lowest y
};

// Whether both ends of a trial circle meet the ground surface, as try_circle
// asks first, and Bishop's factor of one whose ends do, as try_circle gives it
// then (both are defined with it, below).
bool ends_meet_ground(const BuiltModel& model, LemCircle circle, SectionBuffer& section);
std::optional<double> factor_of(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                                const SliceGrids& grid, LemCircle circle, int64_t count,
                                double minDepth, SliceBuffers& buffers);

// A trial circle's factor, as try_circle gives it, and whether it may reach the
// smallest depth: its ends met the ground, it was not refused for keeping
// shallower, and its lowest point lies that far below the ground's highest (the
// most that a circle refused before its depth was known could have reached).
struct Trial {
    std::optional<double> factor;
    bool may_be_deep = false;
};

// The circle through the ground surface at c.xa and c.xb with ratio c.ratio, the
// tops there ya and yb, tried with `count` slices.
Trial try_through(const SearchGround& g, const TrialCircle& c, double ya, double yb, int64_t count)
{
    const CircleGeometry k = circle_through(c.xa, ya, c.xb, yb, c.ratio);
    const LemCircle circle{k.xc, k.yc, k.r, c.xa, c.xb};
    Trial t;
    g.buffers.too_shallow = false;
    if (!ends_meet_ground(g.model, circle, g.buffers.section))
        return t;
    t.factor = factor_of(g.model, g.mesh, g.pore, g.grid, circle, count, g.minDepth, g.buffers);
    const double lowest = k.xc > c.xa && k.xc < c.xb ? k.yc - k.r : std::min(ya, yb);
    t.may_be_deep = !g.buffers.too_shallow && g.top - std::max(lowest, g.bottom) >= g.minDepth;
    return t;
}

// The first exit point of entry point i whose pairs a pass tries: all those
// after i where the entry lies before `new_below`, else those at or after
// `new_from` (a pass over ground with points added at an end tries only the
// pairs that reach them).
int64_t first_exit(int64_t i, int64_t new_below, int64_t new_from)
{
    return std::max(i + 1, i < new_below ? 0 : new_from);
}

// The circles that grid_circles tries over `points` with `ratios` ratios: those
// of every pair it tries whose ground between its points is not level.
int64_t grid_circle_count(const Array<SurfacePoint>& points, int64_t new_below, int64_t new_from,
                          int64_t ratios, double tol)
{
    const int64_t n = points.size();
    const SurfacePoint* pts = points.data();
    int64_t pairs = 0;
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = first_exit(i, new_below, new_from); j < n; ++j)
            pairs += int64_t(!level_between(pts, i, j, tol));
    }
    return pairs * ratios;
}

// The grid of one pass: the circles through every pair of `points` (in ascending
// x), entry i left of exit j, with each ratio, in that order, that give a factor
// with `slices` slices, appended to `found`. A pair is tried only where the
// ground between its points is not level, and its exit is at or after
// first_exit; `planned` is the number of circles that makes
// (grid_circle_count). False when told to stop.
bool grid_circles(const SearchGround& g, const Array<SurfacePoint>& points, int64_t new_below,
                  int64_t new_from, const Array<double>& ratios, int64_t slices, double tol,
                  int64_t planned, SearchProgress& progress, SearchCounts& counts,
                  Array<TrialCircle>& found)
{
    const int64_t n = points.size();
    const SurfacePoint* pts = points.data();
    int64_t left = planned;
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = first_exit(i, new_below, new_from); j < n; ++j) {
            if (level_between(pts, i, j, tol))
                continue;
            for (const double ratio : ratios) {
                const TrialCircle c{0, pts[i].x, pts[j].x, ratio};
                ++counts.tried;
                const Trial t = try_through(g, c, pts[i].y, pts[j].y, slices);
                counts.may_be_deep += int64_t(t.may_be_deep);
                if (t.factor) {
                    ++counts.valid;
                    found.push(TrialCircle{*t.factor, c.xa, c.xb, ratio});
                } else if (g.buffers.too_shallow) {
                    ++counts.shallow;
                }
                --left;
                if (tick(progress, double(slices), double(left * slices)))
                    return false;
            }
        }
    }
    return true;
}

// Where the pattern search may go, and its starting steps. A pass that measures
// the ground beyond an end keeps the circle's end there beyond the ground drawn:
// the entry before xa_before, the exit after xb_after.
struct PatternLimits {
    double xlo = 0, xhi = 0;  // the ends stay within these, the ground's ends or just inside
    double min_chord = 0;     // 0.5 % of the width
    double min_step = 0;      // the search ends when the x step falls below this
    double x_step = 0, ratio_step = 0;
    double xa_before = INFINITY, xb_after = -INFINITY;
};

// The six moves of a sweep in the order tried: the entry x, the exit x and the
// ratio, each first down, then up; each is one step times x_step (the ends) or
// ratio_step (the ratio).
constexpr double moves[6][3] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};

// The slices a pattern search is still expected to cut from sweep `sweep` on
// with an x step of `x_step`: six moves a sweep, sweeps_per_halving sweeps for
// each halving still to come before the step falls below min_step, and no more
// sweeps than are left.
double pattern_left(double x_step, double min_step, int sweep, int64_t slices)
{
    const double halvings = x_step >= min_step ? std::floor(std::log2(x_step / min_step)) + 1 : 0.0;
    const double sweeps =
        std::min(search.sweeps_per_halving * halvings, double(search.max_sweeps - sweep));
    return double(std::size(moves)) * sweeps * double(slices);
}

// The slices one seed of a refinement is expected to cut: its start again with
// `slices` slices, then its pattern search.
double seed_work(const PatternLimits& lim, int64_t slices)
{
    return double(slices) + pattern_left(lim.x_step, lim.min_step, 0, slices);
}

// The pattern search from `at`, whose factor with `slices` slices is at.factor
// (no_factor when it has none): each move that lowers the factor by more than
// the improvement is taken at once, and a sweep that takes none halves the
// steps. Counts every circle it evaluates in `counts`; ends where it was when
// told to stop.
TrialCircle pattern_search(const SearchGround& g, TrialCircle at, const PatternLimits& lim,
                           int64_t slices, SearchProgress& progress, SearchCounts& counts)
{
    double x_step = lim.x_step, ratio_step = lim.ratio_step;
    for (int sweep = 0; sweep < search.max_sweeps && x_step >= lim.min_step; ++sweep) {
        bool moved = false;
        for (const auto& move : moves) {
            TrialCircle next = at;
            next.xa += move[0] * x_step;
            next.xb += move[1] * x_step;
            next.ratio += move[2] * ratio_step;
            if (next.xa < lim.xlo || next.xb > lim.xhi || next.xb - next.xa < lim.min_chord ||
                next.ratio < search.pattern_least_ratio ||
                next.ratio > search.pattern_greatest_ratio || !(next.xa < lim.xa_before) ||
                !(next.xb > lim.xb_after))
                continue;
            const std::optional<double> ya = surface_at(g.model, next.xa, g.buffers.section);
            const std::optional<double> yb = surface_at(g.model, next.xb, g.buffers.section);
            if (!ya || !yb)
                continue;
            ++counts.tried;
            const std::optional<double> f = try_through(g, next, *ya, *yb, slices).factor;
            if (f) {
                ++counts.valid;
                if (*f < at.factor - search.improvement) {
                    next.factor = *f;
                    at = next;
                    moved = true;
                }
            }
            if (tick(progress, double(slices), pattern_left(x_step, lim.min_step, sweep, slices)))
                return at;
        }
        if (!moved) {
            x_step /= 2;
            ratio_step /= 2;
        }
    }
    return at;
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

// The refinement of one pass: a pattern search with `slices` slices from each of
// the best `max_seeds` circles of `ordered` (lowest factor first) that is not
// within `near` of one taken before. Asks whether to stop as each seed is taken
// and as it goes; `after` is the work expected of what follows it. `stopped`
// when told to stop. `best` holds no_factor when no seed gave a circle.
struct Refined {
    TrialCircle best{search.no_factor, 0, 0, 0};
    int64_t seeds = 0;
    bool stopped = false;
};

Refined refine(const SearchGround& g, const Array<TrialCircle>& ordered, const PatternLimits& lim,
               double near, int64_t slices, int64_t max_seeds, double after,
               SearchProgress& progress, SearchCounts& counts)
{
    Refined out;
    Array<TrialCircle> seeds;
    const double per_seed = seed_work(lim, slices);
    for (const TrialCircle& candidate : ordered) {
        if (seeds.size() >= max_seeds)
            break;
        if (near_a_seed(seeds, candidate, near))
            continue;
        seeds.push(candidate);
        out.seeds = seeds.size();
        progress.later = after + double(max_seeds - seeds.size()) * per_seed;
        if (tell(progress, per_seed)) {
            out.stopped = true;
            return out;
        }
        // A seed over a gap in the regions counts among the six but is not refined.
        const std::optional<double> ya = surface_at(g.model, candidate.xa, g.buffers.section);
        const std::optional<double> yb = surface_at(g.model, candidate.xb, g.buffers.section);
        if (!ya || !yb)
            continue;
        // The seed again with the full slice count; this one is not counted.
        TrialCircle start = candidate;
        start.factor = try_through(g, start, *ya, *yb, slices).factor.value_or(search.no_factor);
        if (tick(progress, double(slices), per_seed - double(slices))) {
            out.stopped = true;
            return out;
        }
        const TrialCircle local = pattern_search(g, start, lim, slices, progress, counts);
        if (progress.stopped) {
            out.stopped = true;
            return out;
        }
        if (local.factor < out.best.factor)
            out.best = local;
    }
    progress.later = after;
    return out;
}

// Lowest factor first; circles of equal factor stay in the order tried.
Array<TrialCircle> by_factor(const Array<TrialCircle>& trials)
{
    return trials.sort_by(
        [](const TrialCircle& a, const TrialCircle& b) { return a.factor < b.factor; });
}

// ---- A trial circle ----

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

bool ends_meet_ground(const BuiltModel& model, LemCircle circle, SectionBuffer& section)
{
    const double xc = circle.xc, yc = circle.yc, r = circle.r;
    // The ground is looked up just inside the arc, where an end on a region's edge
    // still finds that region.
    const double ends[2] = {circle.xa, circle.xb};
    const double inward[2] = {1, -1};
    for (int e = 0; e < 2; ++e) {
        const double x = ends[e];
        if (std::fabs(x - xc) > search.end_reach * r)
            return false;
        const std::optional<double> top =
            surface_at(model, x + inward[e] * search.end_inward * r, section);
        if (!top)
            return false;
        const double y = yc - std::sqrt(r * r - (x - xc) * (x - xc));
        if (*top - y > search.end_above * r) {
            if (!face_from_end(model, x, inward[e], r, y, *top, section))
                return false;
            continue;
        }
        // The ground a millionth of r in can lie beyond a face narrower than that,
        // at the level of the circle's other half: an end drawn through a point up
        // such a face, on the circle's upper half, finds the face's toe there. The
        // ground at the end itself, read end_face·r in, must meet the circle too.
        const double x_near = x + inward[e] * search.end_face * r;
        if (x_near != x) {
            const std::optional<double> near = surface_at(model, x_near, section);
            if (!near || *near - y > search.end_above * r)
                return false;
        }
    }
    return true;
}

std::optional<double> factor_of(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                                const SliceGrids& grid, LemCircle circle, int64_t count,
                                double minDepth, SliceBuffers& buffers)
{
    if (circle_cuts_wall(model, circle))
        return std::nullopt;
    Array<double> no_bars;
    if (!make_slices(model, mesh, pore, grid, circle, count, minDepth, no_bars, buffers))
        return std::nullopt;
    if (buffers.above_water > search.above_water * circle.r)
        return std::nullopt;
    const double d = sliding_direction(buffers.slices, circle.xc);
    return bishop_factor(buffers.slices, circle, d);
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
    buffers.too_shallow = false;
    if (!ends_meet_ground(model, circle, buffers.section))
        return std::nullopt;
    return factor_of(model, mesh, pore, grid, circle, count, minDepth, buffers);
}

// ---- Measures beyond the ends, and a search without a circle ----

namespace {

// What the search laid out on the ground drawn, which a pass over more ground
// beyond an end takes as it stands.
struct SearchPlan {
    Array<SurfacePoint> points;
    Array<double> ratios;
    int64_t grid_slices = 0, slices = 0;
    PatternLimits limits;
    double near = 0;  // seeds apart by more than this
    double tol = 0;   // the surface tolerance
    double xmin = 0, xmax = 0, width = 0;
    double spacing = 0;  // of the surface points, along the surface
};

// A measure beyond one end of the ground drawn (the right one when `right`),
// laid out before the search begins so that its work is known from the start:
// the ground with the end's regions carried on from it, the points of its grid
// (the search's own and a few new ones on the ground beyond), the circles that
// grid tries and where its refinement may go. The pass keeps the ground drawn's
// points as the search laid them, so it looks no more coarsely at the ground
// drawn; it tries only the circles that reach the new points, since any other
// keeps the factor the search found for it, and its refinement keeps that end
// beyond the ground drawn. Its pore pressures beyond the end are those on the
// end's line (the mesh stops there).
struct EndMeasure {
    bool right = false;
    BuiltModel model;
    SliceGrids grid;
    Array<SurfacePoint> points;
    int64_t new_below = 0, new_from = 0;  // as grid_circles takes them
    int64_t circles = 0;                  // of its grid
    PatternLimits limits;
    double work = 0;  // the slices it is expected to cut
};

// The measure beyond `end`; nothing where the end has nothing to carry on.
std::optional<EndMeasure> lay_out_measure(const BuiltModel& drawn, const SliceGrids& grid,
                                          const SearchPlan& plan, const GroundEnd& end,
                                          double carried, bool right, SectionBuffer& section)
{
    // The new points lie on level ground at the end's height, the last where a
    // level end's points stop short of it.
    const double reach = carried - search.end_margin * plan.width;
    if (end.beyond.empty() || !(reach > 0))
        return std::nullopt;
    EndMeasure m;
    m.right = right;
    m.model = drawn;
    for (const RegionPolygon& r : end.beyond)
        m.model.regions.push(r);
    m.grid = grid;
    m.grid.water_xmin = plan.xmin;
    m.grid.water_xmax = plan.xmax;

    const double edge = right ? plan.xmax : plan.xmin;
    const double outward = right ? 1.0 : -1.0;
    // Points as far apart as on the ground drawn while beyond_points of them
    // reach; else each one further out than the last by a constant ratio, from
    // that spacing next to the end, where the circles that more ground lowers
    // mostly end, out to the end of the ground beyond.
    const int64_t fits = std::max<int64_t>(int64_t(reach / plan.spacing), 1);
    const int64_t count = std::min(fits, search.beyond_points);
    Array<double> offsets;
    if (count == fits) {
        for (int64_t k = 1; k <= count; ++k)
            offsets.push(reach * double(k) / double(count));
    } else {
        const double ratio = std::pow(reach / plan.spacing, 1.0 / double(count - 1));
        for (int64_t k = 0; k < count; ++k)
            offsets.push(k + 1 == count ? reach : plan.spacing * std::pow(ratio, double(k)));
    }
    const auto add_new = [&](int64_t k) {
        const double x = edge + outward * offsets.at(k - 1);
        if (const std::optional<double> top = surface_at(m.model, x, section))
            m.points.push(SurfacePoint{x, *top});
    };
    if (!right) {
        for (int64_t k = count; k >= 1; --k)
            add_new(k);
    }
    m.new_below = m.points.size();
    for (const SurfacePoint& p : plan.points)
        m.points.push(p);
    m.new_from = m.points.size();
    if (right) {
        for (int64_t k = 1; k <= count; ++k)
            add_new(k);
    }
    m.circles = grid_circle_count(m.points, m.new_below, m.new_from, plan.ratios.size(), plan.tol);

    m.limits = plan.limits;
    m.limits.min_step = search.beyond_min_step * plan.width;
    if (right) {
        m.limits.xhi = edge + reach;
        m.limits.xb_after = plan.xmax;
    } else {
        m.limits.xlo = edge - reach;
        m.limits.xa_before = plan.xmin;
    }
    m.work = double(m.circles * plan.grid_slices) +
             double(search.beyond_seeds) * seed_work(m.limits, plan.slices);
    return m;
}

// The lowest factor of the circles that pass beyond the end that `m` measures;
// 0 when none has a factor. `after` is the work expected of what follows it.
// `stopped` when told to stop.
struct Beyond {
    double factor = 0;
    bool stopped = false;
};

Beyond measure_beyond(const SearchGround& drawn, const SearchPlan& plan, const EndMeasure& m,
                      double after, SearchProgress& progress)
{
    Beyond out;
    const SearchGround ground{m.model,        drawn.mesh,    drawn.pore, m.grid,
                              drawn.minDepth, drawn.buffers, drawn.top,  drawn.bottom};
    SearchCounts counts;
    Array<TrialCircle> trials;
    progress.later = after + double(search.beyond_seeds) * seed_work(m.limits, plan.slices);
    if (!grid_circles(ground, m.points, m.new_below, m.new_from, plan.ratios, plan.grid_slices,
                      plan.tol, m.circles, progress, counts, trials)) {
        out.stopped = true;
        return out;
    }
    const Refined refined = refine(ground, by_factor(trials), m.limits, plan.near, plan.slices,
                                   search.beyond_seeds, after, progress, counts);
    out.stopped = refined.stopped;
    if (!refined.stopped && refined.best.factor < search.some_factor)
        out.factor = refined.best.factor;
    return out;
}

// Every end measured in turn; the factors go to `result`. False when told to
// stop.
bool measure_ends(const SearchGround& drawn, const SearchPlan& plan,
                  const std::vector<EndMeasure>& measures, SearchProgress& progress,
                  LemResult& result)
{
    for (size_t k = 0; k < measures.size(); ++k) {
        double after = 0;
        for (size_t j = k + 1; j < measures.size(); ++j)
            after += measures[j].work;
        const Beyond b = measure_beyond(drawn, plan, measures[k], after, progress);
        if (b.stopped)
            return false;
        (measures[k].right ? result.beyondRight : result.beyondLeft) = b.factor;
    }
    return true;
}

// What a search that found no circle knows of why.
struct NoCircle {
    bool level = false;        // no pair of points had sloping ground between them
    bool shallow = false;      // circles were refused for keeping too shallow, none deeper
    bool leans_left = false;   // the left side leans out over its foot
    bool leans_right = false;  // the right side does
};

// Why the search has no circle, saying what is known: the ends beyond which more
// ground gives one, with its factor; else that the ground is level, that the
// circles that meet the ground were all refused for keeping shallower than the
// smallest depth, or that a side leans out over its foot, hiding its face from
// the circles.
Str no_circle_problem(const LemResult& r, const NoCircle& why)
{
    const EndsNamed named = ends_to_name(r.beyondLeft, r.beyondRight, INFINITY);
    if (named.left && named.right)
        return quorin::str_concat(
            {"No slip circle could be analysed on the ground drawn, but with more ground beyond "
             "its left end one gives "_s,
             factor_text(r.beyondLeft), ", and beyond its right end "_s, factor_text(r.beyondRight),
             ": draw more ground beyond those ends."_s});
    if (named.left || named.right)
        return quorin::str_concat(
            {"No slip circle could be analysed on the ground drawn, but with more ground beyond "
             "its "_s,
             named.left ? "left"_s : "right"_s, " end one gives "_s,
             factor_text(named.left ? r.beyondLeft : r.beyondRight),
             ": draw more ground beyond that end."_s});
    if (why.level)
        return "No slip circle could be analysed: the ground is level."_s;
    if (why.shallow)
        return "No slip circle could be analysed: the circles that meet the ground all keep "
               "shallower than the smallest slip depth: give a smaller one."_s;
    if (why.leans_left && why.leans_right)
        return "No slip circle could be analysed: the left and right sides of the ground lean "
               "out over their feet, so no circle can end on them."_s;
    if (why.leans_left || why.leans_right)
        return quorin::str_concat({"No slip circle could be analysed: the "_s,
                                   why.leans_left ? "left"_s : "right"_s,
                                   " side of the ground leans out over its foot, so no circle "
                                   "can end on it."_s});
    return "No slip circle could be analysed."_s;
}

LemResult stopped(LemResult result)
{
    result.stopped = true;
    return result;
}

LemResult with_counts(LemResult result, const SearchCounts& counts)
{
    result.tried = counts.tried;
    result.valid = counts.valid;
    return result;
}

}  // namespace

// ---- The search ----

bool falls_beyond(double beyond, double factor)
{
    return beyond > 0 && beyond < search.falls_by * factor;
}

EndsNamed ends_to_name(double beyondLeft, double beyondRight, double factor)
{
    EndsNamed named{falls_beyond(beyondLeft, factor), falls_beyond(beyondRight, factor)};
    if (named.left && named.right) {
        const bool left_lower = beyondLeft <= beyondRight;
        const double lower = left_lower ? beyondLeft : beyondRight;
        const double higher = left_lower ? beyondRight : beyondLeft;
        if (falls_beyond(lower, higher))
            (left_lower ? named.right : named.left) = false;
    }
    return named;
}

Str factor_text(double factor)
{
    if (!(factor > 0))
        return quorin::format_float(factor, 3);
    const double power = std::floor(std::log10(factor));
    const int64_t decimals = quorin::clamp_int(int64_t(2 - power), 0, 9);
    const Str text = quorin::format_float(factor, decimals);
    // Rounded, a figure just below a power of ten reaches it (0.9995 gives
    // "1.000"): with one decimal fewer it keeps three figures.
    const std::optional<double> written = quorin::parse_float(text.view());
    if (decimals > 0 && written && *written >= std::pow(10.0, power + 1))
        return quorin::format_float(factor, decimals - 1);
    return text;
}

LemResult find_critical_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                               const CircleSearchOptions& options)
{
    const int64_t slices = options.slices, ratios = options.ratios;
    const ProgressFn& progress = options.progress;
    LemResult result;
    const SliceGrids grid = build_slice_grids(mesh, pore);
    SliceBuffers buffers;
    const Array<double> box = bounding_box(model.regions);
    const SearchGround ground{model,   mesh,      pore,     grid, options.minDepth,
                              buffers, box.at(3), box.at(1)};
    SectionBuffer& section = buffers.section;
    const double xmin = box.at(0), xmax = box.at(2);
    const double width = xmax - xmin;
    if (!(width > 0)) {
        result.problem = "There is no ground to analyse."_s;
        return result;
    }
    const double carried = search.beyond_heights * (box.at(3) - box.at(1));
    const GroundEnds ends = ground_ends(model.regions, carried);
    const int64_t m = std::max<int64_t>(options.divisions, search.least_divisions);
    const EndBand left = end_band(model, profile_x(xmin, width, 0), ends.left.stop, width, section);
    const EndBand right = end_band(model, profile_x(xmin, width, search.profile_samples - 1),
                                   ends.right.stop, width, section);
    const GroundProfile profile = ground_profile(model, xmin, width, left, right, section);

    SearchPlan plan;
    plan.points = surface_points(model, profile, m, width, right.open, section);
    plan.grid_slices = std::max<int64_t>(slices / 2, search.grid_least_slices);
    plan.slices = slices;
    for (int64_t k = 0; k < std::max<int64_t>(ratios, 1); ++k)
        plan.ratios.push(search.ratio_span * double(k) / double(std::max<int64_t>(ratios, 2) - 1) +
                         search.least_ratio);
    plan.tol = search.surface_tolerance * width;
    plan.xmin = xmin;
    plan.xmax = xmax;
    plan.width = width;
    plan.spacing = profile.length.empty() ? width / double(m) : profile.length.back() / double(m);
    // The refinement: a pattern search with the full slice count from each of the
    // six best circles that are not near one refined before, starting at half the
    // grid's spacing of surface points and of ratios.
    plan.limits.xlo = left.reach;
    plan.limits.xhi = right.reach;
    plan.limits.min_chord = search.min_chord * width;
    plan.limits.min_step = search.min_step * width;
    plan.limits.x_step = width / double(2 * m);
    plan.limits.ratio_step = search.ratio_span / double(std::max<int64_t>(ratios - 1, 1)) / 2;
    plan.near = search.seed_apart * width / double(m);

    // The measures beyond the ends, laid out first, so that the progress can tell
    // from the start how much work they add to the search's own.
    std::vector<EndMeasure> measures;
    double measures_work = 0;
    for (const bool at_right : {false, true}) {
        std::optional<EndMeasure> e = lay_out_measure(
            model, grid, plan, at_right ? ends.right : ends.left, carried, at_right, section);
        if (e) {
            measures_work += e->work;
            measures.push_back(std::move(*e));
        }
    }

    // The grid: every pair of surface points, entry left of exit, every ratio.
    SearchCounts counts;
    SearchProgress told{.progress = progress, .counted = counts, .message = {}};
    const int64_t point_count = plan.points.size();
    const int64_t planned =
        grid_circle_count(plan.points, point_count, 0, plan.ratios.size(), plan.tol);
    told.later = double(search.max_seeds) * seed_work(plan.limits, slices) + measures_work;
    Array<TrialCircle> trials;
    if (tell(told, double(planned * plan.grid_slices)) ||
        !grid_circles(ground, plan.points, point_count, 0, plan.ratios, plan.grid_slices, plan.tol,
                      planned, told, counts, trials))
        return stopped(with_counts(result, counts));
    result = with_counts(result, counts);
    NoCircle why;
    why.leans_left = ends.left.leans_out;
    why.leans_right = ends.right.leans_out;
    if (counts.valid == 0) {
        if (!measure_ends(ground, plan, measures, told, result))
            return stopped(result);
        // Level: no pair of points had ground between them that was not level,
        // and the ground stops at a side at both ends (not at a face that leans
        // out over its foot).
        why.level = counts.tried == 0 && !ends.left.beyond.empty() && !ends.right.beyond.empty();
        why.shallow = counts.shallow > 0 && counts.may_be_deep == 0;
        result.problem = no_circle_problem(result, why);
        return result;
    }

    const Refined refined = refine(ground, by_factor(trials), plan.limits, plan.near, slices,
                                   search.max_seeds, measures_work, told, counts);
    result = with_counts(result, counts);
    if (refined.stopped)
        return stopped(result);
    if (!measure_ends(ground, plan, measures, told, result))
        return stopped(result);
    const TrialCircle& c = refined.best;
    if (c.factor > search.some_factor) {
        result.problem = no_circle_problem(result, why);
        return result;
    }

    // The critical circle, cut into the full number of slices and analysed by
    // all three methods, with the forces it mobilises in the bars.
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
