// geo/seepage/seepage.cpp
//
// Sections: the checks that let the loops use raw pointers; the boundary
// conditions; the rounds (assembly, seepage faces, penalties, solution,
// relaxation); the results.
#include "geo/seepage/seepage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geo/element/edge_kind.h"
#include "geo/linalg/skyline.h"
#include "geo/seepage/free_surface.h"
#include "geo/seepage/wall_cut.h"
#include "quorin-runtime/lib/checked.h"
#include "quorin-runtime/lib/number_text.h"

namespace geo {

using quorin::Array;
using quorin::check_length;
using quorin::Str;

namespace {

// The rounds' fixed settings. Heights and heads are in metres; flows and
// penalties are shares of the largest diagonal entry of the element matrices,
// dmax, so that they scale with the permeabilities and the mesh.
struct SeepageSettings {
    int64_t max_rounds = 120;
    // The solution is taken as settled from round settled_from on (the first round
    // knows no free surface, the second is the first to open seepage faces), once
    // no face changed and no head moved by more than head_share of the range of
    // heights and heads (at least least_range) plus head_floor.
    int64_t settled_from = 2;
    double head_share = 0.0002;
    double least_range = 0.01;
    double head_floor = 1e-9;
    // The relaxation of the heads between rounds. The free surface and the seepage
    // faces change the conductances from one round to the next, and a head taken
    // whole could swing between two states for ever: the first two rounds take
    // their solution whole, then a share starting at 0.7 and shrinking by 0.92 a
    // round, to no less than 0.05.
    int64_t unrelaxed_rounds = 2;
    double first_share = 0.7;
    double share_decay = 0.92;
    double least_share = 0.05;
    // Held heads and active seepage faces are imposed by a penalty of penalty·dmax
    // on the node's diagonal, which leaves the matrix's profile as it is; an active
    // face whose inflow passes face_inflow·dmax is switched off, and a candidate
    // whose head stands more than face_rise above it is switched on.
    double penalty = 1e9;
    double face_inflow = 1e-9;
    double face_rise = 1e-6;
    // Above the free surface a sampling point conducts with the factor
    // max(1 − d/L, least_conductance), d its height above the head and L the
    // cut-off height: cutoff_share of the side of an equilateral triangle of the
    // mean element area, whose square is equilateral_area (≈ 4/√3) times that area.
    double least_conductance = 0.001;
    double cutoff_share = 0.35;
    double equilateral_area = 2.3;
    // The boundary: a level covers a node and reaches up to it within
    // level_tolerance of the mesh's height, the node's x nudged edge_nudge of the
    // way towards its edge's middle. The highest level over a node starts at no_level, and the
    // node is held while it is above some_level, which no real level is below.
    double level_tolerance = 1e-6;
    double edge_nudge = 0.002;
    double no_level = -1e30;
    double some_level = -1e29;
};
constexpr SeepageSettings seepage{};

double relaxation(int64_t round)
{
    return round < seepage.unrelaxed_rounds
               ? 1.0
               : std::max(seepage.first_share * std::pow(seepage.share_decay, double(round - 1)),
                          seepage.least_share);
}

// Node conditions.
enum : char { free_node = 0, held = 1, face_candidate = 2 };

// ---- Checks ----

// Everything the rounds read by index: the elements' nodes, their soils and the
// sampling points.
void check_inputs(const BuiltModel& model, const Mesh& m, const SamplingPoints& sp,
                  const std::source_location& where)
{
    const int64_t elements = m.soil.size();
    const int64_t nodes = std::min(m.x.size(), m.y.size());
    const int64_t points = quorin::checked_mul(elements, 3, where);
    const int64_t derivatives = quorin::checked_mul(points, 6, where);
    check_length(m.tri.size(), 6 * elements, where);
    const int64_t* tri = m.tri.data();
    for (int64_t k = 0; k < 6 * elements; ++k) {
        if (tri[k] < 0 || tri[k] >= nodes)
            quorin::index_out_of_range(where, tri[k], nodes);
    }
    const int64_t* soil = m.soil.data();
    for (int64_t e = 0; e < elements; ++e) {
        if (soil[e] < 0 || soil[e] >= model.soils.size())
            quorin::index_out_of_range(where, soil[e], model.soils.size());
    }
    check_length(sp.x.size(), points, where);
    check_length(sp.y.size(), points, where);
    check_length(sp.w.size(), points, where);
    check_length(sp.dndx.size(), derivatives, where);
    check_length(sp.dndy.size(), derivatives, where);
    check_length(sp.n.size(), 18, where);
    const int64_t* edges = m.edges.data();
    for (int64_t k = 0; k < m.edges.size(); ++k) {
        if (edges[k] < 0 || edges[k] >= nodes)
            quorin::index_out_of_range(where, edges[k], nodes);
    }
}

// ---- Boundary conditions ----

struct Conditions {
    std::vector<char> kind;     // free_node, held or face_candidate, per node
    std::vector<double> fixed;  // the head of a held node
    int64_t held_count = 0;
};

bool in_range(const ModelWaterLevel& h, double x, double tol)
{
    return std::min(h.x1, h.x2) - tol <= x && x <= std::max(h.x1, h.x2) + tol;
}

// Each outer node but those of the base looks for the highest level that covers
// it and reaches up to it. The node's x is nudged a little of the way towards its
// edge's middle, so a node where two levels' ranges meet sees, through each
// edge, only the level on that edge's side; a later edge sets it again.
Conditions boundary_conditions(const BuiltModel& model, const Mesh& m, const Array<EdgeKind>& kinds,
                               double tol)
{
    const int64_t n = m.x.size();
    Conditions c;
    c.kind.assign(size_t(n), free_node);
    c.fixed.assign(size_t(n), 0.0);
    const double* x = m.x.data();
    const double* y = m.y.data();
    const int64_t* edges = m.edges.data();
    for (int64_t j = 0; j < kinds.size(); ++j) {
        const EdgeKind kind = kinds.at(j);
        if (kind == EdgeKind::base)
            continue;
        const int64_t mid = edges[3 * j + 1];
        for (int64_t t = 0; t < 3; ++t) {
            const int64_t node = edges[3 * j + t];
            const double xs = x[node] + seepage.edge_nudge * (x[mid] - x[node]);
            double best = seepage.no_level;
            for (const ModelWaterLevel& h : model.heads) {
                if (in_range(h, xs, tol) && h.head + tol >= y[node] && h.head > best)
                    best = h.head;
            }
            if (best > seepage.some_level) {
                c.kind[size_t(node)] = held;
                c.fixed[size_t(node)] = best;
            } else if (c.kind[size_t(node)] == free_node) {
                bool candidate = kind == EdgeKind::surface;
                if (kind == EdgeKind::side) {
                    for (const ModelWaterLevel& h : model.heads)
                        candidate = candidate || in_range(h, x[node], tol);
                }
                if (candidate)
                    c.kind[size_t(node)] = face_candidate;
            }
        }
    }
    for (char k : c.kind)
        c.held_count += k == held;
    return c;
}

// ---- Rounds ----

// first[i]: the smallest node number that shares an element with node i.
Array<int64_t> profile(const Mesh& m)
{
    const int64_t n = m.x.size();
    Array<int64_t> first = Array<int64_t>::with_capacity(n);
    for (int64_t i = 0; i < n; ++i)
        first.push(i);
    int64_t* f = first.mutable_data();
    const int64_t* tri = m.tri.data();
    for (int64_t e = 0; e < m.soil.size(); ++e) {
        const int64_t* node = tri + 6 * e;
        const int64_t least = *std::min_element(node, node + 6);
        for (int k = 0; k < 6; ++k)
            f[node[k]] = std::min(f[node[k]], least);
    }
    return first;
}

// Assembles the conductance matrix of one round into `k` (whose profile covers
// every pair of nodes of an element) and the nodal flows K·head of the heads the
// round starts from; returns the largest diagonal entry of the element matrices.
// From the second round on, a sampling point above the free surface (head below
// its height by d > 0) conducts with the factor max(1 − d/L, least_conductance).
double assemble(const BuiltModel& model, const Mesh& m, const SamplingPoints& sp,
                const Array<double>& head, int64_t round, double cutoff, SkylineMatrix& k,
                Array<double>& flow)
{
    const int64_t elements = m.soil.size();
    const int64_t* tri = m.tri.data();
    const int64_t* soil = m.soil.data();
    const ModelSoil* soils = model.soils.data();
    const double* py = sp.y.data();
    const double* pw = sp.w.data();
    const double* dndx = sp.dndx.data();
    const double* dndy = sp.dndy.data();
    const double* shape = sp.n.data();
    const double* h = head.data();
    const int64_t* first = k.first.data();
    const int64_t* offsets = k.offsets.data();
    double* kv = k.values.mutable_data();
    double* q = flow.mutable_data();

    double dmax = 0;
    for (int64_t e = 0; e < elements; ++e) {
        const int64_t* node = tri + 6 * e;
        const double kx = soils[soil[e]].kx, ky = soils[soil[e]].ky;
        double ke[6][6] = {};
        for (int64_t s = 0; s < 3; ++s) {
            const int64_t i = 3 * e + s;
            double f = 1;
            if (round > 0) {
                double hp = 0;
                for (int64_t j = 0; j < 6; ++j)
                    hp = hp + shape[6 * s + j] * h[node[j]];
                const double d = py[i] - hp;
                if (d > 0)
                    f = std::max(1 - d / cutoff, seepage.least_conductance);
            }
            const double* bx = dndx + 6 * i;
            const double* by = dndy + 6 * i;
            for (int a = 0; a < 6; ++a) {
                for (int b = 0; b < 6; ++b)
                    ke[a][b] += pw[i] * f * (kx * bx[a] * bx[b] + ky * by[a] * by[b]);
            }
        }
        for (int a = 0; a < 6; ++a) {
            const int64_t p = node[a];
            for (int b = 0; b < 6; ++b) {
                const int64_t r = node[b];
                // Only one triangle is stored: entry (p, r) lies in row r, column p.
                if (p <= r)
                    kv[offsets[r] + p - first[r]] += ke[a][b];
                q[p] += ke[a][b] * h[r];
            }
            if (ke[a][a] > dmax)
                dmax = ke[a][a];
        }
    }
    return dmax;
}

Str not_settled(int64_t rounds)
{
    Str s(std::string_view("The seepage didn't settle in "));
    char buf[quorin::int_text_capacity];
    s.append(quorin::int_to_text(rounds, buf));
    s.append(" rounds; its last state is used.");
    return s;
}

}  // namespace

PoreResult solve_seepage(const BuiltModel& model, const Mesh& mesh, const SamplingPoints& sp,
                         const ProgressFn& progress, std::source_location where)
{
    PoreResult r;
    r.cut = cut_along_tight_walls(model, mesh, where);
    const Mesh& m = r.cut.x.size() > 0 ? r.cut : mesh;
    const int64_t n = m.x.size();
    const int64_t elements = m.soil.size();
    check_inputs(model, m, sp, where);

    // ---- Boundary conditions ----
    if (model.heads.empty()) {
        r.problem = "Seepage needs at least one water level against the ground."_s;
        return r;
    }
    const double* y = m.y.data();
    double ymin = 0, ymax = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (i == 0 || y[i] < ymin)
            ymin = y[i];
        if (i == 0 || y[i] > ymax)
            ymax = y[i];
    }
    const Conditions bc = boundary_conditions(model, m, boundary_edge_kinds(m, where),
                                              (ymax - ymin) * seepage.level_tolerance);
    if (bc.held_count == 0) {
        r.problem = "No water level touches the ground: check the levels and their x ranges."_s;
        return r;
    }
    double hmin = 0, hmax = 0;
    bool any = false;
    for (int64_t i = 0; i < n; ++i) {
        if (bc.kind[size_t(i)] != held)
            continue;
        const double f = bc.fixed[size_t(i)];
        if (!any || f < hmin)
            hmin = f;
        if (!any || f > hmax)
            hmax = f;
        any = true;
    }

