// tools/clivo_tool/lem.cpp: `lem FILE|--example ID` validates and meshes a
// document and solves its pore pressures as a run does, then analyses the
// document's given circle, or searches for the critical circle when it gives
// none: it prints the circle with its ends on the ground, the circles the search
// tried and the factors it measured with more ground beyond each end, the three
// factors of safety, the forces in the bars and the problem. A
// circle given with its arc ends is the run's to analyse and is not done here.
#include <cstdio>
#include <optional>

#include "geo/lem/circle_search.h"
#include "geo/lem/given_circle.h"
#include "tools/clivo_tool/prepare.h"

// Exit status 0 when the circle has its factors, 1 when validation, meshing, the
// pore pressures or the circle or search itself give a problem (printed), or the
// document gives its circle with the arc's ends; 2 when there is no document.
int run_lem(int argc, char** argv)
{
    int status = 0;
    const std::optional<app::Prepared> p =
        load_prepared("lem", argc, argv, app::Stage::pore, status);
    if (!p)
        return status;
    if (p->model.arcGiven) {
        std::fputs("the circle is given with its arc ends: not analysed here\n", stdout);
        return 1;
    }
    const geo::AnalysisModel& model = p->model;
    const geo::BuiltModel& built = model.built;
    const geo::Mesh& mesh = p->made.mesh;
    const geo::PoreOutcome& pore = p->water;
    const geo::LemResult r =
        model.circleGiven
            ? geo::analyse_given_circle(
                  built, mesh, pore.pore,
                  geo::LemCircle{.xc = model.circleX, .yc = model.circleY, .r = model.circleR},
                  model.slices)
            : geo::find_critical_circle(built, mesh, pore.pore,
                                        {.slices = model.slices,
                                         .divisions = model.surfaceSteps,
                                         .ratios = model.depthSteps,
                                         .minDepth = model.minDepth});

    if (!model.circleGiven) {
        std::printf("search: %lld circles tried, %lld valid\n", static_cast<long long>(r.tried),
                    static_cast<long long>(r.valid));
        // What more ground carried on beyond each end gave, where it gave a circle.
        if (r.beyondLeft > 0)
            std::printf("beyond the left end: %.4f\n", r.beyondLeft);
        if (r.beyondRight > 0)
            std::printf("beyond the right end: %.4f\n", r.beyondRight);
    }
    const geo::LemCircle& c = r.circle;
    if (model.circleGiven || r.done)
        std::printf("circle: centre (%.3f, %.3f), radius %.3f, from x %.3f to %.3f\n",
                    model.circleGiven ? model.circleX : c.xc,
                    model.circleGiven ? model.circleY : c.yc,
                    model.circleGiven ? model.circleR : c.r, c.xa, c.xb);
    if (!r.done) {
        print_text("problem: ", r.problem);
        return 1;
    }
    std::printf("slices: %lld, sliding toward %cx\n", static_cast<long long>(r.slices.size()),
                r.direction > 0 ? '-' : '+');
    std::printf("ordinary: %.4f\n", r.ordinary);
    std::printf("bishop: %.4f\n", r.bishop);
    if (r.spencerOk)
        std::printf("spencer: %.4f (lambda %.4f)\n", r.spencer, r.lambda);
    else
        std::puts("spencer: didn't settle");
    for (int64_t i = 0; i < r.barForce.size(); ++i)
        std::printf("bar %lld: %.3f kN/m\n", static_cast<long long>(i + 1), r.barForce.at(i));
    std::printf("cuts a wall: %s\n", r.cutsWall ? "yes" : "no");
    return 0;
}
