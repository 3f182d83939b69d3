// Skyline factorisation and solution of a plane-strain stiffness matrix, with
// CHOLMOD factorising and solving the same matrix in the same run as the yardstick,
// and the skyline's solution of up to four right-hand sides in one pass.
//
// The matrix: a rectangle twice as wide as it is high, meshed with six-node
// triangles on a regular grid, linear elastic in plane strain, its base fixed.
// Nodes are numbered up each column of the grid and the columns from left to
// right, so a row's profile reaches back about two columns of nodes, as the
// finite-element set-up's numbering gives for a real slope.
//
// CHOLMOD runs twice: with its own fill-reducing ordering (what a sparse direct
// solver would do) and with the natural ordering, whose factor has the skyline's
// profile, so that the kernels compare on the same arithmetic. Its symbolic
// analysis runs once outside the timing, as the skyline's profile is built once.
// Debian's CHOLMOD runs parts of its factorisation on OpenMP threads; the skyline
// routines use one thread, so the program restarts itself with OMP_THREAD_LIMIT=1
// (libgomp reads it only at start-up) and both run on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geo/linalg/skyline.h"

extern "C" {
#include <cholmod.h>
}
#include <unistd.h>

namespace {

using quorin::Array;

struct GridSize {
    int64_t equations;  // the nominal size the benchmark is named after
    int nx, ny;         // nodes across and up, both odd
};
constexpr GridSize grid_sizes[] = {{10000, 101, 51}, {50000, 225, 113}};

GridSize grid_for(int64_t equations)
{
    for (const GridSize& g : grid_sizes)
        if (g.equations == equations)
            return g;
    std::fprintf(stderr, "no grid for %lld equations\n", (long long)equations);
    std::abort();
}

// Stiffness of a straight-sided six-node triangle in plane strain by the
// three-point rule (area coordinates 2/3, 1/6, 1/6), 12 x 12, freedoms ordered
// u1, v1, u2, v2, ... in the element's node order (corners, then midsides).
std::array<double, 144> element_stiffness(const double* x, const double* y, double e, double nu)
{
    const double b[3] = {y[1] - y[2], y[2] - y[0], y[0] - y[1]};
    const double c[3] = {x[2] - x[1], x[0] - x[2], x[1] - x[0]};
    const double two_area = x[0] * b[0] + x[1] * b[1] + x[2] * b[2];
    const double f = e / ((1.0 + nu) * (1.0 - 2.0 * nu));
    const double d[3][3] = {{f * (1.0 - nu), f * nu, 0.0},
                            {f * nu, f * (1.0 - nu), 0.0},
                            {0.0, 0.0, f * (1.0 - 2.0 * nu) / 2.0}};
    std::array<double, 144> k{};
    for (int p = 0; p < 3; ++p) {
        double l[3] = {1.0 / 6.0, 1.0 / 6.0, 1.0 / 6.0};
        l[p] = 2.0 / 3.0;
        // dN/dL for each of the six shape functions, then dN/dx, dN/dy.
        double dndl[6][3] = {};
        for (int i = 0; i < 3; ++i)
            dndl[i][i] = 4.0 * l[i] - 1.0;
        for (int m = 0; m < 3; ++m) {  // midside m between corners m and m+1
            const int a = m, bb = (m + 1) % 3;
            dndl[3 + m][a] = 4.0 * l[bb];
            dndl[3 + m][bb] = 4.0 * l[a];
        }
        double dx[6], dy[6];
        for (int i = 0; i < 6; ++i) {
            dx[i] = (dndl[i][0] * b[0] + dndl[i][1] * b[1] + dndl[i][2] * b[2]) / two_area;
            dy[i] = (dndl[i][0] * c[0] + dndl[i][1] * c[1] + dndl[i][2] * c[2]) / two_area;
        }
        double bm[3][12] = {};
        for (int i = 0; i < 6; ++i) {
            bm[0][2 * i] = dx[i];
            bm[1][2 * i + 1] = dy[i];
            bm[2][2 * i] = dy[i];
            bm[2][2 * i + 1] = dx[i];
        }
        const double w = two_area / 2.0 / 3.0;
        for (int r = 0; r < 12; ++r) {
            double db[3];
            for (int s = 0; s < 3; ++s)
                db[s] = d[s][0] * bm[0][r] + d[s][1] * bm[1][r] + d[s][2] * bm[2][r];
            for (int q = 0; q < 12; ++q)
                k[r * 12 + q] += w * (bm[0][q] * db[0] + bm[1][q] * db[1] + bm[2][q] * db[2]);
        }
    }
    return k;
}

struct Problem {
    geo::SkylineMatrix k;        // assembled, not factorised
    geo::SkylineMatrix factors;  // k factorised, or empty when that failed
    Array<double> b;             // a load: unit body force downwards on every free freedom
    // The lower triangle's non-zero entries in compressed columns, for CHOLMOD.
    std::vector<int> col_start, row_index;
    std::vector<double> value;
};

Problem build_problem(int64_t equations)
{
    const GridSize g = grid_for(equations);
    const auto node = [&](int ix, int iy) { return ix * g.ny + iy; };
    std::vector<int64_t> eq(size_t(2 * g.nx * g.ny), -1);
    int64_t n = 0;
    for (int ix = 0; ix < g.nx; ++ix)
        for (int iy = 1; iy < g.ny; ++iy) {  // the base row is fixed
            eq[size_t(2 * node(ix, iy))] = n++;
            eq[size_t(2 * node(ix, iy) + 1)] = n++;
        }

    // Two triangles per 2 x 2 block of nodes, corners counter-clockwise.
    std::vector<std::array<int, 6>> elements;
    for (int ix = 0; ix + 2 < g.nx; ix += 2)
        for (int iy = 0; iy + 2 < g.ny; iy += 2) {
            elements.push_back({node(ix, iy), node(ix + 2, iy), node(ix + 2, iy + 2),
                                node(ix + 1, iy), node(ix + 2, iy + 1), node(ix + 1, iy + 1)});
            elements.push_back({node(ix, iy), node(ix + 2, iy + 2), node(ix, iy + 2),
                                node(ix + 1, iy + 1), node(ix + 1, iy + 2), node(ix, iy + 1)});
        }

    Array<int64_t> first;
    for (int64_t i = 0; i < n; ++i)
        first.push(i);
    int64_t* f = first.mutable_data();
    for (const auto& el : elements) {
        int64_t lowest = n;
        for (int nd : el)
            for (int d = 0; d < 2; ++d)
                if (eq[size_t(2 * nd + d)] >= 0 && eq[size_t(2 * nd + d)] < lowest)
                    lowest = eq[size_t(2 * nd + d)];
        for (int nd : el)
            for (int d = 0; d < 2; ++d)
                if (eq[size_t(2 * nd + d)] >= 0 && lowest < f[eq[size_t(2 * nd + d)]])
                    f[eq[size_t(2 * nd + d)]] = lowest;
    }

    Problem p;
    p.k = geo::skyline_new(first);
    const double h = 0.5;  // metres between nodes
    for (const auto& el : elements) {
        double x[3], y[3];
        for (int i = 0; i < 3; ++i) {
            x[i] = h * (el[size_t(i)] / g.ny);
            y[i] = h * (el[size_t(i)] % g.ny);
        }
        const std::array<double, 144> ke = element_stiffness(x, y, 30000.0, 0.3);
        for (int r = 0; r < 12; ++r) {
            const int64_t er = eq[size_t(2 * el[size_t(r / 2)] + r % 2)];
            if (er < 0)
                continue;
            for (int q = 0; q < 12; ++q) {
                const int64_t eqq = eq[size_t(2 * el[size_t(q / 2)] + q % 2)];
                if (eqq >= 0 && eqq <= er)
                    geo::skyline_add(p.k, er, eqq, ke[size_t(r * 12 + q)]);
            }
        }
    }
    for (int64_t i = 0; i < n; ++i)
        p.b.push(i % 2 == 1 ? -20.0 : 0.0);
    p.factors = p.k;
    if (geo::skyline_factor(p.factors) != -1)
        p.factors = geo::SkylineMatrix();

    // Compressed columns of the lower triangle, from the assembled profile.
    auto columns = std::vector<std::vector<std::pair<int, double>>>(size_t(n));
    const int64_t* fi = p.k.first.data();
    const int64_t* off = p.k.offsets.data();
    const double* v = p.k.values.data();
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = fi[i]; j <= i; ++j)
            if (v[off[i] + j - fi[i]] != 0.0)
                columns[size_t(j)].push_back({int(i), v[off[i] + j - fi[i]]});
    p.col_start.push_back(0);
    for (const auto& col : columns) {
        for (const auto& [row, x] : col) {
            p.row_index.push_back(row);
            p.value.push_back(x);
        }
        p.col_start.push_back(int(p.row_index.size()));
    }
    return p;
}

