// The run driver: where a run ends, what it reports on the way, and the warnings
// it gathers. Small slopes with coarse elements keep each run short; the figures
// of the examples are checked by the verification suite.
#include "app/analysis/run_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "app/analysis/prepare.h"
#include "app/analysis/run_progress.h"
#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "geo/lem/circle_search.h"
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
    // The search's, with its measures beyond the ends of the ground after it, within
    // its share of the run and never going back.
    for (; i < p.size() && starts_with(p[i].text, "Slip circles: "); ++i) {
        SCOPED_TRACE(p[i].text);
        EXPECT_GE(p[i].fraction, 0.05);
        EXPECT_LT(p[i].fraction, 0.15);
        EXPECT_GE(p[i].fraction, p[i - 1].fraction);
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
// analysed nothing: the slip circles' warning stays, and the problem says so; a
// search's problem carries what it knows, as its warning does.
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
         "Slip circles: the circle doesn't cut the ground.",
         "The given circle gives no factor of safety, so nothing was analysed: check its centre "
         "and radius."},
        {"a given arc above the ground", arc, "Slip circles: the arc has no factor of safety.",
         "The given arc gives no factor of safety, so nothing was analysed: check its circle and "
         "its ends."},
        {"level ground, searched", level,
         "Slip circles: no slip circle could be analysed: the ground is level.",
         "Slip circles: no slip circle could be analysed: the ground is level."},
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
    EXPECT_EQ(r.lem.problem.view(), "No slip circle could be analysed: the ground is level.");
    EXPECT_EQ(r.warnings.at(0).view(),
              "Slip circles: no slip circle could be analysed: the ground is level.");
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
    EXPECT_EQ(r.warnings.at(0).view(), "Slip circles: the arc has no factor of safety.");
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

