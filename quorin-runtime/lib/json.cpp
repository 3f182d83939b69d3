// quorin-runtime/lib/json.cpp: the JSON tree, its reader and its writer.
//
// Sections: the node and its buffers; builders and getters; the reader; the
// writer. A node is a tagged union; arrays and objects keep their children by
// value in one growable buffer each, so a borrowed view is a pointer into its
// parent's buffer and a root is a node of its own allocation. Freeing and
// writing walk the tree with an explicit stack: a tree built node by node may be
// deeper than any call stack, while parsing stops at 127 levels and recurses.
// Every buffer comes from heap_alloc, so running out of memory ends the program.
#include "quorin-runtime/lib/json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "quorin-runtime/lib/number_text.h"
#include "quorin-runtime/lib/utf8.h"

namespace quorin {

// ---- The node and its buffers ----

namespace {

enum class Kind : uint8_t { null, boolean, integer, floating, string, array, object };

struct Bytes {
    char* data;  // null when empty
    int64_t len;
};

struct Items {
    JsonValue* data;
    int64_t len;
    int64_t cap;
};

struct JsonEntry;

struct Members {
    JsonEntry* data;
    int64_t len;
    int64_t cap;
};

}  // namespace

struct JsonValue {
    Kind kind;
    union {
        bool b;
        int64_t i;
        double f;
        Bytes s;
        Items a;
        Members o;
    };
};

namespace {

struct JsonEntry {
    Bytes key;
    JsonValue value;
};

JsonValue null_node()
{
    JsonValue v;
    v.kind = Kind::null;
    v.i = 0;
    return v;
}

Bytes copy_bytes(const char* p, int64_t n)
{
    if (n == 0)
        return {nullptr, 0};
    char* d = static_cast<char*>(heap_alloc(size_t(n)));
    std::memcpy(d, p, size_t(n));
    return {d, n};
}

// Room for one more element in a buffer that doubles.
template <class T> T* grow_for_one(T*& data, int64_t len, int64_t& cap)
{
    if (len == cap) {
        const int64_t c = cap < 4 ? 4 : 2 * cap;
        data = static_cast<T*>(heap_realloc(data, size_t(c) * sizeof(T)));
        cap = c;
    }
    return data + len;
}

JsonRoot new_root(const JsonValue& v)
{
    auto* n = static_cast<JsonValue*>(heap_alloc(sizeof(JsonValue)));
    *n = v;
    return JsonRoot::adopt(n);
}

// Frees what the node owns, not the node's own place. A container's buffer goes
// only after its children, so each one is visited twice: open, then close.
void free_contents(JsonValue* top)
{
    struct Visit {
        JsonValue* node;
        bool close;
    };
    Visit* stack = nullptr;
    int64_t len = 0, cap = 0;
    *grow_for_one(stack, len++, cap) = {top, false};
    while (len > 0) {
        const Visit v = stack[--len];
        JsonValue* n = v.node;
        if (n->kind == Kind::string) {
            heap_free(n->s.data);
        } else if (n->kind == Kind::array) {
            if (v.close) {
                heap_free(n->a.data);
                continue;
            }
            *grow_for_one(stack, len++, cap) = {n, true};
            for (int64_t i = 0; i < n->a.len; ++i) {
                JsonValue* c = &n->a.data[i];
                if (c->kind == Kind::string)
                    heap_free(c->s.data);
                else if (c->kind == Kind::array || c->kind == Kind::object)
                    *grow_for_one(stack, len++, cap) = {c, false};
            }
        } else if (n->kind == Kind::object) {
            if (v.close) {
                heap_free(n->o.data);
                continue;
            }
            *grow_for_one(stack, len++, cap) = {n, true};
            for (int64_t i = 0; i < n->o.len; ++i) {
                JsonEntry* e = &n->o.data[i];
                heap_free(e->key.data);
                JsonValue* c = &e->value;
                if (c->kind == Kind::string)
                    heap_free(c->s.data);
                else if (c->kind == Kind::array || c->kind == Kind::object)
                    *grow_for_one(stack, len++, cap) = {c, false};
            }
        }
    }
    heap_free(stack);
}

bool same_key(const Bytes& k, const char* p, int64_t n)
{
    return k.len == n && (n == 0 || std::memcmp(k.data, p, size_t(n)) == 0);
}

}  // namespace

void json_free(JsonValue* root)
{
    if (root == nullptr)
        return;
    free_contents(root);
    heap_free(root);
}

// ---- Builders and getters ----

JsonRoot json_new_array()
{
    JsonValue v;
    v.kind = Kind::array;
    v.a = {nullptr, 0, 0};
    return new_root(v);
}

JsonRoot json_new_object()
{
    JsonValue v;
    v.kind = Kind::object;
    v.o = {nullptr, 0, 0};
    return new_root(v);
}

JsonRoot json_new_bool(bool b)
{
    JsonValue v = null_node();
    v.kind = Kind::boolean;
    v.b = b;
    return new_root(v);
}

JsonRoot json_new_int(int64_t i)
{
    JsonValue v;
    v.kind = Kind::integer;
    v.i = i;
    return new_root(v);
}

JsonRoot json_new_float(double f)
{
    JsonValue v;
    v.kind = Kind::floating;
    v.f = f;
    return new_root(v);
}

JsonRoot json_new_string(const Str& text)
{
    JsonValue v;
    v.kind = Kind::string;
    v.s = copy_bytes(text.data(), text.size());
    return new_root(v);
}

void json_push(JsonValue* array, JsonRoot value)
{
    // A node pushed into itself is used up like any other value: it is freed.
    if (!value || array == nullptr || array == value.get() || array->kind != Kind::array)
        return;
    JsonValue* n = value.release();
    *grow_for_one(array->a.data, array->a.len, array->a.cap) = *n;
    ++array->a.len;
    heap_free(n);  // only the root's own place: its contents now live in the array
}

void json_set(JsonValue* object, const Str& key, JsonRoot value)
{
    if (!value || object == nullptr || object == value.get() || object->kind != Kind::object)
        return;
    JsonValue* n = value.release();
    JsonEntry* e = grow_for_one(object->o.data, object->o.len, object->o.cap);
    e->key = copy_bytes(key.data(), key.size());
    e->value = *n;
    ++object->o.len;
    heap_free(n);
}

const JsonValue* json_get(const JsonValue* node, const Str& key)
{
    if (node == nullptr || node->kind != Kind::object)
        return nullptr;
    for (int64_t i = 0; i < node->o.len; ++i)
        if (same_key(node->o.data[i].key, key.data(), key.size()))
            return &node->o.data[i].value;
    return nullptr;
}

const JsonValue* json_at(const JsonValue* node, int64_t i)
{
    if (node == nullptr || i < 0)
        return nullptr;
    if (node->kind == Kind::array)
        return i < node->a.len ? &node->a.data[i] : nullptr;
    if (node->kind == Kind::object)
        return i < node->o.len ? &node->o.data[i].value : nullptr;
    return nullptr;
}

std::optional<Str> json_key_at(const JsonValue* node, int64_t i)
{
    if (node == nullptr || node->kind != Kind::object || i < 0 || i >= node->o.len)
        return std::nullopt;
    const Bytes& k = node->o.data[i].key;
    return Str::adopt(str_new(k.data, k.len));
}

int64_t json_len(const JsonValue* node)
{
    if (node == nullptr)
        return -1;
    if (node->kind == Kind::array)
        return node->a.len;
    if (node->kind == Kind::object)
        return node->o.len;
    return -1;
}

int64_t json_type(const JsonValue* node)
{
    if (node == nullptr)
        return -1;
    switch (node->kind) {
    case Kind::null:
        return json_type_null;
    case Kind::boolean:
        return json_type_bool;
    case Kind::integer:
    case Kind::floating:
        return json_type_number;
    case Kind::string:
        return json_type_string;
    case Kind::array:
        return json_type_array;
    case Kind::object:
        return json_type_object;
    }
    return -1;
}

std::optional<bool> json_as_bool(const JsonValue* node)
{
    if (node == nullptr || node->kind != Kind::boolean)
        return std::nullopt;
    return node->b;
}

std::optional<int64_t> json_as_int(const JsonValue* node)
{
    if (node == nullptr)
        return std::nullopt;
    if (node->kind == Kind::integer)
        return node->i;
    // 9.2e18 stays below 2^63, so the conversion below is exact and defined; the
    // comparisons are false for NaN.
    if (node->kind == Kind::floating && std::fabs(node->f) < 9.2e18 &&
        node->f == std::trunc(node->f))
        return int64_t(node->f);
    return std::nullopt;
}

std::optional<double> json_as_float(const JsonValue* node)
{
    if (node == nullptr)
        return std::nullopt;
    switch (node->kind) {
    case Kind::floating:
        return node->f;
    case Kind::integer:
        return double(node->i);
    case Kind::null:
        return std::nan("");
    default:
        return std::nullopt;
    }
}

std::optional<Str> json_as_string(const JsonValue* node)
{
    if (node == nullptr || node->kind != Kind::string)
        return std::nullopt;
    return Str::adopt(str_new(node->s.data, node->s.len));
}

// ---- The reader ----

namespace {

constexpr int max_depth = 127;

struct Reader {
    const unsigned char* p;
    const unsigned char* end;
    int depth;
    bool too_deep = false;  // it stopped at an array or object past max_depth
};

void skip_space(Reader& r)
{
    while (r.p < r.end && (*r.p == ' ' || *r.p == '\t' || *r.p == '\n' || *r.p == '\r'))
        ++r.p;
}

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

int hex_value(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The four hex digits at p (which the caller made sure exist) or -1.
int32_t read_hex4(const unsigned char* p)
{
    int32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        const int h = hex_value(p[k]);
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    return v;
}

char* put_utf8(char* d, uint32_t cp)
{
    if (cp < 0x80) {
        *d++ = char(cp);
    } else if (cp < 0x800) {
        *d++ = char(0xC0 | (cp >> 6));
        *d++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *d++ = char(0xE0 | (cp >> 12));
        *d++ = char(0x80 | ((cp >> 6) & 0x3F));
        *d++ = char(0x80 | (cp & 0x3F));
    } else {
        *d++ = char(0xF0 | (cp >> 18));
        *d++ = char(0x80 | ((cp >> 12) & 0x3F));
        *d++ = char(0x80 | ((cp >> 6) & 0x3F));
        *d++ = char(0x80 | (cp & 0x3F));
    }
    return d;
}

// The length of the well-formed UTF-8 sequence at s (before `end`), or 0.
int utf8_length(const unsigned char* s, const unsigned char* end)
{
    size_t bad = 0;
    const std::string_view rest(reinterpret_cast<const char*>(s), size_t(end - s));
    return int(utf8_sequence(rest, 0, bad));
}

// A string at r.p (its opening quote). Escapes never make the text longer, so
// the raw length between the quotes bounds the decoded one.
bool parse_string(Reader& r, Bytes& out)
{
    const unsigned char* s = r.p + 1;
    const unsigned char* q = s;
    while (q < r.end && *q != '"') {
        if (*q == '\\') {
            if (r.end - q < 2)
                return false;
            q += 2;
        } else {
            ++q;
        }
    }
    if (q >= r.end) {
        r.p = r.end;  // the text ends inside the string
        return false;
    }
    char* buf = q > s ? static_cast<char*>(heap_alloc(size_t(q - s))) : nullptr;
    // On a failure r.p is left at the byte that breaks the string.
    const auto fail_at = [&](const unsigned char* at) {
        heap_free(buf);
        r.p = at;
        return false;
    };
    char* d = buf;
    while (s < q) {
        const unsigned char c = *s;
        if (c == '\\') {
            const unsigned char* escape = s;
            const unsigned char e = s[1];
            s += 2;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                *d++ = char(e);
                continue;
            case 'b':
                *d++ = '\b';
                continue;
            case 'f':
                *d++ = '\f';
                continue;
            case 'n':
                *d++ = '\n';
                continue;
            case 'r':
                *d++ = '\r';
                continue;
            case 't':
                *d++ = '\t';
                continue;
            case 'u':
                break;
            default:
                return fail_at(escape);
            }
            const int32_t u = q - s >= 4 ? read_hex4(s) : -1;
            if (u < 0 || (u >= 0xDC00 && u <= 0xDFFF))  // a low surrogate needs a high one first
                return fail_at(escape);
            s += 4;
            uint32_t cp = uint32_t(u);
            if (u >= 0xD800 && u <= 0xDBFF) {
                const int32_t lo =
                    q - s >= 6 && s[0] == '\\' && s[1] == 'u' ? read_hex4(s + 2) : -1;
                if (lo < 0xDC00 || lo > 0xDFFF)
                    return fail_at(escape);
                s += 6;
                cp = 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(lo) - 0xDC00);
            }
            d = put_utf8(d, cp);
        } else if (c < 0x20) {
            return fail_at(s);
        } else if (c < 0x80) {
            *d++ = char(c);
            ++s;
        } else {
            const int n = utf8_length(s, q);
            if (n == 0)
                return fail_at(s);
            std::memcpy(d, s, size_t(n));
            d += n;
            s += n;
        }
    }
    r.p = q + 1;
    out = {buf, int64_t(d - buf)};
    if (out.len == 0) {
        heap_free(buf);
        out.data = nullptr;
    }
    return true;
}

bool parse_number(Reader& r, JsonValue& out)
{
    const unsigned char* start = r.p;
    const unsigned char* p = r.p;
    if (*p == '-')
        ++p;
    // On a failure r.p is left where the number stops being one.
    const auto fail_at = [&r](const unsigned char* at) {
        r.p = at;
        return false;
    };
    if (p == r.end)
        return fail_at(p);
    if (*p == '0') {
        ++p;
    } else if (*p >= '1' && *p <= '9') {
        while (p < r.end && is_digit(*p))
            ++p;
    } else {
        return fail_at(p);
    }
    bool integral = true;
    if (p < r.end && *p == '.') {
        ++p;
        if (p == r.end || !is_digit(*p))
            return fail_at(p);
        while (p < r.end && is_digit(*p))
            ++p;
        integral = false;
    }
    if (p < r.end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < r.end && (*p == '+' || *p == '-'))
            ++p;
        if (p == r.end || !is_digit(*p))
            return fail_at(p);
        while (p < r.end && is_digit(*p))
            ++p;
        integral = false;
    }
    r.p = p;
    const char* first = reinterpret_cast<const char*>(start);
    const char* last = reinterpret_cast<const char*>(p);
    // An integer that fits 64 bits stays one; minus zero is only a float.
    if (integral && !(last - first == 2 && first[0] == '-' && first[1] == '0')) {
        int64_t v;
        const auto res = std::from_chars(first, last, v);
        if (res.ec == std::errc() && res.ptr == last) {
            out.kind = Kind::integer;
            out.i = v;
            return true;
        }
    }
    const std::optional<double> v = parse_float(std::string_view(first, size_t(last - first)));
    if (!v || std::isinf(*v))  // beyond the largest double; a tiny one reads as zero
        return fail_at(start);
    out.kind = Kind::floating;
    out.f = *v;
    return true;
}

