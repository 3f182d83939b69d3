// UTF-8 well-formedness, character starts and the lossy cleaning used by fatal
// messages.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "quorin-runtime/lib/utf8.h"

namespace quorin {
namespace {

TEST(Utf8, ValidityAndReplacement)
{
    const struct {
        const char* what;
        std::string in;
        bool valid;
        std::string cleaned;
    } cases[] = {
        {"ASCII", "plain", true, "plain"},
        {"empty", "", true, ""},
        {"two-byte letter", "caf\xc3\xa9", true, "caf\xc3\xa9"},
        {"four-byte emoji", "\xf0\x9f\x98\x80", true, "\xf0\x9f\x98\x80"},
        {"stray byte",
         "a\xff"
         "b",
         false,
         "a\xef\xbf\xbd"
         "b"},
        {"cut short: one replacement", "\xe2\x82", false, "\xef\xbf\xbd"},
        {"surrogate: three replacements", "\xed\xa0\x80", false,
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong slash", "\xc0\xaf", false, "\xef\xbf\xbd\xef\xbf\xbd"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false,
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(is_valid_utf8(c.in), c.valid);
        char buf[64];
        size_t n = 0;
        append_utf8_lossy(c.in, buf, sizeof buf, n);
        EXPECT_EQ(std::string(buf, n), c.cleaned);
    }
}

// Each length, at the edges of its range, decoded at an offset into the text.
TEST(Utf8, DecodesWellFormedSequences)
{
    struct Case {
        const char* in;
        char32_t code;
    };
    const Case cases[] = {
        {"\x7f", U'\x7f'},
        {"\xc2\x80", U'\x80'},
        {"\xdf\xbf", U'\x7ff'},
        {"\xe0\xa0\x80", U'\x800'},
        {"\xef\xbf\xbd", U'\xfffd'},
        {"\xf0\x90\x80\x80", U'\x10000'},
        {"\xf4\x8f\xbf\xbf", U'\x10ffff'},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("a") + c.in;
        SCOPED_TRACE(text);
        size_t bad = 0;
        const size_t n = utf8_sequence(text, 1, bad);
        ASSERT_EQ(n, text.size() - 1);
        EXPECT_EQ(utf8_decode(text, 1, n), c.code);
    }
}

// A caret or a cut never lands inside a well-formed sequence, while each byte
// of an ill-formed one stands alone.
TEST(Utf8, CharacterStarts)
{
    const std::string text =
        "a\xc3\xa9\xf0\x9f\x98\x80\xe2\x82z";  // a é 😀, a cut-short sequence, z
    const size_t starts[] = {0, 1, 1, 3, 3, 3, 3, 7, 8, 9, 10, 10};
    for (size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(utf8_char_start(text, i), starts[i]);
    }
    EXPECT_EQ(utf8_char_start("\x80\x80", 1), 1u) << "stray continuation bytes";
    EXPECT_EQ(utf8_char_start("", 5), 0u);
}

}  // namespace
}  // namespace quorin
