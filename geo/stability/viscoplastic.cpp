// geo/stability/viscoplastic.cpp
//
// Sections: the reduced soil constants; the checks made once per trial; the
// point rules (stress, yield function, flow, wall interface); the passes over
// sampling points, bar points and wall points; viscoplastic_run itself with its
// final pass. Every sum runs in the order the rules state it, started from 0.
#include "geo/stability/viscoplastic.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "geo/linalg/skyline.h"
#include "geo/stability/mohr_coulomb.h"
#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {

using quorin::Array;
using quorin::check_index;
using quorin::check_length;

namespace {

constexpr double radians_per_degree = 0.017453292519943295;
// The stall watch: a trial whose movement, summed over windows of this many
// iterations, has not fallen below 97 % of the window before for five windows
// running is failing, not settling; it is not stopped before its 400th iteration.
constexpr int64_t stall_window = 50;
constexpr double stall_ratio = 0.97;
constexpr int64_t stall_windows = 5;
constexpr int64_t first_stall_stop = 399;  // the index of the 400th iteration

std::atomic<int64_t> solutions_taken{0};

// ---- Reduced soil constants ----

ReducedSoil reduce_soil(const ModelSoil& s, double F)
{
    ReducedSoil r;
    r.tanF = std::tan(s.phi * radians_per_degree) / F;
    const double phiF = std::atan(r.tanF);
    // Dilation never exceeds friction; a ψ whose tangent is not a number takes φF.
    const double psi_reduced = std::atan(std::tan(s.psi * radians_per_degree) / F);
    const double psiF = std::isnan(psi_reduced) ? phiF : std::min(phiF, psi_reduced);
    r.cF = s.c / F;
    r.sinF = std::sin(phiF);
    r.cosF = std::cos(phiF);
    r.sinPsiF = std::sin(psiF);
    r.lode = largest_lode_term(r.sinF);
    const double nu = quorin::clamp_float(s.nu, 0.0, 0.49);
    r.dt = 4.0 * (1.0 + nu) * (1.0 - 2.0 * nu) / (s.e * (1.0 - 2.0 * nu + r.sinF * r.sinF));
    return r;
}

// ---- Checks ----

void check_all(const Array<int64_t>& list, int64_t count, int64_t n,
               const std::source_location& where)
{
    check_length(list.size(), count, where);
    for (int64_t i = 0; i < count; ++i)
        check_index(list.data()[i], n, where);
}

// Every index the loops follow through raw pointers, checked once.
void check_inputs(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                  const FeSetup& s, const std::source_location& where)
{
    const int64_t n = mesh.x.size();
    const int64_t m = mesh.soil.size();
    const int64_t eqs = s.equationCount;
    check_all(mesh.tri, 6 * m, n, where);
    check_all(mesh.soil, m, model.soils.size(), where);
    check_length(points.w.size(), 3 * m, where);
    check_length(points.dndx.size(), 18 * m, where);
    check_length(points.dndy.size(), 18 * m, where);

    check_length(s.nodeEq.size(), 2 * n, where);
    for (int64_t d = 0; d < 2 * n; ++d) {
        if (s.nodeEq.data()[d] >= eqs)
            quorin::index_out_of_range(where, s.nodeEq.data()[d], eqs);
    }
    // The solution fills the right-hand side up to the matrix's order.
    if (s.stiffness.order != eqs)
        quorin::index_out_of_range(where, std::max(s.stiffness.order, eqs) - 1,
                                   std::min(s.stiffness.order, eqs));
    check_length(s.loads.size(), 2 * n, where);
    check_length(s.lame.size(), m, where);
    check_length(s.shear.size(), m, where);
    check_length(s.interfaceRough.size(), m, where);
    check_length(s.interfaceDir.size(), 2 * m, where);

    const int64_t bars = s.barWeight.size();
    check_all(s.barNode, 3 * bars, n, where);
    check_length(s.barDn.size(), 3 * bars, where);
    check_length(s.barDir.size(), 2 * bars, where);
    check_length(s.barLimit.size(), bars, where);
    check_length(s.barEa.size(), bars, where);

    check_length(s.nodeRotEq.size(), n, where);
    check_all(s.rotNodes, s.rotNodes.size(), n, where);
    for (int64_t k : s.rotNodes)
        check_index(s.nodeRotEq.data()[k], eqs, where);
    const int64_t walls = s.wallWeight.size();
    check_all(s.wallNode, 3 * walls, n, where);
    check_length(s.wallN.size(), 3 * walls, where);
    check_length(s.wallDn.size(), 3 * walls, where);
    check_length(s.wallDir.size(), 2 * walls, where);
    check_length(s.wallEa.size(), walls, where);
    check_length(s.wallEi.size(), walls, where);
    check_length(s.wallGa.size(), walls, where);
    check_length(s.wallMoment.size(), walls, where);
}

// ---- Point rules ----

// The stress of sampling point p (element nodes `node`) from the displacements and
// the point's accumulated creep: σ = D·(ε − εvp), plane strain, so εz = 0.
inline Stress point_stress(const double* a, const double* b, const int64_t* node, const double* u,
                           const double* creep_p, double lam, double G)
{
    double ex = 0.0, ey = 0.0, gxy = 0.0;
    for (int k = 0; k < 6; ++k) {
        const double ux = u[2 * node[k]];
        const double uy = u[2 * node[k] + 1];
        ex += a[k] * ux;
        ey += b[k] * uy;
        gxy += b[k] * ux + a[k] * uy;
    }
    const double ex_e = ex - creep_p[0];
    const double ey_e = ey - creep_p[1];
    const double g_e = gxy - creep_p[2];
    const double ez_e = -creep_p[3];
    const double ev = ex_e + ey_e + ez_e;
    return {lam * ev + 2.0 * G * ex_e, lam * ev + 2.0 * G * ey_e, G * g_e,
            lam * ev + 2.0 * G * ez_e};
}

// The Mohr-Coulomb yield function with the invariants the flow rule reuses.
struct Yield {
    double f;  // > 0: beyond the yield surface
    StressInvariants v;
};

// The yield function at s, from the mean stress and σ̄ that mean_and_bar gave
// for it: a caller that has them already adds only the Lode angle.
inline Yield yield_from(const StressInvariants& mean_bar, const Stress& s, const ReducedSoil& r)
{
    Yield y;
    y.v = with_lode_angle(mean_bar, s);
    y.f = mohr_coulomb(y.v, r.sinF) - r.cF * r.cosF;
    return y;
}

inline Yield yield_at(const Stress& s, const ReducedSoil& r)
{
    return yield_from(mean_and_bar(s), s, r);
}

// Adds B·Δσ·w of a point's stress change to the nodal loads.
inline void add_body_loads(const double* a, const double* b, const int64_t* node, double dsx,
                           double dsy, double dt, double* loads)
{
    for (int k = 0; k < 6; ++k) {
        loads[2 * node[k]] += a[k] * dsx + b[k] * dt;
        loads[2 * node[k] + 1] += b[k] * dsy + a[k] * dt;
    }
}

// The creep increment h·∂Q/∂σ of a yielding point (f > 0) into creep_p and loads;
// ∂Q/∂σ and its derivation are in mohr_coulomb.h. Beyond the apex on the tension
// side the volumetric term takes at least the friction's, so the point opens
// rather than dilating at the reduced ψ only.
inline void flow(const Yield& y, double txy, const ReducedSoil& r, double lam, double G, double w,
                 const double* a, const double* b, const int64_t* node, double* creep_p,
                 double* loads)
{
    const double h = y.f * r.dt;
    const double s_psi = y.v.sm * r.sinF > r.cF * r.cosF ? std::max(r.sinF, r.sinPsiF) : r.sinPsiF;
    const FlowGradient g = flow_gradient(y.v, txy, r.sinPsiF, s_psi);
    const double dex = h * g.x;
    const double dey = h * g.y;
    const double dgam = h * g.xy;
    const double dez = h * g.z;
    creep_p[0] += dex;
    creep_p[1] += dey;
    creep_p[2] += dgam;
    creep_p[3] += dez;
    const double dev = dex + dey + dez;
    add_body_loads(a, b, node, (lam * dev + 2.0 * G * dex) * w, (lam * dev + 2.0 * G * dey) * w,
                   G * dgam * w, loads);
}

// Soil beside a wall smoother than itself, whose direction is (cx, cy): the shear
// along the wall beyond r times the reduced strength slips at once, as a pure
// shear strain along the wall (no change of volume, so no λ term).
inline void interface_slip(const Stress& s, double r, double cx, double cy, const ReducedSoil& soil,
                           double G, double w, const double* a, const double* b,
                           const int64_t* node, double* creep_p, double* loads)
{
    const double tau = (cx * cx - cy * cy) * s.txy + (s.sy - s.sx) * cx * cy;
    const double sn = cy * cy * s.sx + cx * cx * s.sy - 2.0 * s.txy * cx * cy;
    const double limit = std::max(soil.cF - sn * soil.tanF, 0.0) * r;
    const double excess = std::fabs(tau) - limit;
    if (!(excess > 0.0))
        return;
    const double d = (tau > 0.0 ? excess : -excess) * 0.5 / G;
    const double dex = -2.0 * d * cx * cy;
    const double dey = 2.0 * d * cx * cy;
    const double dgam = d * (cx * cx - cy * cy);
    creep_p[0] += dex;
    creep_p[1] += dey;
    creep_p[2] += dgam;
    add_body_loads(a, b, node, 2.0 * G * dex * w, 2.0 * G * dey * w, G * dgam * w, loads);
}

// ---- Passes ----

void detach(const Mesh& mesh, const SamplingPoints& points, const FeSetup& s, TrialInputs& in)
{
    in.nodes = mesh.x.size();
    in.elements = mesh.soil.size();
    in.bar_points = s.barWeight.size();
    in.wall_points = s.wallWeight.size();
    in.rotations = s.rotNodes.size();
    in.tri = mesh.tri.data();
    in.soil_of = mesh.soil.data();
    in.w = points.w.data();
    in.dndx = points.dndx.data();
    in.dndy = points.dndy.data();
    in.node_eq = s.nodeEq.data();
    in.loads = s.loads.data();
    in.lame = s.lame.data();
    in.shear = s.shear.data();
    in.rough = s.interfaceRough.data();
    in.rough_dir = s.interfaceDir.data();
    in.bar_node = s.barNode.data();
    in.bar_dn = s.barDn.data();
    in.bar_weight = s.barWeight.data();
    in.bar_dir = s.barDir.data();
    in.bar_limit = s.barLimit.data();
    in.bar_ea = s.barEa.data();
    in.rot_eq = s.nodeRotEq.data();
    in.rot_nodes = s.rotNodes.data();
    in.wall_node = s.wallNode.data();
    in.wall_n = s.wallN.data();
    in.wall_dn = s.wallDn.data();
    in.wall_weight = s.wallWeight.data();
    in.wall_dir = s.wallDir.data();
    in.wall_ea = s.wallEa.data();
    in.wall_ei = s.wallEi.data();
    in.wall_ga = s.wallGa.data();
    in.wall_moment = s.wallMoment.data();
}

// One pass over every sampling point: interface slip, then creep where f > 0.
void creep_pass(const TrialInputs& in, const ReducedSoil* soils, const double* u, double* creep,
                double* soil_loads)
{
    for (int64_t e = 0; e < in.elements; ++e) {
        const int64_t* node = in.tri + 6 * e;
        const ReducedSoil& r = soils[in.soil_of[e]];
        const double lam = in.lame[e];
        const double G = in.shear[e];
        const double rough = in.rough[e];
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t p = 3 * e + k;
            const double* a = in.dndx + 6 * p;
            const double* b = in.dndy + 6 * p;
            double* creep_p = creep + 4 * p;
            const Stress s = point_stress(a, b, node, u, creep_p, lam, G);
            if (rough > 0.0)
                interface_slip(s, rough, in.rough_dir[2 * e], in.rough_dir[2 * e + 1], r, G,
                               in.w[p], a, b, node, creep_p, soil_loads);
            // Most points are well inside the yield surface, and need no Lode angle.
            const StressInvariants v = mean_and_bar(s);
            if (surely_below_yield(v, r.sinF, r.lode, r.cF * r.cosF))
                continue;
            const Yield y = yield_from(v, s, r);
            if (y.f > 0.0)
                flow(y, s.txy, r, lam, G, in.w[p], a, b, node, creep_p, soil_loads);
        }
    }
}