// On a failure r.p is left at the first byte that differs from the word.
bool parse_word(Reader& r, const char* word, size_t n)
{
    for (size_t i = 0; i < n; ++i, ++r.p) {
        if (r.p == r.end || *r.p != static_cast<unsigned char>(word[i]))
            return false;
    }
    return true;
}

bool parse_value(Reader& r, JsonValue& out);

// `out` is a freeable node at every return, so the caller can drop a tree that
// failed half-way.
bool parse_array(Reader& r, JsonValue& out)
{
    if (++r.depth > max_depth) {
        r.too_deep = true;
        return false;
    }
    ++r.p;
    out.kind = Kind::array;
    out.a = {nullptr, 0, 0};
    skip_space(r);
    if (r.p < r.end && *r.p == ']') {
        ++r.p;
        --r.depth;
        return true;
    }
    for (;;) {
        JsonValue* slot = grow_for_one(out.a.data, out.a.len, out.a.cap);
        *slot = null_node();
        ++out.a.len;
        if (!parse_value(r, *slot))
            return false;
        skip_space(r);
        if (r.p == r.end)
            return false;
        if (*r.p == ']')
            break;
        if (*r.p != ',')
            return false;
        ++r.p;
    }
    ++r.p;
    --r.depth;
    return true;
}

