// app/doc/document_file.cpp: one list of members per record, walked by a writer
// and by a reader, so the two cannot disagree on a key, its order, its type or
// its default.
#include "app/doc/document_file.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <span>
#include <type_traits>
#include <utility>

#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {
namespace {

using quorin::Array;
using quorin::JsonRoot;
using quorin::JsonValue;
using quorin::Str;

// The file's words of each choice, indexed by its value.
const Str water_words[] = {"none"_s, "table"_s, "seepage"_s, "ru"_s};
const Str kind_words[] = {"nail"_s, "anchor"_s, "geogrid"_s};
const Str side_words[] = {"auto"_s, "left"_s, "right"_s};

// A record type or its const form: the writer walks const records, the reader
// fills new ones.
template <class R, class T>
concept Like = std::same_as<std::remove_const_t<R>, T>;

// ---- The members of each record, in the file's order, with their defaults ----

template <class V> void visit_fields(V& v, Like<Point> auto& p)
{
    v.text("x"_s, p.x, "0"_s);
    v.text("y"_s, p.y, "0"_s);
}

// A soil, a bar and a wall take a new item's texts for the members they leave out.
template <class V> void visit_fields(V& v, Like<Soil> auto& s)
{
    const Soil d = default_soil();
    v.id(s.id);
    v.text("name"_s, s.name, d.name);
    v.text("gamma"_s, s.gamma, d.gamma);
    v.text("gammaSat"_s, s.gammaSat, d.gammaSat);
    v.text("c"_s, s.c, d.c);
    v.text("phi"_s, s.phi, d.phi);
    v.text("psi"_s, s.psi, d.psi);
    v.text("e"_s, s.e, d.e);
    v.text("nu"_s, s.nu, d.nu);
    v.text("kx"_s, s.kx, d.kx);
    v.text("ky"_s, s.ky, d.ky);
    v.text("ru"_s, s.ru, d.ru);
    v.flag("drains"_s, s.drains, d.drains);
    v.text("bbar"_s, s.bbar, d.bbar);
}

template <class V> void visit_fields(V& v, Like<Region> auto& r)
{
    v.id(r.id);
    v.text("name"_s, r.name, "Region"_s);
    v.integer("soil"_s, r.soil, 1);
    v.list("points"_s, r.points);
    v.text("size"_s, r.size, ""_s);
}

template <class V> void visit_fields(V& v, Like<WaterLevel> auto& w)
{
    v.id(w.id);
    v.text("head"_s, w.head, "0"_s);
    v.text("x1"_s, w.x1, "0"_s);
    v.text("x2"_s, w.x2, "0"_s);
    v.text("after"_s, w.after, ""_s);
}

template <class V> void visit_fields(V& v, Like<Surcharge> auto& s)
{
    v.id(s.id);
    v.text("x1"_s, s.x1, "0"_s);
    v.text("x2"_s, s.x2, "0"_s);
    v.text("q1"_s, s.q1, "10"_s);
    v.text("q2"_s, s.q2, ""_s);
}

template <class V> void visit_fields(V& v, Like<LineLoad> auto& l)
{
    v.id(l.id);
    v.text("x"_s, l.x, "0"_s);
    v.text("down"_s, l.down, "50"_s);
    v.text("right"_s, l.right, "0"_s);
}

template <class V> void visit_fields(V& v, Like<Bar> auto& b)
{
    const Bar d = default_bar();
    v.id(b.id);
    v.choice("kind"_s, b.kind, d.kind, kind_words);
    v.text("x"_s, b.x, d.x);
    v.text("y"_s, b.y, d.y);
    v.text("angle"_s, b.angle, d.angle);
    v.text("length"_s, b.length, d.length);
    v.choice("side"_s, b.side, d.side, side_words);
    v.text("capacity"_s, b.capacity, d.capacity);
    v.text("spacing"_s, b.spacing, d.spacing);
    v.text("bond"_s, b.bond, d.bond);
    v.text("ea"_s, b.ea, d.ea);
    v.text("free"_s, b.free, d.free);
    v.flag("plate"_s, b.plate, d.plate);
}

template <class V> void visit_fields(V& v, Like<Wall> auto& w)
{
    const Wall d = default_wall();
    v.id(w.id);
    v.text("x"_s, w.x, d.x);
    v.text("top"_s, w.top, d.top);
    v.text("toeX"_s, w.toeX, d.toeX);
    v.text("toe"_s, w.toe, d.toe);
    v.text("ea"_s, w.ea, d.ea);
    v.text("ei"_s, w.ei, d.ei);
    v.text("moment"_s, w.moment, d.moment);
    v.text("rough"_s, w.rough, d.rough);
    v.flag("tight"_s, w.tight, d.tight);
}

template <class V> void visit_fields(V& v, Like<Document> auto& d)
{
    v.text("title"_s, d.title, ""_s);
    v.list("soils"_s, d.soils);
    v.list("regions"_s, d.regions);
    v.choice("water"_s, d.water, WaterMode::none, water_words);
    v.list("table"_s, d.table);
    v.list("heads"_s, d.heads);
    v.text("gammaW"_s, d.gammaW, "9.81"_s);
    v.flag("drawdown"_s, d.drawdown, false);
    v.text("drawdownLevel"_s, d.drawdownLevel, ""_s);
    v.list("surcharges"_s, d.surcharges);
    v.list("lineLoads"_s, d.lineLoads);
    v.text("kh"_s, d.kh, "0"_s);
    v.text("kv"_s, d.kv, "0"_s);
    v.list("bars"_s, d.bars);
    v.list("walls"_s, d.walls);
    v.text("size"_s, d.size, ""_s);
    v.flag("grade"_s, d.grade, false);
    v.text("gradeDepth"_s, d.gradeDepth, ""_s);
    v.flag("runFem"_s, d.runFem, true);
    v.flag("runLem"_s, d.runLem, true);
    v.text("tolerance"_s, d.tolerance, "0.0001"_s);
    v.text("limit"_s, d.limit, "1000"_s);
    v.text("accuracy"_s, d.accuracy, "0.01"_s);
    v.text("slices"_s, d.slices, "40"_s);
    v.text("minDepth"_s, d.minDepth, ""_s);
    v.flag("circleGiven"_s, d.circleGiven, false);
    v.text("circleX"_s, d.circleX, ""_s);
    v.text("circleY"_s, d.circleY, ""_s);
    v.text("circleR"_s, d.circleR, ""_s);
    v.text("circleFrom"_s, d.circleFrom, ""_s);
    v.text("circleTo"_s, d.circleTo, ""_s);
}

// ---- Writing ----

struct Writer {
    JsonValue* object;