inline double bar_strain(const TrialInputs& in, int64_t b, const double* u)
{
    const double cx = in.bar_dir[2 * b];
    const double cy = in.bar_dir[2 * b + 1];
    double eps = 0.0;
    for (int64_t k = 0; k < 3; ++k) {
        const int64_t n = in.bar_node[3 * b + k];
        eps += in.bar_dn[3 * b + k] * (cx * u[2 * n] + cy * u[2 * n + 1]);
    }
    return eps;
}

inline double bar_force(const TrialInputs& in, int64_t b, double eps)
{
    return quorin::clamp_float(in.bar_ea[b] * eps, 0.0, in.bar_limit[b]);
}

// The elastic bar force beyond what each point can carry, released as loads.
void bar_pass(const TrialInputs& in, const double* u, double* bar_loads)
{
    std::fill(bar_loads, bar_loads + 2 * in.nodes, 0.0);
    for (int64_t b = 0; b < in.bar_points; ++b) {
        const double eps = bar_strain(in, b, u);
        const double ea = in.bar_ea[b];
        const double T = bar_force(in, b, eps);
        const double f = ea * (eps - T / ea) * in.bar_weight[b];
        const double cx = in.bar_dir[2 * b];
        const double cy = in.bar_dir[2 * b + 1];
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t n = in.bar_node[3 * b + k];
            const double dk = in.bar_dn[3 * b + k];
            bar_loads[2 * n] += dk * cx * f;
            bar_loads[2 * n + 1] += dk * cy * f;
        }
    }
}

