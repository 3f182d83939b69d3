// The commands that replace the document: carried out at once on an unedited
// document, waiting for the confirm bar on an edited one, the bar's three
// answers, the last request winning, the close button, and files whose names
// read like commands.
#include "app/main/pending_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "app/main/documents.h"
#include "quorin-runtime/ui/ui_thread_state.h"
#include "tests/app/main/shell_files.h"

namespace app {
namespace {

using quorin::Str;
using testing_support::ShellFiles;

// Each test gets its own temporary folder and fake platform; `files` is declared before `s`, so it
// is constructed before the state and destroyed after it.
class ShellPending : public ::testing::Test {
  protected:
    ShellFiles files;
    AppState s = first_pass_state();

    // Changing the title is enough to make `is_edited` true; the status goes back to "Ready" so
    // later checks can tell whether a command touched it.
    void edit()
    {
        s.doc.title = "Unsaved work"_s;
        s.status = "Ready"_s;
    }
};

// One row of the command table, run once unedited and once edited.
struct Command {
    const char* what;
    PendingKind kind;
    const char* argument;               // the example's id
    std::optional<std::string> answer;  // the open dialog's; nothing: cancelled
    std::string status;                 // afterwards
    // A function rather than a Document, so each row's expected document is built only when it is
    // checked.
    Document (*loaded)();               // the document afterwards; null: unchanged
    std::string title;                  // the window's, "" when not retitled
};

// The template row relies on `template_.height` being set to "20" for every row, while File › New
// still gives the 10 m template. The unlisted id "nope" falls back to the default template under
// the status "Example". Only a confirmed open retitles the window with the file's name.
std::vector<Command> commands()
{
    return {
        {"new", PendingKind::new_document, "", std::nullopt, "New slope",
         [] { return template_document("10"_s, "2"_s, "15"_s, "15"_s, "5"_s, false, false); },
         "Clivo"},
        {"template 20 m high", PendingKind::from_template, "", std::nullopt, "New slope",
         [] { return template_document("20"_s, "2"_s, "15"_s, "15"_s, "5"_s, false, false); },
         "Clivo"},
        {"a listed example", PendingKind::example, "gravel", std::nullopt, "Gravel Slope",
         [] { return build_example("gravel"_s); }, "Clivo"},
        {"an unlisted example", PendingKind::example, "nope", std::nullopt, "Example",
         [] { return build_example("nope"_s); }, "Clivo"},
        {"open, answered", PendingKind::open, "", "dam.clivo", "Opened dam.clivo",
         [] { return build_example("dam"_s); }, "Clivo \u2014 dam.clivo"},
        {"open, cancelled", PendingKind::open, "", std::nullopt, "Ready", nullptr, ""},
    };
}

// Unedited, a command is carried out at once; edited, it waits until Don't
// Save carries it out just the same.
TEST_F(ShellPending, CommandsRunAtOnceOrAfterDontSave)
{
    // The "an unlisted example" row depends on this: an unknown id builds the default template
    // document.
    EXPECT_TRUE(build_example("nope"_s) == default_template_document());
    files.write_example("dam", "dam.clivo");
    for (const bool edited : {false, true}) {
        for (const Command& t : commands()) {
            const PendingCommand command{t.kind, Str(t.argument)};
            SCOPED_TRACE(std::string(t.what) + (edited ? ", edited" : ""));
            // Each row starts again from the first-pass state, so no row sees an earlier row's
            // document, status or pending command.
            s = first_pass_state();
            s.template_.height = "20"_s;
            s.status = "Ready"_s;
            if (edited)
                edit();
            const Document before = s.doc;
            // Clearing the host's requests first means the title read back below comes from this
            // command alone.
            testing_support::clear_host_requests();
            // Only an open should ask a dialog, so only its row queues an answer.
            if (t.kind == PendingKind::open)
                files.answer(t.answer);
            // The count taken before the command lets the checks below require no dialog while the
            // command waits, and exactly one for an open.
            const size_t dialogs = files.dialogs().size();

            ask_for_command(s, command);
            // On an edited document the command is only held in `pending`, with no change and no
            // dialog. Don't Save then runs it, and the same checks follow on both paths.
            if (edited) {
                EXPECT_EQ(s.pending, command);
                EXPECT_TRUE(s.doc == before);
                EXPECT_EQ(s.status.std_string(), "Ready");
                EXPECT_EQ(files.dialogs().size(), dialogs);
                confirm_dont_save(s);
            }
            EXPECT_EQ(s.pending, PendingCommand{});
            EXPECT_EQ(s.status.std_string(), t.status);
            EXPECT_TRUE(s.doc == (t.loaded ? t.loaded() : before));
            // The document stays edited only when it was edited and nothing replaced it, as with a
            // cancelled open.
            EXPECT_EQ(is_edited(s), !t.loaded && edited);
            EXPECT_EQ(ShellFiles::title(), t.title);
            if (t.kind == PendingKind::open) {
                ASSERT_EQ(files.dialogs().size(), dialogs + 1);
                const quorin::FileDialogRequest& asked = files.dialogs().back();
                EXPECT_FALSE(asked.save);
                EXPECT_EQ(asked.title, "Open a slope");
                ASSERT_TRUE(asked.filter.has_value());
                EXPECT_EQ(asked.filter->extensions, std::vector<std::string>{"clivo"});
            }
            EXPECT_FALSE(quorin::ui_thread_state().quit_request);
        }
    }
}

// The bar's other answers, on File › New asked while edited.
TEST_F(ShellPending, CancelAndSaveAnswers)
{
    const PendingCommand new_document{PendingKind::new_document, Str()};
    const auto ask = [&] {
        edit();
        ask_for_command(s, new_document);
        ASSERT_EQ(s.pending, new_document);
    };

    ask();
    confirm_cancel(s);
    EXPECT_EQ(s.pending, PendingCommand{});
    EXPECT_EQ(s.doc.title.std_string(), "Unsaved work");
    EXPECT_EQ(s.status.std_string(), "Ready");

    // With no path, Save asks a save dialog proposing "Untitled.clivo". Cancelling it keeps the
    // command pending and the edits in place.
    ask();  // no file: the save dialog, cancelled
    files.answer(std::nullopt);
    confirm_save(s);
    EXPECT_EQ(files.dialogs().back().proposed_name, "Untitled.clivo");
    EXPECT_EQ(s.pending, new_document);
    EXPECT_EQ(s.doc.title.std_string(), "Unsaved work");

    // A save into a missing folder fails with its reason, keeps the command pending and leaves the
    // document edited.
    s.path = files.path("no-such-folder/dam.clivo");  // a write that fails
    confirm_save(s);
    EXPECT_EQ(s.pending, new_document);
    EXPECT_EQ(s.status.std_string(), "Couldn't save dam.clivo: its folder doesn't exist.");
    EXPECT_TRUE(is_edited(s));

    // With the path cleared again, Save asks the dialog. Answering it writes the unsaved document,
    // then runs the pending New, which leaves no path and the default template.
    s.path = Str();
    const Document unsaved = s.doc;
    files.answer("out.clivo");
    confirm_save(s);
    EXPECT_EQ(files.read("out.clivo"), testing_support::document_text(unsaved));
    EXPECT_EQ(s.pending, PendingCommand{});
    EXPECT_EQ(s.status.std_string(), "New slope");
    EXPECT_TRUE(s.doc == default_template_document());
    EXPECT_TRUE(s.path.empty());
}

// A second request made while one is pending replaces it, so Don't Save runs only the gravel
// example.
TEST_F(ShellPending, LastRequestWins)
{
    edit();
    ask_for_command(s, {PendingKind::new_document, Str()});
    ask_for_command(s, {PendingKind::example, "gravel"_s});
    confirm_dont_save(s);
    EXPECT_EQ(s.status.std_string(), "Gravel Slope");
    EXPECT_TRUE(s.doc == build_example("gravel"_s));
}

// Unedited, the close button asks the host to close window 0, the id that `clear_host_requests`
// leaves current.
TEST_F(ShellPending, CloseButton)
{
    on_close_request(s);
    EXPECT_EQ(quorin::ui_thread_state().close_requests, std::vector<uint64_t>{0});
    EXPECT_FALSE(quorin::ui_thread_state().quit_request);
    EXPECT_EQ(s.pending, PendingCommand{});

    testing_support::clear_host_requests();
    // Edited, the close waits as a pending command, and Don't Save turns it into a quit request,
    // not a close request.
    edit();
    on_close_request(s);
    EXPECT_EQ(s.pending.kind, PendingKind::close);
    EXPECT_TRUE(quorin::ui_thread_state().close_requests.empty());
    EXPECT_FALSE(quorin::ui_thread_state().quit_request);
    confirm_dont_save(s);
    EXPECT_TRUE(quorin::ui_thread_state().quit_request);
    EXPECT_EQ(s.pending, PendingCommand{});
}

// A file's name is never read as a command: each, named as it stands in the
// working folder, opens as the document it holds.
TEST_F(ShellPending, FilesNamedLikeCommandsOpenAsFiles)
{
    // Relative names resolve against the working folder, so it is moved into the test's folder and
    // restored afterwards; only non-fatal checks lie between.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(files.dir());
    for (const char* name : {"close", "new", "template", "open", "example:gravel"}) {
        SCOPED_TRACE(name);
        files.write_example("dam", name);
        s = first_pass_state();
        testing_support::clear_host_requests();
        on_open_file(s, Str(name));
        EXPECT_EQ(s.status.std_string(), std::string("Opened ") + name);
        EXPECT_TRUE(s.doc == build_example("dam"_s));
        EXPECT_FALSE(quorin::ui_thread_state().quit_request);
        EXPECT_TRUE(quorin::ui_thread_state().close_requests.empty());
    }
    std::filesystem::current_path(working);
    // Opening a named file never asks a dialog.
    EXPECT_TRUE(files.dialogs().empty());
}

}  // namespace
}  // namespace app
