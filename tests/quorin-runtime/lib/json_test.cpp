// JSON trees: parsing, number kinds, nesting, repeated keys, the two layouts,
// float text, string escapes, getters and builders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "quorin-runtime/lib/json.h"

namespace quorin {
namespace {

// The compact text of a parsed text, or "<null handle>" when it does not parse.
std::string reparsed(std::string_view text, bool pretty = false)
{
    // A text that does not parse gives the null root, reported as the marker string rather than as
    // text.
    JsonRoot root = json_parse(Str(text));
    if (!root)
        return "<null handle>";
    return json_stringify(std::move(root), pretty).std_string();
}

// Takes the root by value, so writing consumes the tree.
std::string written(JsonRoot root, bool pretty = false)
{
    return json_stringify(std::move(root), pretty).std_string();
}

TEST(JsonParse, ValuesAndNumberKinds)
{
    // Whole numbers that fit in int64 stay integer nodes and are written without a point. One past
    // either end, 9223372036854775808 or -9223372036854775809, becomes a float. "-0", a point or
    // an exponent also makes a float, and 1e-400 underflows to 0.0.
    const struct {
        const char* text;
        int64_t type;
        bool is_integer;  // json_as_int gives the value of an integer node
        const char* compact;
    } cases[] = {
        {" \t\r\n5 \n", json_type_number, true, "5"},
        {"0", json_type_number, true, "0"},
        {"-12", json_type_number, true, "-12"},
        {"-7", json_type_number, true, "-7"},
        {"9223372036854775807", json_type_number, true, "9223372036854775807"},
        {"9223372036854775808", json_type_number, false, "9.223372036854776e18"},
        {"-9223372036854775808", json_type_number, true, "-9223372036854775808"},
        {"-9223372036854775809", json_type_number, false, "-9.223372036854776e18"},
        {"-0", json_type_number, false, "-0.0"},
        {"1.0", json_type_number, false, "1.0"},
        {"1e2", json_type_number, false, "100.0"},
        {"1E+2", json_type_number, false, "100.0"},
        {"-0.0e-5", json_type_number, false, "-0.0"},
        {"1e-400", json_type_number, false, "0.0"},
        {"1.7976931348623157e308", json_type_number, false, "1.7976931348623157e308"},
        {"true", json_type_bool, false, "true"},
        {"false", json_type_bool, false, "false"},
        {"null", json_type_null, false, "null"},
        {"\"text\"", json_type_string, false, "\"text\""},
        {" [ 1 , [ ] , { } ] ", json_type_array, false, "[1,[],{}]"},
        {"{ \"a\" : 1 , \"b\" : [ null ] }", json_type_object, false, "{\"a\":1,\"b\":[null]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JsonRoot root = json_parse(Str(c.text));
        ASSERT_TRUE(root);
        EXPECT_EQ(json_type(root.get()), c.type);
        if (c.is_integer) {
            // An integer node keeps every bit, which a float could not.
            EXPECT_EQ(json_as_int(root.get()), std::stoll(c.text));
        }
        EXPECT_EQ(written(std::move(root)), c.compact);
    }
}

TEST(JsonParse, RefusesWhatIsNotExactlyOneValue)
{
    // Adjacent literals join, so the byte-order-mark case is one text: the mark followed by 1.
    // Besides stray and trailing content, the reader refuses leading zeros, bare points, a plus
    // sign, hex, overflow to infinity, literals in other case, NaN, Infinity, and strings with bad
    // escapes, lone surrogates, raw controls or invalid UTF-8.
    const char* cases[] = {
        "",
        "   ",
        "5 a",
        "1 2",
        "[1,]",
        "{\"a\":1,}",
        "[1]]",
        "[",
        "{\"a\" 1}",
        "{1:2}",
        "{\"a\"}",
        "01",
        "-01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "1e+",
        "0x10",
        "1e400",
        "-1e400",
        "tru",
        "nul",
        "True",
        "NaN",
        "Infinity",
        "\xEF\xBB\xBF"
        "1",                     // a byte-order mark is not white space
        "\f1",                   // nor is a form feed
        "\"abc",                 // unterminated
        "\"\\\"",                // the only quote is escaped
        "\"\\x\"",               // unknown escape
        "\"\\u12\"",             // short \u
        "\"\\u12g4\"",           // not hex
        "\"\\ud800\"",           // lone high surrogate
        "\"\\udc00\"",           // lone low surrogate
        "\"\\ud800\\u0041\"",    // high surrogate without its low half
        "\"\\ud800\\ud800\"",    // two high halves
        "\"a\tb\"",              // raw control character
        "\"\xff\"",              // not UTF-8
        "\"\xc0\xaf\"",          // overlong form
        "\"\xe0\x80\xaf\"",      // overlong form, three bytes
        "\"\xed\xa0\x80\"",      // a surrogate written in UTF-8
        "\"\xf4\x90\x80\x80\"",  // above U+10FFFF
        "\"\xe2\x82\"",          // truncated sequence
        "[\"\xc3\"]",            // truncated just before the closing quote
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(json_parse(Str(text)));
    }
}

// Wraps core in levels of open and close: nested(2, "[", "]", "1") is "[[1]]".
std::string nested(int levels, const char* open, const char* close, const char* core = "")
{
    std::string t;
    for (int i = 0; i < levels; ++i)
        t += open;
    t += core;
    for (int i = 0; i < levels; ++i)
        t += close;
    return t;
}

TEST(JsonParse, NestingStopsAt127Levels)
{
    // Every array or object counts as a level, the innermost empty object too. So 126 arrays
    // around {} make 127 levels and parse, while 127 around {} make 128 and fail. Brackets inside
    // a string count for nothing.
    const struct {
        const char* what;
        std::string text;
        bool parses;
    } cases[] = {
        {"127 arrays", nested(127, "[", "]"), true},
        {"128 arrays", nested(128, "[", "]"), false},
        {"127 objects", nested(127, "{\"k\":", "}", "1"), true},
        {"128 objects", nested(128, "{\"k\":", "}", "1"), false},
        {"126 arrays around an empty object", nested(126, "[", "]", "{}"), true},
        {"127 arrays around an empty object", nested(127, "[", "]", "{}"), false},
        {"127 arrays around a string", nested(127, "[", "]", "\"[\""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string back = reparsed(c.text);
        if (c.parses)
            EXPECT_EQ(back, c.text);
        else
            EXPECT_EQ(back, "<null handle>");
    }
}

// Where a text stops being JSON, as a person reading it would count: lines
// from 1 (ended by CR, LF or CRLF alike), columns from 1 in characters; and
// whether it stopped for its depth alone.
TEST(JsonParse, ErrorPlaceNamesWhereTheTextStopsBeingJson)
{
    const struct {
        const char* what;
        std::string text;
        int64_t line, column;
        bool too_deep = false;
    } cases[] = {
        {"an empty text", "", 1, 1},
        {"a stray word", "{\n  \"a\": 1,\n  \"b\": tru\n}", 3, 11},
        {"a word cut short at the end", "[nul", 1, 5},
        {"a missing comma", "{\"a\": 1\n \"b\": 2}", 2, 2},
        {"a trailing comma", "[1, 2,]", 1, 7},
        {"a key that isn't a string", "{\n\n  title: 5}", 3, 3},
        {"text after the value", "{}\n\n  x", 3, 3},
        {"a text cut short", "{\n  \"title\": \"Dam", 2, 16},
        {"an unknown escape", "[\"ab\\qc\"]", 1, 5},
        {"a raw tab in a string", "[\"a\tb\"]", 1, 4},
        {"characters before count once", "[\"\xc3\xa9\xe2\x82\xac\", x]", 1, 8},
        {"bytes that are no UTF-8", "[\"a\xff\"]", 1, 4},
        {"a number without digits after its point", "[1.]", 1, 4},
        {"a number too large for a double", "[0, 1e400]", 1, 5},
        {"lines ended by carriage returns", "{\r  \"a\": 1,\r  \"b\": tru\r}", 3, 11},
        {"lines ended by CRLF", "{\r\n  \"a\": 1,\r\n  \"b\": tru\r\n}", 3, 11},
        {"all three line ends", "[1,\n2,\r3,\r\n\n\r\r\nx]", 7, 1},
        {"a text cut short after a CR", "{\r", 2, 1},
        {"one level too deep", nested(128, "[", "]"), 1, 128, true},
        {"objects too deep on a later line", "\r\n" + nested(130, "{\"k\":", "}", "1"), 2, 636,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<JsonTextPlace> place = json_error_place(Str(c.text));
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->line, c.line);
        EXPECT_EQ(place->column, c.column);
        EXPECT_EQ(place->too_deep, c.too_deep);
    }
    // Valid text has no error place, even with a trailing newline.
    EXPECT_FALSE(json_error_place("{\"a\": [1, 2.5, null]}\n"_s).has_value());
}

TEST(JsonRepeatedKeys, ReadFirstWriteLastAtFirstPlace)
{
    // A repeated key stays as two entries when parsed. json_get reads the first, json_at and
    // json_key_at see the second, and writing folds them into one member with the last value at
    // the first key's place.
    JsonRoot root = json_parse(Str("{\"k\":1,\"k\":2}"));
    ASSERT_TRUE(root);
    EXPECT_EQ(json_len(root.get()), 2);
    EXPECT_EQ(json_as_int(json_get(root.get(), "k"_s)), 1);
    EXPECT_EQ(json_key_at(root.get(), 1), "k"_s);
    EXPECT_EQ(json_as_int(json_at(root.get(), 1)), 2);
    EXPECT_EQ(written(std::move(root)), "{\"k\":2}");

    // Folding applies at every depth: the inner object's two "a" keys keep [4], and the outer "a"
    // keeps its first place before "b".
    EXPECT_EQ(reparsed("{\"a\":1,\"b\":2,\"a\":{\"a\":3,\"a\":[4]}}"),
              "{\"a\":{\"a\":[4]},\"b\":2}");

    JsonRoot built = json_new_object();
    json_set(built.get(), "x"_s, json_new_int(1));
    json_set(built.get(), "y"_s, json_new_int(2));
    // json_set with a key already present appends another entry instead of replacing it, so len
    // becomes 3 while get still reads 1.
    json_set(built.get(), "x"_s, json_new_string("later"_s));
    EXPECT_EQ(json_len(built.get()), 3);
    EXPECT_EQ(json_as_int(json_get(built.get(), "x"_s)), 1);
    EXPECT_EQ(written(std::move(built)), "{\"x\":\"later\",\"y\":2}");
}

TEST(JsonRepeatedKeys, ManyKeysMerge)
{
    // 300 keys, then the same keys again backwards with new values: 300 members
    // in the first order, each with its second value.
    std::string text = "{", expected = "{";
    for (int i = 0; i < 300; ++i)
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    for (int i = 299; i >= 0; --i)
        text += "\"key" + std::to_string(i) + "\":" + std::to_string(-i) + (i ? "," : "}");
    for (int i = 0; i < 300; ++i)
        expected +=
            "\"key" + std::to_string(i) + "\":" + std::to_string(-i) + (i < 299 ? "," : "}");
    EXPECT_EQ(reparsed(text), expected);
}

JsonRoot pretty_example()
{
    // Builds {"a":1,"b":[true,{}]}. b is moved into root, so root owns the whole tree.
    JsonRoot b = json_new_array();
    json_push(b.get(), json_new_bool(true));
    json_push(b.get(), json_new_object());
    JsonRoot root = json_new_object();
    json_set(root.get(), "a"_s, json_new_int(1));
    json_set(root.get(), "b"_s, std::move(b));
    return root;
}

TEST(JsonWrite, Layouts)
{
    // The pretty layout indents two spaces per level, puts ": " after keys and one element per
    // line, and leaves empty containers as "{}" and "[]".
    EXPECT_EQ(written(pretty_example(), true), "{\n"
                                               "  \"a\": 1,\n"
                                               "  \"b\": [\n"
                                               "    true,\n"
                                               "    {}\n"
                                               "  ]\n"
                                               "}");
    EXPECT_EQ(written(pretty_example(), false), "{\"a\":1,\"b\":[true,{}]}");

    const struct {
        const char* text;
        const char* pretty;
    } cases[] = {
        {"{}", "{}"},
        {"[]", "[]"},
        {"5", "5"},
        {"{\"s\":\"a b\"}", "{\n  \"s\": \"a b\"\n}"},
        {"[[],[[1]]]", "[\n  [],\n  [\n    [\n      1\n    ]\n  ]\n]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reparsed(c.text, true), c.pretty);
        // Reading the pretty form back and writing it compactly must give the original text, so
        // the two layouts differ only in white space.
        EXPECT_EQ(reparsed(c.pretty, false), c.text) << "compact has no white space";
    }
}

TEST(JsonWrite, FloatText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The cases show the float layout. It uses the shortest digits that read back to the same
    // double (0.1 + 0.2 needs seventeen) and a point or an exponent in each case, so no float
    // looks like an integer. Magnitudes from 1e-5 up to below 1e16 are plain decimals and the rest
    // use exponent form. NaN and both infinities are written as null.
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {3.0, "3.0"},
        {-12.0, "-12.0"},
        {250.5, "250.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-5, "0.00001"},
        {1.5e-5, "0.000015"},
        {9.99e-6, "9.99e-6"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e16"},
        {1.2345678901234568e20, "1.2345678901234568e20"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {5e-324, "5e-324"},
        {-2.5e-300, "-2.5e-300"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {std::nan(""), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written(json_new_float(c.x)), c.text);
    }
    // Parsed floats keep their float form, so 1e15 is re-written in plain form while 1e16 keeps
    // its exponent.
    EXPECT_EQ(reparsed("[1e16,1e15,0.1,1e-6]"), "[1e16,1000000000000000.0,0.1,1e-6]");
}

TEST(JsonStrings, EscapesBothWays)
{
    // The raw text holds every escaped kind plus DEL, a solidus, two- and four-byte UTF-8 and a
    // NUL. sizeof - 1 keeps the NUL byte and drops only the terminator.
    const char raw_bytes[] = "q\" b\\ \b\f\n\r\t \x01\x1f\x7f / \xc3\xa9 \xf0\x9f\x98\x80 \0.";
    const std::string raw(raw_bytes, sizeof raw_bytes - 1);
    const std::string text =
        "\"q\\\" b\\\\ \\b\\f\\n\\r\\t \\u0001\\u001f\x7f / \xc3\xa9 \xf0\x9f\x98\x80 \\u0000.\"";
    EXPECT_EQ(written(json_new_string(Str(raw))), text);
    EXPECT_EQ(json_as_string(json_parse(Str(text)).get()), Str(raw));

    // \u escapes, a surrogate pair and the escaped solidus decode to UTF-8.
    JsonRoot decoded = json_parse(Str("\"\\u00e9\\uD83D\\uDE00\\/\\u20AC\""));
    EXPECT_EQ(json_as_string(decoded.get()), Str("\xc3\xa9\xf0\x9f\x98\x80/\xe2\x82\xac"));
    EXPECT_EQ(reparsed("{\"\\u006b\\n\":\"\"}"), "{\"k\\n\":\"\"}");
}

TEST(JsonGetters, KindsAndConversions)
{
    JsonRoot root = json_parse(
        Str("{\"i\":7,\"f3\":3.0,\"f35\":3.5,\"big\":9.3e18,\"near\":9.1e18,\"neg0\":-0.0,"
            "\"n\":null,\"s\":\"x\",\"t\":true,\"a\":[1,2],\"o\":{}}"));
    ASSERT_TRUE(root);
    const JsonValue* r = root.get();
    const auto at = [&](const char* key) { return json_get(r, Str(key)); };

    // json_as_int takes an integer node, or a float whose value is whole and fits int64: 3.0 gives
    // 3, -0.0 gives 0 and 9.1e18 fits, but 3.5 and 9.3e18 give nothing.
    EXPECT_EQ(json_as_int(at("i")), 7);
    EXPECT_EQ(json_as_int(at("f3")), 3);
    EXPECT_EQ(json_as_int(at("f35")), std::nullopt);
    EXPECT_EQ(json_as_int(at("big")), std::nullopt);
    EXPECT_EQ(json_as_int(at("near")), int64_t(9.1e18));
    EXPECT_EQ(json_as_int(at("neg0")), 0);
    EXPECT_EQ(json_as_int(at("s")), std::nullopt);
    EXPECT_EQ(json_as_int(at("n")), std::nullopt);

    // json_as_float accepts numbers, and null, which reads as NaN; booleans and strings give
    // nothing.
    EXPECT_EQ(json_as_float(at("i")), 7.0);
    EXPECT_EQ(json_as_float(at("f35")), 3.5);
    ASSERT_TRUE(json_as_float(at("n")).has_value());
    EXPECT_TRUE(std::isnan(*json_as_float(at("n"))));
    EXPECT_EQ(json_as_float(at("s")), std::nullopt);
    EXPECT_EQ(json_as_float(at("t")), std::nullopt);

    EXPECT_EQ(json_as_bool(at("t")), true);
    EXPECT_EQ(json_as_bool(at("i")), std::nullopt);
    EXPECT_EQ(json_as_string(at("s")), "x"_s);
    EXPECT_EQ(json_as_string(at("i")), std::nullopt) << "a number is not turned into text";

    const struct {
        const char* key;
        int64_t type, len;
    } kinds[] = {{"n", json_type_null, -1},   {"t", json_type_bool, -1},
                 {"i", json_type_number, -1}, {"f35", json_type_number, -1},
                 {"s", json_type_string, -1}, {"a", json_type_array, 2},
                 {"o", json_type_object, 0}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(json_type(at(k.key)), k.type);
        // Scalars report a length of -1, while arrays and objects report their entry counts.
        EXPECT_EQ(json_len(at(k.key)), k.len);
    }
    EXPECT_EQ(json_len(r), 11);

    // json_at indexes arrays and objects alike, in entry order, so index 8 of r is "t". A negative
    // or past-the-end index, or a scalar, gives nullptr, and json_key_at answers only for objects.
    EXPECT_EQ(json_at(at("a"), -1), nullptr);
    EXPECT_EQ(json_at(at("a"), 2), nullptr);
    EXPECT_EQ(json_as_int(json_at(at("a"), 1)), 2);
    EXPECT_EQ(json_at(at("s"), 0), nullptr);
    EXPECT_EQ(json_as_bool(json_at(r, 8)), true) << "entry i of an object";
    EXPECT_EQ(json_key_at(r, 10), "o"_s);
    EXPECT_EQ(json_key_at(r, 11), std::nullopt);
    EXPECT_EQ(json_key_at(at("a"), 0), std::nullopt);
    EXPECT_EQ(json_get(r, "missing"_s), nullptr);
    EXPECT_EQ(json_get(at("a"), "i"_s), nullptr);

    // The null handle is no node: every getter answers "nothing".
    EXPECT_EQ(json_type(nullptr), -1);
    EXPECT_EQ(json_len(nullptr), -1);
    EXPECT_EQ(json_get(nullptr, "i"_s), nullptr);
    EXPECT_EQ(json_as_float(nullptr), std::nullopt);
}

TEST(JsonBuild, FloatsKeepEveryValue)
{
    JsonRoot a = json_new_array();
    // Builders keep NaN, -inf and -0.0 exactly, and INT64_MIN read as a float is -2^63, yet the
    // writer still prints NaN and the infinities as null.
    json_push(a.get(), json_new_float(std::nan("")));
    json_push(a.get(), json_new_float(-std::numeric_limits<double>::infinity()));
    json_push(a.get(), json_new_float(-0.0));
    json_push(a.get(), json_new_int(INT64_MIN));
    EXPECT_TRUE(std::isnan(*json_as_float(json_at(a.get(), 0))));
    EXPECT_EQ(json_as_float(json_at(a.get(), 1)), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::signbit(*json_as_float(json_at(a.get(), 2))));
    EXPECT_EQ(json_as_float(json_at(a.get(), 3)), -9223372036854775808.0);
    EXPECT_EQ(written(std::move(a)), "[null,null,-0.0,-9223372036854775808]");
}

TEST(JsonBuild, AddingToANonContainerFreesTheValue)
{
    // The sanitizer build sees a leak if a refused value were kept.
    JsonRoot s = json_new_string("text"_s);
    // Pushing into or setting on a string node is refused, the offered value is freed and the
    // string is unchanged. json_set on an array is refused the same way.
    json_push(s.get(), json_new_array());
    json_set(s.get(), "k"_s, json_new_string("v"_s));
    EXPECT_EQ(json_as_string(s.get()), "text"_s);

    JsonRoot a = json_new_array();
    json_set(a.get(), "k"_s, json_new_int(1));
    json_push(a.get(), JsonRoot());  // the null handle adds nothing
    EXPECT_EQ(json_len(a.get()), 0);
    JsonValue* self = a.get();
    // After this push the handle a is empty.
    json_push(self, std::move(a));  // a node pushed into itself is used up
    EXPECT_FALSE(a);
}

TEST(JsonBuild, DeepTreesAreWrittenAndFreedWithoutRecursion)
{
    // Far deeper than the reader accepts: only the builders can make this.
    const int levels = 200000;
    JsonRoot inner = json_new_array();
    // Each pass moves the tree so far into a new outer array, ending with 200000 nested arrays.
    for (int i = 1; i < levels; ++i) {
        JsonRoot outer = json_new_array();
        json_push(outer.get(), std::move(inner));
        inner = std::move(outer);
    }
    // Only the written text is compared, and destroying the tree at the end also goes through
    // every level.
    const std::string text = written(std::move(inner));
    EXPECT_EQ(text, nested(levels, "[", "]"));
}

TEST(JsonEndToEnd, PrettyTextReadsAndWritesBackUnchanged)
{
    const char* text = "{\n"
                       "  \"name\": \"Embankment \\\"B\\\" \xe2\x80\x93 phase 2\",\n"
                       "  \"runFem\": true,\n"
                       "  \"soils\": [\n"
                       "    {\n"
                       "      \"id\": 1,\n"
                       "      \"gamma\": \"19.5\",\n"
                       "      \"phi\": 32.0,\n"
                       "      \"k\": 1e-7,\n"
                       "      \"tags\": []\n"
                       "    },\n"
                       "    {}\n"
                       "  ],\n"
                       "  \"water\": null\n"
                       "}";
    // The writer's pretty layout must match, byte for byte, a hand-written text with escaped
    // quotes, a UTF-8 dash, 32.0, 1e-7 and empty containers.
    EXPECT_EQ(reparsed(text, true), text);
}

}  // namespace
}  // namespace quorin