WallStrains strains_of_wall_point(const TrialInputs& in, int64_t m, const double* u,
                                  const double* turn)
{
    const double cx = in.wall_dir[2 * m];
    const double cy = in.wall_dir[2 * m + 1];
    WallStrains s;
    for (int64_t k = 0; k < 3; ++k) {
        const int64_t n = in.wall_node[3 * m + k];
        const double dk = in.wall_dn[3 * m + k];
        s.axial += dk * (cx * u[2 * n] + cy * u[2 * n + 1]);
        s.shear += dk * (cx * u[2 * n + 1] - cy * u[2 * n]) - in.wall_n[3 * m + k] * turn[n];
        s.curvature += dk * turn[n];
    }
    return s;
}

// The elastic moment beyond each point's capacity, released as nodal moments.
void wall_pass(const TrialInputs& in, const double* turn, double* wall_moments)
{
    std::fill(wall_moments, wall_moments + in.nodes, 0.0);
    for (int64_t m = 0; m < in.wall_points; ++m) {
        const double cap = in.wall_moment[m];
        if (!(cap > 0.0))
            continue;  // no capacity: the wall stays elastic
        double kappa = 0.0;
        for (int64_t k = 0; k < 3; ++k)
            kappa += in.wall_dn[3 * m + k] * turn[in.wall_node[3 * m + k]];
        const double ei = in.wall_ei[m];
        const double M = quorin::clamp_float(ei * kappa, -cap, cap);
        const double g = (ei * kappa - M) * in.wall_weight[m];
        for (int64_t k = 0; k < 3; ++k)
            wall_moments[in.wall_node[3 * m + k]] += in.wall_dn[3 * m + k] * g;
    }
}

