// app/report/report_blocks.cpp: the report's blocks up to the end of the model
// section (title, factors of safety, notes, the model as typed), the appenders
// and the value texts the sections share. The result sections are in
// result_sections.cpp.
#include "app/report/report_blocks.h"

#include <limits>
#include <utility>

#include "app/analysis/number_texts.h"
#include "app/doc/numbers.h"
#include "app/report/block_appenders.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {

using quorin::Array;
using quorin::Str;

// ---- Appenders and value texts ----

void add_heading(Array<ReportBlock>& blocks, const Str& text)
{
    // Every block that is not a figure carries ReportFigure::model and no rows, as ReportBlock's
    // rule requires; the other appenders below keep the same rule.
    blocks.push({ReportBlockKind::heading, text, {}, ReportFigure::model});
}

void add_paragraph(Array<ReportBlock>& blocks, const Str& text)
{
    blocks.push({ReportBlockKind::paragraph, text, {}, ReportFigure::model});
}

void add_table(Array<ReportBlock>& blocks, const Array<ReportRow>& rows)
{
    // A table's text stays empty; the caller's first row must be the headings, and every later row
    // must have as many cells.
    blocks.push({ReportBlockKind::table, Str(), rows, ReportFigure::model});
}

// The caption goes in the text field, which is what a figure block shows under its picture.
void add_figure(Array<ReportBlock>& blocks, const Str& caption, ReportFigure figure)
{
    blocks.push({ReportBlockKind::figure, caption, {}, figure});
}

// The parts are concatenated in the order given, with no separator.
Str join_texts(std::initializer_list<Str> parts)
{
    return quorin::str_concat(parts);
}

Str int_text(int64_t v)
{
    // int_to_text writes into this stack buffer, and the Str is built from its result before the
    // buffer goes out of scope.
    char buf[quorin::int_text_capacity];
    return Str(quorin::int_to_text(v, buf));
}

double entry_or_nan(const Array<double>& list, int64_t i)
{
    // A negative or past-the-end index gives a quiet NaN instead of failing: with a list of 3
    // entries, i = 3 gives NaN, which the number texts write as "–".
    return i >= 0 && i < list.size() ? list.at(i) : std::numeric_limits<double>::quiet_NaN();
}

