// geo/stability/mohr_coulomb.h: the Mohr-Coulomb surface and its plastic flow
// at one stress state, in the invariants the viscoplastic run works in. Inline,
// because the run calls them for every sampling point of every iteration.
//
// The flow rule is the gradient of the plastic potential
//     Q = σm·sin ψ + σ̄·(cos θ/√3 − sin θ·sin ψ/3)
// in the mean stress σm, σ̄ = √(3·J2) and the Lode angle θ, where
//     sin 3θ = −(3√3/2)·J3/J2^(3/2) = −13.5·J3/σ̄³,
// J2 and J3 being the second and third invariants of the deviator s. The yield
// function is the same expression with φ for ψ, less c′·cos φ. Plane strain
// leaves τyz = τzx = 0, so J2 = (sx² + sy² + sz²)/2 + τxy² and
// J3 = sx·sy·sz − sz·τxy².
//
// By the chain rule, holding the other invariants,
//     ∂Q/∂σ = (∂Q/∂σm)·∂σm/∂σ + (∂Q/∂J2)·∂J2/∂σ + (∂Q/∂J3)·∂J3/∂σ,
// with ∂Q/∂σm = sin ψ and ∂σm/∂σ = (1/3, 1/3, 0, 1/3) for (σx, σy, τxy, σz);
// ∂J2/∂σ = (sx, sy, 2τxy, sz); and, from ∂J3/∂σij = sik·skj − (2/3)·J2·δij with
// sx + sy + sz = 0,
//     ∂J3/∂σ = ((sx² + 2·sy·sz + τxy²)/3, (sy² + 2·sx·sz + τxy²)/3,
//               −2·sz·τxy, (sz² + 2·sx·sy)/3 − 2·τxy²/3).
// The τxy entries come from differentiating J2 and J3 in τxy itself, so they give
// the engineering shear strain γxy directly.
//
// dq2 = ∂Q/∂J2. With g(θ) = cos θ/√3 − sin θ·sin ψ/3, Q = σm·sin ψ + σ̄·g(θ).
// ∂σ̄/∂J2 = 3/(2σ̄); differentiating sin 3θ at fixed J3 gives
// ∂θ/∂J2 = −tan 3θ/(2·J2) = −3·tan 3θ/(2σ̄²). So
//     dq2 = (3/(2σ̄))·(g − g′·tan 3θ),   g′ = −sin θ/√3 − cos θ·sin ψ/3,
// and taking cos θ/√3 out of the bracket,
//     dq2 = (√3·cos θ/(2σ̄))·((1 + tan θ·tan 3θ) + sin ψ·(tan 3θ − tan θ)/√3).
// dq3 = ∂Q/∂J3. Differentiating sin 3θ at fixed J2 gives
// ∂θ/∂J3 = −(3√3/2)/(3·cos 3θ·J2^(3/2)) = −4.5/(σ̄³·cos 3θ), so
//     dq3 = σ̄·g′·∂θ/∂J3 = 1.5·(√3·sin θ + sin ψ·cos θ)/(σ̄²·cos 3θ).
// Both divide by cos 3θ, which vanishes at the hexagon's corners θ = ±30°. Near a
// corner the potential is taken with θ held at the corner, where
// g = cos 30°/√3 ∓ sin ψ/6: then dq3 = 0 and dq2 = (3/(2σ̄))·g.
#pragma once
#include <cmath>

#include "quorin-runtime/lib/number_text.h"