bool parse_object(Reader& r, JsonValue& out)
{
    if (++r.depth > max_depth) {
        r.too_deep = true;
        return false;
    }
    ++r.p;
    out.kind = Kind::object;
    out.o = {nullptr, 0, 0};
    skip_space(r);
    if (r.p < r.end && *r.p == '}') {
        ++r.p;
        --r.depth;
        return true;
    }
    for (;;) {
        skip_space(r);
        if (r.p == r.end || *r.p != '"')
            return false;
        Bytes key;
        if (!parse_string(r, key))
            return false;
        skip_space(r);
        if (r.p == r.end || *r.p != ':') {
            heap_free(key.data);
            return false;
        }
        ++r.p;
        JsonEntry* e = grow_for_one(out.o.data, out.o.len, out.o.cap);
        e->key = key;
        e->value = null_node();
        ++out.o.len;
        if (!parse_value(r, e->value))
            return false;
        skip_space(r);
        if (r.p == r.end)
            return false;
        if (*r.p == '}')
            break;
        if (*r.p != ',')
            return false;
        ++r.p;
    }
    ++r.p;
    --r.depth;
    return true;
}

bool parse_value(Reader& r, JsonValue& out)
{
    skip_space(r);
    if (r.p == r.end)
        return false;
    switch (*r.p) {
    case '[':
        return parse_array(r, out);
    case '{':
        return parse_object(r, out);
    case '"': {
        Bytes s;
        if (!parse_string(r, s))
            return false;
        out.kind = Kind::string;
        out.s = s;
        return true;
    }
    case 't':
        out.kind = Kind::boolean;
        out.b = true;
        return parse_word(r, "true", 4);
    case 'f':
        out.kind = Kind::boolean;
        out.b = false;
        return parse_word(r, "false", 5);
    case 'n':
        return parse_word(r, "null", 4);
    default:
        return parse_number(r, out);
    }
}

}  // namespace

