// geo/stability/fe_setup.cpp
//
// Sections: checks of the inputs; numbering and profile; the continuum elements;
// boundary water, surcharges and line loads; set_up_fe itself, which runs the
// steps in their order (every addition to one entry of the loads or the matrix
// happens in that order).
#include "geo/stability/fe_setup.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "geo/element/edge_kind.h"
#include "geo/stability/members.h"
#include "quorin-runtime/lib/checked.h"
#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {

using quorin::Array;
using quorin::check_index;
using quorin::check_length;

namespace {

// ---- Checks ----

// Everything the loops below read through raw pointers is checked here, once.
void check_inputs(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                  const PoreResult& pore, const std::source_location& where)
{
    const int64_t n = mesh.x.size();
    const int64_t m = mesh.soil.size();
    check_length(mesh.y.size(), n, where);
    check_length(mesh.tri.size(), quorin::checked_mul(m, 6, where), where);
    for (int64_t i = 0; i < 6 * m; ++i)
        check_index(mesh.tri.data()[i], n, where);
    for (int64_t e = 0; e < m; ++e)
        check_index(mesh.soil.data()[e], model.soils.size(), where);
    for (int64_t k : mesh.edges)
        check_index(k, n, where);
    for (const Array<int64_t>& list : mesh.wallNodes) {
        for (int64_t k : list)
            check_index(k, n, where);
    }
    check_length(points.w.size(), 3 * m, where);
    check_length(points.dndx.size(), 18 * m, where);
    check_length(points.dndy.size(), 18 * m, where);
    check_length(points.n.size(), 18, where);
    check_length(pore.gp.size(), 3 * m, where);
    check_length(pore.sat.size(), 3 * m, where);
    check_length(pore.outside.size(), n, where);
}

// ---- Numbering and profile ----

// Fixes every node of a base edge in x and y, every node of a side edge in x.
// Answers whether some node is fixed vertically.
bool fix_boundary(const Mesh& mesh, const Array<EdgeKind>& kinds, std::vector<char>& fix_x,
                  std::vector<char>& fix_y)
{
    const int64_t* edges = mesh.edges.data();
    bool has_base = false;
    for (int64_t t = 0; t < kinds.size(); ++t) {
        const EdgeKind kind = kinds.data()[t];
        if (kind != EdgeKind::base && kind != EdgeKind::side)
            continue;
        for (int64_t j = 0; j < 3; ++j) {
            const size_t k = size_t(edges[3 * t + j]);
            fix_x[k] = 1;
            if (kind == EdgeKind::base) {
                fix_y[k] = 1;
                has_base = true;
            }
        }
    }
    return has_base;
}

// x, y, then the rotation of a wall node, node by node in increasing order.
void number_equations(const Mesh& mesh, const std::vector<char>& fix_x,
                      const std::vector<char>& fix_y, FeSetup& setup)
{
    const int64_t n = mesh.x.size();
    std::vector<char> rotates(size_t(n), 0);
    for (const Array<int64_t>& list : mesh.wallNodes) {
        for (int64_t k : list)
            rotates[size_t(k)] = 1;
    }
    setup.nodeEq = Array<int64_t>::with_capacity(2 * n);
    setup.nodeRotEq = Array<int64_t>::with_capacity(n);
    int64_t next = 0;
    for (int64_t k = 0; k < n; ++k) {
        setup.nodeEq.push(fix_x[size_t(k)] ? -1 : next++);
        setup.nodeEq.push(fix_y[size_t(k)] ? -1 : next++);
        if (rotates[size_t(k)]) {
            setup.nodeRotEq.push(next++);
            setup.rotNodes.push(k);
        } else {
            setup.nodeRotEq.push(-1);
        }
    }
    setup.equationCount = next;
}

// Lowers the first column of each equation in `eq` to the least of them, so that
// every row holds the columns of all freedoms it shares an element with.
void connect(const int64_t* eq, int count, int64_t equations, int64_t* first)
{
    int64_t least = equations;
    for (int r = 0; r < count; ++r) {
        if (eq[r] >= 0 && eq[r] < least)
            least = eq[r];
    }
    for (int r = 0; r < count; ++r) {
        if (eq[r] >= 0)
            first[eq[r]] = std::min(first[eq[r]], least);
    }
}

Array<int64_t> profile(const Mesh& mesh, const FeSetup& setup)
{
    const int64_t equations = setup.equationCount;
    Array<int64_t> first_list = Array<int64_t>::with_capacity(equations);
    for (int64_t i = 0; i < equations; ++i)
        first_list.push(i);
    int64_t* first = first_list.mutable_data();
    const int64_t* node_eq = setup.nodeEq.data();

    const int64_t m = mesh.soil.size();
    const int64_t* tri = mesh.tri.data();
    for (int64_t e = 0; e < m; ++e) {
        int64_t eq[12];
        for (int r = 0; r < 12; ++r)
            eq[r] = node_eq[2 * tri[6 * e + r / 2] + r % 2];
        connect(eq, 12, equations, first);
    }
    const int64_t bar_points = setup.barWeight.size();
    for (int64_t p = 0; p < bar_points; ++p) {
        int64_t eq[6];
        for (int r = 0; r < 6; ++r)
            eq[r] = setup.nodeEq.at(2 * setup.barNode.at(3 * p + r / 2) + r % 2);
        connect(eq, 6, equations, first);
    }
    const int64_t wall_points = setup.wallWeight.size();
    for (int64_t p = 0; p < wall_points; ++p) {
        int64_t eq[9];
        for (int g = 0; g < 9; ++g)
            eq[g] = equation_number(setup, p, g);
        connect(eq, 9, equations, first);
    }
    return first_list;
}

// ---- Continuum elements ----

// The elastic stiffness of every element into the matrix, its self-weight (with the
// seismic coefficients) and the equivalent forces of its pore pressures into the
// loads, and λ and G into their lists.
void add_continuum(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                   const PoreResult& pore, FeSetup& setup)
{
    const int64_t m = mesh.soil.size();
    setup.lame = Array<double>::with_capacity(m);
    setup.shear = Array<double>::with_capacity(m);

    const ModelSoil* soils = model.soils.data();
    const int64_t* soil_of = mesh.soil.data();
    const int64_t* tri = mesh.tri.data();
    const double* weight = points.w.data();
    const double* dndx = points.dndx.data();
    const double* dndy = points.dndy.data();
    const double* shape = points.n.data();
    const double* gp = pore.gp.data();
    const bool* sat = pore.sat.data();
    const int64_t* node_eq = setup.nodeEq.data();
    const double kh = model.kh;
    const double kv = model.kv;
    double* loads = setup.loads.mutable_data();
    const int64_t* first = setup.stiffness.first.data();
    const int64_t* offsets = setup.stiffness.offsets.data();
    double* values = setup.stiffness.values.mutable_data();

    for (int64_t e = 0; e < m; ++e) {
        const ModelSoil& s = soils[soil_of[e]];
        const double nu = quorin::clamp_float(s.nu, 0.0, 0.49);
        const double E = s.e;
        const double lam = E * nu / ((1.0 - 2.0 * nu) * (1.0 + nu));
        const double G = E / (2.0 * (1.0 + nu));
        setup.lame.push(lam);
        setup.shear.push(G);

        const int64_t* node = tri + 6 * e;
        double ke[12][12] = {};
        for (int64_t k = 0; k < 3; ++k) {
            const int64_t p = 3 * e + k;
            const double w = weight[p];
            const double gamma = sat[p] ? s.gammaSat : s.gamma;
            const double u = gp[p];
            const double* a = dndx + 6 * p;
            const double* b = dndy + 6 * p;
            for (int i = 0; i < 6; ++i) {
                const double ai = a[i];
                const double bi = b[i];
                // Plane strain, D = [[λ + 2G, λ, 0], [λ, λ + 2G, 0], [0, 0, G]].
                for (int j = 0; j < 6; ++j) {
                    const double aj = a[j];
                    const double bj = b[j];
                    ke[2 * i][2 * j] += ((lam + 2.0 * G) * ai * aj + G * bi * bj) * w;
                    ke[2 * i][2 * j + 1] += (lam * ai * bj + G * bi * aj) * w;
                    ke[2 * i + 1][2 * j] += (lam * bi * aj + G * ai * bj) * w;
                    ke[2 * i + 1][2 * j + 1] += ((lam + 2.0 * G) * bi * bj + G * ai * aj) * w;
                }
                const double N = shape[6 * k + i];
                const int64_t q = node[i];
                loads[2 * q] += ai * u * w + kh * N * gamma * w;
                loads[2 * q + 1] += bi * u * w - N * gamma * (1.0 + kv) * w;
            }
        }
        // Each pair of equations once, from the side whose column is not smaller:
        // the row max(A, B), column min(A, B) of the stored lower triangle.
        int64_t eq[12];
        for (int r = 0; r < 12; ++r)
            eq[r] = node_eq[2 * node[r / 2] + r % 2];
        for (int r = 0; r < 12; ++r) {
            const int64_t A = eq[r];
            if (A < 0)
                continue;
            for (int c = 0; c < 12; ++c) {
                const int64_t B = eq[c];
                if (B >= A)
                    values[offsets[B] + A - first[B]] += ke[r][c];
            }
        }
    }
}

// ---- Boundary water, surcharges and line loads ----

// 30/L times ∫ N_i N_j along a three-node edge.
constexpr double edge_mass[3][3] = {{4.0, 2.0, -1.0}, {2.0, 16.0, 2.0}, {-1.0, 2.0, 4.0}};

void add_boundary_loads(const BuiltModel& model, const Mesh& mesh, const PoreResult& pore,
                        const Array<EdgeKind>& kinds, FeSetup& setup)
{
    const double* x = mesh.x.data();
    const double* y = mesh.y.data();
    const int64_t* edges = mesh.edges.data();
    const double* outside = pore.outside.data();
    double* loads = setup.loads.mutable_data();
    for (int64_t t = 0; t < kinds.size(); ++t) {
        const int64_t k[3] = {edges[3 * t], edges[3 * t + 1], edges[3 * t + 2]};
        const double dx = x[k[2]] - x[k[0]];
        const double dy = y[k[2]] - y[k[0]];
        const double L = std::sqrt(dx * dx + dy * dy);

        // Free water pushes against the ground, along −(outward normal) = (−dy, dx)/L.
        const double p[3] = {outside[k[0]], outside[k[1]], outside[k[2]]};
        if (p[0] > 0.0 || p[1] > 0.0 || p[2] > 0.0) {
            for (int i = 0; i < 3; ++i) {
                double f = 0.0;
                for (int j = 0; j < 3; ++j)
                    f += edge_mass[i][j] * p[j] * L / 30.0;
                loads[2 * k[i]] -= dy * f / L;
                loads[2 * k[i] + 1] += dx * f / L;
            }
        }

        // A surcharge presses vertically on the horizontal projection of an edge of
        // the surface that faces upwards.
        if (kinds.data()[t] != EdgeKind::surface || !(-dx / L > 0.05))
            continue;
        for (const ModelSurcharge& sc : model.surcharges) {
            const double lo = std::min(sc.x1, sc.x2);
            const double hi = std::max(sc.x1, sc.x2);
            if (!(lo <= x[k[1]] && x[k[1]] <= hi && hi - lo > 0.0))
                continue;
            double s[3];
            for (int j = 0; j < 3; ++j)
                s[j] = sc.q1 + (x[k[j]] - sc.x1) * (sc.q2 - sc.q1) / (sc.x2 - sc.x1);
            for (int i = 0; i < 3; ++i) {
                double f = 0.0;
                for (int j = 0; j < 3; ++j)
                    f += edge_mass[i][j] * s[j] * std::fabs(dx) / 30.0;
                loads[2 * k[i] + 1] -= f;
            }
        }
    }
}

// Each line load goes whole to the surface corner nearest its x, the higher of two
// equally near (within 1e-9). A load beyond the ground is left out.
void add_line_loads(const BuiltModel& model, const Mesh& mesh, const Array<EdgeKind>& kinds,
                    FeSetup& setup)
{
    const double* x = mesh.x.data();
    const double* y = mesh.y.data();
    const int64_t* edges = mesh.edges.data();
    double* loads = setup.loads.mutable_data();
    for (const ModelLineLoad& load : model.lineLoads) {
        if (!line_load_on_ground(mesh, load.x))
            continue;
        int64_t best = -1;
        double best_d = 1e30;
        for (int64_t t = 0; t < kinds.size(); ++t) {
            if (kinds.data()[t] != EdgeKind::surface)
                continue;
            for (int64_t q : {edges[3 * t], edges[3 * t + 2]}) {
                const double d = std::fabs(x[q] - load.x);
                const bool nearer = d < best_d - 1e-9;
                const bool as_near_and_higher =
                    best_d - 1e-9 <= d && d < best_d + 1e-9 && best >= 0 && y[q] > y[best];
                if (nearer || as_near_and_higher) {
                    best = q;
                    best_d = d;
                }
            }
        }
        if (best < 0)
            continue;
        loads[2 * best] += load.right;
        loads[2 * best + 1] -= load.down;
    }
}

// What a set-up that was asked to stop keeps: the number of its equations.
FeSetup stopped_set_up(int64_t equations)
{
    FeSetup stopped;
    stopped.equationCount = equations;
    stopped.stopped = true;
    return stopped;
}

}  // namespace

