// app/analysis/run_progress.cpp
#include "app/analysis/run_progress.h"

namespace app {
namespace {

// Maps an analysis's own fraction x to stretch.at(x), e.g. x = 0.5 in the trials' {0.17, 0.8}
// reports 0.57; the text and the answer pass through unchanged.
geo::ProgressFn within(const geo::ProgressFn& run, Stretch stretch)
{
    // With no run, the analysis gets an empty function and so reports nothing.
    if (!run)
        return geo::ProgressFn();
    return quorin::make_closure<bool(double, const quorin::Str&)>(
        [run, stretch](double x, const quorin::Str& text) { return run(stretch.at(x), text); });
}

}  // namespace

bool new_report(LastReport& last, double fraction, const quorin::Str& message)
{
    // Only an exact repeat of both fraction and text is dropped.
    if (last.made && fraction == last.fraction && message == last.message)
        return false;
    last = LastReport{true, fraction, message};
    return true;
}

void report_point(const geo::ProgressFn& run, double fraction, const quorin::Str& text)
{
    if (run)
        run(fraction, text);
}

geo::ProgressFn lem_progress(const geo::ProgressFn& run)
{
    return within(run, run_progress.circles);
}

geo::ProgressFn fem_progress(const geo::ProgressFn& run)
{
    return within(run, run_progress.trials);
}

geo::ProgressFn water_progress(const geo::ProgressFn& run)
{
    // A width of 0 puts every round at 0.03, whatever fraction it passes.
    return within(run, Stretch{run_progress.water, 0.0});
}

geo::ProgressFn assembly_progress(const geo::ProgressFn& run, const quorin::Str& text)
{
    if (!run)
        return geo::ProgressFn();
    // Ignores the set-up's fraction and text; every question reports the fixed assembling point
    // with the run's text and returns the run's answer.
    return quorin::make_closure<bool(double, const quorin::Str&)>(
        [run, text](double, const quorin::Str&) { return run(run_progress.assembling, text); });
}

}  // namespace app