    void text(const Str& key, const Str& field, const Str&)
    {
        quorin::json_set(object, key, quorin::json_new_string(field));
    }
    void flag(const Str& key, bool field, bool)
    {
        quorin::json_set(object, key, quorin::json_new_bool(field));
    }
    void id(int64_t field) { integer("id"_s, field, 0); }
    void integer(const Str& key, int64_t field, int64_t)
    {
        quorin::json_set(object, key, quorin::json_new_int(field));
    }
    template <class E>
    void choice(const Str& key, E field, E, std::span<const Str> words,
                std::source_location where = std::source_location::current())
    {
        const int64_t i = int64_t(field);
        if (i < 0 || i >= int64_t(words.size()))
            quorin::index_out_of_range(where, i, int64_t(words.size()));
        quorin::json_set(object, key, quorin::json_new_string(words[size_t(i)]));
    }
    template <class T> void list(const Str& key, const Array<T>& items)
    {
        quorin::json_set(object, key, write_list(items));
    }

    template <class T> static JsonRoot write_list(const Array<T>& items)
    {
        JsonRoot array = quorin::json_new_array();
        for (const T& item : items) {
            JsonRoot element = quorin::json_new_object();
            Writer w{element.get()};
            visit_fields(w, item);
            quorin::json_push(array.get(), std::move(element));
        }
        return array;
    }
};

// ---- Reading ----

// Reads the members of one object into a record that starts out empty: an absent
// member takes its default, a present one of another type clears `ok`, after
// which nothing more is read. `fault` then names the member that refused, as a
// path from this object ("points[2].x"), and `why` says what is wrong with it.
enum class Refusal { wrong_type, missing, unknown_word };

struct Reader {
    explicit Reader(const JsonValue* o) : object(o) {}

    const JsonValue* object;
    bool ok = true;
    Str fault;
    Refusal why = Refusal::wrong_type;

    void refuse(const Str& path, Refusal reason = Refusal::wrong_type)
    {
        ok = false;
        fault = path;
        why = reason;
    }

