// The trial as the search calls it: its progress report, a stop answer, and what
// each trial leaves in the shared state and the run's result.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "geo/stability/srf_trial.h"
#include "geo/stability/viscoplastic.h"
#include "tests/geo/stability/srf_block.h"

namespace geo {
namespace {

using testing_meshes::clay;
using testing_meshes::one_soil;
using testing_meshes::srf_block;
using testing_meshes::SrfBlock;

// What a progress function was told, and what it answers.
struct ProgressLog {
    quorin::Array<double> fractions;
    quorin::Array<quorin::Str> messages;
    bool stop = false;
};

ProgressFn logging_progress(const quorin::Box<ProgressLog>& log)
{
    return quorin::make_closure<bool(double, const quorin::Str&)>(
        [log](double x, const quorin::Str& message) {
            log->fractions.push(x);
            log->messages.push(message);
            return log->stop;
        });
}

// A strip load on a weightless clay of c′ = 10 kPa, half of it against the left
// side's rollers. The clay bears about (2 + π)·c′ = 51 kPa under a smooth strip
// (a little more on this coarse mesh), so 30 kPa holds up to a factor of about
// 1.7 and 100 kPa fails at every factor above about 0.5.
SrfBlock footing(double load)
{
    BuiltModel model = one_soil(clay(10.0));
    model.surcharges.push(ModelSurcharge{0.0, 2.0, load, load});
    SrfBlock b = srf_block(model, 10.0, 5.0, 10, 5);
    EXPECT_TRUE(b.setup.problem.empty());
    return b;
}

SrfTrialState trial_state(const SrfBlock& b)
{
    return SrfTrialState{.mesh = b.mesh,
                         .built = b.model,
                         .points = b.points,
                         .tolerance = 1e-4,
                         .limit = 2000,
                         .accuracy = 0.01,
                         .earlyStop = true,
                         .setup = b.setup};
}

TEST(SrfTrial, ReportsItsFactorAndStopsBeforeRunningWhenAsked)
{
    const SrfBlock b = footing(30.0);
    SrfTrialState state = trial_state(b);
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    state.progress = logging_progress(log);

    // One trial recorded first, so that the stop has something to leave alone.
    ASSERT_TRUE(srf_trial(state, 1.0, 0.05));
    const StabilityResult before = state.result;
    ASSERT_EQ(before.tried.size(), 1);

    log->stop = true;
    struct Case {
        double F;
        double fraction;
        const char* message;
    };
    const Case cases[] = {
        {1.25, 0.18, "Strength reduction factor 1.250"},
        {0.7 * 0.7, 0.26, "Strength reduction factor 0.490"},
        {55.51115123125783, 0.5, "Strength reduction factor 55.511"},
        {1.0, 0.97, "Strength reduction factor 1.000"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.message);
        EXPECT_FALSE(srf_trial(state, t.F, t.fraction));
        EXPECT_EQ(log->fractions.back(), t.fraction);
        EXPECT_EQ(log->messages.back(), quorin::Str(t.message));
        EXPECT_TRUE(state.stop);
        EXPECT_EQ(state.held, 1.0);
        EXPECT_EQ(state.failed, 0.0);
        EXPECT_EQ(state.result, before);
    }
    EXPECT_EQ(log->messages.at(0), "Strength reduction factor 1.000"_s);
}

// Between two of its solutions a trial asks again with its own report. A stop
// answered there drops the trial: nothing recorded, the solutions taken so far
// one fewer than the calls. Unstopped, it asks once fewer than it solves, and
// its figures are those of the trial run without asking.
TEST(SrfTrial, AsksBetweenItsSolutionsAndDropsAStoppedTrial)
{
    const SrfBlock b = footing(100.0);  // fails: the trial runs to its early stop
    struct Case {
        const char* what;
        int64_t stop_at;  // the call that answers stop; 0: none
    };
    const Case cases[] = {
        {"after the first solution", 2},
        {"after the ninth solution", 10},
        {"never", 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        SrfTrialState state = trial_state(b);
        const quorin::Box<ProgressLog> log{ProgressLog{}};
        const int64_t stop_at = t.stop_at;
        state.progress = quorin::make_closure<bool(double, const quorin::Str&)>(
            [log, stop_at](double x, const quorin::Str& message) {
                log->fractions.push(x);
                log->messages.push(message);
                return log->messages.size() == stop_at;
            });
        const int64_t before = trial_solutions_taken();
        EXPECT_FALSE(srf_trial(state, 1.5, 0.26));
        const int64_t solutions = trial_solutions_taken() - before;
        for (int64_t i = 0; i < log->messages.size(); ++i) {
            EXPECT_EQ(log->messages.at(i), "Strength reduction factor 1.500"_s);
            EXPECT_EQ(log->fractions.at(i), 0.26);
        }
        if (t.stop_at > 0) {
            EXPECT_EQ(log->messages.size(), t.stop_at);
            EXPECT_EQ(solutions, t.stop_at - 1);
            EXPECT_TRUE(state.stop);
            EXPECT_EQ(state.failed, 0.0);
            EXPECT_EQ(state.result, StabilityResult{});
            continue;
        }
        const TrialRun alone =
            viscoplastic_run(b.model, b.mesh, b.points, b.setup, 1.5, 1e-4, 2000, true);
        ASSERT_GT(alone.iterations, 100);
        EXPECT_EQ(solutions, alone.iterations);
        EXPECT_EQ(log->messages.size(), alone.iterations);  // the report, then n - 1 questions
        EXPECT_FALSE(state.stop);
        EXPECT_EQ(state.result.failure, alone);
    }
}

TEST(SrfTrial, RecordsEachTrialAndMovesTheBoundsTowardEachOther)
{
    struct Step {
        double F;
        bool held;
    };
    struct Case {
        const char* what;
        double load;
        std::vector<Step> steps;
        double held, failed;  // the cells at the end
        double failure_srf;
        bool working_held;
    };
    const Case cases[] = {
        {"holds at 1; a failure above 3 and a hold below 1.2 move nothing",
         30.0,
         {{1.0, true}, {4.0, false}, {3.0, false}, {5.0, false}, {0.8, true}, {1.2, true}},
         1.2,
         3.0,
         3.0,
         true},
        {"fails at 1, which stays the working state; 0.7 then fails lower",
         100.0,
         {{1.0, false}, {0.7, false}, {0.3, true}},
         0.3,
         0.7,
         0.7,
         false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const SrfBlock b = footing(t.load);
        SrfTrialState state = trial_state(b);
        const StabilityResult& result = state.result;
        for (size_t i = 0; i < t.steps.size(); ++i) {
            const Step& s = t.steps[i];
            SCOPED_TRACE(s.F);
            const int64_t iterations_before = result.iterations;
            const double failed_before = state.failed;
            ASSERT_EQ(srf_trial(state, s.F, 0.5), s.held);
            ASSERT_EQ(result.tried.size(), int64_t(i) + 1);
            EXPECT_EQ(result.tried.back(), s.F);
            EXPECT_EQ(result.settled.back(), s.held);
            EXPECT_GT(result.moves.back(), 0.0);
            EXPECT_GT(result.iterations, iterations_before);
            // A trial that became working or failure shows what it added to the table.
            const TrialRun* kept = s.F == 1.0                       ? &result.working
                                   : !s.held && s.F < failed_before ? &result.failure
                                                                    : nullptr;
            if (kept) {
                EXPECT_EQ(kept->srf, s.F);
                EXPECT_EQ(kept->converged, s.held);
                EXPECT_EQ(result.iterations - iterations_before, kept->iterations);
                EXPECT_EQ(result.moves.back(), kept->maxMove);
            }
        }
        EXPECT_FALSE(state.stop);
        EXPECT_EQ(state.held, t.held);
        EXPECT_EQ(state.failed, t.failed);
        EXPECT_EQ(result.working.srf, 1.0);
        EXPECT_EQ(result.working.converged, t.working_held);
        EXPECT_FALSE(result.working.u.empty());
        EXPECT_EQ(result.failure.srf, t.failure_srf);
        EXPECT_FALSE(result.failure.converged);
        // The search, not the trial, sets the rest of the result.
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.fos, 0.0);
        EXPECT_EQ(result.held, 0.0);
        EXPECT_EQ(result.failed, 0.0);
    }
}

TEST(SrfTrial, ANewStateStartsEmptyAndRefersToTheRunsRecords)
{
    const SrfBlock b = footing(30.0);
    AnalysisModel model;
    model.built = b.model;
    model.tolerance = 1e-5;
    model.limit = 700;
    model.accuracy = 0.002;
    model.earlyStop = false;
    const SrfTrialState state = new_srf_trial_state(model, b.mesh, b.points, b.setup, ProgressFn());
    EXPECT_FALSE(state.stop);
    EXPECT_EQ(state.held, 0.0);
    EXPECT_EQ(state.failed, 0.0);
    EXPECT_EQ(state.result, StabilityResult{});
    EXPECT_EQ(state.result.working, TrialRun{});
    EXPECT_EQ(state.result.working.srf, 1.0);
    EXPECT_EQ(&state.mesh, &b.mesh);
    EXPECT_EQ(&state.built, &model.built);
    EXPECT_EQ(&state.points, &b.points);
    EXPECT_EQ(&state.setup, &b.setup);
    EXPECT_EQ(state.tolerance, 1e-5);
    EXPECT_EQ(state.limit, 700);
    EXPECT_EQ(state.accuracy, 0.002);
    EXPECT_FALSE(state.earlyStop);
    EXPECT_FALSE(state.progress);
    EXPECT_FALSE(state.solve);
}

}  // namespace
}  // namespace geo