namespace geo {

inline constexpr double sqrt3 = 1.7320508075688772;   // √3, correctly rounded
inline constexpr double cos_30 = 0.8660254037844386;  // √3/2, cos 30°, correctly rounded
// Beyond |sin θ| = 0.49 (within about 0.7° of a corner, where cos 3θ is below
// 0.04) the corner's rule takes over from the smooth one.
inline constexpr double corner_sin_theta = 0.49;

// A stress state of plane strain, kPa, tension positive.
struct Stress {
    double sx, sy, txy, sz;
};

struct StressInvariants {
    double sm;     // mean stress
    double bar;    // σ̄ = √(3 J2)
    double theta;  // Lode angle, 0 where σ̄ is (nearly) 0
    double sin_t, cos_t;
    double sx, sy, sz;  // deviators
};

// The mean stress, σ̄ and the deviators: the invariants without the Lode angle.
inline StressInvariants mean_and_bar(const Stress& s)
{
    StressInvariants v;
    v.sm = (s.sx + s.sy + s.sz) / 3.0;
    const double dxy = s.sx - s.sy;
    const double dyz = s.sy - s.sz;
    const double dzx = s.sz - s.sx;
    const double t2 = s.txy * s.txy;
    v.bar = std::sqrt((dxy * dxy + dyz * dyz + dzx * dzx + 6.0 * t2) / 2.0);
    v.sx = s.sx - v.sm;
    v.sy = s.sy - v.sm;
    v.sz = s.sz - v.sm;
    return v;
}

// The invariants with the Lode angle, from what mean_and_bar gave for s.
inline StressInvariants with_lode_angle(StressInvariants v, const Stress& s)
{
    const double t2 = s.txy * s.txy;
    if (v.bar <= 1e-10) {
        v.theta = 0.0;
    } else {
        const double j3 = v.sx * v.sy * v.sz - v.sz * t2;
        const double bar3 = v.bar * v.bar * v.bar;
        v.theta = std::asin(quorin::clamp_float(-13.5 * j3 / bar3, -1.0, 1.0)) / 3.0;
    }
    v.sin_t = std::sin(v.theta);
    v.cos_t = std::cos(v.theta);
    return v;
}

inline StressInvariants invariants(const Stress& s)
{
    return with_lode_angle(mean_and_bar(s), s);
}

// The largest that cos θ/√3 − sin θ·sin a/3 becomes at any Lode angle θ:
// √(1/3 + sin²a/9), the amplitude of that sum of a cosine and a sine.
inline double largest_lode_term(double sin_a)
{
    return std::sqrt(1.0 / 3.0 + sin_a * sin_a / 9.0);
}

// Whether the yield function σm·sin a + σ̄·(cos θ/√3 − sin θ·sin a/3) − c′·cos a,
// as mohr_coulomb computes it from the full invariants, is sure not to come out
// above 0 whatever θ is, judged from σm and σ̄ alone (v from mean_and_bar) with
// `largest` = largest_lode_term(sin a) and cc = c′·cos a: then the Lode angle,
// its arcsine, sine and cosine, need not be computed at all. The bound is taken
// a million million times the rounding of the terms' size below 0, far more
// than the few units in the last place by which the computed function can
// exceed it; a stress that is not a number is never sure.
inline bool surely_below_yield(const StressInvariants& v, double sin_a, double largest, double cc)
{
    const double a = v.sm * sin_a;
    const double b = v.bar * largest;
    return a + b - cc < -1e-12 * (std::fabs(a) + b + std::fabs(cc));
}

// σm·sin a + σ̄·(cos θ/√3 − sin θ·sin a/3): the plastic potential with sin a =
// sin ψ, and the yield function's part with sin a = sin φ.
inline double mohr_coulomb(const StressInvariants& v, double sin_a)
{
    return v.sm * sin_a + v.bar * (v.cos_t / sqrt3 - v.sin_t * sin_a / 3.0);
}

// ∂Q/∂σ for (σx, σy, τxy, σz); `xy` is the factor of the engineering shear strain.
struct FlowGradient {
    double x, y, xy, z;
};

// The gradient of the plastic potential with dilation sin ψ = `sin_psi` at the
// stress state with invariants `v` and shear `txy`, its volumetric part taken
// with `s_vol` in place of sin ψ (the run opens a point beyond the apex at the
// friction's rate). Near a corner, the corner's rule (see the top of this file).
// Always inlined: left to itself the compiler calls it out of line from the
// run's pass over the points, which costs that pass about 5 % more instructions.
[[gnu::always_inline]] inline FlowGradient flow_gradient(const StressInvariants& v, double txy,
                                                         double sin_psi, double s_vol)
{
    double dq2, dq3;
    if (std::fabs(v.sin_t) > corner_sin_theta) {
        const double c1 = v.sin_t < 0.0 ? -1.0 : 1.0;
        dq2 = (cos_30 - c1 * sin_psi * 0.5 / sqrt3) * sqrt3 * 0.5 / v.bar;
        dq3 = 0.0;
    } else {
        const double t = std::tan(v.theta);
        const double t3 = std::tan(3.0 * v.theta);
        dq2 = 0.5 * (sqrt3 * v.cos_t / v.bar) * ((1.0 + t * t3) + sin_psi * (t3 - t) / sqrt3);
        dq3 = 1.5 * (sqrt3 * v.sin_t + sin_psi * v.cos_t) /
              (std::cos(3.0 * v.theta) * (v.bar * v.bar));
    }
    const double sx = v.sx, sy = v.sy, sz = v.sz;
    const double t2 = txy * txy;
    return {s_vol / 3.0 + dq2 * sx + dq3 * (sx * sx + 2.0 * sy * sz + t2) / 3.0,
            s_vol / 3.0 + dq2 * sy + dq3 * (sy * sy + 2.0 * sx * sz + t2) / 3.0,
            2.0 * dq2 * txy - 2.0 * dq3 * sz * txy,
            s_vol / 3.0 + dq2 * sz + dq3 * ((sz * sz + 2.0 * sx * sy) / 3.0 - 2.0 * t2 / 3.0)};
}

}  // namespace geo
