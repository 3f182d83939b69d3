// The run's progress table, the two analyses' progress functions made from it,
// and which reports are new.
#include "app/analysis/run_progress.h"

#include <gtest/gtest.h>

#include <string_view>

#include "geo/stability/srf_search.h"
#include "quorin-runtime/lib/box.h"

namespace {

using quorin::Str;

struct ProgressLog {
    quorin::Array<double> fractions;
    quorin::Array<Str> messages;
    bool stop = false;
};

geo::ProgressFn logging_progress(const quorin::Box<ProgressLog>& log)
{
    return quorin::make_closure<bool(double, const Str&)>([log](double x, const Str& message) {
        log->fractions.push(x);
        log->messages.push(message);
        return log->stop;
    });
}

TEST(RunProgress, EachAnalysisFillsItsStretchAndPassesTheAnswerOn)
{
    const quorin::Box<ProgressLog> log{ProgressLog{}};
    const geo::ProgressFn circles = app::lem_progress(logging_progress(log));
    const geo::ProgressFn trials = app::fem_progress(logging_progress(log));
    struct Case {
        const char* what;
        const geo::ProgressFn& fn;
        double x, run_fraction;
        bool stop;
    };
    const Case cases[] = {
        {"circles at their start", circles, 0.0, 0.05, false},
        {"circles at their end", circles, 1.0, 0.15, true},
        {"trials at their start", trials, 0.0, 0.17, false},
        {"the first trial", trials, geo::srf_first_fraction, 0.21, true},
        {"trials at their end", trials, 1.0, 0.97, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        log->stop = t.stop;
        EXPECT_EQ(t.fn(t.x, "Slip circles: 3 tried"_s), t.stop);
        EXPECT_DOUBLE_EQ(log->fractions.back(), t.run_fraction);
        EXPECT_EQ(log->messages.back(), "Slip circles: 3 tried"_s);
    }
    EXPECT_FALSE(app::lem_progress(geo::ProgressFn()));
    EXPECT_FALSE(app::fem_progress(geo::ProgressFn()));
}

// The figures that run_analysis.h and run_progress.h state: the reports the
// analyses can reach, not the ends of their stretches.
TEST(RunProgress, TheAnalysesReportsReachTheStatedFigures)
{
    const app::RunProgress& p = app::run_progress;
    EXPECT_DOUBLE_EQ(p.trials.at(geo::srf_first_fraction), 0.21);
    EXPECT_DOUBLE_EQ(p.trials.at(geo::srf_last_fraction), 0.946);
    EXPECT_DOUBLE_EQ(p.circles.at(0.98), 0.148);  // the sixth seed of the refinement
    EXPECT_LT(p.meshing, p.water);
    EXPECT_LT(p.water, p.circles.from);
    EXPECT_LT(p.circles.at(0.98), p.assembling);
    EXPECT_LT(p.assembling, p.trials.from);
    EXPECT_LT(p.trials.at(geo::srf_last_fraction), p.done);
}

// A report is shown when its fraction or its text differs from the report just
// before it, also when it equals one further back: the trials' questions
// repeat their report, and a run never goes back to an earlier one.
TEST(RunProgress, ANewReportDiffersFromTheOneBefore)
{
    app::LastReport last;
    struct Case {
        const char* what;
        double fraction;
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {"the first", 0.21, "Strength reduction factor 1.000", true},
        {"the same again", 0.21, "Strength reduction factor 1.000", false},
        {"and again", 0.21, "Strength reduction factor 1.000", false},
        {"another text", 0.21, "Strength reduction factor 1.250", true},
        {"another fraction", 0.314, "Strength reduction factor 1.250", true},
        {"the report before the last", 0.21, "Strength reduction factor 1.250", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::new_report(last, c.fraction, Str(std::string_view(c.text))), c.shown);
    }
}

}  // namespace
