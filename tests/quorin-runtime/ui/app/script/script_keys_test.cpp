// The key events that `key` and `type` send: names, texts and modifiers as a
// US keyboard gives them.
#include "quorin-runtime/ui/app/script/script_keys.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorin {
namespace {

// The modifiers as letters: s(hift), a(lt), c(trl), C(ontrol), r(epeat).
std::string flags(const ScriptKey& k)
{
    // The letters come in a fixed order, s a c C r, so the expected strings can be compared
    // exactly.
    std::string f;
    if (k.modifiers.shift)
        f += 's';
    if (k.modifiers.alt)
        f += 'a';
    if (k.modifiers.ctrl)
        f += 'c';
    if (k.modifiers.control)
        f += 'C';
    if (k.repeat)
        f += 'r';
    return f;
}

TEST(ScriptKeys, KeyCommandNamesTextsAndModifiers)
{
    struct Case {
        const char* what;
        const char* args;
        const char* name;
        const char* text;
        const char* flags;
    };
    // The name is the last '+' piece, and each earlier piece is a modifier or is ignored. Shift
    // gives the US keyboard's character: upper case in full (ß becomes SS), or the symbol on a
    // digit or punctuation key. Names longer than one character type nothing, except space. cmd
    // and ctrl both set ctrl.
    const Case cases[] = {
        {"a letter types itself", "a", "a", "a", ""},
        {"shifted letter", "shift+a", "a", "A", "s"},
        {"shifted digit", "shift+1", "1", "!", "s"},
        {"shifted zero", "shift+0", "0", ")", "s"},
        {"shifted apostrophe", "shift+'", "'", "\"", "s"},
        {"shifted grave accent", "shift+`", "`", "~", "s"},
        {"full upper case may be longer", "shift+ß", "ß", "SS", "s"},
        {"a non-ASCII letter", "shift+é", "é", "É", "s"},
        {"space", "space", "space", " ", ""},
        {"a longer name types nothing", "shift+f5", "f5", "", "s"},
        {"named keys type nothing", "escape", "escape", "", ""},
        {"cmd and ctrl are both Ctrl", "cmd+ctrl+s", "s", "s", "c"},
        {"every modifier and repeat", "alt+control+repeat+shift+x", "x", "X", "saCr"},
        {"unknown pieces are ignored", "hyper+x", "x", "x", ""},
        {"the name is the last piece", "a+b", "b", "b", ""},
        {"a trailing plus leaves no name", "shift+", "", "", "s"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const ScriptKey k = script_key(t.args);
        EXPECT_EQ(k.name, t.name);
        EXPECT_EQ(k.text, t.text);
        EXPECT_EQ(flags(k), t.flags);
    }
}

TEST(ScriptKeys, TypedTextIsOneKeyPerCharacter)
{
    // Each character becomes the key that types it: an upper-case letter is its lower-case name
    // with shift, and ':' is ';' with shift.
    const std::vector<ScriptKey> keys = typed_keys("Hi! É:x ");
    struct Expected {
        const char* name;
        const char* text;
        const char* flags;
    };
    const Expected expected[] = {
        {"h", "H", "s"}, {"i", "i", ""},  {"1", "!", "s"}, {"space", " ", ""},
        {"é", "É", "s"}, {";", ":", "s"}, {"x", "x", ""},  {"space", " ", ""},
    };
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].name, expected[i].name);
        EXPECT_EQ(keys[i].text, expected[i].text);
        EXPECT_EQ(flags(keys[i]), expected[i].flags);
    }
    // Each byte of an ill-formed sequence is a key of its own.
    EXPECT_EQ(typed_keys("\xff\xfe").size(), 2u);
}

}  // namespace
}  // namespace quorin
