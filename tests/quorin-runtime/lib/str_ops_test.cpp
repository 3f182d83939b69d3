// The text builtins: counting, search, building, characters, case, trimming,
// replacing, line breaks and splitting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/str_ops.h"

#include <unicode/uchar.h>

namespace quorin {
namespace {

std::vector<std::string> texts(const Array<Str>& a)
{
    std::vector<std::string> r;
    for (const Str& s : a)
        r.push_back(s.std_string());
    return r;
}

TEST(StrOps, CountsCharactersAndBytes)
{
    struct Case {
        const char* what;
        const char* text;
        int64_t chars, bytes;
    } const cases[] = {
        {"empty", "", 0, 0},
        {"ASCII", "slope", 5, 5},
        {"two-byte e acute", "\xc3\xa9", 1, 2},
        {"one, two, three and four bytes", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 4, 10},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Str s(t.text);
        EXPECT_EQ(str_char_count(s), t.chars);
        EXPECT_EQ(str_byte_len(s), t.bytes);
    }
}

TEST(StrOps, StartsEndsContains)
{
    struct Case {
        const char* s;
        const char* t;
        bool starts, ends, contains;
    } const cases[] = {
        {"", "", true, true, true},         {"abc", "", true, true, true},
        {"abc", "abc", true, true, true},   {"abc", "ab", true, false, true},
        {"abc", "bc", false, true, true},   {"abc", "b", false, false, true},
        {"ab", "abc", false, false, false}, {"abc", "B", false, false, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.s) + " / " + t.t);
        const Str s(t.s), u(t.t);
        EXPECT_EQ(str_starts_with(s, u), t.starts);
        EXPECT_EQ(str_ends_with(s, u), t.ends);
        EXPECT_EQ(str_contains(s, u), t.contains);
    }
}

TEST(StrOps, ConcatAndJoin)
{
    EXPECT_EQ(str_concat(nullptr, 0), "");
    EXPECT_EQ(str_concat({"F = "_s, Str(), "1.25"_s}), "F = 1.25");

    struct Case {
        const char* what;
        std::vector<const char*> items;
        const char* sep;
        const char* joined;
    } const cases[] = {
        {"no elements", {}, ", ", ""},
        {"one element", {"clay"}, ", ", "clay"},
        {"three elements", {"clay", "sand", "rock"}, ", ", "clay, sand, rock"},
        {"empty separator", {"a", "b"}, "", "ab"},
        {"empty elements keep their separators", {"", "", ""}, "|", "||"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Array<Str> a;
        for (const char* s : t.items)
            a.push(Str(s));
        const Str joined = str_join(a, Str(t.sep));
        EXPECT_EQ(joined, t.joined);
        EXPECT_EQ(joined.raw()->h.free_fn, str_free) << "an exact-size result";
    }
}

TEST(StrOps, BuiltinsReturnANewStringEvenWhenEqual)
{
    // The caller owns every result: a builtin never hands back its argument.
    const Str s("abc");
    Array<Str> one;
    one.push(s);
    const Str results[] = {
        str_trim(s),        str_replace(s, Str(), "x"_s), str_substring(s, 0, 3),
        str_concat({s}),    str_join(one, ","_s),         str_lower(s),
        str_upper("ABC"_s),
    };
    for (const Str& r : results) {
        SCOPED_TRACE(r.std_string());
        EXPECT_NE(r.raw(), s.raw());
        EXPECT_EQ(r.raw()->h.count, 1);
        EXPECT_EQ(r.raw()->h.free_fn, str_free);
    }
}

TEST(StrOps, CharsSplitsIntoScalarValues)
{
    const Array<Str> none = str_chars(Str());
    EXPECT_EQ(none.size(), 0);
    const Array<Str> chars = str_chars(Str("a\xc3\xa9\xf0\x9f\x98\x80z"));
    EXPECT_EQ(texts(chars), (std::vector<std::string>{"a", "\xc3\xa9", "\xf0\x9f\x98\x80", "z"}));
    EXPECT_EQ(chars.raw()->desc, &string_descriptor);
}

TEST(StrOps, SubstringClampsCharacterIndices)
{
    const Str s("h\xc3\xa9llo");  // "héllo": 5 characters, 6 bytes
    struct Case {
        const char* what;
        int64_t a, b;
        const char* expected;
    } const cases[] = {
        {"whole", 0, 5, "h\xc3\xa9llo"},
        {"counts characters, not bytes", 1, 3, "\xc3\xa9l"},
        {"negative start starts at 0", -3, 2, "h\xc3\xa9"},
        {"end beyond the text stops at the end", 2, 100, "llo"},
        {"start equal to end", 3, 3, ""},
        {"start after end", 4, 1, ""},
        {"start at the character count", 5, 9, ""},
        {"start beyond the text", 10, 20, ""},
        {"extreme indices", INT64_MIN, INT64_MAX, "h\xc3\xa9llo"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(str_substring(s, t.a, t.b), t.expected);
    }
}

TEST(StrOps, CaseUsesFullMappingsAndFinalSigma)
{
    struct Case {
        const char* what;
        const char* text;
        const char* upper;
        const char* lower;
    } const cases[] = {
        {"ASCII", "Slope 2:1", "SLOPE 2:1", "slope 2:1"},
        {"sharp s upper-cases to SS",
         "stra\xc3\x9f"
         "e",
         "STRASSE",
         "stra\xc3\x9f"
         "e"},
        {"word-final capital sigma", "\xce\x9f\xce\x94\xce\x9f\xce\xa3",           // ΟΔΟΣ
         "\xce\x9f\xce\x94\xce\x9f\xce\xa3", "\xce\xbf\xce\xb4\xce\xbf\xcf\x82"},  // οδος, final ς
        {"sigma inside a word", "\xce\xa3\xce\x91",                                // ΣΑ
         "\xce\xa3\xce\x91", "\xcf\x83\xce\xb1"},                                  // σα
        {"lone sigma is not final", "\xce\xa3", "\xce\xa3", "\xcf\x83"},
        {"final sigma before punctuation", "\xce\x91\xce\xa3.",  // ΑΣ.
         "\xce\x91\xce\xa3.", "\xce\xb1\xcf\x82."},
        {"dotted capital I in the root locale", "\xc4\xb0",  // İ lower-cases to i + U+0307
         "\xc4\xb0", "i\xcc\x87"},
        {"small i upper-cases to plain I", "i", "I", "i"},
        {"empty", "", "", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(str_upper(Str(t.text)), t.upper);
        EXPECT_EQ(str_lower(Str(t.text)), t.lower);
    }
}

TEST(StrOps, CaseKeepsIllFormedBytes)
{
    // Byte strings share the layout; no byte may be lost by a case change.
    const Str s(std::string_view("a\xff"
                                 "b\xc3",
                                 4));
    EXPECT_EQ(str_upper(s), std::string_view("A\xff"
                                             "B\xc3",
                                             4));
    EXPECT_EQ(str_lower(s), std::string_view("a\xff"
                                             "b\xc3",
                                             4));
}

TEST(StrOps, TrimRemovesWhiteSpaceOnly)
{
    struct Case {
        const char* what;
        const char* text;
        const char* trimmed;
    } const cases[] = {
        {"nothing to trim", "12.5", "12.5"},
        {"ASCII controls and space", " \t\n\v\f\r12.5 \r\n", "12.5"},
        {"inner text unchanged", "  a \t b  ", "a \t b"},
        {"next line and no-break space", "\xc2\x85\xc2\xa0x\xc2\xa0", "x"},
        {"ogham space, en quad, hair space", "\xe1\x9a\x80\xe2\x80\x80x\xe2\x80\x8a", "x"},
        {"line and paragraph separators", "\xe2\x80\xa8x\xe2\x80\xa9", "x"},
        {"narrow, medium math and ideographic spaces", "\xe2\x80\xafx\xe2\x81\x9f\xe3\x80\x80",
         "x"},
        {"zero width space is not white space", "\xe2\x80\x8bx\xe2\x80\x8b",
         "\xe2\x80\x8bx\xe2\x80\x8b"},
        {"only white space", " \t\xe3\x80\x80\n", ""},
        {"empty", "", ""},
        {"ill-formed bytes stay", "\xa0 x \xc2", "\xa0 x \xc2"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(str_trim(Str(t.text)), t.trimmed);
    }
}

TEST(StrOps, WhiteSpaceListMatchesTheUnicodeProperty)
{
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (is_white_space(char32_t(c)) != bool(u_isUWhiteSpace(c)))
            ADD_FAILURE() << "U+" << std::hex << c;
    }
}

TEST(StrOps, ReplaceIsLeftmostAndNonOverlapping)
{
    struct Case {
        const char* what;
        const char* s;
        const char* pattern;
        const char* replacement;
        const char* expected;
    } const cases[] = {
        {"non-overlapping", "aaa", "aa", "b", "ba"},
        {"empty pattern copies", "abc", "", "x", "abc"},
        {"every occurrence", "a-b-c", "-", ", ", "a, b, c"},
        {"empty replacement deletes", "a-b-c", "-", "", "abc"},
        {"replacement holding the pattern is not rescanned", "aba", "a", "aa", "aabaa"},
        {"pattern longer than the text", "ab", "abc", "x", "ab"},
        {"whole text", "abc", "abc", "", ""},
        {"multi-byte pattern",
         "1\xc2\xb7"
         "2\xc2\xb7"
         "3",
         "\xc2\xb7", "*", "1*2*3"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(str_replace(Str(t.s), Str(t.pattern), Str(t.replacement)), t.expected);
    }
}

TEST(StrOps, LineBreaksBecomeSpaces)
{
    struct Case {
        const char* what;
        std::string_view s;
        std::string_view expected;
    } const cases[] = {
        {"LF, CR and CR LF: one space each", "a\nb\rc\r\nd", "a b c d"},
        {"LF CR is two breaks", "a\n\rb", "a  b"},
        {"VT, FF and NEL", "a\vb\fc\u0085d", "a b c d"},
        {"U+2028 and U+2029", "a\u2028b\u2029c", "a b c"},
        {"breaks at the ends and in a row", "\n\u2028a\r", "  a "},
        {"a text without a break is kept", "tab\there \u00b7 U+2027\u2027",
         "tab\there \u00b7 U+2027\u2027"},
        {"bytes that are no whole break are kept", "\xC2\x84\xE2\x80\xAA\xE2\x80",
         "\xC2\x84\xE2\x80\xAA\xE2\x80"},
        {"empty", "", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(line_breaks_as_spaces(Str(t.s)).view(), t.expected);
    }
}

TEST(StrOps, SplitKeepsEmptyFields)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        const char* s;
        const char* sep;
        V fields;
    } const cases[] = {
        {"empty text gives one empty field", "", ",", {""}},
        {"empty text at an empty separator gives none", "", "", {}},
        {"trailing separator", "a,b,", ",", {"a", "b", ""}},
        {"inner empty field", "a,,b", ",", {"a", "", "b"}},
        {"separators at both ends", ",a,", ",", {"", "a", ""}},
        {"no separator", "abc", ",", {"abc"}},
        {"multi-byte separator, leftmost first", "a--b---c", "--", {"a", "b", "-c"}},
        {"empty separator gives characters", "a\xc3\xa9", "", {"a", "\xc3\xa9"}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const Array<Str> a = str_split(Str(t.s), Str(t.sep));
        EXPECT_EQ(texts(a), t.fields);
        EXPECT_EQ(a.raw()->desc, &string_descriptor);
    }
}

}  // namespace
}  // namespace quorin