// The run measures what more ground beyond each end of the ground drawn does to
// the slip circles, and warns of an end where it lowers the critical circle's
// factor by more than 1 %, naming the end and both factors: one warning, last
// among the slip circles'. The factor stays that of the ground drawn. Each row
// is one slope, facing right as drawn and facing left (its ends swapped):
// - an 85° face 10 m high on 10 m of ground, c′ 20 kPa, φ′ 25°, with no crest or
//   one of 1 mm to 5 cm: the critical circle is a dish at the face's foot
//   (above 1 600) that touches no end, and behind the crest more ground gives
//   0.834; the toe's end may be named too;
// - the same face in the template's soil behind crests of 0.1 to 3 m: 0.506; behind
//   3.7 m, whose factor is 3 % above that, still warned; behind 4.4 m, 0.6 %
//   above it, not;
// - a cut in clay of three 6 m lifts at 70° on benches of 2 or 5 m, with 5 cm or
//   1 m of crest: the deep circle through all three lifts, 0.368 or 0.404;
// - not warned: a 2:1 slope whose crest falls toward it, or whose toe ground
//   rises to the end, at 1:500 and 1:20 (its factor moves less than 0.1 % with
//   more ground); a valley whose ground rises again at its far end; a 1:1 slope
//   with no width beyond its toe, and one whose toe is on the base at the end;
//   a cut on a ledge of 1 cm; the start-up slope with no width beyond its toe;
//   the 85° cut behind a crest of 15 m.
// A circle given through the same ground is the user's own and is not warned of.
TEST(RunAnalysis, WarnsOfAnEndBeyondWhichMoreGroundLowersTheFactor)
{
    // Each slope is drawn facing right, then facing left (its ends swapped).
    for (const bool mirrored : {false, true}) {
        const auto slope = [&](const char* height, const char* n, const char* crest,
                               const char* beyond, const char* depth) {
            return app::template_document(Str(std::string_view(height)), Str(std::string_view(n)),
                                          Str(std::string_view(crest)),
                                          Str(std::string_view(beyond)),
                                          Str(std::string_view(depth)), false, mirrored);
        };
        const auto face85 = [&](double crest) {
            const double toe = 0.875 + crest;
            std::vector<double> corners = {0, 0, toe + 15, 0, toe + 15, 10, toe, 10, crest, 20};
            if (crest > 0)
                corners.insert(corners.end(), {0, 20});
            return outline_document(corners, "20", "25", mirrored);
        };
        // Three lifts of 6 m at 70° on benches, 8 m of ground below the toe, 15 m beyond.
        const auto benches = [&](double bench, double crest) {
            const double run = 6 / std::tan(70 * std::numbers::pi / 180);
            const double toe = crest + 3 * run + 2 * bench, w = toe + 15;
            const double lift1 = toe - run, lift2 = lift1 - bench - run;
            const double xy[][2] = {{0, 0},      {w, 0},
                                    {w, 8},      {toe, 8},
                                    {lift1, 14}, {lift1 - bench, 14},
                                    {lift2, 20}, {lift2 - bench, 20},
                                    {crest, 26}, {0, 26}};
            std::vector<double> corners;
            for (const auto& p : xy)
                corners.insert(corners.end(), {p[0], p[1]});
            return outline_document(corners, "25", "0", mirrored);
        };
        // A 2:1 slope 10 m high on 10 m of ground, 20 m of crest and of toe ground, in
        // the template's soil; its crest or its toe ground sloped by `grade`.
        const auto graded = [&](double crest_grade, double toe_grade) {
            return outline_document(
                {0, 0, 60, 0, 60, 10 + 20 * toe_grade, 40, 10, 20, 20, 0, 20 + 20 * crest_grade},
                "10", "20", mirrored);
        };
        const auto valley = [&](double rise) {
            return outline_document({0, 0, 70, 0, 70, 10 + rise, 65, 10, 40, 10, 20, 20, 0, 20},
                                    "10", "20", mirrored);
        };
        struct Case {
            const char* what;
            app::Document doc;
            double lower;               // the lower factor of the warning, to 10 %; 0: not warned
            bool toe_may_fall = false;  // the end beyond the toe may be named too
        };
        const Case cases[] = {
            {"an 85° face with no crest", face85(0), 0.834, true},
            {"an 85° face behind a crest of 1 mm", face85(0.001), 0.834, true},
            {"an 85° face behind a crest of 1 cm", face85(0.01), 0.834, true},
            {"an 85° face behind a crest of 5 cm", face85(0.05), 0.834, true},
            {"an 85° cut behind a crest of 0.1 m", slope("10", "0.0875", "0.1", "15", "10"), 0.506},
            {"an 85° cut behind a crest of 1 m", slope("10", "0.0875", "1", "15", "10"), 0.506},
            {"an 85° cut behind a crest of 3 m", slope("10", "0.0875", "3", "15", "10"), 0.506},
            {"an 85° cut behind a crest of 3.7 m, 3 % above its crest's circle",
             slope("10", "0.0875", "3.7", "15", "10"), 0.506},
            {"an 85° cut behind a crest of 4.4 m, 0.6 % above it",
             slope("10", "0.0875", "4.4", "15", "10"), 0},
            {"benches of 2 m behind a crest of 5 cm", benches(2, 0.05), 0.368},
            {"benches of 5 m behind a crest of 5 cm", benches(5, 0.05), 0.404},
            {"benches of 5 m behind a crest of 1 m", benches(5, 1), 0.404},
            {"a crest falling at 1:500", graded(1.0 / 500, 0), 0},
            {"a crest falling at 1:20", graded(1.0 / 20, 0), 0},
            {"toe ground rising at 1:500", graded(0, 1.0 / 500), 0},
            {"toe ground rising at 1:20", graded(0, 1.0 / 20), 0},
            {"a valley rising 0.5 m at its far end", valley(0.5), 0},
            {"a valley rising 2 m at its far end", valley(2), 0},
            {"a 1:1 slope with no width beyond its toe", slope("10", "1", "15", "0", "10"), 0},
            {"a 1:1 slope 5 m high, its toe on the base at the end",
             slope("5", "1", "15", "15", "0"), 0},
            {"a cut on a ledge of 1 cm",
             outline_document({0, 0, 15.01, 0, 15.01, 5, 15, 5, 15, 15, 0, 15}, "10", "20",
                              mirrored),
             0},
            {"the start-up slope with no width beyond its toe", slope("10", "2", "15", "0", "5"),
             0},
            {"an 85° cut behind a crest of 15 m", slope("10", "0.0875", "15", "15", "10"), 0},
        };
        for (const Case& t : cases) {
            SCOPED_TRACE(std::string(t.what) + (mirrored ? ", facing left" : ""));
            app::Document doc = t.doc;
            doc.runFem = false;
            const app::Results r = app::run_analysis(doc, geo::ProgressFn());
            EXPECT_TRUE(r.problem.empty()) << r.problem.view();
            EXPECT_TRUE(r.hasLem);
            std::vector<std::string> of_the_ends;
            for (const Str& w : r.warnings) {
                if (starts_with(std::string(w.view()), "Slip circles: with more ground"))
                    of_the_ends.push_back(std::string(w.view()));
            }
            if (t.lower == 0) {
                EXPECT_TRUE(of_the_ends.empty()) << of_the_ends.front();
                continue;
            }
            EXPECT_EQ(of_the_ends.size(), 1u);
            if (of_the_ends.size() != 1)
                continue;
            EXPECT_EQ(std::string(r.warnings.back().view()), of_the_ends[0])
                << "last among the circles' warnings";
            // The crest's end, left as drawn, is named first, with both factors.
            const double back = mirrored ? r.lem.beyondRight : r.lem.beyondLeft;
            const double toe = mirrored ? r.lem.beyondLeft : r.lem.beyondRight;
            EXPECT_NEAR(back, t.lower, 0.1 * t.lower);
            const std::string from = std::string(geo::factor_text(r.lem.bishop).view());
            const std::string to = std::string(geo::factor_text(back).view());
            const geo::EndsNamed named =
                geo::ends_to_name(r.lem.beyondLeft, r.lem.beyondRight, r.lem.bishop);
            const bool both = named.left && named.right;
            if (!t.toe_may_fall) {
                EXPECT_FALSE(both) << toe;
            }
            if (both) {
                const std::string left = std::string(geo::factor_text(r.lem.beyondLeft).view());
                const std::string right = std::string(geo::factor_text(r.lem.beyondRight).view());
                EXPECT_EQ(of_the_ends[0],
                          "Slip circles: with more ground beyond the left end of the ground "
                          "drawn, the factor falls from " +
                              from + " to " + left + ", and with more beyond its right end to " +
                              right + ": draw more ground beyond those ends.");
            } else {
                EXPECT_EQ(of_the_ends[0],
                          std::string("Slip circles: with more ground beyond the ") +
                              (mirrored ? "right" : "left") +
                              " end of the ground drawn, the factor falls from " + from + " to " +
                              to + ": draw more ground beyond that end.");
            }

            // The critical circle given as the user's own circle. That of the face
            // with no crest is a sliver at its toe (a factor above 1 600), which
            // has no factor once its figures are written to 6 decimals.
            if (r.lem.bishop > 100)
                continue;
            doc.circleGiven = true;
            doc.circleX = quorin::format_float(r.lem.circle.xc, 6);
            doc.circleY = quorin::format_float(r.lem.circle.yc, 6);
            doc.circleR = quorin::format_float(r.lem.circle.r, 6);
            const app::Results given = app::run_analysis(doc, geo::ProgressFn());
            EXPECT_TRUE(given.hasLem) << given.lem.problem.view();
            for (const Str& w : given.warnings)
                EXPECT_FALSE(starts_with(std::string(w.view()), "Slip circles: with more ground"))
                    << w.view();
        }
    }
}

