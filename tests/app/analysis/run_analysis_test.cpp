// The run driver: where a run ends, what it reports on the way, and the warnings
// it gathers. Small slopes with coarse elements keep each run short; the figures
// of the examples are checked by the verification suite.
#include "app/analysis/run_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/analysis/prepare.h"
#include "app/analysis/run_progress.h"
#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "geo/stability/viscoplastic.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/number_text.h"
#include "tests/app/analysis/outline_document.h"

namespace {

using app::analysis_testing::outline_document;
using quorin::Str;

struct Report {
    double fraction;
    std::string text;
};

// A progress function that records every report and answers "stop" from its
// `stop_at`-th call on (never when stop_at is 0), or from the first report of
// its `stop_at_trial`-th trial on (a trial's first report, not the questions it
// repeats between its solutions).
struct Recorder {
    std::vector<Report> reports;
    int64_t stop_at = 0;
    int64_t stop_at_trial = 0;
    int64_t trials = 0;
    app::LastReport last;

    geo::ProgressFn fn()
    {
        return quorin::make_closure<bool(double, const Str&)>(
            [this](double fraction, const Str& text) {
                if (app::new_report(last, fraction, text) &&
                    text.view().starts_with("Strength reduction factor "))
                    ++trials;
                reports.push_back({fraction, std::string(text.view())});
                return (stop_at > 0 && int64_t(reports.size()) >= stop_at) ||
                       (stop_at_trial > 0 && trials >= stop_at_trial);
            });
    }
};

// A slope 5 m high at 2:1 on 2 m of ground, in elements of about a metre.
app::Document small_slope()
{
    app::Document doc = app::template_document("5"_s, "2"_s, "5"_s, "5"_s, "2"_s, false, false);
    doc.size = "1"_s;
    return doc;
}

// A level block of ground 20 m wide and 10 m deep, in elements of 2.5 m.
app::Document level_block()
{
    app::Document doc = small_slope();
    doc.regions = {
        app::Region{.id = 1,
                    .name = "Ground"_s,
                    .soil = 1,
                    .points = {{"0"_s, "0"_s}, {"20"_s, "0"_s}, {"20"_s, "10"_s}, {"0"_s, "10"_s}},
                    .size = {}}};
    doc.size = "2.5"_s;
    return doc;
}

bool starts_with(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

TEST(RunAnalysis, ValidationMessagesEndTheRunBeforeAnyReport)
{
    app::Document one_error = small_slope();
    one_error.kh = "strong"_s;
    struct Case {
        const char* what;
        app::Document doc;
        const char* problem;
        int64_t errors;
    };
    const Case cases[] = {
        {"no soils and no regions", app::blank_document(), "The model has 2 problems to fix first.",
         2},
        {"one word for a number", one_error, "The model has 1 problem to fix first.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec;
        const app::Results r = app::run_analysis(c.doc, rec.fn());
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.problem.view(), c.problem);
        EXPECT_EQ(r.errors.size(), c.errors);
        EXPECT_TRUE(r.warnings.empty());
        EXPECT_EQ(r.seconds, 0.0);
        EXPECT_TRUE(rec.reports.empty());
        EXPECT_TRUE(r.built.regions.empty());
        EXPECT_TRUE(r.mesh.x.empty());
    }
}

// Every report of a whole run, in order, with its fraction.
TEST(RunAnalysis, ReportsEachStepWithItsFraction)
{
    Recorder rec;
    // One thread, so that every question of the trials is the run's own.
    app::set_analysis_threads(1);
    const app::Results r = app::run_analysis(small_slope(), rec.fn());
    app::set_analysis_threads(0);
    ASSERT_TRUE(r.problem.empty()) << r.problem.view();
    ASSERT_TRUE(r.hasLem);
    ASSERT_TRUE(r.hasFem);
    EXPECT_TRUE(r.done);
    EXPECT_GT(r.seconds, 0.0);

    const std::vector<Report>& p = rec.reports;
    ASSERT_GE(p.size(), 6u);
    EXPECT_EQ(p[0].fraction, 0.01);
    EXPECT_EQ(p[0].text, "Meshing");
    EXPECT_EQ(p[1].fraction, 0.03);
    EXPECT_EQ(p[1].text, "Pore pressures");
    size_t i = 2;
    for (; i < p.size() && starts_with(p[i].text, "Slip circles: "); ++i) {
        SCOPED_TRACE(p[i].text);
        EXPECT_GE(p[i].fraction, 0.05);
        EXPECT_LE(p[i].fraction, 0.148 + 1e-12);
        EXPECT_TRUE(p[i].text.ends_with(" tried"));
    }
    EXPECT_GT(i, 2u) << "the circle search reported nothing";
    // The set-up's report, then its questions at the same point: before the
    // matrix is made and before it is factorised (too small to be asked about
    // between its rows).
    const std::string assembling =
        "Assembling " + std::to_string(geo::element_count(r.mesh)) + " elements";
    for (const size_t end = i + 3; i < end; ++i) {
        ASSERT_LT(i + 2, p.size());
        EXPECT_EQ(p[i].fraction, 0.15);
        EXPECT_EQ(p[i].text, assembling);
    }
    EXPECT_DOUBLE_EQ(p[i].fraction, 0.21);
    EXPECT_EQ(p[i].text, "Strength reduction factor 1.000");
    // Each trial reports, then asks again with the same report between every
    // two of its solutions: a trial of n solutions repeats its report n − 1 times.
    int64_t trials = 0;
    int64_t questions = 0;
    for (; i + 1 < p.size(); ++i) {
        SCOPED_TRACE(p[i].text);
        EXPECT_TRUE(starts_with(p[i].text, "Strength reduction factor "));
        EXPECT_GE(p[i].fraction, 0.21);
        EXPECT_LE(p[i].fraction, 0.946 + 1e-12);
        const bool repeated = p[i].text == p[i - 1].text && p[i].fraction == p[i - 1].fraction;
        ++(repeated ? questions : trials);
    }
    EXPECT_EQ(trials, r.stability.tried.size());
    EXPECT_EQ(questions, r.stability.iterations - trials);
    EXPECT_EQ(p.back().fraction, 0.99);
    EXPECT_EQ(p.back().text, "Done");
}

// The water mode names the second report. A run with neither analysis asked for
// and no seepage does not consult the answers, so one whose progress always
// says stop goes through its steps and finishes with its mesh and pore
// pressures. With seepage (whose rounds do ask: see StopDuringTheSeepageEndsTheRun)
// it finishes with the seepage's heads and flow as well (the dam: 1.554e-7 m³/s
// per metre run).
TEST(RunAnalysis, NamesTheWaterStepAndFinishesWithNeitherAnalysis)
{
    app::Document ru = small_slope();
    ru.water = app::WaterMode::ru;
    struct Case {
        const char* what;
        app::Document doc;
        const char* water_step;
        bool seepage;
    };
    const Case cases[] = {
        {"dry ground", small_slope(), "Pore pressures", false},
        {"dry ground, an example", app::build_example("homogeneous"_s), "Pore pressures", false},
        {"pore-pressure ratio", ru, "Pore pressures", false},
        {"water table", app::build_example("table"_s), "Pore pressures", false},
        {"seepage", app::build_example("dam"_s), "Seepage", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::Document doc = c.doc;
        doc.runFem = false;
        doc.runLem = false;
        Recorder rec;
        rec.stop_at = c.seepage ? 0 : 1;
        const app::Results r = app::run_analysis(doc, rec.fn());
        EXPECT_TRUE(r.done);
        EXPECT_TRUE(r.problem.empty()) << r.problem.view();
        EXPECT_TRUE(r.warnings.empty());
        EXPECT_FALSE(r.hasLem);
        EXPECT_FALSE(r.hasFem);
        EXPECT_EQ(r.equations, 0);
        EXPECT_GT(r.seconds, 0.0);
        EXPECT_GT(r.mesh.x.size(), 0);
        EXPECT_EQ(r.pore.node.size(), r.mesh.x.size());
        ASSERT_GE(rec.reports.size(), 3u);
        EXPECT_EQ(rec.reports[0].text, "Meshing");
        EXPECT_EQ(rec.reports[1].text, c.water_step);
        EXPECT_EQ(rec.reports.back().fraction, 0.99);
        EXPECT_EQ(rec.reports.back().text, "Done");
        if (c.seepage) {
            EXPECT_EQ(r.pore.head.size(), r.mesh.x.size());
            EXPECT_NEAR(r.pore.flow, 1.554e-7, 0.0005e-7);
        } else {
            EXPECT_EQ(rec.reports.size(), 3u);
            EXPECT_TRUE(r.pore.head.empty());
        }
    }
}

// The seepage asks before each of its rounds: a stop answered there ends the
// run at once with "Stopped.", the seepage's rounds done so far counted and no
// step after it begun, whichever analyses are asked for.
TEST(RunAnalysis, StopDuringTheSeepageEndsTheRun)
{
    for (const bool analyses : {true, false}) {
        SCOPED_TRACE(analyses ? "both analyses" : "neither analysis");
        app::Document doc = app::build_example("dam"_s);
        doc.runFem = doc.runLem = analyses;
        Recorder rec;
        rec.stop_at = 5;  // Meshing, Seepage, then the question before the third round
        const app::Results r = app::run_analysis(doc, rec.fn());
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.problem.view(), "Stopped.");
        EXPECT_EQ(r.seconds, 0.0);
        ASSERT_EQ(rec.reports.size(), 5u);
        EXPECT_EQ(rec.reports[0].text, "Meshing");
        for (size_t i = 1; i < 5; ++i) {
            EXPECT_EQ(rec.reports[i].text, "Seepage");
            EXPECT_EQ(rec.reports[i].fraction, 0.03);
        }
        EXPECT_EQ(r.pore.iterations, 2);
        EXPECT_TRUE(r.pore.node.empty());
        EXPECT_FALSE(r.hasLem);
        EXPECT_FALSE(r.hasFem);
        EXPECT_GT(r.mesh.x.size(), 0);
    }
}

// The finite-element set-up asks before it makes its matrix, before it
// factorises it and between chunks of the factorisation, each time at the
// fixed point of "Assembling N elements": a stop answered at any of them ends
// the run at once with "Stopped.", its equations counted, no trial begun and
// nothing of the search filled. The homogeneous slope in elements of 0.4 m
// (about 3000) is just large enough to be asked about between its rows.
TEST(RunAnalysis, StopDuringTheAssemblyEndsTheRun)
{
    app::Document doc = app::build_example("homogeneous"_s);
    doc.size = "0.4"_s;
    doc.runLem = false;
    Recorder set_up;
    const app::Prepared p = app::prepare_document(doc, app::Stage::setup, set_up.fn());
    ASSERT_EQ(p.reached, app::Stage::setup);
    const std::string assembling =
        "Assembling " + std::to_string(geo::element_count(p.made.mesh)) + " elements";
    ASSERT_GE(set_up.reports.size(), 6u);  // Meshing, Pore pressures, the report, 3 questions
    for (size_t i = 2; i < set_up.reports.size(); ++i) {
        EXPECT_EQ(set_up.reports[i].fraction, 0.15);
        EXPECT_EQ(set_up.reports[i].text, assembling);
    }

    struct Case {
        const char* what;
        int64_t question;  // 1 for the first
    };
    const Case cases[] = {
        {"before the matrix is made", 1},
        {"before it is factorised", 2},
        {"between chunks of its rows", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec;
        rec.stop_at = 3 + c.question;
        const app::Results r = app::run_analysis(doc, rec.fn());
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.problem, app::stopped_problem);
        EXPECT_EQ(r.seconds, 0.0);
        EXPECT_EQ(r.equations, p.setup.equationCount);
        EXPECT_FALSE(r.hasFem);
        EXPECT_TRUE(r.stability.tried.empty());
        EXPECT_TRUE(r.stability.problem.empty());
        EXPECT_TRUE(r.working.move.empty());
        ASSERT_EQ(int64_t(rec.reports.size()), rec.stop_at);
        EXPECT_EQ(rec.reports.back().text, assembling);
        EXPECT_EQ(rec.reports.back().fraction, 0.15);
    }
}

// With only the slip circles asked for, a run whose circle gives no factor has
// analysed nothing: the slip circles' warning stays, and the problem says so.
TEST(RunAnalysis, SlipCirclesAloneWithoutAFactorFail)
{
    app::Document given = small_slope();
    given.runFem = false;
    given.circleGiven = true;
    given.circleX = "100"_s;  // far beside the ground
    given.circleY = "5"_s;
    given.circleR = "3"_s;
    app::Document arc = given;
    arc.circleX = "10"_s;
    arc.circleY = "40"_s;
    arc.circleR = "20"_s;  // its lowest point, at y = 20, is far above the ground
    arc.circleFrom = "5"_s;
    arc.circleTo = "15"_s;
    app::Document level = level_block();
    level.runFem = false;
    struct Case {
        const char* what;
        app::Document doc;
        const char* warning;
        const char* problem;
    };
    const Case cases[] = {
        {"a given circle beside the ground", given,
         "Slip circles: The circle doesn't cut the ground.",
         "The given circle gives no factor of safety, so nothing was analysed: check its centre "
         "and radius."},
        {"a given arc above the ground", arc, "Slip circles: The arc has no factor of safety.",
         "The given arc gives no factor of safety, so nothing was analysed: check its circle and "
         "its ends."},
        {"level ground, searched", level,
         "Slip circles: No slip circle could be analysed: the ground may be level, or the "
         "smallest depth too large.",
         "No slip circle gives a factor of safety, so nothing was analysed: check the ground's "
         "surface and the smallest slip depth."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder rec;
        const app::Results r = app::run_analysis(c.doc, rec.fn());
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.problem.view(), c.problem);
        ASSERT_EQ(r.warnings.size(), 1);
        EXPECT_EQ(r.warnings.at(0).view(), c.warning);
        EXPECT_FALSE(r.hasLem);
        EXPECT_EQ(r.seconds, 0.0);
        ASSERT_FALSE(rec.reports.empty());
        EXPECT_NE(rec.reports.back().text, "Done");
    }
}

TEST(RunAnalysis, SlipCirclesAloneLeaveTheFiniteElementsEmpty)
{
    app::Document doc = small_slope();
    doc.runFem = false;
    Recorder rec;
    const app::Results r = app::run_analysis(doc, rec.fn());
    EXPECT_TRUE(r.problem.empty()) << r.problem.view();
    EXPECT_TRUE(r.hasLem);
    EXPECT_GT(r.lem.bishop, 0.0);
    EXPECT_FALSE(r.hasFem);
    EXPECT_EQ(r.equations, 0);
    EXPECT_TRUE(r.stability.tried.empty());
    EXPECT_TRUE(r.working.move.empty());
    ASSERT_FALSE(rec.reports.empty());
    EXPECT_EQ(rec.reports.back().fraction, 0.99);
    EXPECT_EQ(rec.reports.back().text, "Done");
}

// Level ground has no critical circle: a warning, and the finite elements still
// run (and find that the ground holds at every factor tried).
TEST(RunAnalysis, NoCriticalCircleIsAWarningAndTheRunGoesOn)
{
    const app::Results r = app::run_analysis(level_block(), geo::ProgressFn());
    EXPECT_TRUE(r.problem.empty()) << r.problem.view();
    EXPECT_FALSE(r.hasLem);
    ASSERT_FALSE(r.lem.problem.empty());
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings.at(0).view(), "Slip circles: " + std::string(r.lem.problem.view()));
    EXPECT_TRUE(r.hasFem);
    EXPECT_TRUE(r.stability.above);
    EXPECT_EQ(r.warnings.back().view(),
              "The ground holds with its strength divided by 56: the factor of safety is above "
              "that.");
}

// A stop answered inside the circle search or at a trial ends the run there.
TEST(RunAnalysis, AStopAnsweredInASearchEndsTheRun)
{
    struct Case {
        const char* what;
        bool run_lem;
        int64_t stop_at;        // the call that answers stop first, or
        int64_t stop_at_trial;  // the trial whose first report does
        int64_t trials;         // trials recorded before the stop
        int64_t solutions;      // solutions of the stopped trial, taken and dropped
    };
    const Case cases[] = {
        {"at the circle search's first report", true, 3, 0, 0, 0},
        {"at the first trial (reports: meshing, pore pressures, assembling and its two "
         "questions)",
         false, 6, 0, 0, 0},
        {"between the fifth and sixth solutions of the first trial (too weak to stand, it "
         "would take hundreds)",
         false, 11, 0, 0, 5},
        {"at the third trial", false, 0, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::Document doc = small_slope();
        doc.runLem = c.run_lem;
        if (c.solutions > 0)
            doc.soils.mut(0).c = "1"_s;
        Recorder rec;
        rec.stop_at = c.stop_at;
        rec.stop_at_trial = c.stop_at_trial;
        // One thread: the trials ask on the run's own thread, after each solution.
        app::set_analysis_threads(1);
        const int64_t before = geo::trial_solutions_taken();
        const app::Results r = app::run_analysis(doc, rec.fn());
        const int64_t solutions = geo::trial_solutions_taken() - before;
        app::set_analysis_threads(0);
        EXPECT_EQ(solutions - r.stability.iterations, c.solutions);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.problem, app::stopped_problem);
        EXPECT_EQ(r.seconds, 0.0);
        EXPECT_FALSE(r.hasFem);
        EXPECT_FALSE(r.hasLem);
        EXPECT_TRUE(r.working.move.empty());
        EXPECT_TRUE(r.failure.move.empty());
        EXPECT_TRUE(r.barWorking.empty() && r.wallOf.empty());
        EXPECT_EQ(r.stability.tried.size(), c.trials);
        if (c.stop_at > 0) {
            ASSERT_EQ(int64_t(rec.reports.size()), c.stop_at);
        }
        EXPECT_NE(rec.reports.back().text, "Done");
        if (c.run_lem) {
            EXPECT_EQ(r.lem.problem, app::stopped_problem);
            EXPECT_EQ(r.equations, 0);
        } else {
            EXPECT_EQ(r.stability.problem, app::stopped_problem);
            EXPECT_FALSE(r.stability.done);
            EXPECT_GT(r.equations, 0);
        }
    }
}

// A given arc whose slices cannot be made: the slip-circle result keeps its
// circle, and the run warns and goes on to the finite elements.
TEST(RunAnalysis, AGivenArcWithoutSlicesIsAWarning)
{
    app::Document doc = small_slope();
    doc.circleGiven = true;
    doc.circleX = "10"_s;
    doc.circleY = "40"_s;
    doc.circleR = "20"_s;  // its lowest point, at y = 20, is far above the ground
    doc.circleFrom = "5"_s;
    doc.circleTo = "15"_s;
    Recorder rec;
    const app::Results r = app::run_analysis(doc, rec.fn());
    EXPECT_TRUE(r.problem.empty()) << r.problem.view();
    EXPECT_FALSE(r.hasLem);
    EXPECT_FALSE(r.lem.done);
    EXPECT_EQ(r.lem.circle, (geo::LemCircle{10, 40, 20, 5, 15}));
    EXPECT_FALSE(r.lem.cutsWall);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings.at(0).view(), "Slip circles: The arc has no factor of safety.");
    ASSERT_GE(rec.reports.size(), 3u);
    EXPECT_EQ(rec.reports[2].text.rfind("Assembling ", 0), 0u)
        << "a given arc reports nothing of its own";
    EXPECT_TRUE(r.hasFem);
    EXPECT_EQ(rec.reports.back().text, "Done");
}