// ---- The set-up ----

FeSetup set_up_fe(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& points,
                  const PoreResult& pore, const ProgressFn& progress, std::source_location where)
{
    const quorin::Str message = "Assembling"_s;
    const auto asks_to_stop = [&] { return progress && progress(0.0, message); };

    check_inputs(model, mesh, points, pore, where);
    const int64_t n = mesh.x.size();
    const Array<EdgeKind> kinds = boundary_edge_kinds(mesh, where);

    std::vector<char> fix_x(size_t(n), 0);
    std::vector<char> fix_y(size_t(n), 0);
    if (!fix_boundary(mesh, kinds, fix_x, fix_y)) {
        FeSetup none;
        none.problem = "The ground has no base to stand on."_s;
        return none;
    }

    FeSetup setup;
    number_equations(mesh, fix_x, fix_y, setup);
    build_wall_points(model.walls, mesh, setup, where);
    interface_factors(model.walls, mesh, setup, where);
    build_bar_points(model.bars, mesh, setup, where);

    // The matrix is sized before it is made, so that a model that can't fit is a
    // problem of the run, not the end of the program.
    const Array<int64_t> first = profile(mesh, setup);
    const int64_t bytes = skyline_bytes(first);
    if (bytes > skyline_budget_bytes) {
        FeSetup refused;
        refused.equationCount = setup.equationCount;
        refused.problem = skyline_too_large("stiffness"_s, bytes);
        return refused;
    }
    // Making the matrix writes every entry of it once, seconds for a large model:
    // it is asked about before and while it writes them.
    if (asks_to_stop())
        return stopped_set_up(setup.equationCount);
    std::optional<SkylineMatrix> stiffness =
        skyline_new_asking(first, progress, message, skyline_entries_between_asks, where);
    if (!stiffness)
        return stopped_set_up(setup.equationCount);
    setup.stiffness = std::move(*stiffness);
    setup.loads = Array<double>::filled(2 * n, 0.0);
    add_continuum(model, mesh, points, pore, setup);
    add_bar_stiffness(setup, where);
    add_wall_stiffness(setup, where);
    add_boundary_loads(model, mesh, pore, kinds, setup);
    add_line_loads(model, mesh, kinds, setup);

    if (asks_to_stop())
        return stopped_set_up(setup.equationCount);
    const int64_t failed_row = skyline_factor(setup.stiffness, progress, message);
    if (failed_row == skyline_stopped)
        return stopped_set_up(setup.equationCount);
    if (failed_row >= 0)
        setup.problem =
            "The ground isn't held: its stiffness can't be solved (check E and ν of the soils)."_s;
    return setup;
}

bool line_load_on_ground(const Mesh& mesh, double x)
{
    const int64_t n = mesh.x.size();
    if (n == 0)
        return false;
    const double* xs = mesh.x.data();
    double lo = xs[0];
    double hi = xs[0];
    for (int64_t k = 1; k < n; ++k) {
        lo = std::min(lo, xs[k]);
        hi = std::max(hi, xs[k]);
    }
    const double tol = 1e-6 * (hi - lo);
    return lo - tol <= x && x <= hi + tol;
}

}  // namespace geo