// No slip circle runs through water standing over the ground. Flat circles of
// hundreds of metres may run above the ground by 0.02 of their radius, metres
// over a wide toe; under standing water that gave factors far below any real
// slip, and warnings of ends beyond which nothing real lies. Each slope, facing
// right as drawn and facing left, keeps the factor of its narrowest toe ground
// (to the slicing's own 0.5 %) and is not warned of either end:
// - a 35° slope 10 m high, crest 10 m, 5 m of ground below the toe (c′ 5, φ′ 30,
//   γ 18, γsat 20), under a level table at 6, 9, 12 or 14 m, with 4 to 80 m of
//   toe ground (at 80 m and 12 m, a circle of 448 m ran 5.2 m above the ground
//   through the water for 0.858, where 4 m gives 1.319);
// - the same slope with 4 m of crest and of toe ground (γ 19) under a table
//   rising from 8 m at the crest's end to 12 m at the toe's, and the same drawn
//   with 45 m more toe ground (0.715 before);
// - a riverbank (c′ 5.4, φ′ 33.6, γ 16.3, γsat 16.5), a 15.4° face 12.9 m high
//   behind 33.5 m of crest, on 16.8 m of ground with 19.8 m of toe ground, under a
//   table rising from 24.37 to 28.01 m, and the same with 38.7 or 89.1 m more toe
//   ground (the measure beyond the toe's end found 1.93 before).
TEST(RunAnalysis, NoSlipCircleRunsThroughStandingWater)
{
    // A slope of the given face facing right: crest, face, toe ground, base at 0;
    // the table rises from `crest_level` at x 0 to `toe_level` at the end of the
    // toe ground drawn first, `toe` m, and stays level over the `more` beyond it.
    struct Slope {
        double height, angle, crest, toe, depth;
        const char *c, *phi, *gamma, *gammaSat;
        double crest_level, toe_level;
    };
    const auto document = [](const Slope& s, double more, bool mirrored) {
        const double run = s.height / std::tan(s.angle * std::numbers::pi / 180);
        const double toe_x = s.crest + run, w = toe_x + s.toe + more, top = s.depth + s.height;
        app::Document doc = outline_document(
            {0, 0, w, 0, w, s.depth, toe_x, s.depth, s.crest, top, 0, top}, s.c, s.phi, mirrored);
        doc.soils.mut(0).gamma = Str(std::string_view(s.gamma));
        doc.soils.mut(0).gammaSat = Str(std::string_view(s.gammaSat));
        doc.water = app::WaterMode::table;
        const double end = toe_x + s.toe;
        std::vector<std::pair<double, double>> table = {{0, s.crest_level}, {end, s.toe_level}};
        if (more > 0)
            table.push_back({w, s.toe_level});
        if (mirrored) {
            std::reverse(table.begin(), table.end());
            for (auto& p : table)
                p.first = w - p.first;
        }
        doc.table = {};
        for (const auto& [x, y] : table)
            doc.table.push(app::Point{quorin::format_float(x, 6), quorin::format_float(y, 6)});
        doc.runFem = false;
        return doc;
    };
    struct Case {
        std::string what;
        Slope slope;
        double more;
        double bishop;  // the narrowest toe ground's factor
        double within;  // as a share of it
    };
    std::vector<Case> cases;
    const double levels[][2] = {{6, 1.2570}, {9, 1.2299}, {12, 1.3193}, {14, 1.4314}};
    for (const auto& [level, bishop] : levels) {
        for (const double toe : {4, 10, 20, 40, 80})
            cases.push_back({"a table at " + std::to_string(int(level)) + " m over " +
                                 std::to_string(int(toe)) + " m of toe ground",
                             {10, 35, 10, toe, 5, "5", "30", "18", "20", level, level},
                             0,
                             bishop,
                             0.005});
    }
    const Slope rising{10, 35, 4, 4, 5, "5", "30", "19", "20", 8, 12};
    cases.push_back({"a rising table", rising, 0, 1.3821, 0.005});
    cases.push_back({"a rising table, 45 m more toe ground", rising, 45, 1.3821, 0.01});
    const Slope river{12.9, 15.4, 33.5, 19.8, 16.8, "5.4", "33.6", "16.3", "16.5", 24.37, 28.01};
    for (const double more : {0.0, 38.7, 89.1})
        cases.push_back({"a riverbank, " + std::string(quorin::format_float(more, 1).view()) +
                             " m more toe ground",
                         river, more, 2.9453, 0.01});
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(t.what + (mirrored ? ", facing left" : ""));
            const app::Results r =
                app::run_analysis(document(t.slope, t.more, mirrored), geo::ProgressFn());
            ASSERT_TRUE(r.hasLem) << r.problem.view();
            EXPECT_NEAR(r.lem.bishop, t.bishop, t.within * t.bishop);
            for (const Str& w : r.warnings)
                EXPECT_FALSE(starts_with(std::string(w.view()), "Slip circles: with more ground"))
                    << w.view();
        }
    }
}

