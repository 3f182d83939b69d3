// Maps: the table's hash, index growth, insertion order, holders and copy-on-write.
#include <gtest/gtest.h>

#include <string>

#include "quorin-runtime/lib/map.h"

namespace quorin {
namespace {

int64_t slots(const MapObject* m)
{
    return m->table->slots;
}

TEST(Map, KeyHash)
{
    // Expected values worked out independently from the hash's definition.
    const struct {
        const char* key;
        uint64_t hash;
    } strings[] = {
        {"", 0xf8bb92ce26585846ull},
        {"a", 0xcb481cd0d204cd8cull},
        {"abcdefgh", 0x05c70da8614f425aull},   // one whole word, no tail
        {"abcdefghi", 0x38c991d4435dd885ull},  // a word and a one-byte tail
    };
    for (const auto& t : strings) {
        SCOPED_TRACE(t.key);
        const Str k(t.key);
        EXPECT_EQ(map_key_hash(&string_descriptor, &k), t.hash);
    }
    const struct {
        int64_t key;
        uint64_t hash;
    } integers[] = {
        {0, 0},
        {1, 0x9e3779bd8ef1b1deull},
        {-1, 0x61c886458ef1b1dfull},
    };
    for (const auto& t : integers) {
        SCOPED_TRACE(t.key);
        EXPECT_EQ(map_key_hash(descriptor_of<int64_t>(), &t.key), t.hash);
    }
}

TEST(Map, NewMapHasNoIndex)
{
    MapObject* m = map_new(&string_descriptor, descriptor_of<int64_t>());
    EXPECT_EQ(slots(m), 0);
    EXPECT_EQ(m->table->index, nullptr);
    const Str k("k");
    int64_t out = 42;
    EXPECT_FALSE(map_get(m, &k, &out));
    EXPECT_EQ(out, 42) << "a miss leaves the slot alone";
    EXPECT_FALSE(map_contains(m, &k));
    ArrayObject* keys = map_entries_array(m, true);
    EXPECT_EQ(keys->length, 0);
    EXPECT_EQ(keys->capacity, 4);
    EXPECT_EQ(keys->desc, &string_descriptor);
    release(&keys->h);
    release(&m->h);

    const Map<int64_t, double> none;
    EXPECT_FALSE(none.get(1).has_value());
    EXPECT_EQ(none.values().capacity(), 4);
}

TEST(Map, IndexGrowsBeyondThreeQuarters)
{
    const struct {
        int64_t entries, slots;
    } cases[] = {{1, 8},   {6, 8},   {7, 16},  {12, 16}, {13, 32},
                 {24, 32}, {25, 64}, {48, 64}, {49, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        Map<Str, int64_t> m;
        for (int64_t i = 0; i < c.entries; ++i)
            m.set(Str("key" + std::to_string(i)), i);
        EXPECT_EQ(slots(m.raw()), c.slots);
        EXPECT_EQ(m.size(), c.entries);
        // Setting an existing key adds no entry and never grows the index.
        m.set(Str("key0"), -1);
        EXPECT_EQ(slots(m.raw()), c.slots);
        for (int64_t i = 1; i < c.entries; ++i)
            EXPECT_EQ(m.get(Str("key" + std::to_string(i))), i);
    }
}

TEST(Map, ManyKeysKeepInsertionOrder)
{
    // Keys that differ only in their high bits or in one late byte, so that the
    // probe runs through shared index slots.
    Map<int64_t, int64_t> ints;
    Map<Str, int64_t> strs;
    const int64_t n = 5000;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = (i % 2 ? -i : i) * (int64_t(1) << 40);
        ints.set(k, i);
        strs.set(Str("a long common prefix " + std::to_string(n - i)), i);
    }
    ASSERT_EQ(ints.size(), n);
    ASSERT_EQ(strs.size(), n);
    const Array<int64_t> keys = ints.keys();
    const Array<int64_t> values = strs.values();
    for (int64_t i = 0; i < n; ++i) {
        ASSERT_EQ(keys.at(i), (i % 2 ? -i : i) * (int64_t(1) << 40));
        ASSERT_EQ(values.at(i), i);
        ASSERT_EQ(ints.get(keys.at(i)), i);
        ASSERT_EQ(strs.get(Str("a long common prefix " + std::to_string(n - i))), i);
    }
    EXPECT_FALSE(ints.contains(1));
    EXPECT_FALSE(strs.contains(Str("a long common prefix 0")));
    EXPECT_EQ(strs.keys().capacity(), n);
}

TEST(Map, ReplaceKeepsPlaceAndGivesUpOldHolders)
{
    Map<Str, Str> m;
    const Str first_key("b");
    const Str old_value("old");
    m.set(first_key, old_value);
    m.set(Str("a"), Str("other"));
    EXPECT_EQ(old_value.raw()->h.count, 2);

    // Same bytes, another string object: it finds the entry, and the map keeps
    // its own key and lets the one passed in go.
    const Str second_key("b");
    ASSERT_NE(second_key.raw(), first_key.raw());
    m.set(second_key, Str("new"));
    EXPECT_EQ(old_value.raw()->h.count, 1) << "the replaced value is released";
    EXPECT_EQ(second_key.raw()->h.count, 1) << "the key passed in is released";
    EXPECT_EQ(first_key.raw()->h.count, 2) << "the map still holds its first key";

    EXPECT_EQ(m.keys(), (Array<Str>{Str("b"), Str("a")}));
    EXPECT_EQ(m.values(), (Array<Str>{Str("new"), Str("other")}));
    EXPECT_EQ(m.get("b"_s), Str("new")) << "a static literal finds a heap key";
    EXPECT_EQ(m.keys().at(0).raw(), first_key.raw());
}

TEST(Map, GetAndEntriesHandOutNewHolders)
{
    Map<int64_t, Str> m;
    const Str value("shared text");
    m.set(1, value);
    EXPECT_EQ(value.raw()->h.count, 2);
    {
        const std::optional<Str> got = m.get(1);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->raw(), value.raw());
        EXPECT_EQ(value.raw()->h.count, 3);
        const Array<Str> values = m.values();
        EXPECT_EQ(value.raw()->h.count, 4);
    }
    EXPECT_EQ(value.raw()->h.count, 2);
    EXPECT_EQ(m.get(1), "shared text"_s) << "the map's own copy is unchanged";
}

TEST(Map, CopyOnWrite)
{
    Map<int64_t, Str> a;
    for (int64_t i = 0; i < 7; ++i)
        a.set(i, Str("v" + std::to_string(i)));
    Map<int64_t, Str> b = a;
    EXPECT_EQ(a.raw(), b.raw());
    EXPECT_EQ(a.raw()->h.count, 2);

    b.set(3, Str("changed"));
    b.set(100, Str("added"));
    ASSERT_NE(a.raw(), b.raw());
    EXPECT_EQ(a.raw()->h.count, 1);
    EXPECT_EQ(a.size(), 7);
    EXPECT_EQ(a.get(3), "v3"_s);
    EXPECT_FALSE(a.contains(100));
    EXPECT_EQ(b.get(3), "changed"_s);
    EXPECT_EQ(b.get(100), "added"_s);
    EXPECT_EQ(slots(a.raw()), 16);
    EXPECT_EQ(slots(b.raw()), 16);
    // The copy shares the untouched strings with the original.
    EXPECT_EQ(a.get(0)->raw(), b.get(0)->raw());

    // A sole holder changes its map in place.
    MapObject* before = b.raw();
    b.set(101, Str("in place"));
    EXPECT_EQ(b.raw(), before);
}

TEST(Map, HoldsOtherContainers)
{
    // Values with their own holders are cloned on copy and dropped on free; the
    // sanitizer build checks that nothing leaks or is freed twice.
    Map<Str, Map<int64_t, Array<Str>>> outer;
    Map<int64_t, Array<Str>> inner;
    inner.set(1, Array<Str>{Str("x"), Str("y")});
    outer.set(Str("inner"), inner);
    Map<Str, Map<int64_t, Array<Str>>> copy = outer;
    copy.set(Str("second"), inner);
    inner.set(2, Array<Str>{Str("z")});
    EXPECT_EQ(outer.size(), 1);
    EXPECT_EQ(copy.size(), 2);
    EXPECT_EQ(outer.get("inner"_s)->size(), 1) << "the stored map was shared, then detached";
    EXPECT_EQ(outer.get("inner"_s)->get(1)->at(1), "y"_s);

    Array<Map<Str, int64_t>> list;
    Map<Str, int64_t> m;
    m.set(Str("k"), 5);
    list.push(m);
    list.push(m);
    EXPECT_EQ(m.raw()->h.count, 3);
}

}  // namespace
}  // namespace quorin
