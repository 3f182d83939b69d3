// The string layout: literals, appending, equality, order and hash.
#include <gtest/gtest.h>

#include "quorin-runtime/lib/str.h"

namespace quorin {
namespace {

TEST(StrCore, LiteralsAreStatic)
{
    Str a = "abc"_s;
    Str b = a;
    EXPECT_EQ(a.raw()->h.count, -1);
    EXPECT_EQ(a.raw(), ("abc"_s).raw()) << "one static object per literal";
    EXPECT_EQ(b, "abc");
    EXPECT_EQ(Str().size(), 0);
}

TEST(StrCore, AppendGrowsInPlaceOnlyWhenSoleHolder)
{
    Str s = "ab"_s;
    s += "c"_s;
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(s.raw()->h.free_fn, growable_str_free);
    StrObject* block = s.raw();
    s.append("defghijklmnop");  // 16 bytes: still fits the first capacity
    EXPECT_EQ(s.raw(), block);
    s.append("q");  // 17 bytes: capacity 32
    EXPECT_EQ(s, "abcdefghijklmnopq");

    Str shared = s;
    s.append("r");
    EXPECT_EQ(shared, "abcdefghijklmnopq") << "a shared string is never changed";
    EXPECT_EQ(s, "abcdefghijklmnopqr");

    Str self = "xy"_s;
    self += self;
    self += self;
    EXPECT_EQ(self, "xyxyxyxy");
}

TEST(StrCore, AppendToItselfWhenTheBlockMoves)
{
    // A growable string of 16 bytes fills its capacity: doubling it resizes the
    // block, so the appended bytes must not be read from the old one.
    Str s = "0123456789"_s;
    s.append("abcdef");
    ASSERT_EQ(s.raw()->h.free_fn, growable_str_free);
    s += s;
    EXPECT_EQ(s, "0123456789abcdef0123456789abcdef");
    s += "x"_s;  // 33 bytes: capacity 64
    StrObject* block = s.raw();
    s.append(std::string(31, 'y'));  // 64 bytes: fills the capacity in place
    s += Str();
    EXPECT_EQ(s.raw(), block);
    EXPECT_EQ(s.size(), 64);
}

TEST(StrCore, GrowableCapacityRule)
{
    const struct {
        int64_t len, cap;
    } cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {1000, 1024}, {1024, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(growable_capacity(c.len), c.cap) << c.len;
}

TEST(StrCore, OrderAndHash)
{
    EXPECT_LT(Str("ab"), Str("abc")) << "shorter first on a common prefix";
    EXPECT_LT(Str("ab"), Str("b"));
    EXPECT_GT(Str("\xc3\xa9"), Str("z")) << "bytes compare unsigned";
    EXPECT_EQ(Str("").hash(), 0xcbf29ce484222325ull);
    EXPECT_EQ(Str("a").hash(), 0xaf63dc4c8601ec8cull);  // published FNV-1a 64 test vector
}

}  // namespace
}  // namespace quorin
