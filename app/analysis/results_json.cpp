// app/analysis/results_json.cpp: the keys of each record of the results, walked
// by the JSON writer and reader (app/doc/json_fields.h), so the two cannot
// disagree on a key, its order, its kind or the value it takes when missing.
#include "app/analysis/results_json.h"

#include "app/doc/document.h"
#include "app/doc/json_fields.h"
#include "app/doc/numbers.h"

namespace app {
namespace {

using quorin::JsonRoot;
using quorin::JsonValue;
using quorin::Str;

// The number a new soil's text holds (default_soil): what a soil key that the tree
// leaves out reads as.
double new_soil_number(const Str& text)
{
    return parse_number(text).value;
}

// A wall's stiffnesses when the results tree leaves them out. They belong to the
// numeric wall record of the results, and differ on purpose from a new document
// wall's texts (default_wall).
constexpr double results_wall_ea = 3000000.0;  // kN per metre run
constexpr double results_wall_ei = 50000.0;    // kN·m² per metre run

}  // namespace

// ---- The keys of each record, in the tree's order, with their values when missing ----
//
// In namespace app, where the walkers find them. A water level, surcharge, line
// load, bar or wall must have its coordinates, loads and strengths.

template <class V> void visit_fields(V& v, FieldsOf<geo::ModelSoil> auto& s)
{
    // Built afresh each time a soil record is walked; its texts give every numeric default below,
    // and its drains flag is used as it stands, with no parsing.
    const Soil d = default_soil();
    v.field("name"_s, s.name, Str());
    v.field("gamma"_s, s.gamma, new_soil_number(d.gamma));
    v.field("gammaSat"_s, s.gammaSat, new_soil_number(d.gammaSat));
    v.field("c"_s, s.c, new_soil_number(d.c));
    v.field("phi"_s, s.phi, new_soil_number(d.phi));
    v.field("psi"_s, s.psi, new_soil_number(d.psi));
    v.field("e"_s, s.e, new_soil_number(d.e));
    v.field("nu"_s, s.nu, new_soil_number(d.nu));
    v.field("kx"_s, s.kx, new_soil_number(d.kx));
    v.field("ky"_s, s.ky, new_soil_number(d.ky));
    v.field("ru"_s, s.ru, new_soil_number(d.ru));
    // A bool key: only a JSON bool is accepted here, and a missing one takes the new soil's own
    // flag.
    v.field("drains"_s, s.drains, d.drains);
    v.field("bbar"_s, s.bbar, new_soil_number(d.bbar));
}

template <class V> void visit_fields(V& v, FieldsOf<geo::RegionPolygon> auto& r)
{
    // A region missing its soil key reads as 0 and one missing its size as 0.0, while a missing
    // pts reads as an empty list.
    v.list("pts"_s, r.pts);
    v.field("soil"_s, r.soil, int64_t(0));
    v.field("size"_s, r.size, 0.0);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::ModelWaterLevel> auto& w)
{
    // Required keys have no default: a water level lacking head, x1 or x2 refuses the whole tree,
    // while a missing after reads as 0.0.
    v.required("head"_s, w.head);
    v.required("x1"_s, w.x1);
    v.required("x2"_s, w.x2);
    v.field("after"_s, w.after, 0.0);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::ModelSurcharge> auto& s)
{
    // All four keys are required, so a surcharge record never takes a default.
    v.required("x1"_s, s.x1);
    v.required("x2"_s, s.x2);
    v.required("q1"_s, s.q1);
    v.required("q2"_s, s.q2);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::ModelLineLoad> auto& l)
{
    // A missing right reads as 0.0; x and down must be present.
    v.required("x"_s, l.x);
    v.required("down"_s, l.down);
    v.field("right"_s, l.right, 0.0);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::ModelBar> auto& b)
{
    v.required("x1"_s, b.x1);
    v.required("y1"_s, b.y1);
    v.required("x2"_s, b.x2);
    v.required("y2"_s, b.y2);
    v.required("capacity"_s, b.capacity);
    v.required("bond"_s, b.bond);
    // A missing ea reads as 100000.0, a missing free as 0.0, and a missing plate as true, not
    // false.
    v.field("ea"_s, b.ea, 100000.0);
    v.field("free"_s, b.free, 0.0);
    v.field("plate"_s, b.plate, true);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::ModelWall> auto& w)
{
    v.required("x1"_s, w.x1);
    v.required("y1"_s, w.y1);
    v.required("x2"_s, w.x2);
    v.required("y2"_s, w.y2);
    // These defaults come from the constants above rather than from default_wall; a missing rough
    // reads as 0.67 and a missing tight as true.
    v.field("ea"_s, w.ea, results_wall_ea);
    v.field("ei"_s, w.ei, results_wall_ei);
    v.field("moment"_s, w.moment, 0.0);
    v.field("rough"_s, w.rough, 0.67);
    v.field("tight"_s, w.tight, true);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::BuiltModel> auto& m)
{
    // The walk's order is the key order the writer emits; the reader looks keys up by name, so
    // only the writer's output depends on it.
    v.list("soils"_s, m.soils);
    v.list("regions"_s, m.regions);
    // Written as its word from water_mode_words; a missing key reads as none.
    v.choice("water"_s, m.water, geo::WaterMode::none, water_mode_words());
    v.list("table"_s, m.table);
    v.list("heads"_s, m.heads);
    v.field("gammaW"_s, m.gammaW, 9.81);
    v.field("drawdown"_s, m.drawdown, false);
    v.field("drawdownLevel"_s, m.drawdownLevel, 0.0);
    v.list("surcharges"_s, m.surcharges);
    v.list("lineLoads"_s, m.lineLoads);
    v.field("kh"_s, m.kh, 0.0);
    v.field("kv"_s, m.kv, 0.0);
    v.list("bars"_s, m.bars);
    v.list("walls"_s, m.walls);
    // A missing size reads as 1.0 and a missing grade as false.
    v.field("size"_s, m.size, 1.0);
    v.field("grade"_s, m.grade, false);
    v.field("gradeDepth"_s, m.gradeDepth, 0.0);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::Mesh> auto& m)
{
    // Lists are read at whatever length the tree gives; results_misfit later checks each one
    // against the node and element counts.
    v.list("x"_s, m.x);
    v.list("y"_s, m.y);
    v.list("tri"_s, m.tri);
    v.list("soil"_s, m.soil);
    v.list("edges"_s, m.edges);
    v.list("barNodes"_s, m.barNodes);
    v.list("barLink"_s, m.barLink);
    v.list("wallNodes"_s, m.wallNodes);
    v.field("problem"_s, m.problem, Str());
}

template <class V> void visit_fields(V& v, FieldsOf<geo::PoreResult> auto& p)
{
    v.list("node"_s, p.node);
    v.list("gp"_s, p.gp);
    // May be read as empty; results_misfit accepts an empty head list, or one with at least one
    // entry per node.
    v.list("head"_s, p.head);
    v.list("table"_s, p.table);
    v.field("flow"_s, p.flow, 0.0);
    v.field("iterations"_s, p.iterations, int64_t(0));
    v.field("warning"_s, p.warning, Str());
    v.field("problem"_s, p.problem, Str());
    v.list("outside"_s, p.outside);
    v.list("sat"_s, p.sat);
    v.list("headAfter"_s, p.headAfter);
    // A nested record under its own key, walked by the PoreResult's cut record's own visit_fields.
    v.object("cut"_s, p.cut);
    v.list("pond"_s, p.pond);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::TrialRun> auto& t)
{
    // A missing trial factor reads as 1.0, while converged defaults to false and iterations to 0.
    v.field("srf"_s, t.srf, 1.0);
    v.field("converged"_s, t.converged, false);
    v.field("iterations"_s, t.iterations, int64_t(0));
    v.list("u"_s, t.u);
    v.list("creep"_s, t.creep);
    v.list("stress"_s, t.stress);
    v.list("yielding"_s, t.yielding);
    v.list("barForce"_s, t.barForce);
    v.list("turn"_s, t.turn);
    v.list("wallForce"_s, t.wallForce);
    v.field("maxMove"_s, t.maxMove, 0.0);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::StabilityResult> auto& s)
{
    v.field("done"_s, s.done, false);
    v.field("problem"_s, s.problem, Str());
    v.field("fos"_s, s.fos, 0.0);
    v.field("held"_s, s.held, 0.0);
    v.field("failed"_s, s.failed, 0.0);
    v.field("below"_s, s.below, false);
    v.field("above"_s, s.above, false);
    // results_overlong bounds these three lists by geo::srf_most_trials.
    v.list("tried"_s, s.tried);
    v.list("moves"_s, s.moves);
    v.list("settled"_s, s.settled);
    v.field("iterations"_s, s.iterations, int64_t(0));
    // Both trials are nested objects; check_trial later checks their u, yielding and wallForce
    // lengths against the mesh.
    v.object("working"_s, s.working);
    v.object("failure"_s, s.failure);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::Slice> auto& s)
{
    // Every slice key defaults to 0.0, so a slice object with no keys at all still reads.
    v.field("x"_s, s.x, 0.0);
    v.field("width"_s, s.width, 0.0);
    v.field("top"_s, s.top, 0.0);
    v.field("base"_s, s.base, 0.0);
    v.field("weight"_s, s.weight, 0.0);
    v.field("u"_s, s.u, 0.0);
    v.field("c"_s, s.c, 0.0);
    v.field("tanPhi"_s, s.tanPhi, 0.0);
    v.field("fx"_s, s.fx, 0.0);
    v.field("down"_s, s.down, 0.0);
    v.field("moment"_s, s.moment, 0.0);
    v.field("normal"_s, s.normal, 0.0);
    v.field("sideWater"_s, s.sideWater, 0.0);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::LemCircle> auto& c)
{
    // The centre, radius and ends reach the tree only through the circle key of LemResult, never
    // at its top level.
    v.field("xc"_s, c.xc, 0.0);
    v.field("yc"_s, c.yc, 0.0);
    v.field("r"_s, c.r, 0.0);
    v.field("xa"_s, c.xa, 0.0);
    v.field("xb"_s, c.xb, 0.0);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::LemResult> auto& l)
{
    v.field("done"_s, l.done, false);
    v.field("problem"_s, l.problem, Str());
    v.object("circle"_s, l.circle);
    // results_overlong bounds this list by the document's number of slices.
    v.list("slices"_s, l.slices);
    v.field("bishop"_s, l.bishop, 0.0);
    v.field("ordinary"_s, l.ordinary, 0.0);
    v.field("spencer"_s, l.spencer, 0.0);
    v.field("lambda"_s, l.lambda, 0.0);
    v.field("spencerOk"_s, l.spencerOk, false);
    // A missing direction reads as 1.0, the one LemResult number whose default is not 0.0.
    v.field("direction"_s, l.direction, 1.0);
    v.field("tried"_s, l.tried, int64_t(0));
    v.field("valid"_s, l.valid, int64_t(0));
    // results_overlong bounds this list by the bars of the document's validated model.
    v.list("barForce"_s, l.barForce);
    v.field("cutsWall"_s, l.cutsWall, false);
}

template <class V> void visit_fields(V& v, FieldsOf<geo::FieldSet> auto& f)
{
    // check_fields expects one entry per node in each of these seven lists.
    v.list("move"_s, f.move);
    v.list("strain"_s, f.strain);
    v.list("sx"_s, f.sx);
    v.list("sy"_s, f.sy);
    v.list("txy"_s, f.txy);
    v.list("mean"_s, f.mean);
    v.list("dev"_s, f.dev);
}

template <class V> void visit_fields(V& v, FieldsOf<Results> auto& r)
{
    // A tree that leaves out done reads as false, and results_of_document refuses such results.
    v.field("done"_s, r.done, false);
    v.field("problem"_s, r.problem, Str());
    v.list("errors"_s, r.errors);
    // results_overlong bounds the number of entries, and results_overlong_warning bounds the bytes
    // in each.
    v.list("warnings"_s, r.warnings);
    v.field("seconds"_s, r.seconds, 0.0);
    // results_of_document compares this record with the one check_document builds from the
    // document.
    v.object("built"_s, r.built);
    v.object("mesh"_s, r.mesh);
    v.object("pore"_s, r.pore);
    // When hasFem reads as false, results_misfit skips the finite-element fields, trials, bar and
    // wall lists and wallOf.
    v.field("hasFem"_s, r.hasFem, false);
    v.field("hasLem"_s, r.hasLem, false);
    v.object("stability"_s, r.stability);
    v.object("lem"_s, r.lem);
    v.object("working"_s, r.working);
    v.object("failure"_s, r.failure);
    v.list("barWorking"_s, r.barWorking);
    v.list("barFailure"_s, r.barFailure);
    v.list("wallMoment"_s, r.wallMoment);
    v.list("wallMomentFailure"_s, r.wallMomentFailure);
    v.list("wallShear"_s, r.wallShear);
    v.list("wallShearFailure"_s, r.wallShearFailure);
    // results_misfit requires every entry to name a wall of built.walls, counted from 0.
    v.list("wallOf"_s, r.wallOf);
    v.field("equations"_s, r.equations, int64_t(0));
}

JsonRoot write_results_json(const Results& results)
{
    // The writer walks the same visit_fields overloads as the reader, so keys and order match the
    // reading side.
    return JsonWriter::json_of(results);
}

std::optional<Results> read_results_json(const JsonValue* tree)
{
    // Gives nothing when any present key has a kind its field refuses or a required key is
    // missing; the tree itself is left to the caller to free.
    return read_json_value<Results>(tree);
}

}  // namespace app
