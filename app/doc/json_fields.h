// app/doc/json_fields.h: a record as a JSON object, described once for writing and
// for reading. The document file and the results tree both use it; each lists its
// records' members and their values when missing, and nothing else.
//
// A record's members are listed by a function template of namespace app,
//
//     template <class V> void visit_fields(V& v, FieldsOf<Soil> auto& s)
//     {
//         v.required("id"_s, s.id);
//         v.field("gamma"_s, s.gamma, "18"_s);
//         ...
//     }
//
// which JsonWriter walks over a const record and JsonReader over a new one; they
// find it by argument-dependent lookup, so it stays outside an unnamed namespace.
// The calls, in the object's order:
// - field(key, x, missing): a text, switch, integer or f64;
// - required(key, x): the same without a value when missing: its absence refuses;
// - choice(key, e, missing, words): an enumeration written as its word;
// - list(key, items): an array of values, of records or of arrays, empty when missing;
// - object(key, record): a nested record, read as if it had no members when missing.
//
// Writing: every member in the order listed; a text is a JSON string, a switch a
// boolean, an integer a JSON integer, an f64 a JSON float, a record an object.
// Reading is lenient about what is missing and strict about what is there: an
// absent member takes its value when missing, a present one must convert by its
// kind (a text and a switch only from their own JSON kind; an integer from an
// integer, or a float without fraction below 9.2e18 in magnitude; an f64 from a
// float, an integer, or null read as NaN; a choice from its word as a string, or
// as the one key of an object with one member), and the first that doesn't
// refuses the whole tree. Members the list doesn't name are ignored; of two
// entries with one key the first counts. A refused tree gives no record, never a
// partly read one; the reader only looks at the tree.
#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <type_traits>
#include <utility>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/fatal.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/lib/str_ops.h"

namespace app {

// A record type or its const form: the writer walks const records, the reader
// fills new ones.
template <class R, class T>
concept FieldsOf = std::same_as<std::remove_const_t<R>, T>;

// ---- Writing ----

struct JsonWriter {
    quorin::JsonValue* node;  // the object being written

    template <class T>
    void field(const quorin::Str& key, const T& value, const std::type_identity_t<T>&)
    {
        quorin::json_set(node, key, json_of(value));
    }
    template <class T> void required(const quorin::Str& key, const T& value)
    {
        quorin::json_set(node, key, json_of(value));
    }
    // Fatal, at the caller's line, for a value that has no word.
    template <class E>
    void choice(const quorin::Str& key, E value, E, std::span<const quorin::Str> words,
                std::source_location where = std::source_location::current())
    {
        const int64_t i = int64_t(value);
        if (i < 0 || i >= int64_t(words.size()))
            quorin::index_out_of_range(where, i, int64_t(words.size()));
        quorin::json_set(node, key, quorin::json_new_string(words[size_t(i)]));
    }
    template <class T> void list(const quorin::Str& key, const quorin::Array<T>& items)
    {
        quorin::json_set(node, key, json_of(items));
    }
    template <class R> void object(const quorin::Str& key, const R& record)
    {
        quorin::json_set(node, key, json_of(record));
    }

    static quorin::JsonRoot json_of(double x);
    static quorin::JsonRoot json_of(int64_t i);
    static quorin::JsonRoot json_of(bool b);
    static quorin::JsonRoot json_of(const quorin::Str& s);
    template <class T> static quorin::JsonRoot json_of(const quorin::Array<T>& items)
    {
        quorin::JsonRoot array = quorin::json_new_array();
        for (const T& item : items)
            quorin::json_push(array.get(), json_of(item));
        return array;
    }
    // A record: an object of its members.
    template <class R> static quorin::JsonRoot json_of(const R& record)
    {
        quorin::JsonRoot o = quorin::json_new_object();
        JsonWriter w{o.get()};
        visit_fields(w, record);
        return o;
    }
};

// ---- Reading ----

// Why a reader refused.
enum class JsonRefusal { wrong_type, missing, unknown_word };

// Where a value refused, as a path from that value: empty for the value itself,
// "[2]" for an element of an array, ".gamma" for a member of an object, and so
// on down ("[1].points[0].x").
struct JsonFault {
    quorin::Str path;
    JsonRefusal why = JsonRefusal::wrong_type;
};

// Reads the members of one object into a record that starts out as the reader
// found it: a present member that does not convert clears `ok`, after which
// nothing more is read, and `fault` names it by its path from this object
// ("gamma", "points[2].x") while `why` says what is wrong with it. The paths are
// written only for a refusal: a surveyed outline has many thousands of points.
struct JsonReader {
    explicit JsonReader(const quorin::JsonValue* object) : node(object) {}