// Where the search finds no circle on the ground drawn (a wedge of an 83° face
// with no crest, no ground beyond its toe and none below it), the run's warning
// and its problem both name the end beyond which more ground gives one, with its
// factor.
TEST(RunAnalysis, NamesTheEndOfAWedgeThatGivesNoCircle)
{
    app::Document doc = outline_document({0, 0, 1.2278, 0, 0, 10}, "10", "20", false);
    doc.runFem = false;
    const app::Results r = app::run_analysis(doc, geo::ProgressFn());
    EXPECT_FALSE(r.hasLem);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_NEAR(r.lem.beyondLeft, 0.521, 0.0521);
    const std::string named =
        "Slip circles: no slip circle could be analysed on the ground drawn, but with more "
        "ground beyond its left end one gives " +
        std::string(geo::factor_text(r.lem.beyondLeft).view()) +
        ": draw more ground beyond that end.";
    EXPECT_EQ(std::string(r.warnings.back().view()), named);
    EXPECT_EQ(std::string(r.problem.view()), named);
    int64_t naming = 0;
    for (const Str& w : r.warnings)
        naming += w.view().find("more ground") != std::string_view::npos;
    EXPECT_EQ(naming, 1);
}

// Where more ground lowers the factor beyond both ends, the text names the
// second end only where its figure is about as low as the first's (within 1 %):
// an 85° cut 10 m high with no crest falls from 1432 to 0.506 behind it, and
// widening the toe's end (1072) does nothing next to that; an 85° face 20 m
// high behind 0.1 m of crest has no circle on the ground drawn, 0.261 behind the
// crest and thousands beyond the toe, at 100 slices as at 400; a trench between
// two such faces 10 m high behind crests of 0.1 m gives 0.506 beyond each end
// and names both. Each is drawn facing right and facing left.
TEST(RunAnalysis, NamesTheSecondEndOnlyWhereItMatters)
{
    struct Case {
        const char* what;
        std::vector<double> corners;
        const char *c, *slices;
        bool both;
        double first;  // the figure beyond the crest's end (the left, as drawn), to 1 %
        bool found;    // a circle on the ground drawn
    };
    const double run10 = 0.875, run20 = 1.75;
    const auto trench = [run10](double floor) {
        const double w = 0.2 + 2 * run10 + floor;
        return std::vector<double>{0,  0,           w,  0,   w,  20, w - 0.1, 20, w - 0.1 - run10,
                                   10, 0.1 + run10, 10, 0.1, 20, 0,  20};
    };
    const Case cases[] = {
        {"an 85° cut with no crest",
         {0, 0, run10 + 15, 0, run10 + 15, 10, run10, 10, 0, 20},
         "10",
         "40",
         false,
         0.506,
         true},
        {"an 85° face 20 m high behind 0.1 m of crest, 100 slices",
         {0, 0, 0.1 + run20 + 15, 0, 0.1 + run20 + 15, 10, 0.1 + run20, 10, 0.1, 30, 0, 30},
         "5",
         "100",
         false,
         0.261,
         false},
        {"the same at 400 slices",
         {0, 0, 0.1 + run20 + 15, 0, 0.1 + run20 + 15, 10, 0.1 + run20, 10, 0.1, 30, 0, 30},
         "5",
         "400",
         false,
         0.261,
         false},
        {"a trench with a floor 20 m wide", trench(20), "10", "40", true, 0.506, true},
        {"a trench with a floor 30 m wide", trench(30), "10", "40", true, 0.506, false},
    };
    for (const Case& t : cases) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(t.what) + (mirrored ? ", facing left" : ""));
            app::Document doc = outline_document(t.corners, t.c, "20", mirrored);
            doc.slices = Str(std::string_view(t.slices));
            doc.runFem = false;
            const app::Results r = app::run_analysis(doc, geo::ProgressFn());
            EXPECT_EQ(r.hasLem, t.found);
            ASSERT_FALSE(r.warnings.empty());
            const std::string text(r.warnings.back().view());
            const double crest = mirrored ? r.lem.beyondRight : r.lem.beyondLeft;
            EXPECT_NEAR(crest, t.first, 0.01 * t.first);
            const std::string side = mirrored ? "right" : "left";
            const auto f = [](double v) { return std::string(geo::factor_text(v).view()); };
            std::string expected;
            if (t.found && t.both)
                expected = "Slip circles: with more ground beyond the left end of the ground "
                           "drawn, the factor falls from " +
                           f(r.lem.bishop) + " to " + f(r.lem.beyondLeft) +
                           ", and with more beyond its right end to " + f(r.lem.beyondRight) +
                           ": draw more ground beyond those ends.";
            else if (t.found)
                expected = "Slip circles: with more ground beyond the " + side +
                           " end of the ground drawn, the factor falls from " + f(r.lem.bishop) +
                           " to " + f(crest) + ": draw more ground beyond that end.";
            else if (t.both)
                expected = "Slip circles: no slip circle could be analysed on the ground drawn, "
                           "but with more ground beyond its left end one gives " +
                           f(r.lem.beyondLeft) + ", and beyond its right end " +
                           f(r.lem.beyondRight) + ": draw more ground beyond those ends.";
            else
                expected = "Slip circles: no slip circle could be analysed on the ground drawn, "
                           "but with more ground beyond its " +
                           side + " end one gives " + f(crest) +
                           ": draw more ground beyond that end.";
            EXPECT_EQ(text, expected);
            if (!t.found) {
                EXPECT_EQ(std::string(r.problem.view()), expected);
            }
        }
    }
}