    // ---- Rounds ----
    const Array<int64_t> first = profile(m);
    const int64_t bytes = skyline_bytes(first);
    if (bytes > skyline_budget_bytes) {
        r.problem = skyline_too_large("seepage"_s, bytes);
        return r;
    }
    double area = 0;
    for (int64_t p = 0; p < 3 * elements; ++p)
        area = area + sp.w.data()[p];
    const double cutoff = seepage.cutoff_share * std::sqrt(seepage.equilateral_area * area /
                                                           double(std::max<int64_t>(elements, 1)));
    const double tol_head =
        seepage.head_share * std::max(hmax - std::min(ymin, hmin), seepage.least_range) +
        seepage.head_floor;

    Array<double> head = Array<double>::filled(n, hmax);
    std::vector<char> face(size_t(n), 0);
    Array<double> flow = Array<double>::filled(n, 0.0);
    int64_t rounds = 0;
    bool converged = false;
    for (int64_t round = 0; round < seepage.max_rounds && !converged; ++round) {
        // Asked before the round's matrix is made, so a stopped seepage lets go
        // of nothing more than the last round held.
        if (progress && progress(double(round) / double(seepage.max_rounds), "Seepage"_s)) {
            PoreResult stopped;
            stopped.cut = r.cut;
            stopped.iterations = rounds;
            stopped.stopped = true;
            return stopped;
        }
        SkylineMatrix k = skyline_new(first, where);
        std::fill(flow.mutable_data(), flow.mutable_data() + n, 0.0);
        const double dmax = assemble(model, m, sp, head, round, cutoff, k, flow);

        // Seepage faces: an active face through which water would have to enter
        // is switched off; a candidate whose head stands above it is switched on.
        bool settled = true;
        if (round > 0) {
            const double eps = seepage.face_inflow * dmax;
            const double* h = head.data();
            const double* q = flow.data();
            for (int64_t i = 0; i < n; ++i) {
                if (bc.kind[size_t(i)] != face_candidate)
                    continue;
                if (face[size_t(i)]) {
                    if (q[i] > eps) {
                        face[size_t(i)] = 0;
                        settled = false;
                    }
                } else if (h[i] - y[i] > seepage.face_rise) {
                    face[size_t(i)] = 1;
                    settled = false;
                }
            }
        }

        // Held heads and active faces by penalty, so the profile never changes.
        const double big = seepage.penalty * dmax;
        Array<double> s = Array<double>::filled(n, 0.0);
        {
            double* rhs = s.mutable_data();
            double* kv = k.values.mutable_data();
            const int64_t* offsets = k.offsets.data();
            const int64_t* kfirst = k.first.data();
            for (int64_t i = 0; i < n; ++i) {
                double target;
                if (bc.kind[size_t(i)] == held)
                    target = bc.fixed[size_t(i)];
                else if (face[size_t(i)])
                    target = y[i];
                else
                    continue;
                kv[offsets[i] + i - kfirst[i]] += big;
                rhs[i] = big * target;
            }
        }
        if (skyline_factor(k) != -1) {
            PoreResult failed;
            failed.cut = r.cut;
            failed.problem = "The seepage couldn't be solved: check the permeabilities."_s;
            return failed;
        }
        skyline_solve(k, s, where);

        const double omega = relaxation(round);
        double max_change = 0;
        double* h = head.mutable_data();
        const double* sol = s.data();
        for (int64_t i = 0; i < n; ++i) {
            const double change = std::abs(sol[i] - h[i]);
            h[i] = h[i] + omega * (sol[i] - h[i]);
            if (change > max_change)
                max_change = change;
        }
        rounds = round + 1;
        converged = round >= seepage.settled_from && settled && max_change < tol_head;
    }

