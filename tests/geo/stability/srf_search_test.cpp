// The strength-reduction search over trials that settle exactly when F ≤ Fc: the
// factors it tries, the progress it reports, where it stops and what it leaves.
// The stand-in replaces only the solution, so the trials' own bookkeeping runs.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geo/stability/srf_search.h"

namespace geo {
namespace {

// What the trials told the progress function, and the call (from 1) at which it
// answers stop; 0 never stops.
struct ProgressLog {
    quorin::Array<double> fractions;
    quorin::Array<quorin::Str> messages;
    int64_t stop_at = 0;
};

// What a search state refers to; the stand-in trial never looks at any of it.
struct NoGround {
    AnalysisModel model;
    Mesh mesh;
    SamplingPoints points;
    FeSetup setup;
};

// A search state with no mesh behind it: a trial at F holds when F ≤ Fc, and
// every trial has displacements unless `moves_at_1` is false and F is 1. A
// trial takes 10 iterations when it holds and 1000 when it fails, or, with
// `scattered`, a number that varies with F, so that trials side by side end in
// another order than they started; `solved` counts the stand-in's calls.
SrfTrialState fake_state(double Fc, double accuracy, const quorin::Box<ProgressLog>& log,
                         bool moves_at_1 = true, bool scattered = false,
                         quorin::Box<int64_t> solved = quorin::Box<int64_t>(int64_t(0)))
{
    static const NoGround g;
    SrfTrialState state =
        new_srf_trial_state(g.model, g.mesh, g.points, g.setup,
                            quorin::make_closure<bool(double, const quorin::Str&)>(
                                [log](double x, const quorin::Str& message) {
                                    log->fractions.push(x);
                                    log->messages.push(message);
                                    return log->messages.size() == log->stop_at;
                                }));
    state.accuracy = accuracy;
    state.solve = quorin::make_closure<TrialRun(const SrfTrialState&, double)>(
        [Fc, moves_at_1, scattered, solved](const SrfTrialState&, double F) {
            ++*solved;
            TrialRun run;
            run.srf = F;
            run.converged = F <= Fc;
            run.iterations = run.converged ? 10 : 1000;
            if (scattered)
                run.iterations = int64_t(F * 7919.0) % 997 + 1;
            if (moves_at_1 || F != 1.0)
                run.u = {0.0, -F / 100};
            run.maxMove = F / 100;
            return run;
        });
    return state;
}

// first, first·r, first·r², … : n values, as the search steps them.
std::vector<double> steps(double first, double r, int n)
{
    std::vector<double> v{first};
    while (int(v.size()) < n)
        v.push_back(v.back() * r);
    return v;
}

// The fractions of the first trial and of `n` bracketing steps.
std::vector<double> bracketing_fractions(int n)
{
    std::vector<double> v{0.05, 0.18, 0.26, 0.34, 0.42};
    v.resize(n + 1, 0.5);
    return v;
}

std::vector<double> joined(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SrfSearch, BracketsAndBisectsToTheAccuracy)
{
    const double up18 = steps(1.0, 1.25, 19).back();
    const double down10 = steps(1.0, 0.7, 11).back();
    const std::vector<double> bisection = {0.57, 0.64, 0.71, 0.78, 0.85, 0.92};
    struct Case {
        const char* what;
        double Fc, accuracy;
        std::vector<double> tried, fractions;
        bool above, below;
        double held, failed, fos;
        double working_srf, failure_srf;
        bool failure_held;  // a copy of the held run at 1 when nothing failed
        const char* warning;
    };
    const Case cases[] = {
        {"holds at 1, fails at 1.25, then midpoints",
         1.1,
         0.01,
         {1.0, 1.25, 1.125, 1.0625, 1.09375, 1.109375, 1.1015625},
         joined(bracketing_fractions(1), {0.57, 0.64, 0.71, 0.78, 0.85}),
         false,
         false,
         1.09375,
         1.1015625,
         1.09765625,
         1.0,
         1.1015625,
         false,
         ""},
        {"brackets between 1.25 and 1.25²: bisects down to 0.01 absolute",
         1.3,
         0.01,
         {1.0, 1.25, 1.5625, 1.40625, 1.328125, 1.2890625, 1.30859375, 1.298828125},
         joined(bracketing_fractions(2), {0.57, 0.64, 0.71, 0.78, 0.85}),
         false,
         false,
         1.298828125,
         1.30859375,
         1.3037109375,
         1.0,
         1.30859375,
         false,
         ""},
        {"brackets between 1.25⁵ and 1.25⁶: the accuracy counts relative to H/2", 3.3, 0.01,
         joined(steps(1.0, 1.25, 7), {3.4332275390625, 3.24249267578125, 3.337860107421875,
                                      3.2901763916015625, 3.3140182495117188, 3.3020973205566406}),
         joined(bracketing_fractions(6), bisection), false, false, 3.2901763916015625,
         3.3020973205566406, 3.2961368560791016, 1.0, 3.3020973205566406, false, ""},
        {"holds at every factor up to 1.25¹⁸", 100.0, 0.01, steps(1.0, 1.25, 19),
         bracketing_fractions(18), true, false, up18, 0.0, up18, 1.0, 1.0, true,
         "The ground holds with its strength divided by 56: the factor of safety is above that."},
        {"fails at every factor down to 0.7¹⁰", 0.01, 0.01, steps(1.0, 0.7, 11),
         bracketing_fractions(10), false, true, 0.0, down10, down10, 1.0, down10, false,
         "The ground fails even with its strength multiplied by 35: check the model."},
        {"fails at 1, holds at 0.7, then midpoints",
         0.8,
         0.01,
         {1.0, 0.7, 0.85, 0.775, 0.8125, 0.79375, 0.803125},
         joined(bracketing_fractions(1), {0.57, 0.64, 0.71, 0.78, 0.85}),
         false,
         false,
         0.79375,
         0.803125,
         0.7984375,
         1.0,
         0.803125,
         false,
         "The ground doesn't stand as it is: the stresses shown for it are those of a failing "
         "state."},
        {"a coarse accuracy ends the bisection at once",
         1.1,
         0.5,
         {1.0, 1.25},
         bracketing_fractions(1),
         false,
         false,
         1.0,
         1.25,
         1.125,
         1.0,
         1.25,
         false,
         ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const quorin::Box<ProgressLog> log{ProgressLog{}};
        SrfTrialState state = fake_state(t.Fc, t.accuracy, log);
        search_factor_of_safety(state);
        const StabilityResult& r = state.result;

        ASSERT_EQ(r.tried.size(), int64_t(t.tried.size()));
        ASSERT_EQ(log->fractions.size(), int64_t(t.fractions.size()));
        ASSERT_EQ(r.moves.size(), r.tried.size());
        ASSERT_EQ(r.settled.size(), r.tried.size());
        int64_t held_trials = 0;
        for (size_t i = 0; i < t.tried.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(r.tried.at(i), t.tried[i], 1e-12);
            EXPECT_NEAR(log->fractions.at(i), t.fractions[i], 1e-12);
            EXPECT_EQ(r.settled.at(i), t.tried[i] <= t.Fc);
            held_trials += r.settled.at(i) ? 1 : 0;
        }
        EXPECT_EQ(r.iterations, 10 * held_trials + 1000 * (r.tried.size() - held_trials));

        EXPECT_TRUE(r.done);
        EXPECT_FALSE(r.stopped);
        EXPECT_TRUE(r.problem.empty());
        EXPECT_EQ(r.above, t.above);
        EXPECT_EQ(r.below, t.below);
        EXPECT_NEAR(r.held, t.held, 1e-12);
        EXPECT_NEAR(r.failed, t.failed, 1e-12);
        EXPECT_NEAR(r.fos, t.fos, 1e-12);
        EXPECT_EQ(r.working.srf, t.working_srf);
        EXPECT_EQ(r.working.converged, t.working_srf <= t.Fc);
        EXPECT_NEAR(r.failure.srf, t.failure_srf, 1e-12);
        EXPECT_EQ(r.failure.converged, t.failure_held);
        EXPECT_FALSE(r.working.u.empty());
        EXPECT_FALSE(r.failure.u.empty());
        EXPECT_EQ(search_warning(r), quorin::Str(t.warning));
    }
}

// Run side by side, the trials give the search they give one after another:
// the same trial table and runs kept, the same progress calls, the same end
// after a stop; with the trials ending in another order than they started, and
// with more trials run than the search records.
TEST(SrfSearch, SideBySideGivesTheSearchOfOneByOne)
{
    struct Case {
        const char* what;
        double Fc, accuracy;
        int64_t stop_at;  // 0: never
    };
    const Case cases[] = {
        {"holds at 1, then bisects", 1.1, 0.01, 0},  {"steps up five times", 3.3, 0.01, 0},
        {"holds at every factor", 100.0, 0.01, 0},   {"fails at every factor", 0.01, 0.01, 0},
        {"fails at 1, holds at 0.7", 0.8, 0.01, 0},  {"an accuracy of 0", 1.1, 0.0, 0},
        {"stopped at the first call", 1.1, 0.01, 1}, {"stopped in the bisection", 1.3, 0.01, 4},
        {"stopped stepping down", 0.01, 0.01, 3},
    };
    for (const Case& t : cases) {
        for (const bool scattered : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (scattered ? ", scattered lengths" : ""));
            const quorin::Box<ProgressLog> alone_log{ProgressLog{}};
            alone_log->stop_at = t.stop_at;
            SrfTrialState alone = fake_state(t.Fc, t.accuracy, alone_log, true, scattered);
            search_factor_of_safety(alone);
            for (const int threads : {2, 3, 4}) {
                SCOPED_TRACE(threads);
                const quorin::Box<ProgressLog> log{ProgressLog{}};
                log->stop_at = t.stop_at;
                const quorin::Box<int64_t> solved(int64_t(0));
                SrfTrialState state = fake_state(t.Fc, t.accuracy, log, true, scattered, solved);
                state.threads = threads;
                search_factor_of_safety(state);
                EXPECT_EQ(state.result, alone.result);
                EXPECT_EQ(state.stop, alone.stop);
                EXPECT_EQ(state.held, alone.held);
                EXPECT_EQ(state.failed, alone.failed);
                EXPECT_EQ(log->messages, alone_log->messages);
                EXPECT_EQ(log->fractions, alone_log->fractions);
                if (t.stop_at == 0) {
                    EXPECT_GT(*solved, state.result.tried.size()) << "nothing ran ahead";
                }
            }
        }
    }
}

TEST(SrfSearch, ReportsEachTrialsFactorWithThreeDecimals)
{
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    SrfTrialState state = fake_state(1.1, 0.01, log);
    search_factor_of_safety(state);
    // 1.0625 and 1.09375 are exact binary fractions: 1.0625 is a tie, kept even.
    const char* const texts[] = {"1.000", "1.250", "1.125", "1.062", "1.094", "1.109", "1.102"};
    ASSERT_EQ(log->messages.size(), int64_t(std::size(texts)));
    for (size_t i = 0; i < std::size(texts); ++i) {
        quorin::Str expected = "Strength reduction factor "_s;
        expected += texts[i];
        EXPECT_EQ(log->messages.at(i), expected);
    }
}

TEST(SrfSearch, AStopEndsTheSearchWithWhatTheTrialsLeft)
{
    struct Case {
        const char* what;
        double Fc;
        int64_t stop_at;
        std::vector<double> tried;
        double working_srf;  // 0: the working run stays empty
        double failure_srf;  // 0: the failure run stays empty
    };
    const Case cases[] = {
        {"at the first call: nothing ran", 1.1, 1, {}, 0.0, 0.0},
        {"at the third call, the first bisection", 1.1, 3, {1.0, 1.25}, 1.0, 1.25},
        {"at the third call, stepping up: no failure copied in", 100.0, 3, {1.0, 1.25}, 1.0, 0.0},
        {"at the third call, stepping down", 0.01, 3, {1.0, 0.7}, 1.0, 0.7},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const quorin::Box<ProgressLog> log{ProgressLog{}};
        log->stop_at = t.stop_at;
        SrfTrialState state = fake_state(t.Fc, 0.01, log);
        search_factor_of_safety(state);
        const StabilityResult& r = state.result;

        EXPECT_EQ(log->messages.size(), t.stop_at);  // no trial is offered after the stop
        EXPECT_TRUE(state.stop);
        EXPECT_TRUE(r.stopped);
        EXPECT_TRUE(r.problem.empty()) << "the run writes the stop's problem";
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.fos, 0.0);
        EXPECT_EQ(r.held, 0.0);
        EXPECT_EQ(r.failed, 0.0);
        EXPECT_FALSE(r.above);
        EXPECT_FALSE(r.below);
        ASSERT_EQ(r.tried.size(), int64_t(t.tried.size()));
        EXPECT_EQ(r.moves.size(), r.tried.size());
        EXPECT_EQ(r.settled.size(), r.tried.size());
        for (size_t i = 0; i < t.tried.size(); ++i)
            EXPECT_NEAR(r.tried.at(i), t.tried[i], 1e-12);
        EXPECT_EQ(r.working.u.empty(), t.working_srf == 0.0);
        if (t.working_srf != 0.0) {
            EXPECT_EQ(r.working.srf, t.working_srf);
        }
        EXPECT_EQ(r.failure.u.empty(), t.failure_srf == 0.0);
        if (t.failure_srf != 0.0) {
            EXPECT_NEAR(r.failure.srf, t.failure_srf, 1e-12);
        }
        EXPECT_TRUE(search_warning(r).empty());
    }
}

// An accuracy of 0 asks more than doubles can give: the bisection ends where the
// bracket's midpoint is one of its ends, well within its 64 halvings.
TEST(SrfSearch, AnAccuracyOfZeroEndsAtAdjacentDoubles)
{
    for (const double Fc : {1.1, 0.03, 50.0}) {
        SCOPED_TRACE(Fc);
        const quorin::Box<ProgressLog> log{ProgressLog{}};
        SrfTrialState state = fake_state(Fc, 0.0, log);
        search_factor_of_safety(state);
        const StabilityResult& r = state.result;
        ASSERT_TRUE(r.done);
        EXPECT_FALSE(r.above || r.below);
        EXPECT_TRUE(r.failed == r.held || std::nextafter(r.held, r.failed) == r.failed)
            << r.held << " " << r.failed;
        EXPECT_LE(r.held, Fc);
        EXPECT_GT(r.failed, Fc);
        int64_t halvings = 0;
        for (const double x : log->fractions)
            halvings += x >= 0.57 ? 1 : 0;  // the bisection's fractions start at 0.57
        EXPECT_GT(halvings, 40);
        EXPECT_LE(halvings, 64);
    }
}

TEST(SrfSearchDeathTest, AnAccuracyBelowZeroOrNoFiniteNumberIsAProgrammingError)
{
    for (const double accuracy : {std::nan(""), -0.01, double(INFINITY)}) {
        SCOPED_TRACE(accuracy);
        const quorin::Box<ProgressLog> log{ProgressLog{}};
        SrfTrialState state = fake_state(1.1, accuracy, log);
        EXPECT_EXIT(search_factor_of_safety(state), testing::ExitedWithCode(101),
                    "^error: the accuracy of the factor of safety must be a finite number, 0 or "
                    "above\n --> .*srf_search_test\\.cpp:[0-9]+:[0-9]+\n$");
    }
}

// When the trial at 1 leaves no displacements, the failure shown stands in for it.
TEST(SrfSearch, AWorkingRunWithoutDisplacementsBecomesTheFailure)
{
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    SrfTrialState state = fake_state(1.1, 0.01, log, false);
    search_factor_of_safety(state);
    const StabilityResult& r = state.result;
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.working, r.failure);
    EXPECT_EQ(r.failure.srf, 1.1015625);
    EXPECT_FALSE(r.failure.u.empty());
}

TEST(SrfSearch, WarningTexts)
{
    struct Case {
        const char* what;
        bool done, above, below;
        double held, failed;
        const char* warning;
    };
    const Case cases[] = {
        {"below comes first, with 1/failed rounded", true, false, true, 0.0, 0.0282475249,
         "The ground fails even with its strength multiplied by 35: check the model."},
        {"below with no failed factor: no number", true, false, true, 0.0, 0.0,
         "The ground fails even with its strength multiplied by \u2013: check the model."},
        {"above, with the held factor rounded", true, true, false, 55.51115123125783, 0.0,
         "The ground holds with its strength divided by 56: the factor of safety is above that."},
        {"held below 1", true, false, false, 0.99, 1.0,
         "The ground doesn't stand as it is: the stresses shown for it are those of a failing "
         "state."},
        {"held at 1 exactly", true, false, false, 1.0, 1.005, ""},
        {"a stopped search", false, false, false, 0.0, 0.0, ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        StabilityResult r;
        r.done = t.done;
        r.above = t.above;
        r.below = t.below;
        r.held = t.held;
        r.failed = t.failed;
        EXPECT_EQ(search_warning(r), quorin::Str(t.warning));
    }
}

}  // namespace
}  // namespace geo