namespace {

// The tree of the text, or nothing with `stop` at the byte where the text stops
// being JSON and `too_deep` set when it stopped there for its depth.
std::optional<JsonValue> parse_text(const Str& text, const unsigned char*& stop, bool& too_deep)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    Reader r{p, p + text.size(), 0};
    JsonValue v = null_node();
    bool ok = parse_value(r, v);
    if (ok) {
        skip_space(r);
        ok = r.p == r.end;
    }
    stop = r.p;
    too_deep = r.too_deep;
    if (!ok) {
        free_contents(&v);
        return std::nullopt;
    }
    return v;
}

}  // namespace

JsonRoot json_parse(const Str& text)
{
    const unsigned char* stop = nullptr;
    bool too_deep = false;
    std::optional<JsonValue> v = parse_text(text, stop, too_deep);
    if (!v)
        return JsonRoot();
    return new_root(*v);
}

std::optional<JsonTextPlace> json_error_place(const Str& text)
{
    const unsigned char* stop = nullptr;
    bool too_deep = false;
    std::optional<JsonValue> v = parse_text(text, stop, too_deep);
    if (v) {
        free_contents(&*v);
        return std::nullopt;
    }
    JsonTextPlace place{1, 1, too_deep};
    const auto* start = reinterpret_cast<const unsigned char*>(text.data());
    for (const auto* p = start; p < stop; ++p) {
        // A line feed right after a carriage return ends the line that ended.
        if (*p == '\r' || (*p == '\n' && !(p > start && p[-1] == '\r'))) {
            ++place.line;
            place.column = 1;
        } else if (*p != '\n' && (*p & 0xC0) != 0x80) {  // the first byte of a character
            ++place.column;
        }
    }
    return place;
}