    // ---- Results ----
    r.iterations = rounds;
    if (!converged)
        r.warning = not_settled(rounds);
    r.head = head;
    const double gw = model.gammaW;
    const double* h = head.data();
    const int64_t run_nodes = mesh.x.size();
    r.node = Array<double>::filled(run_nodes, 0.0);
    double* u = r.node.mutable_data();
    for (int64_t i = 0; i < run_nodes; ++i)
        u[i] = std::max(gw * (h[i] - y[i]), 0.0);
    r.gp = Array<double>::filled(3 * elements, 0.0);
    double* ug = r.gp.mutable_data();
    const int64_t* tri = m.tri.data();
    const double* shape = sp.n.data();
    const double* py = sp.y.data();
    for (int64_t e = 0; e < elements; ++e) {
        for (int64_t s = 0; s < 3; ++s) {
            double hp = 0;
            for (int64_t j = 0; j < 6; ++j)
                hp = hp + shape[6 * s + j] * h[tri[6 * e + j]];
            ug[3 * e + s] = std::max(gw * (hp - py[3 * e + s]), 0.0);
        }
    }
    const double* q = flow.data();
    for (int64_t i = 0; i < n; ++i) {
        if (bc.kind[size_t(i)] == held && q[i] > 0)
            r.flow = r.flow + q[i];
    }
    r.table = free_surface(model, m, head, where);
    return r;
}

}  // namespace geo
