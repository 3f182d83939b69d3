// app/doc/document_file.cpp: the members of each record of the document, walked
// by the JSON writer and reader (json_fields.h), so the two cannot disagree on a
// key, its order, its type or its default.
#include "app/doc/document_file.h"

#include <utility>

#include "app/doc/json_fields.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {
namespace {

using quorin::Array;
using quorin::JsonRoot;
using quorin::JsonValue;
using quorin::Str;

// The file's words of a bar's kind and side, indexed by their values.
const Str kind_words[] = {"nail"_s, "anchor"_s, "geogrid"_s};
const Str side_words[] = {"auto"_s, "left"_s, "right"_s};

}  // namespace

// ---- The members of each record, in the file's order, with their defaults ----
//
// In namespace app, where the walkers find them. Every item but a point must
// have its integer `id`.

template <class V> void visit_fields(V& v, FieldsOf<Point> auto& p)
{
    v.field("x"_s, p.x, "0"_s);
    v.field("y"_s, p.y, "0"_s);
}

// A soil, a bar and a wall take a new item's texts for the members they leave out.
template <class V> void visit_fields(V& v, FieldsOf<Soil> auto& s)
{
    const Soil d = default_soil();
    v.required("id"_s, s.id);
    v.field("name"_s, s.name, d.name);
    v.field("gamma"_s, s.gamma, d.gamma);
    v.field("gammaSat"_s, s.gammaSat, d.gammaSat);
    v.field("c"_s, s.c, d.c);
    v.field("phi"_s, s.phi, d.phi);
    v.field("psi"_s, s.psi, d.psi);
    v.field("e"_s, s.e, d.e);
    v.field("nu"_s, s.nu, d.nu);
    v.field("kx"_s, s.kx, d.kx);
    v.field("ky"_s, s.ky, d.ky);
    v.field("ru"_s, s.ru, d.ru);
    v.field("drains"_s, s.drains, d.drains);
    v.field("bbar"_s, s.bbar, d.bbar);
}

template <class V> void visit_fields(V& v, FieldsOf<Region> auto& r)
{
    v.required("id"_s, r.id);
    v.field("name"_s, r.name, "Region"_s);
    v.field("soil"_s, r.soil, 1);
    v.list("points"_s, r.points);
    v.field("size"_s, r.size, ""_s);
}

template <class V> void visit_fields(V& v, FieldsOf<WaterLevel> auto& w)
{
    v.required("id"_s, w.id);
    v.field("head"_s, w.head, "0"_s);
    v.field("x1"_s, w.x1, "0"_s);
    v.field("x2"_s, w.x2, "0"_s);
    v.field("after"_s, w.after, ""_s);
}

template <class V> void visit_fields(V& v, FieldsOf<Surcharge> auto& s)
{
    v.required("id"_s, s.id);
    v.field("x1"_s, s.x1, "0"_s);
    v.field("x2"_s, s.x2, "0"_s);
    v.field("q1"_s, s.q1, "10"_s);
    v.field("q2"_s, s.q2, ""_s);
}

template <class V> void visit_fields(V& v, FieldsOf<LineLoad> auto& l)
{
    v.required("id"_s, l.id);
    v.field("x"_s, l.x, "0"_s);
    v.field("down"_s, l.down, "50"_s);
    v.field("right"_s, l.right, "0"_s);
}

template <class V> void visit_fields(V& v, FieldsOf<Bar> auto& b)
{
    const Bar d = default_bar();
    v.required("id"_s, b.id);
    v.choice("kind"_s, b.kind, d.kind, kind_words);
    v.field("x"_s, b.x, d.x);
    v.field("y"_s, b.y, d.y);
    v.field("angle"_s, b.angle, d.angle);
    v.field("length"_s, b.length, d.length);
    v.choice("side"_s, b.side, d.side, side_words);
    v.field("capacity"_s, b.capacity, d.capacity);
    v.field("spacing"_s, b.spacing, d.spacing);
    v.field("bond"_s, b.bond, d.bond);
    v.field("ea"_s, b.ea, d.ea);
    v.field("free"_s, b.free, d.free);
    v.field("plate"_s, b.plate, d.plate);
}