// ---- The writer ----

namespace {

struct Out {
    char* data = nullptr;
    int64_t len = 0;
    int64_t cap = 0;
};

void put(Out& o, const char* p, int64_t n)
{
    if (o.len + n > o.cap) {
        int64_t c = o.cap < 256 ? 256 : 2 * o.cap;
        if (c < o.len + n)
            c = o.len + n;
        o.data = static_cast<char*>(heap_realloc(o.data, size_t(c)));
        o.cap = c;
    }
    if (n > 0)
        std::memcpy(o.data + o.len, p, size_t(n));
    o.len += n;
}

void put(Out& o, std::string_view t)
{
    put(o, t.data(), int64_t(t.size()));
}

void put_char(Out& o, char c)
{
    put(o, &c, 1);
}

void put_zeros(Out& o, int64_t n)
{
    for (; n > 0; --n)
        put_char(o, '0');
}

void put_newline(Out& o, int64_t level)
{
    put_char(o, '\n');
    for (int64_t k = 0; k < level; ++k)
        put(o, "  ", 2);
}

void put_string(Out& o, const char* p, int64_t n)
{
    static const char hex[] = "0123456789abcdef";
    put_char(o, '"');
    int64_t run = 0;  // bytes written unchanged, copied in one go
    for (int64_t k = 0; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(p[k]);
        const char* esc = nullptr;
        char u[6];
        switch (c) {
        case '"':
            esc = "\\\"";
            break;
        case '\\':
            esc = "\\\\";
            break;
        case '\b':
            esc = "\\b";
            break;
        case '\f':
            esc = "\\f";
            break;
        case '\n':
            esc = "\\n";
            break;
        case '\r':
            esc = "\\r";
            break;
        case '\t':
            esc = "\\t";
            break;
        default:
            if (c >= 0x20) {
                ++run;
                continue;
            }
        }
        put(o, p + k - run, run);
        run = 0;
        if (esc) {
            put(o, esc, 2);
        } else {
            u[0] = '\\';
            u[1] = 'u';
            u[2] = '0';
            u[3] = '0';
            u[4] = hex[c >> 4];
            u[5] = hex[c & 15];
            put(o, u, 6);
        }
    }
    put(o, p + n - run, run);
    put_char(o, '"');
}

void put_float(Out& o, double x)
{
    if (!std::isfinite(x)) {
        put(o, "null");
        return;
    }
    if (x == 0.0) {
        put(o, std::signbit(x) ? "-0.0" : "0.0");
        return;
    }
    // The value is 0.d1 d2 ... dn x 10^point.
    const ShortestDecimal d = shortest_decimal(x);
    const std::string_view digits(d.digits, size_t(d.count));
    if (d.negative)
        put_char(o, '-');
    const double a = std::fabs(x);
    if (a >= 1e-5 && a < 1e16) {
        if (d.point <= 0) {  // 0.000ddd
            put(o, "0.");
            put_zeros(o, -int64_t(d.point));
            put(o, digits);
        } else if (d.point < d.count) {  // dd.ddd
            put(o, digits.substr(0, size_t(d.point)));
            put_char(o, '.');
            put(o, digits.substr(size_t(d.point)));
        } else {  // ddd000.0
            put(o, digits);
            put_zeros(o, int64_t(d.point) - d.count);
            put(o, ".0");
        }
        return;
    }
    put_char(o, digits[0]);
    if (d.count > 1) {
        put_char(o, '.');
        put(o, digits.substr(1));
    }
    put_char(o, 'e');
    char buf[int_text_capacity];
    put(o, int_to_text(int64_t(d.point) - 1, buf));
}

// One written member of an object: the key of its first entry and the value of
// its last.
struct Member {
    int64_t key_entry;
    int64_t value_entry;
};

uint64_t bytes_hash(const Bytes& k)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (int64_t i = 0; i < k.len; ++i) {
        h ^= static_cast<unsigned char>(k.data[i]);
        h *= 0x100000001b3ull;
    }
    return h;
}

