// Reference counts, boxes, descriptors and closures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/str.h"

namespace quorin {
namespace {

int g_frees = 0;
// Counts calls, so the tests can tell whether and how often an object was freed.
void counting_free(HeapObject*)
{
    ++g_frees;
}

TEST(Heap, RetainAndReleaseSkipNullAndStatic)
{
    retain(nullptr);
    release(nullptr);
    g_frees = 0;
    // A count of -1 marks an object that is never counted: retain and release leave it at -1, and
    // its free function is never called.
    HeapObject fixed{-1, counting_free};
    retain(&fixed);
    release(&fixed);
    release(&fixed);
    EXPECT_EQ(fixed.count, -1);
    EXPECT_EQ(g_frees, 0);

    HeapObject counted{1, counting_free};
    retain(&counted);
    EXPECT_EQ(counted.count, 2);
    release(&counted);
    EXPECT_EQ(g_frees, 0);
    // The count goes 1, 2, 1, 0. Only the release that reaches 0 calls counting_free, and it does
    // so once.
    release(&counted);
    EXPECT_EQ(g_frees, 1);
}

struct Plain {
    double x = 0;
    int64_t n = 0;
};  // no ==: boxes of it are all equal

struct Named {
    Str name;
    double value = 0;
    bool operator==(const Named&) const = default;
};

TEST(Box, EqualityRules)
{
    // Two null boxes are equal, and a null box equals no other. For a payload type without ==, any
    // two non-null boxes are equal, while Named compares its fields.
    Box<Plain> a(Plain{1, 2}), b(Plain{3, 4});
    Box<Plain> none1, none2;
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(none1 == none2) << "two null boxes";
    EXPECT_FALSE(a == none1) << "one null box";
    EXPECT_TRUE(a == b) << "a type without equality";

    Box<Named> n1(Named{Str("x"), 1}), n2(Named{Str("x"), 1}), n3(Named{Str("y"), 1});
    EXPECT_TRUE(n1 == n2);
    EXPECT_FALSE(n1 == n3);
}

TEST(Box, SharedBetweenHoldersAndDropsItsPayload)
{
    Str text("payload text that lives on the heap");
    {
        // The payload holds a copy of text, retaining it to a count of 2. Copying the Box shares
        // the one record rather than cloning it, so a write through b is seen through a.
        Box<Named> a(Named{text, 1});
        EXPECT_EQ(text.raw()->h.count, 2);
        Box<Named> b = a;
        b->value = 7;
        EXPECT_EQ(a->value, 7) << "every holder sees the same record";
        EXPECT_EQ(a.raw()->h.count, 2);
    }
    EXPECT_EQ(text.raw()->h.count, 1) << "freeing the box released its string";
}

// A record known only by its payload address (a View's state) gets another holder.
TEST(Box, SharingAPayloadAddsAHolder)
{
    Str text("payload text that lives on the heap");
    Box<Named> first(Named{text, 1});
    {
        // sharing takes the payload address inside first and makes a second holder of the same
        // object, raising its count to 2, so resetting first leaves the record alive.
        Box<Named> second = Box<Named>::sharing(&*first);
        EXPECT_EQ(second.raw(), first.raw());
        EXPECT_EQ(first.raw()->h.count, 2);
        first = Box<Named>();
        EXPECT_EQ(second->name, text) << "the sharing holder keeps the record";
    }
    EXPECT_EQ(text.raw()->h.count, 1);
}

TEST(Descriptor, SlotsFollowTheValueType)
{
    const TypeDescriptor* i = descriptor_of<int64_t>();
    EXPECT_EQ(i->kind, kind_integer);
    EXPECT_EQ(i->clone, nullptr);
    const int64_t v = -5;
    // An integer hashes to its own bits, so -5 gives 2^64 - 5. Integers have no clone slot.
    EXPECT_EQ(i->hash(&v), uint64_t(-5));

    const TypeDescriptor* f = descriptor_of<double>();
    const double nan = std::nan(""), one = 1.0;
    EXPECT_FALSE(f->eq(&nan, &nan));
    // For doubles, NaN is unequal to itself, cmp gives 0 for an unordered pair, and there is no
    // hash slot.
    EXPECT_EQ(f->cmp(&nan, &one), 0) << "unordered compares as equal";
    EXPECT_EQ(f->hash, nullptr);

    EXPECT_EQ(descriptor_of<Str>(), &string_descriptor);
    EXPECT_EQ(string_descriptor.kind, kind_string);
    EXPECT_EQ(descriptor_of<Plain>()->eq, nullptr);
    // Named has a drop slot, since its Str member must be released.
    EXPECT_NE(descriptor_of<Named>()->drop, nullptr);
}

TEST(Box, HoldsARecordThatCannotBeCopied)
{
    struct Owner {
        std::unique_ptr<int> resource;
    };
    Box<Owner> a(Owner{std::make_unique<int>(5)});
    Box<Owner> b = a;
    EXPECT_EQ(*b->resource, 5) << "holders share the one record";
    EXPECT_NE(descriptor_of<Owner>()->drop, nullptr);
    // Holders share the record without copying it. Only an explicit clone through the descriptor
    // is refused, and it ends the process.
    EXPECT_DEATH(descriptor_of<Owner>()->clone(box_payload(a.raw())), "owns a resource alone");
}

TEST(Closure, CapturesNothingOrABoxedEnvironment)
{
    auto twice = make_closure<int64_t(int64_t)>([](int64_t x) { return 2 * x; });
    // A lambda with no captures gets no environment.
    EXPECT_EQ(twice.environment(), nullptr);
    auto copy = twice;
    EXPECT_EQ(copy(21), 42);

    Str prefix("n = ");
    auto label = make_closure<Str(int64_t)>([prefix](int64_t n) {
        Str s = prefix;
        s.append(std::to_string(n));
        return s;
    });
    ASSERT_NE(label.environment(), nullptr);
    // The captured prefix is a second holder of its string. Copies of the closure share one
    // environment, which counts 2 while held exists.
    EXPECT_EQ(prefix.raw()->h.count, 2);
    {
        auto held = label;
        EXPECT_EQ(label.environment()->h.count, 2);
        EXPECT_EQ(held(3), "n = 3");
    }
    EXPECT_EQ(label.environment()->h.count, 1);
    label = {};
    EXPECT_EQ(prefix.raw()->h.count, 1) << "dropping the closure released its captures";
}

}  // namespace
}  // namespace quorin