template <class V> void visit_fields(V& v, FieldsOf<Wall> auto& w)
{
    const Wall d = default_wall();
    v.required("id"_s, w.id);
    v.field("x"_s, w.x, d.x);
    v.field("top"_s, w.top, d.top);
    v.field("toeX"_s, w.toeX, d.toeX);
    v.field("toe"_s, w.toe, d.toe);
    v.field("ea"_s, w.ea, d.ea);
    v.field("ei"_s, w.ei, d.ei);
    v.field("moment"_s, w.moment, d.moment);
    v.field("rough"_s, w.rough, d.rough);
    v.field("tight"_s, w.tight, d.tight);
}

template <class V> void visit_fields(V& v, FieldsOf<Document> auto& d)
{
    v.field("title"_s, d.title, ""_s);
    v.list("soils"_s, d.soils);
    v.list("regions"_s, d.regions);
    v.choice("water"_s, d.water, WaterMode::none, water_mode_words());
    v.list("table"_s, d.table);
    v.list("heads"_s, d.heads);
    v.field("gammaW"_s, d.gammaW, "9.81"_s);
    v.field("drawdown"_s, d.drawdown, false);
    v.field("drawdownLevel"_s, d.drawdownLevel, ""_s);
    v.list("surcharges"_s, d.surcharges);
    v.list("lineLoads"_s, d.lineLoads);
    v.field("kh"_s, d.kh, "0"_s);
    v.field("kv"_s, d.kv, "0"_s);
    v.list("bars"_s, d.bars);
    v.list("walls"_s, d.walls);
    v.field("size"_s, d.size, ""_s);
    v.field("grade"_s, d.grade, false);
    v.field("gradeDepth"_s, d.gradeDepth, ""_s);
    v.field("runFem"_s, d.runFem, true);
    v.field("runLem"_s, d.runLem, true);
    v.field("tolerance"_s, d.tolerance, "0.0001"_s);
    v.field("limit"_s, d.limit, "1000"_s);
    v.field("accuracy"_s, d.accuracy, "0.01"_s);
    v.field("slices"_s, d.slices, "40"_s);
    v.field("minDepth"_s, d.minDepth, ""_s);
    v.field("circleGiven"_s, d.circleGiven, false);
    v.field("circleX"_s, d.circleX, ""_s);
    v.field("circleY"_s, d.circleY, ""_s);
    v.field("circleR"_s, d.circleR, ""_s);
    v.field("circleFrom"_s, d.circleFrom, ""_s);
    v.field("circleTo"_s, d.circleTo, ""_s);
}

namespace {

// The reader of a whole document: a refusal of the top value itself has an
// empty fault.
JsonReader read_document(const JsonValue* value, Document& doc)
{
    JsonReader r{value};
    if (quorin::json_type(value) != quorin::json_type_object)
        r.refuse(Str());
    else
        visit_fields(r, doc);
    return r;
}

}  // namespace

JsonRoot write_document_json(const Document& doc)
{
    return JsonWriter::json_of(doc);
}

JsonRoot write_points_json(const Array<Point>& points)
{
    return JsonWriter::json_of(points);
}

std::optional<Document> read_document_json(const JsonValue* value)
{
    Document doc;
    if (!read_document(value, doc).ok)
        return std::nullopt;
    return doc;
}

Str document_json_fault(const JsonValue* value)
{
    Document doc;
    const JsonReader r = read_document(value, doc);
    if (r.ok)
        return Str();
    if (r.fault.empty())
        return "it holds no JSON object"_s;
    const Str what = r.why == JsonRefusal::missing        ? " is missing"_s
                     : r.why == JsonRefusal::unknown_word ? " isn't one of its words"_s
                                                          : " has the wrong type"_s;
    return quorin::str_concat({"its member "_s, r.fault, what});
}

std::optional<Array<Point>> read_points_json(const JsonValue* value)
{
    return read_json_value<Array<Point>>(value);
}

}  // namespace app