TEST(RunAnalysis, AGivenCircleThroughAWallIsAnalysedWithAWarning)
{
    app::Document doc = app::build_example("sheetpile"_s);
    doc.runFem = false;
    doc.circleGiven = true;
    doc.circleX = "18"_s;
    doc.circleY = "14"_s;
    doc.circleR = "10"_s;
    const app::Results r = app::run_analysis(doc, geo::ProgressFn());
    EXPECT_TRUE(r.problem.empty()) << r.problem.view();
    EXPECT_TRUE(r.lem.cutsWall);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings.at(0).view(),
              "The given circle cuts a sheet pile wall: nothing is counted for the wall's own "
              "strength there.");
}

// The search keeps every circle within the ground drawn, so a critical circle that
// ends where the search may go no further is warned of, naming the end it reaches,
// unless that end is a toe on the base with nothing below it. Where the ground
// drawn ends at the top of a slope or face, no circle can pass behind it: that
// end is warned of, wherever the critical circle lies. One warning per end, last
// among the run's warnings. A circle given through the same ground is the user's
// own and is not warned of.
TEST(RunAnalysis, WarnsOfACriticalCircleHeldByAnEndOfTheGround)
{
    const std::string left =
        "Slip circles: the critical circle reaches the left end of the ground drawn, so its "
        "factor may be too high: draw more ground beyond that end.";
    const std::string right =
        "Slip circles: the critical circle reaches the right end of the ground drawn, so its "
        "factor may be too high: draw more ground beyond that end.";
    const std::string both =
        "Slip circles: the critical circle reaches the left and right ends of the ground drawn, "
        "so its factor may be too high: draw more ground beyond those ends.";
    const std::string top_left =
        "Slip circles: the ground drawn ends at the top of a slope or face at its left end, so "
        "no circle can pass behind it and the factor may be too high: draw more ground beyond "
        "that end.";
    const std::string top_right =
        "Slip circles: the ground drawn ends at the top of a slope or face at its right end, so "
        "no circle can pass behind it and the factor may be too high: draw more ground beyond "
        "that end.";
    const auto slope = [](const char* height, const char* n, const char* crest, const char* beyond,
                          const char* depth, bool faces_left) {
        return app::template_document(Str(std::string_view(height)), Str(std::string_view(n)),
                                      Str(std::string_view(crest)), Str(std::string_view(beyond)),
                                      Str(std::string_view(depth)), false, faces_left);
    };
    const std::vector<double> no_crest = {0, 0, 15.875, 0, 15.875, 10, 0.875, 10, 0, 20};
    struct Case {
        const char* what;
        app::Document doc;
        std::vector<std::string> ends;  // the warnings of the ends, in order
    };
    const Case cases[] = {
        {"an 85° cut behind a crest of 1 m", slope("10", "0.0875", "1", "15", "10", false), {left}},
        {"the same facing left", slope("10", "0.0875", "1", "15", "10", true), {right}},
        {"the same behind a crest of 15 m", slope("10", "0.0875", "15", "15", "10", false), {}},
        {"the 85° cut behind a crest of 1 m, with no ground beyond its toe",
         slope("10", "0.0875", "1", "0", "10", false),
         {both}},
        {"a 1:1 slope behind a crest of 1 m, its toe the ground's end on the base",
         slope("5", "1", "1", "15", "0", false),
         {left}},
        {"a 1:1 slope behind a crest of 15 m on the base",
         slope("5", "1", "15", "15", "0", false),
         {}},
        {"a 1:1 ridge with its toes on the base at both ends",
         outline_document({0, 0, 11, 0, 6, 5, 5, 5}, "10", "20", false),
         {}},
        {"the start-up slope with no ground beyond its toe",
         slope("10", "2", "15", "0", "5", false),
         {right}},
        {"a vertical cut on a ledge of 1 cm",
         outline_document({0, 0, 15.01, 0, 15.01, 5, 15, 5, 15, 15, 0, 15}, "10", "20", false),
         {right}},
        {"an 85° face with no crest", outline_document(no_crest, "20", "25", false), {top_left}},
        {"a 3:1 slope with no crest, its critical circle from the top at the left end",
         outline_document({0, 0, 30, 0, 0, 10}, "10", "20", false),
         {top_left}},
        {"the same facing left", outline_document(no_crest, "20", "25", true), {top_right}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        app::Document doc = t.doc;
        doc.runFem = false;
        const app::Results r = app::run_analysis(doc, geo::ProgressFn());
        ASSERT_TRUE(r.problem.empty()) << r.problem.view();
        ASSERT_TRUE(r.hasLem);
        std::vector<std::string> of_the_ends;
        for (const Str& w : r.warnings) {
            const std::string text(w.view());
            if (starts_with(text, "Slip circles: the critical circle") ||
                starts_with(text, "Slip circles: the ground drawn"))
                of_the_ends.push_back(text);
        }
        ASSERT_EQ(of_the_ends, t.ends);
        ASSERT_GE(r.warnings.size(), int64_t(t.ends.size()));
        for (size_t k = 0; k < t.ends.size(); ++k)
            EXPECT_EQ(r.warnings.at(r.warnings.size() - int64_t(t.ends.size() - k)).view(),
                      t.ends[k])
                << "after the circles' other warnings";

        // The critical circle given as the user's own circle. That of the face with
        // no crest is a sliver at its toe (a factor above 1 600), which has no
        // factor once its figures are written to 6 decimals.
        if (r.lem.bishop > 100)
            continue;
        doc.circleGiven = true;
        doc.circleX = quorin::format_float(r.lem.circle.xc, 6);
        doc.circleY = quorin::format_float(r.lem.circle.yc, 6);
        doc.circleR = quorin::format_float(r.lem.circle.r, 6);
        const app::Results given = app::run_analysis(doc, geo::ProgressFn());
        ASSERT_TRUE(given.hasLem) << given.lem.problem.view();
        for (const Str& w : given.warnings)
            EXPECT_FALSE(starts_with(std::string(w.view()), "Slip circles: the critical circle") ||
                         starts_with(std::string(w.view()), "Slip circles: the ground drawn"))
                << w.view();
    }
}

// Where the search finds no circle because the ground drawn ends at the top of a
// face (a wedge of an 83° face with no crest, no ground beyond its toe and none
// below it), the run's warning names that end, once.
TEST(RunAnalysis, NamesTheEndOfAWedgeThatGivesNoCircle)
{
    app::Document doc = outline_document({0, 0, 1.2278, 0, 0, 10}, "10", "20", false);
    doc.runFem = false;
    const app::Results r = app::run_analysis(doc, geo::ProgressFn());
    EXPECT_FALSE(r.hasLem);
    ASSERT_FALSE(r.warnings.empty());
    int64_t named = 0;
    for (const Str& w : r.warnings)
        named += w.view().find("the ground drawn ends at the top") != std::string_view::npos;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(r.warnings.back().view(),
              "Slip circles: No slip circle could be analysed: the ground drawn ends at the top "
              "of a slope or face at its left end, so no circle can pass behind it: draw more "
              "ground beyond that end.");
}

TEST(RunAnalysis, WarnsOnceOfALineLoadBeyondTheGround)
{
    app::Document doc = small_slope();
    doc.runFem = false;
    doc.runLem = false;
    doc.lineLoads = {app::LineLoad{.id = 7, .x = "100"_s, .down = "50"_s, .right = "0"_s},
                     app::LineLoad{.id = 8, .x = "3"_s, .down = "50"_s, .right = "0"_s}};
    const app::Results r = app::run_analysis(doc, geo::ProgressFn());
    EXPECT_TRUE(r.problem.empty()) << r.problem.view();
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings.at(0).view(),
              "Line load 7 lies beyond the ground and is left out: check its x.");
}

// An anchor bonded over 0.1 µm only, far below the distance within which the mesh
// merges nodes, has no bonded length for the mesh to follow: one warning, and the
// run goes on.
TEST(RunAnalysis, WarnsOnceOfABarThatGotNoNodes)
{
    app::Document doc = small_slope();
    doc.runFem = false;
    doc.runLem = false;
    doc.bars = {app::Bar{.id = 3,
                         .kind = app::BarKind::anchor,
                         .x = "10"_s,
                         .y = "4.5"_s,
                         .angle = "15"_s,
                         .length = "4"_s,
                         .side = app::BarSide::automatic,
                         .capacity = "200"_s,
                         .spacing = "1.5"_s,
                         .bond = "40"_s,
                         .ea = "100000"_s,
                         .free = "3.9999999"_s,
                         .plate = true}};
    const app::Results r = app::run_analysis(doc, geo::ProgressFn());
    EXPECT_TRUE(r.problem.empty()) << r.problem.view();
    ASSERT_EQ(r.mesh.barNodes.size(), 1);
    EXPECT_TRUE(r.mesh.barNodes.at(0).empty());
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_EQ(r.warnings.at(0).view(),
              "Reinforcement 3 didn't get into the mesh: use smaller elements.");
}

}  // namespace
