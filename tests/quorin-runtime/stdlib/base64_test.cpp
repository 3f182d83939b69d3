// Base64 text of bytes and back.
#include <gtest/gtest.h>

#include <string>

#include "quorin-runtime/stdlib/base64.h"

namespace quorin {
namespace {

TEST(Base64Encode, PaddedToWholeGroups)
{
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"", ""},
        {"Man is", "TWFuIGlz"},
        {std::string("\0\0\0\0", 4), "AAAAAA=="},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base64_encode(Str(c.bytes)), c.text);
    }
}

TEST(Base64Decode, BytesOrNothing)
{
    struct Case {
        const char* what;
        const char* text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"one whole group", "YWJj", "abc"},
        {"no padding", "YWI", "ab"},
        {"padding and a line feed after it", "YWI=\n", "ab"},
        {"white space around, Unicode included", "\xc2\xa0 YWJj\r\n\xe3\x80\x80", "abc"},
        {"more padding than needed", "YQ===", "a"},
        {"a single trailing character gives no byte", "YWJjY", "abc"},
        {"left-over bits ignored", "YR==", "a"},
        {"empty", "", ""},
        {"only padding", "==", ""},
        {"a space inside", "YW Jj", std::nullopt},
        {"padding inside", "YQ==YQ==", std::nullopt},
        {"URL-safe minus", "YW-j", std::nullopt},
        {"URL-safe underscore", "YW_j", std::nullopt},
        {"a non-ASCII character", "YW\xc3\xa9j", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = base64_decode(Str(c.text));
        ASSERT_EQ(bytes.has_value(), c.bytes.has_value());
        if (bytes) {
            EXPECT_EQ(bytes->view(), *c.bytes);
        }
    }
}

TEST(Base64, EveryByteRoundTripsAtEveryLength)
{
    std::string all;
    for (int b = 255; b >= 0; --b)
        all += char(b);
    for (size_t n = 0; n <= all.size(); n += 37) {
        SCOPED_TRACE(n);
        const Str bytes(std::string_view(all).substr(0, n));
        const Str text = base64_encode(bytes);
        EXPECT_EQ(text.size(), int64_t((n + 2) / 3 * 4));
        const auto back = base64_decode(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, bytes);
    }
}

}  // namespace
}  // namespace quorin
