// app/doc/json_fields.cpp: the scalar kinds of the JSON record walkers.
#include "app/doc/json_fields.h"

#include "quorin-runtime/lib/number_text.h"

namespace app {

using quorin::JsonRoot;
using quorin::JsonValue;
using quorin::Str;

JsonRoot JsonWriter::json_of(double x)
{
    return quorin::json_new_float(x);
}

JsonRoot JsonWriter::json_of(int64_t i)
{
    return quorin::json_new_int(i);
}

JsonRoot JsonWriter::json_of(bool b)
{
    return quorin::json_new_bool(b);
}

JsonRoot JsonWriter::json_of(const Str& s)
{
    return quorin::json_new_string(s);
}

void JsonReader::refuse(const Str& path, JsonRefusal reason)
{
    ok = false;
    fault = path;
    why = reason;
}

namespace {

// Takes the value a getter gave, or tells the refusal of the value itself.
template <class T, class V> bool take(std::optional<V> got, T& out, JsonFault& fault)
{
    if (!got) {
        fault = {};
        return false;
    }
    out = std::move(*got);
    return true;
}

}  // namespace

bool JsonReader::read_value(const JsonValue* v, double& out, JsonFault& fault)
{
    return take(quorin::json_as_float(v), out, fault);  // null gives NaN
}

bool JsonReader::read_value(const JsonValue* v, int64_t& out, JsonFault& fault)
{
    return take(quorin::json_as_int(v), out, fault);
}

bool JsonReader::read_value(const JsonValue* v, bool& out, JsonFault& fault)
{
    return take(quorin::json_as_bool(v), out, fault);
}

bool JsonReader::read_value(const JsonValue* v, Str& out, JsonFault& fault)
{
    return take(quorin::json_as_string(v), out, fault);  // a number is no text
}

bool JsonReader::is_array(const JsonValue* v)
{
    return quorin::json_type(v) == quorin::json_type_array;
}

bool JsonReader::is_object(const JsonValue* v)
{
    return quorin::json_type(v) == quorin::json_type_object;
}

Str JsonReader::place(int64_t i)
{
    return quorin::str_interpolate(
        {quorin::interp_str("["_s), quorin::interp_int(i), quorin::interp_str("]"_s)});
}

std::optional<Str> JsonReader::word_of(const JsonValue* v)
{
    std::optional<Str> word = quorin::json_as_string(v);
    if (!word && quorin::json_type(v) == quorin::json_type_object && quorin::json_len(v) == 1)
        word = quorin::json_key_at(v, 0);
    return word;
}

}  // namespace app
