// geo/lem/bishop.cpp
#include "geo/lem/bishop.h"

#include <cmath>

#include "geo/lem/base_angle.h"

namespace geo {

using quorin::Array;

namespace {

double driving_moment(const Slice* s, int64_t n, double d)
{
    double sum = 0;
    for (int64_t i = 0; i < n; ++i)
        sum += s[i].moment * d;
    return sum;
}

}  // namespace

std::optional<double> bishop_factor(Array<Slice>& slices, LemCircle circle, double d)
{
    const double xc = circle.xc, r = circle.r;
    const int64_t n = slices.size();
    Slice* s = slices.mutable_data();
    const double driving = driving_moment(s, n, d);
    if (!(driving > 1e-9))
        return std::nullopt;  // nothing drives the ground
    double f = 1.0;
    double next = f;
    for (int iteration = 1; iteration <= 100; ++iteration) {
        double resisting = 0;
        for (int64_t i = 0; i < n; ++i) {
            Slice& sl = s[i];
            const BaseAngle a = base_angle(sl, xc, r, d);
            const double m_alpha = a.cos + a.sin * sl.tanPhi / f;
            if (m_alpha < 0.05)
                return std::nullopt;
            // N′ from the slice's vertical equilibrium with the mobilised shear.
            const double normal = (sl.down - a.cos * sl.u * a.l - a.sin * sl.c * a.l / f) / m_alpha;
            sl.normal = normal;
            resisting += sl.c * a.l + std::max(normal, 0.0) * sl.tanPhi;
        }
        next = r * resisting / driving;
        if (!(next > 0) || next > 1e6)
            return std::nullopt;
        if (std::fabs(next - f) < 1e-5 * f)
            return next;
        f = next;
    }
    return next;
}

double ordinary_factor(const Array<Slice>& slices, LemCircle circle, double d)
{
    const double xc = circle.xc, r = circle.r;
    double resisting = 0, driving = 0;
    for (const Slice& sl : slices) {
        const BaseAngle a = base_angle(sl, xc, r, d);
        // Both force components resolved normal to the base, less the water force.
        // Standing water presses on the slice's sides as well as its top; with
        // that push the terms in the water's level cancel, so a submerged slope
        // keeps its factor however deep the water stands.
        const double push = sl.fx + sl.sideWater;
        const double normal = std::max(0.0, a.cos * sl.down + a.sin * d * push - sl.u * a.l);
        resisting += sl.c * a.l + normal * sl.tanPhi;
        driving += sl.moment * d;
    }
    return driving > 1e-9 ? r * resisting / driving : 0.0;
}

}  // namespace geo
