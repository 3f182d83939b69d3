// Delaunay triangulation of 10 000 and 100 000 points: points in random order,
// where each walk crosses a good part of the triangulation, and the same number
// of points on a jittered lattice inserted row by row, the spatially coherent
// order in which mesh generation inserts its points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geo/mesh/delaunay.h"

namespace {

struct Points {
    std::vector<double> x, y;
};

// n points in a 2:1 box, 100 m by 50 m.
Points random_points(int64_t n)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Points p;
    for (int64_t i = 0; i < n; ++i) {
        const double x = 100.0 * u(rng);
        p.x.push_back(x);
        p.y.push_back(50.0 * u(rng));
    }
    return p;
}

// About n points on a square lattice over the same box, each moved by up to a
// tenth of the spacing so that no four are co-circular, row by row.
Points lattice_rows(int64_t n)
{
    const int64_t ny = int64_t(std::sqrt(double(n) / 2.0));
    const int64_t nx = n / ny;
    const double h = 50.0 / double(ny);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> jitter(-0.1 * h, 0.1 * h);
    Points p;
    for (int64_t j = 0; j < ny; ++j)
        for (int64_t i = 0; i < nx; ++i) {
            const double x = (double(i) + 0.5) * h + jitter(rng);
            p.x.push_back(x);
            p.y.push_back((double(j) + 0.5) * h + jitter(rng));
        }
    return p;
}

void triangulate(benchmark::State& state, const Points& p)
{
    for (auto _ : state) {
        geo::Triangulation t = geo::new_triangulation(0.0, 0.0, 100.0, 50.0);
        for (size_t i = 0; i < p.x.size(); ++i)
            geo::delaunay_insert(t, p.x[i], p.y[i]);
        benchmark::DoNotOptimize(t.tri.data());
    }
    state.counters["points"] = double(p.x.size());
    state.counters["points/s"] =
        benchmark::Counter(double(p.x.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DelaunayRandomOrder(benchmark::State& state)
{
    triangulate(state, random_points(state.range(0)));
}

void BM_DelaunayLatticeRows(benchmark::State& state)
{
    triangulate(state, lattice_rows(state.range(0)));
}

BENCHMARK(BM_DelaunayRandomOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelaunayLatticeRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
