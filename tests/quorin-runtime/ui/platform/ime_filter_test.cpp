// Keys through an input method's filter: which commits become a key's text,
// which go to the host as commits, which keys are swallowed; and the
// composition cursor from characters to bytes.
#include "quorin-runtime/ui/platform/ime_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorin {
namespace {

// Each case runs one key through begin_key_filter, its commits and end_key_filter on a fresh
// filter. As the cases read them, the outcome's three parts are a commit for the host ahead of the
// key, whether the key is delivered, and the key's text.
TEST(ImeKeyFilter, CommitsDuringTheFilterAreTheKeysTextAndOthersAreCommits)
{
    struct Case {
        const char* what;
        bool pressed;
        std::vector<const char*> commits;  // made while the key is filtered
        bool filtered;
        KeyFilterOutcome outcome;
    };
    const Case cases[] = {
        {"a plain key commits its character", true, {"a"}, true, {std::nullopt, true, "a"}},
        {"a dead key then a letter: both commits",
         true,
         {"`", "x"},
         true,
         {std::nullopt, true, "`x"}},
        {"a dead key or a composition step", true, {}, true, {std::nullopt, false, std::nullopt}},
        {"an empty commit is none", true, {""}, true, {std::nullopt, false, std::nullopt}},
        {"a key the method passes on", true, {}, false, {std::nullopt, true, std::nullopt}},
        {"a commit of a key passed on", true, {"a"}, false, {std::nullopt, true, "a"}},
        {"a release is delivered", false, {}, true, {std::nullopt, true, std::nullopt}},
        {"a release's commit goes first",
         false,
         {"\xc3\xa9"},
         true,
         {"\xc3\xa9", true, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImeKeyFilter f;
        begin_key_filter(f);
        // While the filter is open, take_key_commit claims every commit for the key, the empty one
        // included, and returns true.
        for (const char* commit : c.commits)
            EXPECT_TRUE(take_key_commit(f, commit));
        // A press's commits join into its text, so "`" then "x" give "`x". A release's commit is
        // sent ahead of the key instead. An empty commit counts as none, so a filtered press that
        // makes only an empty commit is not delivered.
        EXPECT_EQ(end_key_filter(f, c.filtered, c.pressed), c.outcome);
        // end_key_filter closes the filter whatever the outcome was.
        EXPECT_FALSE(f.in_filter);
        // Outside a filter a commit is the input method's own.
        EXPECT_FALSE(take_key_commit(f, "later"));
    }
}

// The first key's "a" becomes its text. A second filtered key with no commits must then come out
// undelivered and with no text, so nothing is carried over from one key to the next.
TEST(ImeKeyFilter, NothingOfOneKeyLeaksIntoTheNext)
{
    ImeKeyFilter f;
    begin_key_filter(f);
    EXPECT_TRUE(take_key_commit(f, "a"));
    end_key_filter(f, true, true);
    begin_key_filter(f);
    EXPECT_EQ(end_key_filter(f, true, true), (KeyFilterOutcome{std::nullopt, false, std::nullopt}));
}

// byte_offset_of_char walks UTF-8 from the start and clamps the count. A negative count gives 0,
// and a count past the end gives the text's length: 9 characters of the 3-byte "k" plus two-byte
// letter give 3.
TEST(ByteOffsetOfChar, CountsCharactersOfUtf8)
{
    struct Case {
        const char* what;
        const char* text;
        int64_t chars;
        uint64_t bytes;
    };
    const Case cases[] = {
        {"ASCII", "abc", 2, 2},
        {"after a two-byte letter", "k\xc3\xa4s", 2, 3},
        {"after a CJK character", "\xe6\x97\xa5\xe6\x9c\xac", 1, 3},
        {"after an emoji", "\xf0\x9f\x98\x80x", 1, 4},
        {"at the end", "k\xc3\xa4", 2, 3},
        {"past the end", "k\xc3\xa4", 9, 3},
        {"negative", "abc", -1, 0},
        {"empty text", "", 1, 0},
        {"an ill-formed byte is one character", "\xff\xc3\xa4", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ill-formed lead byte advances by a single byte, so one character into "\xff..." is
        // offset 1, not 2.
        EXPECT_EQ(byte_offset_of_char(c.text, c.chars), c.bytes);
    }
}

}  // namespace
}  // namespace quorin
