// Arrays: capacity rules, copy-on-write, bounds and the stable sort.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quorin-runtime/lib/array.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {
namespace {

// Pushes 0 to n-1 one at a time, so the result has the capacity that push growth gives: 4 for up
// to four elements, then 8 after a fifth push.
Array<int64_t> numbers(int64_t n)
{
    Array<int64_t> a;
    for (int64_t i = 0; i < n; ++i)
        a.push(i);
    return a;
}

// Requests below 4, zero and negative ones included, get capacity 4, and larger requests are kept
// exactly: -3 gives 4 and 5 gives 5.
TEST(Array, NewCapacity)
{
    const struct {
        int64_t requested, capacity;
    } cases[] = {{0, 4}, {1, 4}, {4, 4}, {-3, 4}, {5, 5}};
    for (const auto& c : cases) {
        ArrayObject* a = array_new(descriptor_of<int64_t>(), c.requested);
        EXPECT_EQ(a->capacity, c.capacity) << c.requested;
        // No Array owns the raw object from array_new, so its reference is given back by hand.
        release(&a->h);
    }
}

TEST(Array, PushGrowth)
{
    Array<int64_t> a = numbers(4);
    EXPECT_EQ(a.capacity(), 4);
    a.push(4);
    EXPECT_EQ(a.capacity(), 8) << "fifth element doubles";

    Array<int64_t> five = numbers(5);
    // other shares five's buffer. Its push detaches it into a copy whose capacity equals its
    // length, 5, and then doubles that to 10 for the sixth element.
    Array<int64_t> other = five;
    other.push(5);  // copy of a 5-element array has capacity 5, then doubles
    EXPECT_EQ(other.capacity(), 10);
    EXPECT_EQ(five.size(), 5) << "the other holder's array is unchanged";
    EXPECT_EQ(other.size(), 6);
}

TEST(Array, CopyOnWriteOfStrings)
{
    Array<Str> a{Str("one"), Str("two")};
    // The copy shares a's buffer until b.set writes, which detaches b. Untouched elements are
    // shared strings, each retained once more, so "two" ends with a count of 2.
    Array<Str> b = a;
    b.set(0, Str("uno"));
    EXPECT_EQ(a.at(0), "one");
    EXPECT_EQ(b.at(0), "uno");
    EXPECT_EQ(a.at(1).raw(), b.at(1).raw()) << "the copy shares its strings";
    EXPECT_EQ(a.at(1).raw()->h.count, 2);
    EXPECT_EQ(a.raw()->desc, &string_descriptor);
}

TEST(Array, InsertRemoveConcat)
{
    Array<int64_t> a = numbers(3);
    // Index 3 equals the length, which insert takes as an append; index 4 is out of range, as the
    // death test shows.
    a.insert(3, 9);  // at the length: appends
    a.insert(0, 7);
    EXPECT_EQ(a, (Array<int64_t>{7, 0, 1, 2, 9}));
    EXPECT_EQ(a.remove(1), 0);
    EXPECT_EQ(a, (Array<int64_t>{7, 1, 2, 9}));

    Array<int64_t> one{5};
    const int64_t cap = one.capacity();
    EXPECT_EQ(one.remove(0), 5);
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(one.capacity(), cap) << "removing never shrinks";

    Array<Str> s1{Str("a")}, s2{Str("b"), Str("c")};
    // concat retains each element it takes from either side, so s2's "b" is held by both s2 and s,
    // giving a count of 2.
    Array<Str> s = s1.concat(s2);
    EXPECT_EQ(s, (Array<Str>{Str("a"), Str("b"), Str("c")}));
    EXPECT_EQ(s2.at(0).raw()->h.count, 2) << "concatenation clones b's elements";
}

TEST(Array, Filled)
{
    // Three elements still get the minimum capacity of 4. Each element retains the one string, so
    // its count is 3. Counts of zero or below give an empty array.
    Array<Str> names = Array<Str>::filled(3, Str("same text"));
    EXPECT_EQ(names, (Array<Str>{Str("same text"), Str("same text"), Str("same text")}));
    EXPECT_EQ(names.capacity(), 4);
    EXPECT_EQ(names.at(0).raw()->h.count, 3) << "each element holds the string";
    EXPECT_TRUE(Array<double>::filled(0, 1.0).empty());
    EXPECT_TRUE(Array<double>::filled(-2, 1.0).empty());
}

// Filled in steps into the room made for it: no growth and no move between the
// steps; a shared array is detached first, and each copy holds its string.
TEST(Array, PushFilledInSteps)
{
    Array<double> a = Array<double>::with_capacity(10);
    const double* buffer = a.data();
    // 4 plus 6 fills the ten reserved slots exactly, and counts of zero or below add nothing, so
    // the buffer is never reallocated.
    a.push_filled(4, 0.0);
    a.push_filled(0, 1.0);
    a.push_filled(-3, 1.0);
    a.push_filled(6, 2.5);
    EXPECT_EQ(a, (Array<double>{0, 0, 0, 0, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5}));
    EXPECT_EQ(a.capacity(), 10);
    EXPECT_EQ(a.data(), buffer);

    const Array<double> kept = a;
    // kept shares a's full buffer, so this push detaches a and grows it to 11, exactly the room
    // needed rather than a doubled capacity.
    a.push_filled(1, 7.0);
    EXPECT_EQ(kept.size(), 10);
    EXPECT_EQ(a.size(), 11);
    EXPECT_EQ(a.capacity(), 11) << "grown to exactly the room needed";

    Array<Str> names;
    names.push_filled(2, Str("same text"));
    EXPECT_EQ(names, (Array<Str>{Str("same text"), Str("same text")}));
    EXPECT_EQ(names.at(0).raw()->h.count, 2) << "each element holds the string";
}

// With no operator==, arrays of it compare equal whenever their lengths match, and contains finds
// nothing.
struct NoEq {
    int64_t v;
};

TEST(Array, EqualityAndContains)
{
    EXPECT_TRUE(Array<int64_t>() == Array<int64_t>::with_capacity(3)) << "two empty arrays";
    Array<NoEq> x{{1}, {2}}, y{{3}, {4}};
    EXPECT_TRUE(x == y) << "a type without equality compares lengths only";
    EXPECT_FALSE(x.contains(NoEq{1})) << "contains on a type without equality";
    Array<double> d{1.0, std::nan("")};
    EXPECT_TRUE(d.contains(1.0));
    // contains and == compare elements with ==, and NaN is unequal to itself, so the NaN is never
    // found and d is unequal to d.
    EXPECT_FALSE(d.contains(std::nan("")));
    EXPECT_FALSE(d == d) << "NaN is unequal to itself";
}

// tag keeps the element's place in the input, so a stable sort must leave equal keys in rising tag
// order.
struct Keyed {
    double key;
    int64_t tag;
};

TEST(Array, SortIsStableBothWays)
{
    for (int64_t n : {0, 1, 2, 7, 20, 21, 200}) {
        SCOPED_TRACE(n);
        Array<Keyed> a;
        for (int64_t i = 0; i < n; ++i)
            a.push(Keyed{double((i * 7) % 5), i});
        int calls = 0;
        Array<Keyed> up = a.sort_by([&](const Keyed& x, const Keyed& y) {
            ++calls;
            return x.key < y.key;
        });
        // Fewer than two elements need no comparison at all.
        if (n < 2) {
            EXPECT_EQ(calls, 0);
        }
        ASSERT_EQ(up.size(), n);
        for (int64_t i = 1; i < n; ++i) {
            const Keyed &p = up.at(i - 1), &q = up.at(i);
            EXPECT_TRUE(p.key < q.key || (p.key == q.key && p.tag < q.tag));
        }
        // A descending sort still keeps ties in input order, so tags rise within each key.
        Array<Keyed> down = a.sort_by([](const Keyed& x, const Keyed& y) { return x.key > y.key; });
        for (int64_t i = 1; i < n; ++i) {
            const Keyed &p = down.at(i - 1), &q = down.at(i);
            EXPECT_TRUE(p.key > q.key || (p.key == q.key && p.tag < q.tag));
        }
        if (n > 0) {
            EXPECT_EQ(a.at(0).tag, 0) << "the input is unchanged";
        }
    }
}

TEST(Array, SortSurvivesAComparatorThatIsNoOrder)
{
    // NaN with <=, and a comparator that always answers true: some arrangement,
    // every element present once, nothing read out of bounds.
    for (int64_t n : {5, 20, 21, 333}) {
        Array<double> a;
        for (int64_t i = 0; i < n; ++i)
            a.push(i % 3 == 0 ? std::nan("") : double(n - i));
        // Neither comparator is a strict order. The check is only that r holds the same elements,
        // shown by an equal NaN count and an equal sum of the rest; s is checked for its length
        // only.
        Array<double> r = a.sort_by([](double x, double y) { return x <= y || std::isnan(x); });
        Array<double> s = a.sort_by([](double, double) { return true; });
        ASSERT_EQ(r.size(), n);
        ASSERT_EQ(s.size(), n);
        double sum_a = 0, sum_r = 0;
        int nan_a = 0, nan_r = 0;
        for (int64_t i = 0; i < n; ++i) {
            if (std::isnan(a.at(i)))
                ++nan_a;
            else
                sum_a += a.at(i);
            if (std::isnan(r.at(i)))
                ++nan_r;
            else
                sum_r += r.at(i);
        }
        EXPECT_EQ(nan_a, nan_r);
        EXPECT_EQ(sum_a, sum_r);
    }
}

TEST(ArrayDeathTest, IndexMessages)
{
    Array<int64_t> three = numbers(3);
    Array<int64_t> one = numbers(1);
    // The message names the index and the length, uses "item" for a length of 1 and ends with a "
    // --> file:line:column" line naming the call site in this file. The exit status is 101.
    EXPECT_EXIT(three.at(3), testing::ExitedWithCode(101),
                "^error: index 3 is out of range for a list of 3 items\n --> "
                ".*array_test.cpp:[0-9]+:[0-9]+\n$");
    EXPECT_EXIT(one.at(1), testing::ExitedWithCode(101),
                "index 1 is out of range for a list of 1 item\n");
    EXPECT_EXIT(three.at(-1), testing::ExitedWithCode(101),
                "index -1 is out of range for a list of 3 items\n");
    EXPECT_EXIT(three.insert(4, 0), testing::ExitedWithCode(101),
                "index 4 is out of range for a list of 3 items\n");
    EXPECT_EXIT(Array<int64_t>().remove(0), testing::ExitedWithCode(101),
                "index 0 is out of range for a list of 0 items\n");
}

}  // namespace
}  // namespace quorin