// The larger of a running maximum and x, where a NaN x wins: a solution that is
// not a number must not look like one that moved nothing.
inline double max_or_nan(double running, double x)
{
    return x > running || std::isnan(x) ? x : running;
}

// ---- Final pass ----

Array<double> array_of(const std::vector<double>& v)
{
    Array<double> a = Array<double>::filled(int64_t(v.size()), 0.0);
    std::copy(v.begin(), v.end(), a.mutable_data());
    return a;
}

void final_pass(const TrialInputs& in, const std::vector<ReducedSoil>& soils, TrialRun& run)
{
    const double* u = run.u.data();
    const double* turn = run.turn.data();
    const double* creep = run.creep.data();
    const int64_t points = 3 * in.elements;
    run.stress = Array<double>::filled(4 * points, 0.0);
    run.yielding = Array<bool>::with_capacity(points);
    double* stress = run.stress.mutable_data();
    for (int64_t e = 0; e < in.elements; ++e) {
        const int64_t* node = in.tri + 6 * e;
        const ReducedSoil& r = soils[size_t(in.soil_of[e])];
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t p = 3 * e + k;
            const Stress s = point_stress(in.dndx + 6 * p, in.dndy + 6 * p, node, u, creep + 4 * p,
                                          in.lame[e], in.shear[e]);
            stress[4 * p] = s.sx;
            stress[4 * p + 1] = s.sy;
            stress[4 * p + 2] = s.txy;
            stress[4 * p + 3] = s.sz;
            // On the surface within a small margin, so that a point the iteration
            // left just inside it still shows as yielding.
            const Yield y = yield_at(s, r);
            run.yielding.push(y.f > -1e-6 * (std::fabs(y.v.sm) + r.cF + 1e-9));
        }
    }

    run.barForce = Array<double>::filled(in.bar_points, 0.0);
    double* force = run.barForce.mutable_data();
    for (int64_t b = 0; b < in.bar_points; ++b)
        force[b] = bar_force(in, b, bar_strain(in, b, u));

    run.wallForce = Array<double>::filled(3 * in.wall_points, 0.0);
    double* wall = run.wallForce.mutable_data();
    for (int64_t m = 0; m < in.wall_points; ++m) {
        const WallStrains s = strains_of_wall_point(in, m, u, turn);
        const double cap = in.wall_moment[m];
        const double M = in.wall_ei[m] * s.curvature;
        wall[3 * m] = in.wall_ea[m] * s.axial;
        wall[3 * m + 1] = in.wall_ga[m] * s.shear;
        wall[3 * m + 2] = cap > 0.0 ? quorin::clamp_float(M, -cap, cap) : M;
    }
}

}  // namespace

