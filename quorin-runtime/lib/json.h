// quorin-runtime/lib/json.h: JSON trees, built node by node, read, parsed from
// text and written as text. The document file, the exchange with the analysis
// worker and the statistics state all travel as these trees.
//
// A tree has exactly one holder and no reference counts: its strings are plain
// byte buffers, never Str values, so a whole tree may be handed to another thread.
// A root (JsonRoot) owns its tree and frees it when it goes; a view (const
// JsonValue*) borrows a node inside a tree and stays valid until that tree is
// changed or freed. The null handle (an empty JsonRoot, a null view) means that
// there is no value, which differs from a node of kind null.
//
// Parsing keeps every object member, repeated keys included (json_get finds the
// first); writing merges them (each key once, at its first place, with its last
// value). Numbers without fraction or exponent that fit 64 bits are integers,
// every other number a float; a float survives a tree whatever its value, but
// NaN and the infinities are written as null.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>

#include "quorin-runtime/lib/str.h"

namespace quorin {

struct JsonValue;  // one node; its layout is private to json.cpp

// The type codes of json_type.
enum : int64_t {
    json_type_null = 0,
    json_type_bool = 1,
    json_type_number = 2,  // integer or float alike
    json_type_string = 3,
    json_type_array = 4,
    json_type_object = 5,
};

// Frees the node and everything under it; the null handle does nothing.
void json_free(JsonValue* root);

// Owner of a tree's root. Moving hands the tree on; release() gives it up to a
// caller that frees it later (after passing it to another thread, say).
class JsonRoot {
  public:
    JsonRoot() = default;
    JsonRoot(const JsonRoot&) = delete;
    JsonRoot(JsonRoot&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    JsonRoot& operator=(JsonRoot o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~JsonRoot() { json_free(p_); }

    // Takes over a root that no one else owns.
    static JsonRoot adopt(JsonValue* root)
    {
        JsonRoot r;
        r.p_ = root;
        return r;
    }
    JsonValue* release() { return std::exchange(p_, nullptr); }

    explicit operator bool() const { return p_ != nullptr; }
    JsonValue* get() const { return p_; }

  private:
    JsonValue* p_ = nullptr;
};

// ---- Builders: each gives a new root ----
JsonRoot json_new_array();
JsonRoot json_new_object();
JsonRoot json_new_bool(bool v);
JsonRoot json_new_int(int64_t v);
JsonRoot json_new_float(double v);  // any double, NaN and the infinities included
JsonRoot json_new_string(const Str& text);

// Appends `value` to an array, taking it. When the target is not an array the
// value is freed and the target is unchanged. The null handle adds nothing.
void json_push(JsonValue* array, JsonRoot value);
// Appends the entry (a copy of `key`, `value`) after the object's others, taking
// the value; an entry with the same key stays where it is, so json_get still
// finds the older one. When the target is not an object the value is freed.
void json_set(JsonValue* object, const Str& key, JsonRoot value);

// ---- Getters: they never fail loudly; a view argument may be the null handle ----
// The value of the first entry whose key has exactly these bytes; null when there
// is none or the node is not an object.
const JsonValue* json_get(const JsonValue* node, const Str& key);
// Element i of an array or the value of entry i of an object; null when i is
// outside 0..count-1 or the node is neither.
const JsonValue* json_at(const JsonValue* node, int64_t i);
// The key of entry i of an object; nothing when i is outside or no object.
std::optional<Str> json_key_at(const JsonValue* node, int64_t i);
// Elements of an array or entries of an object (repeated keys all count); -1
// for every other node and for the null handle.
int64_t json_len(const JsonValue* node);
// A json_type_* code; -1 for the null handle, which is no node.
int64_t json_type(const JsonValue* node);
// A boolean node's value.
std::optional<bool> json_as_bool(const JsonValue* node);
// An integer node's value; a float node's when it is integral and below 9.2e18
// in magnitude (a bound a little below 2^63).
std::optional<int64_t> json_as_int(const JsonValue* node);
// A float node's value, an integer node's nearest double, or NaN for a null node.
std::optional<double> json_as_float(const JsonValue* node);
// A string node's text; a number is not turned into text.
std::optional<Str> json_as_string(const JsonValue* node);

// ---- Text ----
// The tree of a text that is exactly one JSON value with optional white space
// (space, tab, line feed, carriage return) around it; the null handle for
// anything else: a syntax error, trailing text, nesting deeper than 127 arrays
// and objects, a number too large for a double, an invalid escape (a lone
// surrogate included) or invalid UTF-8 in a string.
JsonRoot json_parse(const Str& text);
// Where a text stops being JSON: the line (from 1; a carriage return, a line
// feed and the pair of them each end a line) and the column (from 1, in
// characters) of the first byte that no JSON text could have there, the end of
// the text for one that ends too soon (an empty text gives line 1 column 1).
// `too_deep` when that byte opens the 128th array or object, which may be valid
// JSON that is nested deeper than the reader takes. Nothing when json_parse
// takes the text.
struct JsonTextPlace {
    int64_t line;
    int64_t column;
    bool too_deep = false;
};
std::optional<JsonTextPlace> json_error_place(const Str& text);
// The JSON text of the tree, which is used up. Compact: no white space at all.
// Pretty: each element and member on its own line, two spaces per level, a space
// after each colon, closing brackets on their own lines, "[]" and "{}" for empty
// containers; no line break at the end. Integers in decimal; floats in the
// shortest text that reads back the same, plain with a fraction for
// 1e-5 <= |x| < 1e16 ("3.0", "0.00001"), else with an exponent ("1e16", "1.5e-7");
// NaN and the infinities as null. The null handle is written as null.
Str json_stringify(JsonRoot root, bool pretty);

}  // namespace quorin