// The members of an object with repeated keys merged, in the order of first
// entries; their number goes to `count`. A hash index over the members keeps
// this linear in the number of entries.
Member* merge_members(const Members& m, int64_t& count)
{
    auto* members = static_cast<Member*>(heap_alloc(size_t(m.len) * sizeof(Member)));
    int64_t slots = 8;
    while (slots < 2 * m.len)
        slots *= 2;
    auto* index = static_cast<int64_t*>(heap_alloc(size_t(slots) * sizeof(int64_t)));
    for (int64_t s = 0; s < slots; ++s)
        index[s] = -1;
    count = 0;
    for (int64_t e = 0; e < m.len; ++e) {
        const Bytes& key = m.data[e].key;
        int64_t s = int64_t(bytes_hash(key) & uint64_t(slots - 1));
        for (;; s = (s + 1) & (slots - 1)) {
            const int64_t k = index[s];
            if (k < 0) {
                index[s] = count;
                members[count++] = {e, e};
                break;
            }
            const Bytes& other = m.data[members[k].key_entry].key;
            if (same_key(other, key.data, key.len)) {
                members[k].value_entry = e;
                break;
            }
        }
    }
    heap_free(index);
    return members;
}

struct Frame {
    const JsonValue* node;
    Member* members;  // objects only
    int64_t count;
    int64_t next;
};