// ---- The trial ----

TrialInputs trial_inputs(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                         const FeSetup& setup, double tolerance, int64_t limit, bool earlyStop,
                         std::source_location where)
{
    check_inputs(model, mesh, points, setup, where);
    TrialInputs in;
    detach(mesh, points, setup, in);
    in.equations = setup.equationCount;
    in.stiffness = &setup.stiffness;
    in.tolerance = tolerance;
    in.limit = limit;
    in.earlyStop = earlyStop;
    return in;
}

TrialWork start_trial(const BuiltModel& model, const TrialInputs& in, double F)
{
    TrialWork w;
    w.F = F;
    w.soils.reserve(size_t(model.soils.size()));
    for (const ModelSoil& s : model.soils)
        w.soils.push_back(reduce_soil(s, F));
    w.u.assign(size_t(2 * in.nodes), 0.0);
    w.creep.assign(size_t(12 * in.elements), 0.0);
    w.turn.assign(size_t(in.nodes), 0.0);
    w.soil_loads.assign(size_t(2 * in.nodes), 0.0);
    w.bar_loads.assign(size_t(2 * in.nodes), 0.0);
    w.wall_moments.assign(size_t(in.nodes), 0.0);
    w.ended = in.limit <= 0;
    return w;
}

void trial_right_hand_side(const TrialInputs& in, const TrialWork& w, double* x, int stride)
{
    const double* sl = w.soil_loads.data();
    const double* bl = w.bar_loads.data();
    const double* wm = w.wall_moments.data();
    for (int64_t d = 0; d < 2 * in.nodes; ++d) {
        const int64_t q = in.node_eq[d];
        if (q >= 0)
            x[q * stride] = in.loads[d] + sl[d] + bl[d];
    }
    for (int64_t j = 0; j < in.rotations; ++j) {
        const int64_t k = in.rot_nodes[j];
        x[in.rot_eq[k] * stride] = wm[k];
    }
}