namespace {

bool is_blank(const Str& text)
{
    // A text of white space alone counts as blank, so "  " is treated like an empty field.
    return quorin::trim_white_space(text.view()).empty();
}

// The texts joined by `separator`, each made by `text_of` from one item.
template <class T, class TextOf>
Str joined(const Array<T>& items, const Str& separator, TextOf text_of)
{
    // One text per item, with room reserved up front; an empty list joins to no text at all.
    Array<Str> texts = Array<Str>::with_capacity(items.size());
    for (const T& item : items)
        texts.push(text_of(item));
    return quorin::str_join(texts, separator);
}

// ---- Title, factors of safety and notes ----

void add_title(Array<ReportBlock>& blocks, const Document& doc, const Str& display_name, double now)
{
    // Only a blank title falls back to "Slope stability: " followed by the display name; any other
    // title is kept exactly as typed, without trimming.
    const Str title =
        is_blank(doc.title) ? join_texts({"Slope stability: "_s, display_name}) : doc.title;
    blocks.push({ReportBlockKind::title, title, {}, ReportFigure::model});
    // The paragraph under the title repeats the display name and adds `now`, formatted to the
    // minute.
    add_paragraph(blocks,
                  join_texts({"Slope stability analysis \u00b7 "_s, display_name, " \u00b7 "_s,
                              quorin::format_time(now, "yyyy-MM-dd HH:mm"_s, Str())}));
}

void add_factors(Array<ReportBlock>& blocks, const Document& doc, const Results& results)
{
    add_heading(blocks, "Factor of safety"_s);
    // The third column has an empty heading; it holds each method's remark, so every row has three
    // cells.
    Array<ReportRow> rows{{"Method"_s, "Factor of safety"_s, Str()}};
    // The finite-element row appears only when that analysis ran, and its remark gives the factors
    // the search held at and failed at, to 3 decimals.
    if (results.hasFem) {
        const geo::StabilityResult& s = results.stability;
        rows.push({"Finite elements, strength reduction"_s, fos_text(results),
                   join_texts({"held at "_s, fixed_text(s.held, 3), ", failed at "_s,
                               fixed_text(s.failed, 3)})});
    }
    if (results.hasLem) {
        const geo::LemResult& lem = results.lem;
        // Bishop's remark tells whether the circle was given or searched for; the two rows after
        // it reuse that same circle.
        rows.push({"Bishop's simplified method"_s, fixed_text(lem.bishop, 3),
                   doc.circleGiven ? "given circle"_s : "critical circle"_s});
        // Spencer's value is shown only when spencerOk is set; otherwise the cell takes no_value.
        rows.push({"Spencer's method"_s, lem.spencerOk ? fixed_text(lem.spencer, 3) : no_value,
                   "same circle"_s});
        rows.push({"Ordinary method of slices"_s, fixed_text(lem.ordinary, 3), "same circle"_s});
    }
    // With neither analysis, the table holds only its heading row.
    add_table(blocks, rows);
}

// ---- The model ----

void add_soils(Array<ReportBlock>& blocks, const Document& doc)
{
    // Eight columns, and each soil row fills them in the same order with the inputs as typed; the
    // paragraph after the table gives the units.
    Array<ReportRow> rows{{"Soil"_s, "\u03b3"_s, "\u03b3sat"_s, "c\u2032"_s, "\u03c6\u2032"_s,
                           "\u03c8"_s, "E\u2032"_s, "\u03bd\u2032"_s}};
    for (const Soil& s : doc.soils)
        rows.push({s.name, s.gamma, s.gammaSat, s.c, s.phi, s.psi, s.e, s.nu});
    add_table(blocks, rows);
    add_paragraph(blocks, "Unit weights in kN/m\u00b3, c\u2032 and E\u2032 in kPa, angles in "
                          "degrees."_s);
}

void add_water(Array<ReportBlock>& blocks, const Document& doc, const Results& results)
{
    // Each of the four water modes writes one paragraph; seepage also adds a permeability table.
    switch (doc.water) {
    case WaterMode::none:
        add_paragraph(blocks, "Water: none; the ground is dry."_s);
        break;
    case WaterMode::table: {
        // Each point is written "(x, y)" from the typed coordinates, and the points are separated
        // by ", ".
        const Str points = joined(doc.table, ", "_s, [](const Point& p) {
            return join_texts({"("_s, p.x, ", "_s, p.y, ")"_s});
        });
        add_paragraph(blocks, join_texts({"Water: a water table through "_s, points,
                                          "; pore pressures are hydrostatic below it. Unit "
                                          "weight of water "_s,
                                          doc.gammaW, " kN/m\u00b3."_s}));
        break;
    }
    case WaterMode::seepage: {
        const Str levels = joined(doc.heads, "; "_s, [](const WaterLevel& w) {
            return join_texts({w.head, " m from x = "_s, w.x1, " to "_s, w.x2});
        });
        const double flow = results.pore.flow;
        // The flow is converted to a daily volume with 86400 seconds: 1e-6 m³/s per metre reads as
        // 0.0864 m³/day.
        add_paragraph(blocks, join_texts({"Water: steady seepage found on the mesh. Water "
                                          "levels: "_s,
                                          levels, ". Flow through the ground: "_s,
                                          number_text(flow), " m\u00b3/s per metre run ("_s,
                                          number_text(flow * 86400), " m\u00b3/day)."_s}));
        Array<ReportRow> rows{{"Soil"_s, "kx (m/s)"_s, "ky (m/s)"_s}};
        for (const Soil& s : doc.soils)
            rows.push({s.name, s.kx, s.ky});
        add_table(blocks, rows);
        break;
    }
    case WaterMode::ru: {
        // One "name ru" pair per soil, joined by ", ", for example "Clay 0.3, Sand 0.2".
        const Str ratios = joined(doc.soils, ", "_s, [](const Soil& s) {
            return join_texts({s.name, " "_s, s.ru});
        });
        add_paragraph(blocks, join_texts({"Water: pore pressure ratio ru: "_s, ratios, "."_s}));
        break;
    }
    }
}

// Only when the validated model applies a drawdown: the document's switch alone
// may ask for one that the water mode does not allow.
void add_drawdown(Array<ReportBlock>& blocks, const Document& doc, const Results& results)
{
    if (!results.built.drawdown)
        return;
    // This sentence ends whichever drawdown paragraph is written.
    const Str after_note = " The factors of safety are for the moment just after."_s;
    // In table mode there is one level the water falls to; any other mode that reaches this point
    // lists each water level's fall.
    if (doc.water == WaterMode::table) {
        add_paragraph(blocks, join_texts({"Rapid drawdown: the standing water falls at once to "
                                          "the level "_s,
                                          doc.drawdownLevel, " m."_s, after_note}));
    } else {
        const Str levels = joined(doc.heads, "; "_s, [](const WaterLevel& w) {
            // A blank level after the drawdown repeats the head, so "from 5 to 5 m" marks a level
            // that stays where it is.
            return join_texts({"water level "_s, int_text(w.id), " from "_s, w.head, " to "_s,
                               is_blank(w.after) ? w.head : w.after, " m"_s});
        });
        add_paragraph(blocks, join_texts({"Rapid drawdown: "_s, levels, "."_s, after_note}));
    }
    Array<ReportRow> rows{{"Soil"_s, "In the drawdown"_s, "B-bar"_s}};
    // A soil that drains freely has no B-bar, so its cell takes no_value; otherwise the typed bbar
    // is shown.
    for (const Soil& s : doc.soils)
        rows.push({s.name, s.drains ? "drains freely"_s : "keeps its water"_s,
                   s.drains ? no_value : s.bbar});
    add_table(blocks, rows);
}

void add_loads(Array<ReportBlock>& blocks, const Document& doc)
{
    if (!doc.surcharges.empty()) {
        Array<ReportRow> rows{{"Surcharge"_s, "From x (m)"_s, "To x (m)"_s, "Pressure (kPa)"_s,
                               "At the end (kPa)"_s}};
        for (const Surcharge& s : doc.surcharges)
            rows.push({int_text(s.id), s.x1, s.x2, s.q1, is_blank(s.q2) ? s.q1 : s.q2});
        add_table(blocks, rows);
    }
    if (!doc.lineLoads.empty()) {
        Array<ReportRow> rows{{"Line load"_s, "x (m)"_s, "Down (kN/m)"_s, "To the right (kN/m)"_s}};
        for (const LineLoad& l : doc.lineLoads)
            rows.push({int_text(l.id), l.x, l.down, l.right});
        add_table(blocks, rows);
    }
    // The earthquake paragraph appears only when at least one coefficient parses to a non-zero
    // number; text that does not parse counts as zero. Both are written as typed, so kh "0.1" with
    // a blank kv still gives the paragraph, with kv empty.
    const ParsedNumber kh = parse_number(doc.kh);
    const ParsedNumber kv = parse_number(doc.kv);
    if ((kh.ok && kh.value != 0) || (kv.ok && kv.value != 0)) {
        add_paragraph(blocks, join_texts({"Earthquake (pseudo-static): kh = "_s, doc.kh,
                                          " (positive to the right), kv = "_s, doc.kv,
                                          " (positive downward)."_s}));
    }
}

void add_support(Array<ReportBlock>& blocks, const Document& doc)
{
    if (!doc.bars.empty()) {
        Array<ReportRow> rows{{"No."_s, "Kind"_s, "Head (m)"_s, "Angle (\u00b0)"_s, "Length (m)"_s,
                               "Capacity"_s, "Pull-out"_s, "Spacing (m)"_s}};
        for (const Bar& b : doc.bars) {
            // A geogrid has no spacing column value; its cell takes no_value.
            const bool grid = b.kind == BarKind::geogrid;
            rows.push({int_text(b.id), bar_kind_label(b.kind), join_texts({b.x, ", "_s, b.y}),
                       b.angle, b.length, b.capacity, b.bond, grid ? no_value : b.spacing});
        }
        add_table(blocks, rows);
        add_paragraph(blocks, "Capacity in kN for each nail or anchor (kN/m for a geogrid); "
                              "pull-out resistance per metre of length."_s);
    }
    if (!doc.walls.empty()) {
        Array<ReportRow> rows{{"Sheet pile"_s, "Top (m)"_s, "Toe (m)"_s, "EI (kN\u00b7m\u00b2/m)"_s,
                               "EA (kN/m)"_s, "Moment capacity (kN\u00b7m/m)"_s, "Roughness"_s,
                               "Stops seepage"_s}};
        for (const Wall& w : doc.walls) {
            // A blank toe x repeats the wall's x, giving a vertical wall; a blank moment capacity
            // reads "no limit".
            rows.push({int_text(w.id), join_texts({w.x, ", "_s, w.top}),
                       join_texts({is_blank(w.toeX) ? w.x : w.toeX, ", "_s, w.toe}), w.ei, w.ea,
                       is_blank(w.moment) ? "no limit"_s : w.moment, w.rough,
                       w.tight ? "yes"_s : "no"_s});
        }
        add_table(blocks, rows);
        add_paragraph(blocks, "A sheet pile wall is a beam bonded to the ground on both sides; "
                              "sliding along it can use the given share (roughness) of the "
                              "ground's strength. Slip circles pass under its toe or stay to "
                              "one side."_s);
    }
}

// The model section's order: the figure first, then soils, water, drawdown, loads and support.
void add_model(Array<ReportBlock>& blocks, const Document& doc, const Results& results)
{
    add_heading(blocks, "Model"_s);
    add_figure(blocks, "The ground, its water, loads and reinforcement. Lengths in metres."_s,
               ReportFigure::model);
    add_soils(blocks, doc);
    add_water(blocks, doc, results);
    // The drawdown comes right after the water it changes, and it writes nothing when the built
    // model has no drawdown.
    add_drawdown(blocks, doc, results);
    add_loads(blocks, doc);
    add_support(blocks, doc);
}

}  // namespace