const Problem& problem(int64_t equations)
{
    static Problem small = build_problem(grid_sizes[0].equations);
    static Problem large = build_problem(grid_sizes[1].equations);
    return equations == grid_sizes[0].equations ? small : large;
}

void set_counters(benchmark::State& state, const geo::SkylineMatrix& k)
{
    state.counters["equations"] = double(k.order);
    state.counters["profile"] = double(k.values.size());
}

void BM_SkylineFactor(benchmark::State& state)
{
    const Problem& p = problem(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        geo::SkylineMatrix k = p.k;
        k.values.mutable_data();  // the copy of the shared values, outside the timing
        state.ResumeTiming();
        if (geo::skyline_factor(k) != -1)
            state.SkipWithError("the stiffness matrix failed to factorise");
        benchmark::DoNotOptimize(k.values.data());
    }
    set_counters(state, p.k);
}

void BM_SkylineSolve(benchmark::State& state)
{
    const Problem& p = problem(state.range(0));
    const geo::SkylineMatrix& k = p.factors;
    if (k.order == 0) {
        state.SkipWithError("the stiffness matrix failed to factorise");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Array<double> b = p.b;
        b.mutable_data();
        state.ResumeTiming();
        geo::skyline_solve(k, b);
        benchmark::DoNotOptimize(b.data());
    }
    set_counters(state, p.k);
}