// A block 15 m wide and 10 m high whose right side leans out over its foot on
// the base, by 1 mm or 5 cm at its top: the circles read the ground from above,
// so its face is hidden under its top and the ground looks level. The run says
// why no circle could be analysed, and, of the side itself, that it is
// analysed as drawn.
TEST(RunAnalysis, SaysASideLeansOutOverItsFoot)
{
    for (const double lean : {0.001, 0.05}) {
        for (const bool mirrored : {false, true}) {
            SCOPED_TRACE(std::to_string(lean) + (mirrored ? " m, facing left" : " m"));
            app::Document doc =
                outline_document({0, 0, 15, 0, 15 + lean, 10, 0, 10}, "10", "20", mirrored);
            doc.runFem = false;
            const app::Results r = app::run_analysis(doc, geo::ProgressFn());
            EXPECT_FALSE(r.hasLem);
            const std::string side = mirrored ? "left" : "right";
            const std::string why = "Slip circles: no slip circle could be analysed: the " + side +
                                    " side of the ground leans out over its foot, so no circle "
                                    "can end on it.";
            EXPECT_EQ(std::string(r.problem.view()), why);
            ASSERT_EQ(r.warnings.size(), 2);
            EXPECT_EQ(std::string(r.warnings.at(1).view()), why);
            EXPECT_EQ(std::string(r.warnings.at(0).view()),
                      "The " + side +
                          " side of the ground isn't quite vertical, so it isn't held: it is "
                          "analysed as drawn, as a face standing on the base; if the ground goes "
                          "on beyond it, make it vertical, and it is held as a cut through that "
                          "ground.");
        }
    }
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