// The report order is the title, the factors table, one "Note: " paragraph per warning, the model
// section, and then the result sections.
Array<ReportBlock> report_blocks(const Document& doc, const Results& results,
                                 const Str& display_name, double now)
{
    Array<ReportBlock> blocks;
    add_title(blocks, doc, display_name, now);
    add_factors(blocks, doc, results);
    for (const Str& warning : results.warnings)
        add_paragraph(blocks, join_texts({"Note: "_s, warning}));
    add_model(blocks, doc, results);
    add_result_sections(blocks, doc, results);
    return blocks;
}

Array<ReportBlock> blocks_on_one_line(const Array<ReportBlock>& blocks)
{
    Array<ReportBlock> out = blocks;
    for (int64_t i = 0; i < blocks.size(); ++i) {
        const ReportBlock& block = blocks.at(i);
        // The text is replaced only when turning line breaks into spaces changed it, so mut is
        // called only on blocks that actually had a break.
        if (Str text = quorin::line_breaks_as_spaces(block.text); text != block.text)
            out.mut(i).text = std::move(text);
        // The same check is applied to every cell of every row, replacing a single cell only when
        // it held a break.
        for (int64_t r = 0; r < block.rows.size(); ++r) {
            const Array<Str>& row = block.rows.at(r);
            for (int64_t c = 0; c < row.size(); ++c)
                if (Str cell = quorin::line_breaks_as_spaces(row.at(c)); cell != row.at(c))
                    out.mut(i).rows.mut(r).mut(c) = std::move(cell);
        }
    }
    return out;
}

}  // namespace app
