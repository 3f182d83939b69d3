// app/report/result_sections.cpp: the report's sections on the analyses that
// ran: the finite elements (mesh, trials, wall forces), the pore pressure and
// the slip circle with its slices.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "app/analysis/number_texts.h"
#include "app/report/block_appenders.h"

namespace app {

using quorin::Array;
using quorin::Str;

namespace {

// The trials by ascending factor; the sort is stable, so trials with equal
// factors keep the order in which they ran. The results should give `moves` and
// `settled` one entry per trial; a missing one reads "–" rather than ending the
// export.
void add_trials(Array<ReportBlock>& blocks, const geo::StabilityResult& s)
{
    Array<int64_t> order = Array<int64_t>::with_capacity(s.tried.size());
    for (int64_t i = 0; i < s.tried.size(); ++i)
        order.push(i);
    const Array<double>& tried = s.tried;
    const auto trial_order = [&tried](int64_t a, int64_t b) { return tried.at(a) < tried.at(b); };
    order = order.sort_by(trial_order);

    Array<ReportRow> rows{
        {"Strength reduction factor"_s, "Came to rest"_s, "Largest displacement (mm)"_s}};
    for (const int64_t i : order) {
        const Str settled = i < s.settled.size() ? (s.settled.at(i) ? "yes"_s : "no"_s) : no_value;
        rows.push(
            {fixed_text(tried.at(i), 4), settled, number_text(entry_or_nan(s.moves, i) * 1000)});
    }
    add_table(blocks, rows);
}

// One row per wall that has an entry in `wallMoment`; the other three lists
// should match it in length, and a missing entry reads "–".
void add_wall_forces(Array<ReportBlock>& blocks, const Document& doc, const Results& results)
{
    if (doc.walls.empty() || results.wallMoment.empty())
        return;
    Array<ReportRow> rows{{"Sheet pile"_s, "Moment as it stands (kN\u00b7m/m)"_s,
                           "Moment at failure"_s, "Shear as it stands (kN/m)"_s,
                           "Shear at failure"_s}};
    for (int64_t i = 0; i < doc.walls.size() && i < results.wallMoment.size(); ++i) {
        rows.push({int_text(doc.walls.at(i).id), number_text(results.wallMoment.at(i)),
                   number_text(entry_or_nan(results.wallMomentFailure, i)),
                   number_text(entry_or_nan(results.wallShear, i)),
                   number_text(entry_or_nan(results.wallShearFailure, i))});
    }
    add_table(blocks, rows);
    add_paragraph(blocks, "The largest in each wall. As it stands, the wall and the ground are "
                          "put in place together, not built in stages."_s);
}

void add_finite_elements(Array<ReportBlock>& blocks, const Document& doc, const Results& results)
{
    add_heading(blocks, "Finite elements"_s);
    Str text = join_texts(
        {int_text(results.mesh.soil.size()), " six-noded triangles, "_s,
         int_text(results.mesh.x.size()), " nodes, "_s, int_text(results.equations),
         " equations. The soils are elastic and perfectly plastic (Mohr-Coulomb). Their c\u2032 "
         "and tan \u03c6\u2032 are divided by a strength reduction factor, and the factor is "
         "raised until the ground no longer comes to rest under its own weight within "_s,
         doc.limit, " iterations."_s});
    if (doc.grade)
        text += " The elements are coarser at depth."_s;
    add_paragraph(blocks, text);
    add_figure(blocks, "The mesh."_s, ReportFigure::mesh);
    add_figure(blocks,
               join_texts({"Shear strain in the run that first failed (strength reduction "
                           "factor "_s,
                           fixed_text(results.stability.failure.srf, 3),
                           "), on the deformed mesh: where the ground slides."_s}),
               ReportFigure::shear_strain);
    add_trials(blocks, results.stability);
    add_wall_forces(blocks, doc, results);
}

void add_slip_circle(Array<ReportBlock>& blocks, const Document& doc, const geo::LemResult& lem)
{
    const bool given = doc.circleGiven;
    add_heading(blocks, given ? "Given slip circle"_s : "Critical slip circle"_s);
    add_figure(blocks,
               given ? "The given circle and its slices."_s
                     : "The circle with the lowest factor of safety by Bishop's simplified "
                       "method, and its slices."_s,
               ReportFigure::slip_circle);

    const geo::LemCircle& c = lem.circle;
    // A given circle's text runs from " m. " straight into Spencer's sentence,
    // which opens with its own blank.
    Str text = join_texts({"Centre ("_s, fixed_text(c.xc, 3), ", "_s, fixed_text(c.yc, 3),
                           ") m, radius "_s, fixed_text(c.r, 3), " m, from x = "_s,
                           fixed_text(c.xa, 2), " to "_s, fixed_text(c.xb, 2), " m. "_s});
    if (!given) {
        text += join_texts({int_text(lem.tried), " circles were tried, "_s, int_text(lem.valid),
                            " of them could slide."_s});
    }
    if (lem.spencerOk) {
        text += join_texts({" Spencer's side forces lean at "_s,
                            fixed_text(std::atan(lem.lambda) * 180 / std::numbers::pi, 1),
                            "\u00b0."_s});
    }
    add_paragraph(blocks, text);

    Array<ReportRow> rows{{"Slice"_s, "x (m)"_s, "Height (m)"_s, "Weight (kN/m)"_s, "u (kPa)"_s,
                           "c\u2032 (kPa)"_s, "tan \u03c6\u2032"_s, "N\u2032 (kN/m)"_s}};
    int64_t number = 0;
    for (const geo::Slice& s : lem.slices) {
        rows.push({int_text(++number), fixed_text(s.x, 2), fixed_text(s.top - s.base, 2),
                   fixed_text(s.weight, 1), fixed_text(s.u, 1), fixed_text(s.c, 1),
                   fixed_text(s.tanPhi, 3), fixed_text(s.normal, 1)});
    }
    add_table(blocks, rows);
}

}  // namespace

void add_result_sections(Array<ReportBlock>& blocks, const Document& doc, const Results& results)
{
    if (results.hasFem)
        add_finite_elements(blocks, doc, results);
    if (doc.water != WaterMode::none && !results.mesh.x.empty()) {
        add_heading(blocks, "Pore pressure"_s);
        add_figure(blocks, "Pore pressure (kPa), with the top of the water."_s,
                   ReportFigure::pore_pressure);
    }
    if (results.hasLem)
        add_slip_circle(blocks, doc, results.lem);
}

}  // namespace app