// range(1) right-hand sides solved together in one pass over the factors, as the
// strength-reduction trials side by side solve theirs; `per_side` is the time of
// one side, to set against BM_SkylineSolve's one side alone.
void BM_SkylineSolveSides(benchmark::State& state)
{
    const Problem& p = problem(state.range(0));
    const geo::SkylineMatrix& k = p.factors;
    const int count = int(state.range(1));
    if (k.order == 0) {
        state.SkipWithError("the stiffness matrix failed to factorise");
        return;
    }
    std::vector<double> sides(size_t(k.order) * size_t(count));
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < k.order; ++i)
            for (int s = 0; s < count; ++s)
                sides[size_t(i) * size_t(count) + size_t(s)] = p.b.data()[i];
        state.ResumeTiming();
        geo::skyline_solve_many(k, sides, count);
        benchmark::DoNotOptimize(sides.data());
    }
    set_counters(state, p.k);
    state.counters["per_side"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// CHOLMOD over the same matrix; range(1) is 1 for its own ordering, 0 for the natural one.
struct Cholmod {
    cholmod_common c;
    cholmod_sparse* a = nullptr;
    cholmod_factor* l = nullptr;
    cholmod_dense* b = nullptr;

    Cholmod(const Problem& p, bool own_ordering)
    {
        cholmod_start(&c);
        if (!own_ordering) {
            c.nmethods = 1;
            c.method[0].ordering = CHOLMOD_NATURAL;
            c.postorder = false;
        }
        const size_t n = p.col_start.size() - 1;
        a = cholmod_allocate_sparse(n, n, p.value.size(), true, true, -1, CHOLMOD_REAL, &c);
        std::copy(p.col_start.begin(), p.col_start.end(), static_cast<int*>(a->p));
        std::copy(p.row_index.begin(), p.row_index.end(), static_cast<int*>(a->i));
        std::copy(p.value.begin(), p.value.end(), static_cast<double*>(a->x));
        b = cholmod_allocate_dense(n, 1, n, CHOLMOD_REAL, &c);
        std::copy(p.b.begin(), p.b.end(), static_cast<double*>(b->x));
        l = cholmod_analyze(a, &c);
    }
    ~Cholmod()
    {
        cholmod_free_factor(&l, &c);
        cholmod_free_dense(&b, &c);
        cholmod_free_sparse(&a, &c);
        cholmod_finish(&c);
    }
    bool factorise() { return cholmod_factorize(a, l, &c) && c.status == CHOLMOD_OK; }
    double factor_entries()
    {
        cholmod_factor* copy = cholmod_copy_factor(l, &c);
        cholmod_change_factor(CHOLMOD_REAL, true, false, true, true, copy, &c);
        const double nz = double(static_cast<int*>(copy->p)[copy->n]);
        cholmod_free_factor(&copy, &c);
        return nz;
    }
};

void BM_CholmodFactor(benchmark::State& state)
{
    const Problem& p = problem(state.range(0));
    Cholmod ch(p, state.range(1) == 1);
    for (auto _ : state)
        if (!ch.factorise())
            state.SkipWithError("CHOLMOD failed to factorise");
    state.counters["equations"] = double(p.col_start.size() - 1);
    state.counters["factor"] = ch.factor_entries();
}

void BM_CholmodSolve(benchmark::State& state)
{
    const Problem& p = problem(state.range(0));
    Cholmod ch(p, state.range(1) == 1);
    if (!ch.factorise()) {
        state.SkipWithError("CHOLMOD failed to factorise");
        return;
    }
    cholmod_dense *x = nullptr, *y = nullptr, *e = nullptr;
    for (auto _ : state) {
        cholmod_solve2(CHOLMOD_A, ch.l, ch.b, nullptr, &x, nullptr, &y, &e, &ch.c);
        benchmark::DoNotOptimize(x->x);
    }
    // Both solvers must have solved the same system.
    Array<double> u = p.b;
    if (p.factors.order != 0)
        geo::skyline_solve(p.factors, u);
    double diff = 0.0, size = 0.0;
    for (int64_t i = 0; i < u.size(); ++i) {
        const double d = static_cast<double*>(x->x)[i] - u.at(i);
        diff += d * d;
        size += u.at(i) * u.at(i);
    }
    if (!(diff <= 1e-16 * size))
        state.SkipWithError("CHOLMOD and the skyline solver disagree");
    cholmod_free_dense(&x, &ch.c);
    cholmod_free_dense(&y, &ch.c);
    cholmod_free_dense(&e, &ch.c);
    state.counters["equations"] = double(p.col_start.size() - 1);
}

BENCHMARK(BM_SkylineFactor)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CholmodFactor)
    ->ArgsProduct({{10000, 50000}, {1, 0}})
    ->ArgNames({"eq", "own_ordering"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkylineSolve)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkylineSolveSides)
    ->ArgsProduct({{10000, 50000}, {1, 2, 3, 4}})
    ->ArgNames({"eq", "sides"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CholmodSolve)
    ->ArgsProduct({{10000, 50000}, {1, 0}})
    ->ArgNames({"eq", "own_ordering"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("OMP_THREAD_LIMIT") == nullptr) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("linalg_bench: cannot restart with OMP_THREAD_LIMIT=1");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