    const quorin::JsonValue* node;  // the object being read; null reads as no members
    bool ok = true;
    quorin::Str fault;
    JsonRefusal why = JsonRefusal::wrong_type;

    void refuse(const quorin::Str& path, JsonRefusal reason = JsonRefusal::wrong_type);

    template <class T>
    void field(const quorin::Str& key, T& value, const std::type_identity_t<T>& missing)
    {
        const quorin::JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr)
            value = missing;
        else
            read_member(key, v, value);
    }
    template <class T> void required(const quorin::Str& key, T& value)
    {
        const quorin::JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr)
            refuse(key, JsonRefusal::missing);
        else
            read_member(key, v, value);
    }
    // Words match byte for byte; the value of a one-member object is not read.
    template <class E>
    void choice(const quorin::Str& key, E& value, E missing, std::span<const quorin::Str> words)
    {
        const quorin::JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr) {
            value = missing;
            return;
        }
        const std::optional<quorin::Str> word = word_of(v);
        if (!word) {
            refuse(key);
            return;
        }
        for (size_t i = 0; i < words.size(); ++i) {
            if (*word == words[i]) {
                value = E(i);
                return;
            }
        }
        refuse(key, JsonRefusal::unknown_word);
    }
    template <class T> void list(const quorin::Str& key, quorin::Array<T>& items)
    {
        const quorin::JsonValue* v = member(key);
        if (!ok)
            return;
        if (v == nullptr)
            items = quorin::Array<T>();
        else
            read_member(key, v, items);
    }
    template <class R> void object(const quorin::Str& key, R& record)
    {
        const quorin::JsonValue* v = member(key);
        if (!ok)
            return;
        JsonFault f;
        if (!(v == nullptr ? read_absent(record, f) : read_value(v, record, f)))
            refuse(quorin::str_concat({key, f.path}), f.why);
    }

    const quorin::JsonValue* member(const quorin::Str& key) const
    {
        return ok && node ? quorin::json_get(node, key) : nullptr;
    }
    template <class T> void read_member(const quorin::Str& key, const quorin::JsonValue* v, T& out)
    {
        JsonFault f;
        if (!read_value(v, out, f))
            refuse(quorin::str_concat({key, f.path}), f.why);
    }

    // One value converted by the kind of `out`; `out` is left as it was when the
    // value refuses, and `fault` then says where.
    static bool read_value(const quorin::JsonValue* v, double& out, JsonFault& fault);
    static bool read_value(const quorin::JsonValue* v, int64_t& out, JsonFault& fault);
    static bool read_value(const quorin::JsonValue* v, bool& out, JsonFault& fault);
    static bool read_value(const quorin::JsonValue* v, quorin::Str& out, JsonFault& fault);
    template <class T>
    static bool read_value(const quorin::JsonValue* v, quorin::Array<T>& out, JsonFault& fault)
    {
        if (!is_array(v)) {
            fault = {};
            return false;
        }
        const int64_t n = quorin::json_len(v);
        quorin::Array<T> items = quorin::Array<T>::with_capacity(n);
        for (int64_t i = 0; i < n; ++i) {
            T item{};
            if (!read_value(quorin::json_at(v, i), item, fault)) {
                fault.path = quorin::str_concat({place(i), fault.path});
                return false;
            }
            items.push(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    // A record: the value must be an object.
    template <class R> static bool read_value(const quorin::JsonValue* v, R& out, JsonFault& fault)
    {
        if (!is_object(v)) {
            fault = {};
            return false;
        }
        return read_members(v, out, fault);
    }
    // A record whose member is missing: every member at its value when missing.
    template <class R> static bool read_absent(R& out, JsonFault& fault)
    {
        return read_members(nullptr, out, fault);
    }
    template <class R>
    static bool read_members(const quorin::JsonValue* object, R& out, JsonFault& fault)
    {
        R record{};
        JsonReader r{object};
        visit_fields(r, record);
        if (!r.ok) {
            fault = {quorin::str_concat({"."_s, r.fault}), r.why};
            return false;
        }
        out = std::move(record);
        return true;
    }

    static bool is_array(const quorin::JsonValue* v);
    static bool is_object(const quorin::JsonValue* v);
    // "[i]".
    static quorin::Str place(int64_t i);
    // A choice's word: a string, or the key of an object with exactly one member.
    static std::optional<quorin::Str> word_of(const quorin::JsonValue* v);
};

// The record a whole tree describes, or nothing when the tree refuses.
template <class T> std::optional<T> read_json_value(const quorin::JsonValue* value)
{
    T out{};
    JsonFault fault;
    if (!JsonReader::read_value(value, out, fault))
        return std::nullopt;
    return out;
}

}  // namespace app
