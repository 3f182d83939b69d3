// geo/lem/given_circle.cpp
#include "geo/lem/given_circle.h"

#include <algorithm>
#include <cmath>

#include "geo/geometry/polygon.h"
#include "geo/geometry/section.h"
#include "geo/lem/bishop.h"
#include "geo/lem/circle_cuts_wall.h"
#include "geo/lem/slices.h"
#include "geo/lem/spencer.h"

namespace geo {

using quorin::Array;

namespace {

constexpr int64_t samples = 2001;

// The arc lies under the ground at x: the surface is above it there and the
// ground's lowest point is not.
bool arc_inside_ground(const BuiltModel& model, double xc, double yc, double r, double x)
{
    const double dx = x - xc;
    if (!(std::fabs(dx) < r))
        return false;
    const Section s = ground_section(model.regions, x);  // its last bottom is the lowest
    if (s.tops.empty())
        return false;
    const double arc = yc - std::sqrt(r * r - dx * dx);
    return s.tops.at(0) > arc && !(s.bottoms.back() > arc);
}

}  // namespace

LemResult analyse_given_circle(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                               LemCircle circle, int64_t slices)
{
    const double xc = circle.xc, yc = circle.yc, r = circle.r;
    LemResult result;
    const Array<double> box = bounding_box(model.regions);
    const double lo = std::max(box.at(0), xc - r);
    const double hi = std::min(box.at(2), xc + r);

    // The longest run of inside samples. A run ends at the first sample after it
    // that is not inside, or at the last sample; a later run must be strictly
    // longer to replace it.
    bool found = false, in_run = false;
    double best = 0, xa = 0, xb = 0, start = 0;
    for (int64_t k = 0; k < samples; ++k) {
        const double x = lo + (double(k) + 0.5) * (hi - lo) / double(samples);
        const bool inside = arc_inside_ground(model, xc, yc, r, x);
        if (!in_run) {
            if (!inside)
                continue;
            in_run = true;
            start = x;
            if (k + 1 < samples)
                continue;
        } else if (inside && k + 1 < samples) {
            continue;
        }
        in_run = false;
        const double length = x - start;
        if (length > best) {
            found = true;
            best = length;
            xa = start;
            xb = x;
        }
    }
    if (!found) {
        result.problem = "The circle doesn't cut the ground."_s;
        return result;
    }

    analyse_arc(model, mesh, pore, LemCircle{xc, yc, r, xa, xb}, slices,
                "The circle has no factor of safety: nothing drives the ground above it."_s,
                result);
    return result;
}

void analyse_arc(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                 LemCircle circle, int64_t slices, const quorin::Str& no_factor, LemResult& result)
{
    result.circle = circle;
    result.cutsWall = circle_cuts_wall(model, circle);
    result.barForce = Array<double>::filled(model.bars.size(), 0.0);
    const SliceGrids grids = build_slice_grids(mesh, pore);
    std::optional<Array<Slice>> cut =
        make_slices(model, mesh, pore, grids, circle, slices, 0, result.barForce);
    if (!cut) {
        result.problem = no_factor;
        return;
    }
    Array<Slice>& s = *cut;
    const double d = sliding_direction(s, circle.xc);
    result.direction = d;
    const std::optional<double> bishop = bishop_factor(s, circle, d);
    if (!bishop) {
        result.problem = no_factor;
        return;
    }
    result.bishop = *bishop;
    result.ordinary = ordinary_factor(s, circle, d);
    if (const auto spencer = spencer_factor(s, circle, d, *bishop)) {
        result.spencer = spencer->factor;
        result.lambda = spencer->lambda;
        result.spencerOk = true;
    }
    result.slices = s;
    result.tried = 1;
    result.valid = 1;
    result.done = true;
}

}  // namespace geo
