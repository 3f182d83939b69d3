// The file dialog over the fake backend: the extension check of the chosen path,
// the native dialog's configuration, and the script's answers, which only the
// host's script mode reads.
#include "quorin-runtime/ui/platform/file_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "quorin-runtime/ui/platform/fake_platform.h"
#include "quorin-runtime/ui/platform/file_filter.h"
#include "quorin-runtime/ui/ui_thread_state.h"

#include <unistd.h>

namespace quorin {
namespace {

// The fake as the thread's platform, in interactive mode with no script answers.
class FileDialog : public testing::Test {
  protected:
    // Each test starts in interactive mode with no script answers queued. TearDown clears the
    // thread's platform, which points at this fixture's member, and resets the same state for the
    // tests that follow.
    void SetUp() override
    {
        set_thread_platform(&platform_);
        ui_thread_state().script_mode = false;
        dialog_answers().answers.clear();
    }
    void TearDown() override
    {
        set_thread_platform(nullptr);
        ui_thread_state().script_mode = false;
        dialog_answers().answers.clear();
    }

    FakePlatform fake_;
    // Members are initialized in declaration order, so fake_, declared first, exists before
    // fake_platform takes it.
    Platform platform_ = fake_platform(fake_);
};

Array<Str> extensions(std::initializer_list<const char*> list)
{
    Array<Str> a;
    for (const char* e : list)
        a.push(Str(e));
    return a;
}

// "(absent)" keeps a missing answer apart from an empty path in the expected strings.
std::string text_of(const std::optional<Str>& answer)
{
    return answer ? answer->std_string() : "(absent)";
}

TEST_F(FileDialog, ChosenPathsGetTheFirstExtensionOnlyWhenSavingWithoutOne)
{
    struct Case {
        const char* what;
        bool save;
        std::initializer_list<const char*> extensions;
        const char* chosen;
        const char* answer;
    };
    // The first extension is added only on a save whose name has none of the listed extensions.
    // The comparison ignores letter case, Unicode titlecase ǅ against lowercase ǆ included,
    // leading dots are stripped, and ill-formed bytes become U+FFFD (EF BF BD).
    const Case cases[] = {
        {"a save gets the extension", true, {"png"}, "picture", "picture.png"},
        {"any letter case matches", true, {"png"}, "picture.PNG", "picture.PNG"},
        {"a later extension matches", true, {".pdf", "html"}, "report.html", "report.html"},
        {"the first, without its dot", true, {".pdf", "html"}, "report", "report.pdf"},
        {"two dots go", true, {"..pdf"}, "report", "report.pdf"},
        {"full Unicode lower case", true, {"ǅx"}, "a.ǆX", "a.ǆX"},
        {"an open answers as chosen", false, {"clivo"}, "a.txt", "a.txt"},
        {"no extensions", true, {}, "notes", "notes"},
        {"ill-formed bytes replaced", false, {}, "a\xff.txt", "a\xEF\xBF\xBD.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One fake answer is queued for each case and used up by its one call.
        fake_.dialog_answers.push_back(c.chosen);
        EXPECT_EQ(text_of(file_dialog(c.save, Str(""), Str(""), extensions(c.extensions))),
                  c.answer);
    }
}

TEST_F(FileDialog, TheNativeDialogIsConfiguredByTheCall)
{
    // Nothing is queued in the fake, so both dialogs answer as cancelled while their requests are
    // still recorded.
    EXPECT_FALSE(file_dialog(true, Str("Export the picture"), Str("slope.png"),
                             extensions({"png", ".jpg"})));
    EXPECT_FALSE(file_dialog(false, Str(""), Str("ignored.clivo"), extensions({})));
    ASSERT_EQ(fake_.dialogs.size(), 2u);

    const FileDialogRequest& save = fake_.dialogs[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, "Export the picture");
    ASSERT_TRUE(save.filter);
    // The filter's name lists the extensions with a dot and a comma between them, while its
    // extensions are kept without the dot.
    EXPECT_EQ(save.filter->name, ".png, .jpg");
    EXPECT_EQ(save.filter->extensions, (std::vector<std::string>{"png", "jpg"}));
    EXPECT_EQ(save.proposed_name, "slope.png");

    const FileDialogRequest& open = fake_.dialogs[1];
    EXPECT_FALSE(open.save);
    // An empty title is passed as absent, and an open passes no proposed name even when one is
    // given.
    EXPECT_FALSE(open.title);
    EXPECT_FALSE(open.filter);
    EXPECT_FALSE(open.proposed_name);
}

// A save whose name lacks the extension: the dialog's overwrite check saw the
// name without it, so when the name with it exists the dialog is shown again
// proposing that name, in the folder chosen.
TEST_F(FileDialog, ASaveWhoseFullNameExistsAsksAgainProposingIt)
{
    // A temporary folder holding one file, name.png, whose name the cases collide with.
    char folder_template[] = "/tmp/file_dialog_test.XXXXXX";
    ASSERT_NE(mkdtemp(folder_template), nullptr);
    const std::string folder = folder_template;
    const std::string existing = folder + "/name.png";
    std::FILE* f = std::fopen(existing.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> answers;  // the dialogs' in turn
        const char* answer;
        size_t dialogs;
    };
    // A first answer of folder/name becomes name.png, which exists, so a second dialog is shown.
    // Its answer gets the extension too, so other becomes other.png. New names, and names typed
    // with the extension in any case, need only one dialog.
    const Case cases[] = {
        {"asked again, the full name confirmed", {folder + "/name", existing}, "/name.png", 2},
        {"asked again and cancelled", {folder + "/name", std::nullopt}, "(absent)", 2},
        {"asked again, another name", {folder + "/name", folder + "/other"}, "/other.png", 2},
        {"a new name is not asked again", {folder + "/new"}, "/new.png", 1},
        {"an existing name as typed is the dialog's own", {folder + "/name.PNG"}, "/name.PNG", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_.dialogs.clear();
        fake_.dialog_answers.assign(c.answers.begin(), c.answers.end());
        const std::string answer =
            text_of(file_dialog(true, Str("Save picture"), Str("picture"), extensions({"png"})));
        // Expected answers that start with '/' are relative to the temporary folder; the others
        // are literal.
        if (c.answer[0] == '/')
            EXPECT_EQ(answer, folder + c.answer);
        else
            EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(fake_.dialogs.size(), c.dialogs);
        EXPECT_EQ(fake_.dialogs[0].proposed_name, "picture");
        // Only the repeated dialog names a folder: the one its first answer was in.
        EXPECT_FALSE(fake_.dialogs[0].folder);
        if (c.dialogs < 2)
            continue;
        const FileDialogRequest& again = fake_.dialogs[1];
        EXPECT_TRUE(again.save);
        EXPECT_EQ(again.title, "Save picture");
        EXPECT_EQ(again.proposed_name, "name.png");
        EXPECT_EQ(again.folder, folder);
        ASSERT_TRUE(again.filter);
        EXPECT_EQ(again.filter->extensions, (std::vector<std::string>{"png"}));
    }
    std::remove(existing.c_str());
    rmdir(folder.c_str());
}

TEST(FilterPatterns, EachExtensionInLowerAndUpperCaseOnce)
{
    struct Case {
        const char* what;
        std::vector<std::string> extensions;
        std::vector<std::string> patterns;
    };
    const Case cases[] = {
        {"one extension", {"png"}, {"*.png", "*.PNG"}},
        {"mixed case", {"Tar.Gz"}, {"*.tar.gz", "*.TAR.GZ"}},
        {"two, in order", {"pdf", "html"}, {"*.pdf", "*.PDF", "*.html", "*.HTML"}},
        {"no letters: once", {"7z", "123"}, {"*.7z", "*.7Z", "*.123"}},
        {"a repeated extension: once", {"png", "PNG"}, {"*.png", "*.PNG"}},
        {"Unicode case", {"\xc3\xa9t\xc3\xa9"}, {"*.\xc3\xa9t\xc3\xa9", "*.\xc3\x89T\xc3\x89"}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filter_patterns(FileFilter{"", c.extensions}), c.patterns);
    }
}

TEST_F(FileDialog, InScriptModeDialogsTakeTheQueuedAnswersInOrder)
{
    // In script mode, answers come from dialog_answers in order and no dialog is shown. A save
    // answer still gets its extension, an empty queue gives absent, and a nullopt entry is a
    // cancel.
    ui_thread_state().script_mode = true;
    dialog_answers().answers.push_back(Str("first.clivo"));
    dialog_answers().answers.push_back(Str("second"));
    const Array<Str> clivo = extensions({"clivo"});
    EXPECT_EQ(text_of(file_dialog(false, Str("Open"), Str(""), clivo)), "first.clivo");
    EXPECT_EQ(text_of(file_dialog(true, Str("Save"), Str(""), clivo)), "second.clivo");
    EXPECT_EQ(text_of(file_dialog(false, Str("Open"), Str(""), clivo)), "(absent)");

    dialog_answers().answers.push_back(std::nullopt);  // the script's cancel
    EXPECT_EQ(text_of(file_dialog(true, Str("Save"), Str(""), clivo)), "(absent)");
    // The fake was never asked, for any of the four calls.
    EXPECT_TRUE(fake_.dialogs.empty());
}

// The environment alone never turns the dialogs off: an interactive run with
// the variable set (say, to text that is not valid Unicode) still shows them.
TEST_F(FileDialog, InteractiveModeShowsTheDialogWhateverTheEnvironment)
{
    // The mode is read from the thread state, here interactive, and the variable is set to a byte
    // that is not valid UTF-8. It is unset right after the call, so later tests do not see it.
    ASSERT_EQ(setenv("QUORIN_SCRIPT", "\xff", 1), 0);
    dialog_answers().answers.push_back(Str("queued.clivo"));
    fake_.dialog_answers.push_back("shown.clivo");
    const std::optional<Str> answer = file_dialog(false, Str(""), Str(""), extensions({"clivo"}));
    unsetenv("QUORIN_SCRIPT");
    EXPECT_EQ(text_of(answer), "shown.clivo");
    EXPECT_EQ(fake_.dialogs.size(), 1u);
    // The queued script answer is left untouched in interactive mode.
    EXPECT_EQ(dialog_answers().answers.size(), 1u);
}

}  // namespace
}  // namespace quorin