    void text(const Str& key, Str& field, const Str& fallback)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr) {
            field = fallback;
            return;
        }
        std::optional<Str> s = quorin::json_as_string(v);  // a number is no text
        if (!s) {
            refuse(key);
            return;
        }
        field = std::move(*s);
    }
    void flag(const Str& key, bool& field, bool fallback)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        const std::optional<bool> b = v ? quorin::json_as_bool(v) : fallback;
        if (!b)
            refuse(key);
        else
            field = *b;
    }
    // An item's id is required: it has no default.
    void id(int64_t& field)
    {
        const JsonValue* v = member("id"_s);
        if (!ok)
            return;
        if (v == nullptr)
            refuse("id"_s, Refusal::missing);
        else
            integer("id"_s, field, 0);
    }
    // A JSON integer, or a float with an integral value below 9.2e18 in magnitude.
    void integer(const Str& key, int64_t& field, int64_t fallback)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        const std::optional<int64_t> i = v ? quorin::json_as_int(v) : fallback;
        if (!i)
            refuse(key);
        else
            field = *i;
    }
    // Either the word as a string, or an object of exactly one member whose key is
    // the word (its value is not read). Words match byte for byte.
    template <class E> void choice(const Str& key, E& field, E fallback, std::span<const Str> words)
    {
        const JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr) {
            field = fallback;
            return;
        }
        std::optional<Str> word = quorin::json_as_string(v);
        if (!word && quorin::json_type(v) == quorin::json_type_object && quorin::json_len(v) == 1)
            word = quorin::json_key_at(v, 0);
        if (!word) {
            refuse(key);
            return;
        }
        for (size_t i = 0; i < words.size(); ++i) {
            if (*word == words[i]) {
                field = E(i);
                return;
            }
        }
        refuse(key, Refusal::unknown_word);
    }
    template <class T> void list(const Str& key, Array<T>& items)
    {
        const JsonValue* v = member(key);
        if (!ok || v == nullptr)
            return;
        Reader inner{v};
        std::optional<Array<T>> read = read_list<T>(v, inner);
        if (!read)
            refuse(quorin::str_concat({key, inner.fault}), inner.why);
        else
            items = std::move(*read);
    }

    const JsonValue* member(const Str& key) const
    {
        return ok ? quorin::json_get(object, key) : nullptr;
    }

    // Every element must be an object; an item's own `id` test is in its fields.
    // A refusal is told to `why`, its path starting at the list: "" for the list
    // itself, "[i]" or "[i].key" for an element.
    template <class T> static std::optional<Array<T>> read_list(const JsonValue* array, Reader& why)
    {
        if (quorin::json_type(array) != quorin::json_type_array) {
            why.refuse(Str());
            return std::nullopt;
        }
        const int64_t n = quorin::json_len(array);
        Array<T> items = Array<T>::with_capacity(n);
        // The place "[i]" is written only for a refusal: a surveyed outline has
        // many thousands of points.
        const auto at = [](int64_t i) {
            return quorin::str_interpolate(
                {quorin::interp_str("["_s), quorin::interp_int(i), quorin::interp_str("]"_s)});
        };
        for (int64_t i = 0; i < n; ++i) {
            const JsonValue* element = quorin::json_at(array, i);
            if (quorin::json_type(element) != quorin::json_type_object) {
                why.refuse(at(i));
                return std::nullopt;
            }
            T item;
            Reader r{element};
            visit_fields(r, item);
            if (!r.ok) {
                why.refuse(quorin::str_concat({at(i), "."_s, r.fault}), r.why);
                return std::nullopt;
            }
            items.push(std::move(item));
        }
        return items;
    }
};

// The reader of a whole document: a refusal of the top value itself has an
// empty fault.
Reader read_document(const JsonValue* value, Document& doc)
{
    Reader r{value};
    if (quorin::json_type(value) != quorin::json_type_object)
        r.refuse(Str());
    else
        visit_fields(r, doc);
    return r;
}

}  // namespace

JsonRoot write_document_json(const Document& doc)
{
    JsonRoot object = quorin::json_new_object();
    Writer w{object.get()};
    visit_fields(w, doc);
    return object;
}

JsonRoot write_points_json(const Array<Point>& points)
{
    return Writer::write_list(points);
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
    const Reader r = read_document(value, doc);
    if (r.ok)
        return Str();
    if (r.fault.empty())
        return "it holds no JSON object"_s;
    const Str what = r.why == Refusal::missing        ? " is missing"_s
                     : r.why == Refusal::unknown_word ? " isn't one of its words"_s
                                                      : " has the wrong type"_s;
    return quorin::str_concat({"its member "_s, r.fault, what});
}

std::optional<Array<Point>> read_points_json(const JsonValue* value)
{
    Reader why{value};
    return Reader::read_list<Point>(value, why);
}

}  // namespace app
