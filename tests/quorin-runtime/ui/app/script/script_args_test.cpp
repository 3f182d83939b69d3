// The script as text: cutting, repetition and the argument forms.
#include "quorin-runtime/ui/app/script/script_args.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorin {
namespace {

// The commands as they run: each text as many times as its count.
std::vector<std::string> texts(std::string_view script)
{
    // Expands each command count times with insert, so a script with a huge count has to be
    // checked through split_script directly, as the end of SplitsTrimsAndRepeats does.
    std::vector<std::string> out;
    for (const ScriptCommand& c : split_script(script))
        out.insert(out.end(), c.count, c.text);
    return out;
}

TEST(ScriptArgs, SplitsTrimsAndRepeats)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        const char* script;
        V commands;
    };
    // Commands end at ';' or a newline and lose surrounding spaces, tabs and carriage returns.
    // After "repeat", the count word is always dropped: an unreadable count counts 1. Only one
    // space after it goes, so "repeat 2  tree" repeats " tree". With no command after the count,
    // the whole text stays one command.
    const Case cases[] = {
        {"empty", "", {}},
        {"separators only", ";;\n;", {}},
        {"white space and carriage returns trimmed", " wait 1\r\n\ttree ; ", {"wait 1", "tree"}},
        {"quotes don't protect a separator", "type \"a;b\"", {"type \"a", "b\""}},
        {"repeat", "repeat 3 wait 1;tree", {"wait 1", "wait 1", "wait 1", "tree"}},
        {"repeat 0 drops the command", "repeat 0 wait 1", {}},
        {"a plus sign", "repeat +2 tree", {"tree", "tree"}},
        {"a count that doesn't read counts 1", "repeat x tree", {"tree"}},
        {"a lone sign", "repeat + tree", {"tree"}},
        {"past 64 bits", "repeat 18446744073709551616 tree", {"tree"}},
        {"no command after the count", "repeat 3", {"repeat 3"}},
        {"not nested", "repeat 2 repeat 2 tree", {"repeat 2 tree", "repeat 2 tree"}},
        {"the repeated text unchanged", "repeat 2  tree", {" tree", " tree"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(c.script), c.commands);
    }

    // The largest count is kept as a number: copies of the command would
    // exhaust the memory before the first one ran.
    const std::vector<ScriptCommand> huge = split_script("repeat 18446744073709551615 tree");
    // One command holding the count, not 18446744073709551615 copies.
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(huge[0].text, "tree");
    EXPECT_EQ(huge[0].count, 18446744073709551615u);
}

TEST(ScriptArgs, WordAndArguments)
{
    // The word ends at the first space; the arguments are the rest with the spaces at both ends
    // trimmed.
    const ScriptCommand c{"click  \"Run\"  "};
    EXPECT_EQ(c.word(), "click");
    EXPECT_EQ(c.args(), "\"Run\"");
    const ScriptCommand bare{"tree"};
    EXPECT_EQ(bare.word(), "tree");
    EXPECT_EQ(bare.args(), "");
}

TEST(ScriptArgs, ReadCount)
{
    // Only digits with an optional leading '+' read; leading zeros are allowed. A minus, a decimal
    // point, a space, a trailing letter or a value one past the largest 64-bit count all fail.
    EXPECT_EQ(read_count("18446744073709551615"), 18446744073709551615u);
    EXPECT_EQ(read_count("+7"), 7u);
    EXPECT_EQ(read_count("007"), 7u);
    for (const char* bad : {"", "+", "-1", "1.0", " 1", "1x", "18446744073709551616"})
        EXPECT_FALSE(read_count(bad)) << bad;
}

TEST(ScriptArgs, Numbers)
{
    // Words that read wholly as doubles are kept; "x" and "5px" are skipped, while inf and nan are
    // kept. The literal is split after \xa0 so that the hex escape doesn't take in the 4.
    const std::vector<double> n = script_numbers("1 x -2.5e1\t+3 inf nan \xc2\xa0"
                                                 "4 5px");
    ASSERT_EQ(n.size(), 6u);
    EXPECT_EQ(n[0], 1.0);
    EXPECT_EQ(n[1], -25.0);
    EXPECT_EQ(n[2], 3.0);
    EXPECT_TRUE(std::isinf(n[3]));
    EXPECT_TRUE(std::isnan(n[4]));
    EXPECT_EQ(n[5], 4.0);  // no-break space separates words
    EXPECT_TRUE(script_numbers("").empty());
}

TEST(ScriptArgs, QuotedForms)
{
    using V = std::vector<std::string_view>;
    // Each quoted span is kept without its quotes, and unquoted words are skipped. An unclosed
    // last quote runs to the end, giving "b".
    EXPECT_EQ(quoted_args("\"File\" \"Open…\""), (V{"File", "Open…"}));
    EXPECT_EQ(quoted_args("x \"a\" y \"b"), (V{"a", "b"}));
    EXPECT_EQ(quoted_args("\"\""), (V{""}));
    EXPECT_EQ(quoted_args("none"), V{});

    // The quotes at both ends go, more than one at the start as "\"\"Guide\"" shows; a quote
    // inside the text stays.
    EXPECT_EQ(unquoted("\"\"Guide\""), "Guide");
    EXPECT_EQ(unquoted("\"\""), "");
    EXPECT_EQ(unquoted("a\"b"), "a\"b");

    // The quotes go only when the text both starts and ends with one and has at least two
    // characters, so a lone quote stays.
    EXPECT_EQ(outer_quotes_removed("\"Hi!\""), "Hi!");
    EXPECT_EQ(outer_quotes_removed("\"Hi!"), "\"Hi!");
    EXPECT_EQ(outer_quotes_removed("\""), "\"");
    EXPECT_EQ(outer_quotes_removed("\"\""), "");

    // A leading quoted label up to its closing quote, or to the end when unclosed; text that
    // doesn't start with a quote has none.
    EXPECT_EQ(leading_label("\"Run\" right"), "Run");
    EXPECT_EQ(leading_label("\"Run"), "Run");
    EXPECT_FALSE(leading_label("9 37"));
}

}  // namespace
}  // namespace quorin