// Writes a scalar or an empty container whole, or opens a container and pushes
// its frame.
void open_value(Out& o, const JsonValue* v, Frame*& stack, int64_t& depth, int64_t& cap)
{
    char buf[int_text_capacity];
    switch (v->kind) {
    case Kind::null:
        put(o, "null");
        return;
    case Kind::boolean:
        put(o, v->b ? "true" : "false");
        return;
    case Kind::integer:
        put(o, int_to_text(v->i, buf));
        return;
    case Kind::floating:
        put_float(o, v->f);
        return;
    case Kind::string:
        put_string(o, v->s.data, v->s.len);
        return;
    case Kind::array:
        if (v->a.len == 0) {
            put(o, "[]");
            return;
        }
        put_char(o, '[');
        *grow_for_one(stack, depth, cap) = {v, nullptr, v->a.len, 0};
        ++depth;
        return;
    case Kind::object:
        if (v->o.len == 0) {
            put(o, "{}");
            return;
        }
        put_char(o, '{');
        Frame* f = grow_for_one(stack, depth, cap);
        f->node = v;
        f->members = merge_members(v->o, f->count);
        f->next = 0;
        ++depth;
        return;
    }
}

}  // namespace

Str json_stringify(JsonRoot root, bool pretty)
{
    Out o;
    if (!root) {
        put(o, "null");
    } else {
        Frame* stack = nullptr;
        int64_t depth = 0, cap = 0;
        open_value(o, root.get(), stack, depth, cap);
        while (depth > 0) {
            Frame& f = stack[depth - 1];
            const bool is_array = f.node->kind == Kind::array;
            if (f.next == f.count) {
                heap_free(f.members);
                --depth;
                if (pretty)
                    put_newline(o, depth);
                put_char(o, is_array ? ']' : '}');
                continue;
            }
            if (f.next > 0)
                put_char(o, ',');
            if (pretty)
                put_newline(o, depth);
            const JsonValue* child;
            if (is_array) {
                child = &f.node->a.data[f.next];
            } else {
                const Member m = f.members[f.next];
                const Bytes& key = f.node->o.data[m.key_entry].key;
                put_string(o, key.data, key.len);
                put(o, pretty ? ": " : ":");
                child = &f.node->o.data[m.value_entry].value;
            }
            ++f.next;
            open_value(o, child, stack, depth, cap);  // may move the stack: f is not used after
        }
        heap_free(stack);
    }
    Str text = Str::adopt(str_new(o.data, o.len));
    heap_free(o.data);
    return text;
}

}  // namespace quorin