void trial_take_solution(const TrialInputs& in, TrialWork& w, const double* x, int stride)
{
    solutions_taken.fetch_add(1, std::memory_order_relaxed);
    double* u = w.u.data();
    double* turn = w.turn.data();
    const int64_t i = w.solutions;  // this solution's iteration, from 0
    for (int64_t j = 0; j < in.rotations; ++j) {
        const int64_t k = in.rot_nodes[j];
        turn[k] = x[in.rot_eq[k] * stride];
    }
    double umax = 0.0;
    double dumax = 0.0;
    for (int64_t d = 0; d < 2 * in.nodes; ++d) {
        const int64_t q = in.node_eq[d];
        if (q < 0)
            continue;
        const double v = x[q * stride];
        umax = max_or_nan(umax, std::fabs(v));
        dumax = max_or_nan(dumax, std::fabs(v - u[d]));
        u[d] = v;
    }
    w.maxMove = umax;
    w.solutions = i + 1;

    if (in.tolerance * umax >= dumax) {
        w.converged = true;
        w.ended = true;
        return;
    }

    w.window_sum += dumax;
    if ((i + 1) % stall_window == 0) {
        const double window = w.window_sum;
        w.window_sum = 0.0;
        // The first window has none before it to compare with.
        if (i >= stall_window && window > stall_ratio * w.previous_window)
            ++w.stalls;
        else
            w.stalls = 0;
        w.previous_window = window;
    }
    if (w.stalls >= stall_windows && i >= first_stall_stop && in.earlyStop) {
        w.ended = true;
        return;
    }

    creep_pass(in, w.soils.data(), u, w.creep.data(), w.soil_loads.data());
    if (in.bar_points > 0)
        bar_pass(in, u, w.bar_loads.data());
    if (in.wall_points > 0)
        wall_pass(in, turn, w.wall_moments.data());
    if (w.solutions >= in.limit)
        w.ended = true;  // iterations: the limit
}

TrialRun finish_trial(const TrialInputs& in, const TrialWork& w)
{
    TrialRun run;
    run.srf = w.F;
    run.converged = w.converged;
    run.iterations = w.solutions;
    run.maxMove = w.maxMove;
    run.u = array_of(w.u);
    run.creep = array_of(w.creep);
    run.turn = array_of(w.turn);
    final_pass(in, w.soils, run);
    return run;
}

TrialRun viscoplastic_run(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                          const FeSetup& setup, double F, double tolerance, int64_t limit,
                          bool earlyStop, std::source_location where)
{
    return *viscoplastic_run_asking(model, mesh, points, setup, F, tolerance, limit, earlyStop,
                                    quorin::Closure<bool()>(), where);
}

std::optional<TrialRun> viscoplastic_run_asking(const BuiltModel& model, const Mesh& mesh,
                                                const SamplingPoints& points, const FeSetup& setup,
                                                double F, double tolerance, int64_t limit,
                                                bool earlyStop, const quorin::Closure<bool()>& ask,
                                                std::source_location where)
{
    const TrialInputs in =
        trial_inputs(model, mesh, points, setup, tolerance, limit, earlyStop, where);
    TrialWork w = start_trial(model, in, F);
    // The right-hand side, solved in place: one list for the whole trial.
    std::vector<double> rhs(size_t(in.equations), 0.0);
    while (!w.ended) {
        trial_right_hand_side(in, w, rhs.data(), 1);
        skyline_solve_many(setup.stiffness, rhs, 1, where);
        trial_take_solution(in, w, rhs.data(), 1);
        if (!w.ended && ask && ask())
            return std::nullopt;
    }
    return finish_trial(in, w);
}

int64_t trial_solutions_taken()
{
    return solutions_taken.load(std::memory_order_relaxed);
}

WallStrains wall_point_strains(const FeSetup& setup, int64_t m, const Array<double>& u,
                               const Array<double>& turn, std::source_location where)
{
    check_index(m, setup.wallWeight.size(), where);
    check_length(setup.wallNode.size(), 3 * m + 3, where);
    check_length(setup.wallN.size(), 3 * m + 3, where);
    check_length(setup.wallDn.size(), 3 * m + 3, where);
    check_length(setup.wallDir.size(), 2 * m + 2, where);
    for (int64_t k = 0; k < 3; ++k) {
        const int64_t n = setup.wallNode.data()[3 * m + k];
        check_index(2 * n + 1, u.size(), where);
        check_index(n, turn.size(), where);
    }
    TrialInputs in;
    in.wall_node = setup.wallNode.data();
    in.wall_n = setup.wallN.data();
    in.wall_dn = setup.wallDn.data();
    in.wall_dir = setup.wallDir.data();
    return strains_of_wall_point(in, m, u.data(), turn.data());
}

}  // namespace geo
