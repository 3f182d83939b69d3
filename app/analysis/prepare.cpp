// app/analysis/prepare.cpp: one function per stage, each taking a Prepared from
// the stage before it to its own.
#include "app/analysis/prepare.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/analysis/run_analysis.h"
#include "app/analysis/run_progress.h"
#include "app/doc/check_document.h"
#include "geo/element/edge_kind.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {
namespace {

using quorin::Array;
using quorin::Str;

// The id of item i of a document list, the last item's standing in past its end
// (0 for an empty list).
template <class T> int64_t id_at(const Array<T>& items, int64_t i)
{
    if (items.empty())
        return 0;
    return items.at(i < items.size() ? i : items.size() - 1).id;
}

// "<what> <id><rest>": the program's words about one item of the document.
Str item_message(const Str& what, int64_t id, const Str& rest)
{
    return quorin::str_interpolate(
        {quorin::interp_str(what), quorin::interp_int(id), quorin::interp_str(rest)});
}

// Region i's name between straight double quotes, as validation names regions.
// A valid model has every region of the document, in its order.
Str quoted_name(const Document& doc, int64_t i)
{
    const Str name =
        doc.regions.empty() ? Str() : doc.regions.at(std::min(i, doc.regions.size() - 1)).name;
    return quorin::str_concat({"\""_s, name, "\""_s});
}

// The warnings about members and loads that the mesh could not carry, in this
// order: bars and walls that got no nodes, then those covered only in part, then
// line loads off the ground; then a side of the ground that leans a little, so
// that it is not held, or is held only in part (the left, then the right); then,
// in one line, the other sides held as vertical though drawn a little off the
// vertical, and in one more those held though drawn a little in from the end;
// then each pair of regions that overlap. A member with no nodes at all is
// warned about once.
void warn_about_mesh(const Document& doc, const geo::BuiltModel& built,
                     const geo::GeneratedMesh& generated, Array<Str>& warnings)
{
    const geo::Mesh& mesh = generated.mesh;
    const Str missed = " didn't get into the mesh: use smaller elements."_s;
    const Str in_part = " doesn't follow the mesh everywhere: use smaller elements."_s;
    for (int64_t i = 0; i < mesh.barNodes.size(); ++i) {
        if (mesh.barNodes.at(i).empty())
            warnings.push(item_message("Reinforcement "_s, id_at(doc.bars, i), missed));
    }
    for (int64_t i = 0; i < mesh.wallNodes.size(); ++i) {
        if (mesh.wallNodes.at(i).empty())
            warnings.push(item_message("Sheet pile "_s, id_at(doc.walls, i), missed));
    }
    for (const int64_t i : generated.partialBars) {
        if (i < mesh.barNodes.size() && !mesh.barNodes.at(i).empty())
            warnings.push(item_message("Reinforcement "_s, id_at(doc.bars, i), in_part));
    }
    for (const int64_t i : generated.partialWalls) {
        if (i < mesh.wallNodes.size() && !mesh.wallNodes.at(i).empty())
            warnings.push(item_message("Sheet pile "_s, id_at(doc.walls, i), in_part));
    }
    for (int64_t i = 0; i < built.lineLoads.size(); ++i) {
        if (!geo::line_load_on_ground(mesh, built.lineLoads.at(i).x))
            warnings.push(item_message("Line load "_s, id_at(doc.lineLoads, i),
                                       " lies beyond the ground and is left out: check its x."_s));
    }
    // A leaning outermost side is either a cut that was meant to be held or the
    // slope's own face; making the face vertical would hold it as a cut, so the
    // warning gives the way out for both. Above ground a face is left free by
    // drawing ground beyond its toe; a toe on the base has nothing below it to draw
    // ground beyond, and there the face is what is analysed, which the warning
    // says. A side held along part of it and free along the rest gets one line
    // that says both, not one of each.
    const geo::LeaningSides sides = geo::leaning_sides(mesh, geo::boundary_edge_kinds(mesh));
    const Str named[2] = {"The left"_s, "The right"_s};
    const bool leaning[2] = {sides.left, sides.right};
    const bool on_base[2] = {sides.left_on_base, sides.right_on_base};
    const bool held_off_vertical[2] = {sides.held_off_vertical_left, sides.held_off_vertical_right};
    const bool held_inside[2] = {sides.held_inside_left, sides.held_inside_right};
    bool held_in_part[2];
    for (const int side : {0, 1}) {
        held_in_part[side] = leaning[side] && (held_off_vertical[side] || held_inside[side]);
        if (held_in_part[side])
            warnings.push(quorin::str_concat(
                {named[side],
                 " side of the ground isn't quite vertical, and it is held only in part: where it "
                 "lies within a millionth of the ground's width of the ground's end, it is held "
                 "as a vertical side, by the slip circles too, and elsewhere it isn't: if the "
                 "ground goes on beyond it, make it vertical, and it is held as a cut through "
                 "that ground; if it is a slope's face, lean it more, and none of it is held."_s}));
        else if (leaning[side] && on_base[side])
            warnings.push(quorin::str_concat(
                {named[side],
                 " side of the ground isn't quite vertical, so it isn't held: it is analysed as "
                 "drawn, as a face standing on the base; if the ground goes on beyond it, make it "
                 "vertical, and it is held as a cut through that ground."_s}));
        else if (leaning[side])
            warnings.push(quorin::str_concat(
                {named[side],
                 " side of the ground isn't quite vertical, so it isn't held: if the ground goes "
                 "on beyond it, make it vertical, and it is held as a cut through that ground; if "
                 "it is a slope's face, draw ground beyond its toe."_s}));
    }
    // A face that leans by less than the side's tolerance, or stands in from the
    // end by less, is held as a vertical side, so it can't fail; one line names
    // every side held so, one for each way.
    const bool leans[2] = {held_off_vertical[0] && !held_in_part[0],
                           held_off_vertical[1] && !held_in_part[1]};
    if (leans[0] && leans[1])
        warnings.push(
            "The left and right sides of the ground aren't quite vertical, but they lean by less "
            "than a millionth of the ground's width, so they are held as vertical sides, by the "
            "slip circles too: draw them vertical, or lean them more if they are slopes' faces."_s);
    else if (leans[0] || leans[1])
        warnings.push(quorin::str_concat(
            {leans[0] ? named[0] : named[1],
             " side of the ground isn't quite vertical, but it leans by less than a millionth of "
             "the ground's width, so it is held as a vertical side, by the slip circles too: draw "
             "it vertical, or lean it more if it is a slope's face."_s}));
    const bool inside[2] = {held_inside[0] && !held_in_part[0], held_inside[1] && !held_in_part[1]};
    if (inside[0] && inside[1])
        warnings.push(
            "Vertical faces stand less than a millionth of the ground's width in from both ends "
            "of the ground, so they are held as its sides, by the slip circles too: draw them at "
            "the ends, or further in if they are slopes' faces."_s);
    else if (inside[0] || inside[1])
        warnings.push(quorin::str_concat(
            {"A vertical face stands less than a millionth of the ground's width in from the "
             "ground's "_s,
             inside[0] ? "left"_s : "right"_s,
             " end, so it is held as the ground's side there, by the slip circles too: draw it at "
             "the end, or further in if it is a slope's face."_s}));
    for (int64_t k = 0; k + 1 < generated.overlaps.size(); k += 2) {
        const Str first = quoted_name(doc, generated.overlaps.at(k));
        const Str second = quoted_name(doc, generated.overlaps.at(k + 1));
        warnings.push(
            quorin::str_concat({"Regions "_s, first, " and "_s, second,
                                " overlap: where they do, the soil of "_s, first, " counts."_s}));
    }
}

bool validate(Prepared& p)
{
    p.model = check_document(p.doc);
    if (!p.model.errors.empty()) {
        const int64_t n = p.model.errors.size();
        p.problem =
            quorin::str_interpolate({quorin::interp_str("The model has "_s), quorin::interp_int(n),
                                     quorin::interp_str(n == 1 ? " problem to fix first."_s
                                                               : " problems to fix first."_s)});
        return false;
    }
    return true;
}

// The mesh, what it could not carry, and the one set of sampling points that
// serves the pore pressures, the set-up and the result fields.
bool mesh(Prepared& p, const geo::ProgressFn& progress)
{
    report_point(progress, run_progress.meshing, "Meshing"_s);
    p.made = geo::generate_mesh(p.model.built);
    if (!p.made.mesh.problem.empty()) {
        p.problem = p.made.mesh.problem;
        return false;
    }
    warn_about_mesh(p.doc, p.model.built, p.made, p.warnings);
    p.points = geo::sampling_points(p.made.mesh);
    return true;
}

bool pore_pressures(Prepared& p, const geo::ProgressFn& progress)
{
    report_point(progress, run_progress.water,
                 p.doc.water == WaterMode::seepage ? "Seepage"_s : "Pore pressures"_s);
    p.water = geo::pore_pressures(p.model.built, p.made.mesh, p.points, water_progress(progress));
    const geo::PoreResult& pore = p.water.pore;
    if (pore.stopped) {
        p.problem = stopped_problem;
        return false;
    }
    if (!pore.problem.empty()) {
        p.problem = pore.problem;
        return false;
    }
    if (!pore.warning.empty())
        p.warnings.push(pore.warning);
    if (!p.water.drawdown_warning.empty())
        p.warnings.push(p.water.drawdown_warning);
    return true;
}

bool set_up(Prepared& p, const geo::ProgressFn& progress)
{
    const Str text = quorin::str_interpolate({quorin::interp_str("Assembling "_s),
                                              quorin::interp_int(geo::element_count(p.made.mesh)),
                                              quorin::interp_str(" elements"_s)});
    report_point(progress, run_progress.assembling, text);
    p.setup = geo::set_up_fe(p.model.built, p.made.mesh, p.points, p.water.pore,
                             assembly_progress(progress, text));
    if (p.setup.stopped) {
        p.problem = stopped_problem;
        return false;
    }
    if (!p.setup.problem.empty()) {
        p.problem = p.setup.problem;
        return false;
    }
    return true;
}

}  // namespace

bool advance(Prepared& p, Stage upto, const geo::ProgressFn& progress)
{
    while (p.reached < upto) {
        if (!p.problem.empty())
            return false;
        const Stage next = Stage(int(p.reached) + 1);
        bool ok = false;
        switch (next) {
        case Stage::none:
            break;
        case Stage::model:
            ok = validate(p);
            break;
        case Stage::mesh:
            ok = mesh(p, progress);
            break;
        case Stage::pore:
            ok = pore_pressures(p, progress);
            break;
        case Stage::setup:
            ok = set_up(p, progress);
            break;
        }
        if (!ok)
            return false;
        p.reached = next;
    }
    return true;
}

Prepared prepare_document(Document doc, Stage upto, const geo::ProgressFn& progress)
{
    Prepared p;
    p.doc = std::move(doc);
    advance(p, upto, progress);
    return p;
}

}  // namespace app
