// bench/mesh_bench.cpp: mesh generation of built-in examples (a plain slope, the
// graded one, and the two largest published ones), and of two 1 m² regions a
// million metres apart, whose lattices once spanned the whole gap, and of long
// surveyed outlines. Each case
// reports its elements and the lattice points the placement looked at.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/analysis/prepare.h"
#include "app/examples/example_documents.h"
#include "geo/mesh/generate_mesh.h"

namespace {

void bm_mesh(benchmark::State& state, const geo::BuiltModel& model)
{
    int64_t elements = 0, visits = 0;
    for (auto _ : state) {
        const geo::GeneratedMesh made = geo::generate_mesh(model);
        elements = geo::element_count(made.mesh);
        visits = made.latticeVisits;
        benchmark::DoNotOptimize(made.mesh.x.data());
    }
    state.counters["elements"] = double(elements);
    state.counters["lattice_points"] = double(visits);
}

void bm_example(benchmark::State& state, const char* id)
{
    const app::Prepared p = app::prepare_document(app::build_example(quorin::Str(id)),
                                                  app::Stage::model, geo::ProgressFn());
    if (p.reached != app::Stage::model) {
        state.SkipWithError("the example does not validate");
        return;
    }
    bm_mesh(state, p.model.built);
}

geo::RegionPolygon unit_square(double x0)
{
    geo::RegionPolygon r;
    r.pts = {x0, 0, x0 + 1, 0, x0 + 1, 1, x0, 1};
    return r;
}

// Refused in the end ("The ground couldn't be divided into elements."): the
// figure is the time to find that out.
void bm_far_apart(benchmark::State& state)
{
    geo::BuiltModel model;
    model.soils.push(geo::ModelSoil{});
    model.regions.push(unit_square(0));
    model.regions.push(unit_square(1e6));
    bm_mesh(state, model);
}

// A surveyed profile: a ground 1 km long whose surface is a line of n - 2
// measured points over a level base, in one region at the default size.
void bm_long_outline(benchmark::State& state)
{
    const int64_t n = state.range(0);
    geo::BuiltModel model;
    model.soils.push(geo::ModelSoil{});
    geo::RegionPolygon r;
    r.pts = {0, 0, 1000, 0};
    for (int64_t i = n - 3; i >= 0; --i) {
        const double x = 1000.0 * double(i) / double(n - 3);
        r.pts.push(x);
        r.pts.push(20.0 + 3.0 * std::sin(0.013 * x) + 0.4 * std::sin(0.71 * x));
    }
    model.regions.push(r);
    bm_mesh(state, model);
}

BENCHMARK_CAPTURE(bm_example, homogeneous, "homogeneous")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_example, graded, "graded")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_example, p_sand, "p-sand")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_example, p_dyke, "p-dyke")->Unit(benchmark::kMillisecond);
BENCHMARK(bm_far_apart)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_long_outline)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
