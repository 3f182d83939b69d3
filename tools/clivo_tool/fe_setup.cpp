// tools/clivo_tool/fe_setup.cpp: `fe-setup FILE|--example ID` validates, meshes
// and solves the pore pressures of a document as a run does, then makes its
// finite-element set-up and prints the number of equations, the size of the
// stiffness profile, the bar and wall points, the sums of the external loads and
// the set-up's problem.
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/doc/check_document.h"
#include "geo/element/sampling_points.h"
#include "geo/mesh/generate_mesh.h"
#include "geo/seepage/pore_pressures.h"
#include "geo/stability/fe_setup.h"
#include "tools/clivo_tool/load_document.h"

namespace {

void print_text(const char* label, const quorin::Str& text)
{
    const std::string_view v = text.view();
    std::printf("%s%.*s\n", label, int(v.size()), v.data());
}

}  // namespace

// Exit status 0 when the set-up is complete, 1 when validation, meshing, the
// pore pressures or the set-up stop the run (the messages are printed), 2 when
// there is no document.
int run_fe_setup(int argc, char** argv)
{
    const std::optional<app::Document> doc = load_document("fe-setup", argc, argv);
    if (!doc)
        return 2;
    const geo::AnalysisModel model = app::check_document(*doc);
    if (!model.errors.empty()) {
        for (const quorin::Str& message : model.errors)
            print_text("error: ", message);
        return 1;
    }
    const geo::BuiltModel built = geo::built_model(model);
    const geo::Mesh mesh = geo::generate_mesh(built).mesh;
    if (!mesh.problem.empty()) {
        print_text("problem: ", mesh.problem);
        return 1;
    }
    const geo::SamplingPoints points = geo::sampling_points(mesh);
    const geo::PoreOutcome pore = geo::pore_pressures(built, mesh, points);
    if (!pore.pore.problem.empty()) {
        print_text("problem: ", pore.pore.problem);
        return 1;
    }
    const geo::FeSetup setup = geo::set_up_fe(built, mesh, points, pore.pore);

    std::printf("elements: %lld\n", (long long)geo::element_count(mesh));
    std::printf("nodes: %lld\n", (long long)geo::node_count(mesh));
    std::printf("equations: %lld (%lld rotations)\n", (long long)setup.equationCount,
                (long long)setup.rotNodes.size());
    std::printf("profile: %lld entries\n", (long long)setup.stiffness.values.size());
    std::printf("bar points: %lld\n", (long long)setup.barWeight.size());
    std::printf("wall points: %lld\n", (long long)setup.wallWeight.size());
    double fx = 0, fy = 0;
    for (int64_t i = 0; i + 1 < setup.loads.size(); i += 2) {
        fx += setup.loads.at(i);
        fy += setup.loads.at(i + 1);
    }
    // Adding 0.0 turns a sum of -0 into 0, so that a balanced load prints as 0.
    std::printf("load sum x: %.6f kN\n", fx + 0.0);
    std::printf("load sum y: %.6f kN\n", fy + 0.0);
    int64_t left_out = 0;
    for (const geo::ModelLineLoad& load : built.lineLoads)
        left_out += geo::line_load_on_ground(mesh, load.x) ? 0 : 1;
    if (left_out > 0)
        std::printf("line loads beyond the ground: %lld\n", (long long)left_out);
    if (!setup.problem.empty()) {
        print_text("problem: ", setup.problem);
        return 1;
    }
    std::puts("problem: none");
    return 0;
}
