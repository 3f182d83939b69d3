// app/analysis/results_json.cpp: one list of keys per record, walked by a writer
// and by a reader, so the two cannot disagree on a key, its order, its kind or
// the value it takes when missing.
#include "app/analysis/results_json.h"

#include <concepts>
#include <iterator>
#include <source_location>
#include <type_traits>
#include <utility>

#include "quorin-runtime/lib/fatal.h"

namespace app {
namespace {

using quorin::Array;
using quorin::JsonRoot;
using quorin::JsonValue;
using quorin::Str;

// The tree's words of the water modes, indexed by the mode's value.
const Str water_words[] = {"none"_s, "table"_s, "seepage"_s, "ru"_s};

// A record type or its const form: the writer walks const records, the reader
// fills new ones.
template <class R, class T>
concept Like = std::same_as<std::remove_const_t<R>, T>;

// ---- The keys of each record, in the tree's order, with their values when missing ----
//
// v.field: a scalar with its value when missing; v.required: an f64 without one;
// v.list: an array, empty when missing; v.object: a nested object, read as if it
// had no keys when missing; v.water: the water mode's word, "none" when missing.

template <class V> void visit_fields(V& v, Like<geo::ModelSoil> auto& s)
{
    v.field("name"_s, s.name, Str());
    v.field("gamma"_s, s.gamma, 18.0);
    v.field("gammaSat"_s, s.gammaSat, 20.0);
    v.field("c"_s, s.c, 10.0);
    v.field("phi"_s, s.phi, 30.0);
    v.field("psi"_s, s.psi, 0.0);
    v.field("e"_s, s.e, 100000.0);
    v.field("nu"_s, s.nu, 0.3);
    v.field("kx"_s, s.kx, 1e-6);
    v.field("ky"_s, s.ky, 1e-6);
    v.field("ru"_s, s.ru, 0.0);
    v.field("drains"_s, s.drains, false);
    v.field("bbar"_s, s.bbar, 1.0);
}

template <class V> void visit_fields(V& v, Like<geo::RegionPolygon> auto& r)
{
    v.list("pts"_s, r.pts);
    v.field("soil"_s, r.soil, int64_t(0));
    v.field("size"_s, r.size, 0.0);
}

template <class V> void visit_fields(V& v, Like<geo::ModelWaterLevel> auto& w)
{
    v.required("head"_s, w.head);
    v.required("x1"_s, w.x1);
    v.required("x2"_s, w.x2);
    v.field("after"_s, w.after, 0.0);
}

template <class V> void visit_fields(V& v, Like<geo::ModelSurcharge> auto& s)
{
    v.required("x1"_s, s.x1);
    v.required("x2"_s, s.x2);
    v.required("q1"_s, s.q1);
    v.required("q2"_s, s.q2);
}

template <class V> void visit_fields(V& v, Like<geo::ModelLineLoad> auto& l)
{
    v.required("x"_s, l.x);
    v.required("down"_s, l.down);
    v.field("right"_s, l.right, 0.0);
}

template <class V> void visit_fields(V& v, Like<geo::ModelBar> auto& b)
{
    v.required("x1"_s, b.x1);
    v.required("y1"_s, b.y1);
    v.required("x2"_s, b.x2);
    v.required("y2"_s, b.y2);
    v.required("capacity"_s, b.capacity);
    v.required("bond"_s, b.bond);
    v.field("ea"_s, b.ea, 100000.0);
    v.field("free"_s, b.free, 0.0);
    v.field("plate"_s, b.plate, true);
}

// A wall's stiffnesses when the results tree leaves them out. They belong to the
// numeric wall record of the results, and differ on purpose from the document
// file's (which are texts of the document's wall).
constexpr double results_wall_ea = 3000000.0;  // kN per metre run
constexpr double results_wall_ei = 50000.0;    // kN·m² per metre run

template <class V> void visit_fields(V& v, Like<geo::ModelWall> auto& w)
{
    v.required("x1"_s, w.x1);
    v.required("y1"_s, w.y1);
    v.required("x2"_s, w.x2);
    v.required("y2"_s, w.y2);
    v.field("ea"_s, w.ea, results_wall_ea);
    v.field("ei"_s, w.ei, results_wall_ei);
    v.field("moment"_s, w.moment, 0.0);
    v.field("rough"_s, w.rough, 0.67);
    v.field("tight"_s, w.tight, true);
}

template <class V> void visit_fields(V& v, Like<geo::BuiltModel> auto& m)
{
    v.list("soils"_s, m.soils);
    v.list("regions"_s, m.regions);
    v.water("water"_s, m.water);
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
    v.field("size"_s, m.size, 1.0);
    v.field("grade"_s, m.grade, false);
    v.field("gradeDepth"_s, m.gradeDepth, 0.0);
}

template <class V> void visit_fields(V& v, Like<geo::Mesh> auto& m)
{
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

template <class V> void visit_fields(V& v, Like<geo::PoreResult> auto& p)
{
    v.list("node"_s, p.node);
    v.list("gp"_s, p.gp);
    v.list("head"_s, p.head);
    v.list("table"_s, p.table);
    v.field("flow"_s, p.flow, 0.0);
    v.field("iterations"_s, p.iterations, int64_t(0));
    v.field("warning"_s, p.warning, Str());
    v.field("problem"_s, p.problem, Str());
    v.list("outside"_s, p.outside);
    v.list("sat"_s, p.sat);
    v.list("headAfter"_s, p.headAfter);
    v.object("cut"_s, p.cut);
    v.list("pond"_s, p.pond);
}

template <class V> void visit_fields(V& v, Like<geo::TrialRun> auto& t)
{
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

template <class V> void visit_fields(V& v, Like<geo::StabilityResult> auto& s)
{
    v.field("done"_s, s.done, false);
    v.field("problem"_s, s.problem, Str());
    v.field("fos"_s, s.fos, 0.0);
    v.field("held"_s, s.held, 0.0);
    v.field("failed"_s, s.failed, 0.0);
    v.field("below"_s, s.below, false);
    v.field("above"_s, s.above, false);
    v.list("tried"_s, s.tried);
    v.list("moves"_s, s.moves);
    v.list("settled"_s, s.settled);
    v.field("iterations"_s, s.iterations, int64_t(0));
    v.object("working"_s, s.working);
    v.object("failure"_s, s.failure);
}

template <class V> void visit_fields(V& v, Like<geo::Slice> auto& s)
{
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

template <class V> void visit_fields(V& v, Like<geo::LemCircle> auto& c)
{
    v.field("xc"_s, c.xc, 0.0);
    v.field("yc"_s, c.yc, 0.0);
    v.field("r"_s, c.r, 0.0);
    v.field("xa"_s, c.xa, 0.0);
    v.field("xb"_s, c.xb, 0.0);
}

template <class V> void visit_fields(V& v, Like<geo::LemResult> auto& l)
{
    v.field("done"_s, l.done, false);
    v.field("problem"_s, l.problem, Str());
    v.object("circle"_s, l.circle);
    v.list("slices"_s, l.slices);
    v.field("bishop"_s, l.bishop, 0.0);
    v.field("ordinary"_s, l.ordinary, 0.0);
    v.field("spencer"_s, l.spencer, 0.0);
    v.field("lambda"_s, l.lambda, 0.0);
    v.field("spencerOk"_s, l.spencerOk, false);
    v.field("direction"_s, l.direction, 1.0);
    v.field("tried"_s, l.tried, int64_t(0));
    v.field("valid"_s, l.valid, int64_t(0));
    v.list("barForce"_s, l.barForce);
    v.field("cutsWall"_s, l.cutsWall, false);
}

template <class V> void visit_fields(V& v, Like<geo::FieldSet> auto& f)
{
    v.list("move"_s, f.move);
    v.list("strain"_s, f.strain);
    v.list("sx"_s, f.sx);
    v.list("sy"_s, f.sy);
    v.list("txy"_s, f.txy);
    v.list("mean"_s, f.mean);
    v.list("dev"_s, f.dev);
}

template <class V> void visit_fields(V& v, Like<Results> auto& r)
{
    v.field("done"_s, r.done, false);
    v.field("problem"_s, r.problem, Str());
    v.list("errors"_s, r.errors);
    v.list("warnings"_s, r.warnings);
    v.field("seconds"_s, r.seconds, 0.0);
    v.object("built"_s, r.built);
    v.object("mesh"_s, r.mesh);
    v.object("pore"_s, r.pore);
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
    v.list("wallOf"_s, r.wallOf);
    v.field("equations"_s, r.equations, int64_t(0));
}

// ---- Writing ----

struct Writer {
    JsonValue* node;  // the object being written

    template <class T> void field(const Str& key, const T& value, const std::type_identity_t<T>&)
    {
        quorin::json_set(node, key, json_of(value));
    }
    void required(const Str& key, double value) { quorin::json_set(node, key, json_of(value)); }
    template <class T> void list(const Str& key, const Array<T>& items)
    {
        quorin::json_set(node, key, json_of(items));
    }
    template <class R> void object(const Str& key, const R& record)
    {
        quorin::json_set(node, key, json_of(record));
    }
    void water(const Str& key, geo::WaterMode mode,
               std::source_location where = std::source_location::current())
    {
        const int64_t i = int64_t(mode);
        if (i < 0 || i >= int64_t(std::size(water_words)))
            quorin::index_out_of_range(where, i, int64_t(std::size(water_words)));
        quorin::json_set(node, key, quorin::json_new_string(water_words[i]));
    }

    static JsonRoot json_of(double x) { return quorin::json_new_float(x); }
    static JsonRoot json_of(int64_t i) { return quorin::json_new_int(i); }
    static JsonRoot json_of(bool b) { return quorin::json_new_bool(b); }
    static JsonRoot json_of(const Str& s) { return quorin::json_new_string(s); }
    template <class T> static JsonRoot json_of(const Array<T>& items)
    {
        JsonRoot array = quorin::json_new_array();
        for (const T& item : items)
            quorin::json_push(array.get(), json_of(item));
        return array;
    }
    // A record: an object of its keys.
    template <class R> static JsonRoot json_of(const R& record)
    {
        JsonRoot o = quorin::json_new_object();
        Writer w{o.get()};
        visit_fields(w, record);
        return o;
    }
};

// ---- Reading ----

// Reads the keys of one object into a record: a missing key takes its value
// when missing, a present one that does not convert clears `ok`, after which
// nothing more is read.
struct Reader {
    const JsonValue* node;  // the object being read; null reads as no keys
    bool ok = true;

    template <class T> void field(const Str& key, T& value, const std::type_identity_t<T>& missing)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr)
            value = missing;
        else if (!read_value(v, value))
            ok = false;
    }
    void required(const Str& key, double& value)
    {
        const JsonValue* v = member(key);
        if (ok && (v == nullptr || !read_value(v, value)))
            ok = false;
    }
    template <class T> void list(const Str& key, Array<T>& items)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr)
            items = Array<T>();
        else if (!read_value(v, items))
            ok = false;
    }
    template <class R> void object(const Str& key, R& record)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr)
            ok = read_absent(record);
        else if (!read_value(v, record))
            ok = false;
    }
    // The word as a string, or an object of exactly one entry whose key is the
    // word (its value is not looked at).
    void water(const Str& key, geo::WaterMode& mode)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr) {
            mode = geo::WaterMode::none;
            return;
        }
        std::optional<Str> word = quorin::json_as_string(v);
        if (!word && quorin::json_type(v) == quorin::json_type_object && quorin::json_len(v) == 1)
            word = quorin::json_key_at(v, 0);
        if (word) {
            for (size_t i = 0; i < std::size(water_words); ++i) {
                if (*word == water_words[i]) {
                    mode = geo::WaterMode(i);
                    return;
                }
            }
        }
        ok = false;
    }

    const JsonValue* member(const Str& key) const
    {
        return ok && node ? quorin::json_get(node, key) : nullptr;
    }

    static bool read_value(const JsonValue* v, double& out)
    {
        const std::optional<double> x = quorin::json_as_float(v);  // null gives NaN
        if (x)
            out = *x;
        return x.has_value();
    }
    static bool read_value(const JsonValue* v, int64_t& out)
    {
        const std::optional<int64_t> i = quorin::json_as_int(v);
        if (i)
            out = *i;
        return i.has_value();
    }
    static bool read_value(const JsonValue* v, bool& out)
    {
        const std::optional<bool> b = quorin::json_as_bool(v);
        if (b)
            out = *b;
        return b.has_value();
    }
    static bool read_value(const JsonValue* v, Str& out)
    {
        std::optional<Str> s = quorin::json_as_string(v);
        if (s)
            out = std::move(*s);
        return s.has_value();
    }
    template <class T> static bool read_value(const JsonValue* v, Array<T>& out)
    {
        if (quorin::json_type(v) != quorin::json_type_array)
            return false;
        const int64_t n = quorin::json_len(v);
        Array<T> items = Array<T>::with_capacity(n);
        for (int64_t i = 0; i < n; ++i) {
            T item{};
            if (!read_value(quorin::json_at(v, i), item))
                return false;
            items.push(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    // A record: the value must be an object. The record is filled only when the
    // whole object reads.
    template <class R> static bool read_value(const JsonValue* v, R& out)
    {
        if (quorin::json_type(v) != quorin::json_type_object)
            return false;
        R record{};
        Reader r{v};
        visit_fields(r, record);
        if (r.ok)
            out = std::move(record);
        return r.ok;
    }
    // A record whose key is missing: every field at its value when missing.
    template <class R> static bool read_absent(R& out)
    {
        R record{};
        Reader r{nullptr};
        visit_fields(r, record);
        if (r.ok)
            out = std::move(record);
        return r.ok;
    }
};

template <class T> std::optional<T> read_whole(const JsonValue* value)
{
    T out{};
    if (!Reader::read_value(value, out))
        return std::nullopt;
    return out;
}

}  // namespace

JsonRoot write_results_json(const Results& results)
{
    return Writer::json_of(results);
}

JsonRoot write_mesh_json(const geo::Mesh& mesh)
{
    return Writer::json_of(mesh);
}

JsonRoot write_int_lists_json(const Array<Array<int64_t>>& lists)
{
    return Writer::json_of(lists);
}

JsonRoot write_trial_run_json(const geo::TrialRun& run)
{
    return Writer::json_of(run);
}

JsonRoot write_fields_json(const geo::FieldSet& fields)
{
    return Writer::json_of(fields);
}

std::optional<Results> read_results_json(const JsonValue* tree)
{
    return read_whole<Results>(tree);
}

std::optional<Array<Str>> read_string_list(const JsonValue* value)
{
    return read_whole<Array<Str>>(value);
}

std::optional<Array<double>> read_number_list(const JsonValue* value)
{
    return read_whole<Array<double>>(value);
}

std::optional<Array<int64_t>> read_int_list(const JsonValue* value)
{
    return read_whole<Array<int64_t>>(value);
}

std::optional<Array<bool>> read_bool_list(const JsonValue* value)
{
    return read_whole<Array<bool>>(value);
}

std::optional<Array<Array<int64_t>>> read_int_lists(const JsonValue* value)
{
    return read_whole<Array<Array<int64_t>>>(value);
}

std::optional<geo::Mesh> read_mesh_json(const JsonValue* value)
{
    return read_whole<geo::Mesh>(value);
}

std::optional<geo::TrialRun> read_trial_run_json(const JsonValue* value)
{
    return read_whole<geo::TrialRun>(value);
}

std::optional<geo::FieldSet> read_fields_json(const JsonValue* value)
{
    return read_whole<geo::FieldSet>(value);
}

}  // namespace app
