// The finite-element factor of safety of two built-in examples, searched over the
// real strength-reduction trials after the document is validated, meshed, given
// its pore pressures and set up, as a run does; the searches of the examples
// with their trials side by side on two and on four threads, which must give
// every figure of the search one trial at a time; and the crew's trials, which
// must give the figures of a trial alone however the crew shares them out.
// Each search solves some twenty trials of hundreds of iterations, so the cases
// are few and labelled slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis/prepare.h"
#include "app/examples/example_documents.h"
#include "geo/stability/result_fields.h"
#include "geo/stability/srf_search.h"
#include "geo/stability/trial_crew.h"
#include "geo/stability/viscoplastic.h"

namespace {

struct Searched {
    geo::StabilityResult result;
    geo::Mesh mesh;
    geo::SamplingPoints points;
};

Searched search_example(const char* id, int threads = 1)
{
    Searched s;
    const app::Prepared p = app::prepare_document(app::build_example(quorin::Str(id)),
                                                  app::Stage::setup, geo::ProgressFn());
    EXPECT_EQ(std::string(p.problem.view()), "");
    s.mesh = p.made.mesh;
    s.points = p.points;
    // A progress function that never stops, so that the trials and the crew ask
    // between their solutions as in a run.
    geo::SrfTrialState state =
        geo::new_srf_trial_state(p.model, s.mesh, s.points, p.setup,
                                 quorin::make_closure<bool(double, const quorin::Str&)>(
                                     [](double, const quorin::Str&) { return false; }));
    state.threads = threads;
    geo::search_factor_of_safety(state);
    s.result = state.result;
    return s;
}

// The homogeneous slope on its foundation, and the slope of the strength-reduction
// problem among the published ones.
TEST(SrfSearchExamples, FactorOfSafety)
{
    struct Case {
        const char* id;
        double fos, within;
    };
    const Case cases[] = {
        {"homogeneous", 1.40, 0.05},
        {"p-reduction", 1.58, 0.03},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.id);
        const Searched s = search_example(t.id);
        const geo::StabilityResult& r = s.result;
        ASSERT_TRUE(r.done) << std::string(r.problem.view());
        EXPECT_FALSE(r.above);
        EXPECT_FALSE(r.below);
        EXPECT_NEAR(r.fos, t.fos, t.within);
        EXPECT_LT(r.held, r.failed);
        EXPECT_TRUE(r.working.converged);
        EXPECT_FALSE(r.failure.converged);
        // At failure the ground moves further than at full strength.
        const geo::FieldSet working = geo::result_fields(s.mesh, s.points, r.working);
        const geo::FieldSet failure = geo::result_fields(s.mesh, s.points, r.failure);
        ASSERT_EQ(working.move.size(), s.mesh.x.size());
        ASSERT_EQ(failure.move.size(), s.mesh.x.size());
        EXPECT_GT(r.failure.maxMove, r.working.maxMove);
    }
}

// Bit for bit, so that -0 differs from 0 and a NaN equals itself.
template <class T> bool same_bits(const quorin::Array<T>& a, const quorin::Array<T>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), size_t(a.size()) * sizeof(T)) == 0);
}

bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_run(const geo::TrialRun& a, const geo::TrialRun& b)
{
    return same_bits(a.srf, b.srf) && a.converged == b.converged && a.iterations == b.iterations &&
           same_bits(a.u, b.u) && same_bits(a.creep, b.creep) && same_bits(a.stress, b.stress) &&
           same_bits(a.yielding, b.yielding) && same_bits(a.barForce, b.barForce) &&
           same_bits(a.turn, b.turn) && same_bits(a.wallForce, b.wallForce) &&
           same_bits(a.maxMove, b.maxMove);
}

// The examples' searches one trial at a time and with their trials side by side
// on two and on four threads: the factor, the bracket, the trial table with
// every trial's movement, the iterations and both runs kept are the same to the
// last bit, and no thread of the crew is left. The examples between them give
// the trials every kind of input they read: plain soil, a water table, seepage,
// a drawdown, bars with a wall as rough as the soil, and a smoother wall with an
// anchor, and the textbook's slope. (All 28 examples pass as well; together they
// take some six minutes of processor time, too long for every run of the tests.)
TEST(SrfSearchExamples, SideBySideOnFourThreadsGivesEveryFigureOfOneByOne)
{
    for (const char* id :
         {"homogeneous", "table", "dam", "drawdown", "nails", "anchoredwall", "p-reduction"}) {
        SCOPED_TRACE(id);
        const geo::StabilityResult one = search_example(id, 1).result;
        ASSERT_TRUE(one.done);
        for (const int threads : {2, 4}) {
            SCOPED_TRACE(threads);
            const geo::StabilityResult side = search_example(id, threads).result;
            EXPECT_EQ(geo::trial_threads_running(), 0);
            EXPECT_EQ(side.done, one.done);
            EXPECT_TRUE(same_bits(side.fos, one.fos)) << side.fos << " " << one.fos;
            EXPECT_TRUE(same_bits(side.held, one.held));
            EXPECT_TRUE(same_bits(side.failed, one.failed));
            EXPECT_EQ(side.above, one.above);
            EXPECT_EQ(side.below, one.below);
            EXPECT_TRUE(same_bits(side.tried, one.tried));
            EXPECT_TRUE(same_bits(side.moves, one.moves));
            EXPECT_TRUE(same_bits(side.settled, one.settled));
            EXPECT_EQ(side.iterations, one.iterations);
            EXPECT_TRUE(same_run(side.working, one.working));
            EXPECT_TRUE(same_run(side.failure, one.failure));
        }
    }
}

// The crew's trials, several to a pass over the factors and moved from thread
// to thread as the order the search wants changes, each give the figures of
// the trial run alone. The examples' searches above keep a small factor in the
// cache, where no thread carries more than one trial; here one thread carries
// the first trial and the other the six after it, four and two to a pass, and
// each time trials end the order of the rest is turned round, so that the last
// moves to the first thread. Bars and a wall give the passes every correction;
// 60 iterations at most keep the trials short.
TEST(SrfSearchExamples, TrialsSharingPassesAndMovingKeepTheFiguresOfATrialAlone)
{
    const app::Prepared p =
        app::prepare_document(app::build_example("nails"_s), app::Stage::setup, geo::ProgressFn());
    ASSERT_EQ(std::string(p.problem.view()), "");
    geo::SrfTrialState state =
        geo::new_srf_trial_state(p.model, p.made.mesh, p.points, p.setup, geo::ProgressFn{});
    state.limit = 60;
    const std::vector<double> factors = {1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0};
    std::map<double, geo::TrialRun> ended;
    {
        geo::TrialCrew crew(state, 2, 1);
        std::vector<double> left = factors;
        crew.want(left);
        while (!left.empty()) {
            std::optional<std::vector<geo::TrialCrew::Ended>> done = crew.wait_ended();
            ASSERT_TRUE(done.has_value());  // asking nothing, it never stops
            for (geo::TrialCrew::Ended& e : *done) {
                std::erase(left, e.F);
                ended[e.F] = std::move(e.run);
            }
            std::reverse(left.begin(), left.end());
            crew.want(left);
        }
    }
    EXPECT_EQ(geo::trial_threads_running(), 0);
    for (const double F : factors) {
        SCOPED_TRACE(F);
        const geo::TrialRun alone =
            geo::viscoplastic_run(p.model.built, p.made.mesh, p.points, p.setup, F, state.tolerance,
                                  state.limit, state.earlyStop);
        ASSERT_EQ(ended.count(F), 1u);
        EXPECT_TRUE(same_run(ended[F], alone));
    }
}

}  // namespace
