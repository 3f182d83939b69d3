// Loading, opening and saving documents: what a load resets, the files that
// open and those that are refused without a change, a save and its reopening,
// the names the save dialog proposes, and saves that fail or are killed half-way
// without losing the file that was there.
#include "app/main/documents.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "app/main/pending_commands.h"
#include "app/state/model_changes.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/stdlib/paths.h"
#include "quorin-runtime/ui/app/run/run_app.h"
#include "tests/app/main/shell_files.h"
#include "tests/quorin-runtime/stdlib/confined_child.h"

namespace app {
namespace {

using quorin::Str;
using testing_support::document_text;
using testing_support::ShellFiles;

class ShellDocuments : public ::testing::Test {
  protected:
    ShellFiles files;
    AppState s = first_pass_state();
    std::string old_bytes;

    // For the failed saves: an edited dam opened from its file, whose bytes
    // the save must keep.
    void open_edited_dam()
    {
        open_document(s, files.write_example("dam", "dam.clivo"));
        old_bytes = files.read("dam.clivo");
        s.doc.title = "Not to be lost either"_s;
    }
    void expect_old_file_kept()
    {
        EXPECT_EQ(files.read("dam.clivo"), old_bytes);
        AppState again = first_pass_state();
        open_document(again, files.path("dam.clivo"));
        EXPECT_TRUE(again.doc == build_example("dam"_s));
    }
};

// A state with something of everything a load replaces.
void lived_in(AppState& s)
{
    s.doc.title = "Edited"_s;
    commit_model_change(s);
    s.doc.title = "Edited again"_s;
    s.redo.push(blank_document());
    s.path = "/old/place.clivo"_s;
    s.results.done = true;
    s.results.hasLem = true;
    s.analysedDoc = s.doc;
    s.sideTab = SideTab::results;
    s.picture.scale = 55;
    s.picture.fitRequested = false;
    s.picture.width = 640;
    s.status = "Ready"_s;
}

TEST_F(ShellDocuments, LoadMakesTheDocumentCurrentAndResetsTheRest)
{
    lived_in(s);
    const Document dam = build_example("dam"_s);
    PictureState picture = s.picture;
    reset_picture_for_load(picture, dam);

    load_document(s, dam, "/home/a/slopes/dam.clivo"_s);
    EXPECT_TRUE(s.doc == dam);
    EXPECT_TRUE(s.savedDoc == dam);
    EXPECT_TRUE(s.committedDoc == dam);
    EXPECT_FALSE(is_edited(s));
    EXPECT_EQ(s.undo.size(), 0);
    EXPECT_EQ(s.redo.size(), 0);
    EXPECT_EQ(s.path.std_string(), "/home/a/slopes/dam.clivo");
    EXPECT_FALSE(s.results.done);
    EXPECT_FALSE(s.results.hasLem);
    EXPECT_TRUE(s.analysedDoc == blank_document());
    EXPECT_EQ(s.sideTab, SideTab::model);
    EXPECT_TRUE(s.picture == picture);
    EXPECT_EQ(s.picture.width, 640);
    EXPECT_EQ(ShellFiles::title(), "Clivo \u2014 dam.clivo");
    EXPECT_EQ(s.status.std_string(), "Ready");

    // The three copies are independent: an edit of one reaches no other.
    s.doc.title = "Changed"_s;
    s.doc.soils.push(s.doc.soils.at(0));
    EXPECT_TRUE(s.savedDoc == dam);
    EXPECT_TRUE(s.committedDoc == dam);
    EXPECT_TRUE(is_edited(s));

    load_document(s, dam, Str());
    EXPECT_EQ(ShellFiles::title(), "Clivo");
    EXPECT_TRUE(s.path.empty());
}

TEST_F(ShellDocuments, OpensAGoodFile)
{
    const Str dam = files.write_example("dam", "dam.clivo");
    lived_in(s);
    open_document(s, dam);
    EXPECT_EQ(s.status.std_string(), "Opened dam.clivo");
    EXPECT_TRUE(s.doc == build_example("dam"_s));
    EXPECT_FALSE(is_edited(s));
    EXPECT_EQ(s.path, dam);
    EXPECT_EQ(ShellFiles::title(), "Clivo \u2014 dam.clivo");
}

// Every refusal says which failure it was and leaves the document, its stacks,
// its file, the title, the results and a run that is going as they were.
TEST_F(ShellDocuments, RefusedFilesChangeNothingButTheStatus)
{
    ASSERT_EQ(::mkdir(files.path("folder.clivo").std_string().c_str(), 0755), 0);
    struct Case {
        const char* what;
        const char* name;
        std::optional<std::string> bytes;  // nothing: the file is missing
        const char* status;
    };
    const Case cases[] = {
        {"a missing file", "gone.clivo", std::nullopt,
         "Couldn't open gone.clivo: it doesn't exist."},
        {"a folder", "folder.clivo", std::nullopt, "Couldn't open folder.clivo: it isn't a file."},
        {"an empty file", "empty.clivo", "",
         "Couldn't open empty.clivo: it isn't JSON at line 1 column 1."},
        {"a JSON fragment", "open.clivo", "{\n  \"title\": \"Dam\",\n",
         "Couldn't open open.clivo: it isn't JSON at line 3 column 1."},
        {"JSON nested too deeply", "deep.clivo", std::string(128, '[') + std::string(128, ']'),
         "Couldn't open deep.clivo: it is JSON nested too deeply at line 1 column 128 (over 127 "
         "levels)."},
        {"JSON null", "null.clivo", "null",
         "Couldn't open null.clivo: it isn't a Clivo document (it holds no JSON object)."},
        {"a JSON array", "list.clivo", "[]",
         "Couldn't open list.clivo: it isn't a Clivo document (it holds no JSON object)."},
        {"a member of the wrong type", "title.clivo", R"({"title": 5})",
         "Couldn't open title.clivo: it isn't a Clivo document (its member title has the wrong "
         "type)."},
        {"bytes that are not UTF-8", "latin.clivo", "{\"title\": \"Ufer \xfc\"}",
         "Couldn't open latin.clivo: it isn't UTF-8 text."},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        AppState before = first_pass_state();
        lived_in(before);
        before.running = true;  // a made-up run: a refusal must not stop it
        before.task = 4242;
        before.lastTask = 4242;
        s = before;
        testing_support::clear_host_requests();
        if (t.bytes)
            files.write(t.name, *t.bytes);

        open_document(s, files.path(t.name));
        EXPECT_EQ(s.status.std_string(), t.status);
        EXPECT_TRUE(s.doc == before.doc);
        EXPECT_TRUE(s.savedDoc == before.savedDoc);
        EXPECT_EQ(s.undo.size(), 1);
        EXPECT_EQ(s.redo.size(), 1);
        EXPECT_EQ(s.path, before.path);
        EXPECT_FALSE(quorin::ui_thread_state().pending_title.has_value());
        EXPECT_TRUE(s.results.done);
        EXPECT_TRUE(s.running);
        EXPECT_EQ(s.task, 4242u);
        EXPECT_EQ(s.sideTab, SideTab::results);
    }
}

// A file named on the command line that can't be opened says why on the
// standard error stream too, in the status line's words, once; an open of
// the same file later (from the dialog) says it in the status line alone.
TEST_F(ShellDocuments, CommandLineFileThatCantBeOpenedSaysWhyOnStandardError)
{
    const std::string missing = files.path("missing.clivo").std_string();
    const std::string good = files.write_example("dam", "dam.clivo").std_string();
    const char* argv[] = {"clivo", "--verbose", good.c_str(), missing.c_str()};
    quorin::set_program_arguments(4, argv);
    const auto opened = [&](const std::string& path) {
        ::testing::internal::CaptureStderr();
        open_document(s, Str(path));
        return ::testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(opened(good), "");
    EXPECT_EQ(s.status.std_string(), "Opened dam.clivo");
    EXPECT_EQ(opened(missing), "Couldn't open missing.clivo: it doesn't exist.\n");
    EXPECT_EQ(s.status.std_string(), "Couldn't open missing.clivo: it doesn't exist.");
    EXPECT_EQ(opened(missing), "");
    EXPECT_EQ(s.status.std_string(), "Couldn't open missing.clivo: it doesn't exist.");
    quorin::set_program_arguments(0, nullptr);
}

// Save with a file writes it without a dialog; the file is the pretty JSON of
// the document and opens again equal to it. The committed copy and the stacks
// are the edit history's, which a save leaves alone.
TEST_F(ShellDocuments, SavedDocumentOpensAgainWithNothingLost)
{
    open_document(s, files.write_example("dam", "dam.clivo"));
    s.doc.title = "Dam, raised"_s;
    commit_model_change(s);
    s.doc.soils.push(s.doc.soils.at(0));
    s.doc.soils.mut(1).id = 9;
    s.doc.soils.mut(1).name = "Rockfill \u00e9 \"quoted\""_s;
    s.doc.soils.mut(1).c = "not a number"_s;  // kept as typed
    ASSERT_TRUE(is_edited(s));
    const Document committed = s.committedDoc;
    const int64_t undo = s.undo.size();

    EXPECT_TRUE(save_document(s));
    EXPECT_TRUE(files.dialogs().empty());
    EXPECT_EQ(s.status.std_string(), "Saved dam.clivo");
    EXPECT_FALSE(is_edited(s));
    EXPECT_EQ(files.read("dam.clivo"), document_text(s.doc));
    EXPECT_NE(files.read("dam.clivo").find("\n  \"title\": \"Dam, raised\""), std::string::npos);
    EXPECT_TRUE(s.committedDoc == committed);
    EXPECT_EQ(s.undo.size(), undo);
    EXPECT_EQ(s.redo.size(), 0);
    EXPECT_EQ(files.names(), std::vector<std::string>{"dam.clivo"});

    AppState again = first_pass_state();
    open_document(again, files.path("dam.clivo"));
    EXPECT_EQ(again.status.std_string(), "Opened dam.clivo");
    EXPECT_TRUE(again.doc == s.doc);
    EXPECT_FALSE(is_edited(again));
}

// The proposed name, the dialog's title and extensions; a cancel changes
// nothing, and a name chosen without the extension gets it.
TEST_F(ShellDocuments, SaveAsProposesTheNameAndAddsTheExtension)
{
    struct Case {
        const char* what;
        const char* path;  // in the test's folder; empty for no file
        const char* proposed;
    };
    const Case cases[] = {
        {"no file", "", "Untitled.clivo"},
        {"a file", "dam.clivo", "dam.clivo"},
        {"a doubled extension", "x.clivo.clivo", "x.clivo"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        s = first_pass_state();
        s.path = *t.path ? files.path(t.path) : Str();
        s.doc.title = "Edited"_s;
        s.status = "Ready"_s;
        files.answer(std::nullopt);
        EXPECT_FALSE(save_document_as(s));
        const quorin::FileDialogRequest& asked = files.dialogs().back();
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.title, "Save the slope");
        EXPECT_EQ(asked.proposed_name, t.proposed);
        ASSERT_TRUE(asked.filter.has_value());
        EXPECT_EQ(asked.filter->extensions, std::vector<std::string>{"clivo"});
        EXPECT_EQ(s.status.std_string(), "Ready");
        EXPECT_TRUE(is_edited(s));
        EXPECT_EQ(s.path.std_string(), *t.path ? files.path(t.path).std_string() : "");
    }
    EXPECT_TRUE(files.names().empty());

    files.answer("out");
    EXPECT_TRUE(save_document_as(s));
    EXPECT_EQ(s.path, files.path("out.clivo"));
    EXPECT_EQ(s.status.std_string(), "Saved out.clivo");
    EXPECT_EQ(ShellFiles::title(), "Clivo \u2014 out.clivo");
    EXPECT_EQ(files.read("out.clivo"), document_text(s.doc));
    EXPECT_FALSE(is_edited(s));
}

// ---- Saves that fail ----

ssize_t write_half_then_fail(int fd, const void* bytes, size_t n)
{
    if (n > 1)
        (void)::write(fd, bytes, n / 2);
    errno = ENOSPC;
    return -1;
}

ssize_t write_half_then_die(int fd, const void* bytes, size_t n)
{
    (void)::write(fd, bytes, n / 2);
    kill(getpid(), SIGKILL);
    return -1;
}

TEST_F(ShellDocuments, WriteFailingHalfWayKeepsTheOldFile)
{
    open_edited_dam();
    const quorin::FileWriteCalls system =
        quorin::set_file_write_calls({nullptr, write_half_then_fail});
    const bool saved = save_document(s);
    quorin::set_file_write_calls(system);

    EXPECT_FALSE(saved);
    EXPECT_EQ(s.status.std_string(), "Couldn't save dam.clivo: the disk is full.");
    EXPECT_TRUE(is_edited(s));
    EXPECT_EQ(s.doc.title.std_string(), "Not to be lost either");
    expect_old_file_kept();
    EXPECT_EQ(files.names(), std::vector<std::string>{"dam.clivo"});  // no temporary left
}

// Save As onto the file of a full disk, of a folder that allows no new file and
// past the file-size limit: the save is refused with its reason, the document
// stays edited, and the old file stays byte for byte. Each runs in a child
// confined for it; one that the machine can't confine is skipped with its
// reason, but the file-size limit always runs.
TEST_F(ShellDocuments, RefusedSavesKeepTheOldFileByteForByte)
{
    using quorin::testing_support::Confinement;
    struct Case {
        const char* what;
        Confinement how;
        const char* status;
    };
    const Case cases[] = {
        {"a full disk", Confinement::small_disk, "Couldn't save dam.clivo: the disk is full."},
        {"a folder that allows no new file", Confinement::no_new_files,
         "Couldn't save dam.clivo: the folder doesn't allow new files."},
        {"past the file-size limit", Confinement::size_limit,
         "Couldn't save dam.clivo: the file would be larger than the system allows."},
    };
    open_edited_dam();
    // Larger than the file-size limit once written.
    s.doc.title = Str(std::string(size_t(quorin::testing_support::size_limit_bytes), 't'));
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.write("dam.clivo", old_bytes);
        const auto outcome = quorin::testing_support::run_confined(c.how, files.dir(), [&]() {
            if (c.how == Confinement::small_disk) {
                files.write("dam.clivo", old_bytes);  // the mount hid the folder's own
                std::ofstream filler(files.dir() + "/filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), std::streamsize(block.size())))
                    filler.flush();
            }
            ::signal(SIGXFSZ, SIG_IGN);  // as the program's start does
            files.answer("dam.clivo");
            const bool saved = save_document_as(s);
            std::vector<std::string> names = files.names();
            std::erase(names, "filler");
            return std::string(saved ? "saved" : "refused") + "\n" + s.status.std_string() + "\n" +
                   (is_edited(s) ? "edited" : "not edited") + "\n" +
                   (files.read("dam.clivo") == old_bytes ? "kept" : "changed") + "\n" +
                   std::to_string(names.size());
        });
        if (!outcome.ran) {
            skipped.push_back(std::string(c.what) + ": " + outcome.skipped);
            continue;
        }
        ASSERT_TRUE(WIFEXITED(outcome.status)) << "ended by signal " << WTERMSIG(outcome.status);
        EXPECT_EQ(outcome.answer, std::string("refused\n") + c.status + "\nedited\nkept\n1");
    }
    EXPECT_LT(skipped.size(), std::size(cases)) << "the file-size limit always runs";
    for (const std::string& why : skipped)
        std::printf("not run here: %s\n", why.c_str());
    expect_old_file_kept();
}

// A save killed half-way leaves the old file and, at most, its hidden new
// file; the next save removes that one.
TEST_F(ShellDocuments, ProgramKilledMidSaveKeepsTheOldFile)
{
    open_edited_dam();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        quorin::set_file_write_calls({nullptr, write_half_then_die});
        save_document(s);
        _exit(0);  // not reached: the write kills the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    expect_old_file_kept();
    const std::vector<std::string> left = files.names();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0].starts_with(".dam.clivo." + std::to_string(child) + "-")) << left[0];
    EXPECT_TRUE(left[0].ends_with(".tmp")) << left[0];
    EXPECT_EQ(left[1], "dam.clivo");

    ASSERT_TRUE(save_document(s));
    EXPECT_EQ(files.names(), std::vector<std::string>{"dam.clivo"});
    EXPECT_EQ(files.read("dam.clivo"), document_text(s.doc));
}

// A file without write permission for the program: since no permission bit
// stops root, a child of root runs the save as nobody (confined_child.h), after
// a write attempt has shown that the file refuses it.
TEST_F(ShellDocuments, ReadOnlyFileIsNotReplaced)
{
    using quorin::testing_support::Confinement;
    open_edited_dam();
    const auto outcome =
        quorin::testing_support::run_confined(Confinement::read_only_files, files.dir(), [&]() {
            const bool saved = save_document(s);
            return std::string(saved ? "saved" : "refused") + "\n" + s.status.std_string() + "\n" +
                   (is_edited(s) ? "edited" : "not edited") + "\n" +
                   (files.read("dam.clivo") == old_bytes ? "kept" : "changed") + "\n" +
                   std::to_string(files.names().size());
        });
    if (!outcome.ran)
        GTEST_SKIP() << outcome.skipped;
    ASSERT_TRUE(WIFEXITED(outcome.status)) << "ended by signal " << WTERMSIG(outcome.status);
    EXPECT_EQ(outcome.answer,
              "refused\nCouldn't save dam.clivo: the file is read-only.\nedited\nkept\n1");
    expect_old_file_kept();
}

// Save As onto a pipe, or a link to one, ends at once with the reason, and
// the document stays edited under its own file: nothing waits for a reader
// that never comes. In a child with a time limit, so a save that waits fails
// the test.
TEST_F(ShellDocuments, SaveAsOntoAPipeIsRefusedAtOnce)
{
    open_edited_dam();
    const std::string pipe = files.dir() + "/pipe.clivo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe.clivo", (files.dir() + "/link.clivo").c_str()), 0);
    const auto outcome = quorin::testing_support::run_within(10, [&]() {
        std::string answer;
        for (const char* name : {"pipe.clivo", "link.clivo"}) {
            files.answer(name);
            const bool saved = save_document_as(s);
            answer += std::string(saved ? "saved" : "refused") + "\n" + s.status.std_string() +
                      "\n" + (is_edited(s) ? "edited" : "not edited") + "\n" +
                      quorin::file_name(s.path).std_string() + "\n";
        }
        return answer;
    });
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "the save waited (signal " << WTERMSIG(outcome.status) << ")";
    EXPECT_EQ(outcome.answer, "refused\nCouldn't save pipe.clivo: it isn't a file.\nedited\n"
                              "dam.clivo\n"
                              "refused\nCouldn't save link.clivo: it isn't a file.\nedited\n"
                              "dam.clivo\n");
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(files.names(), (std::vector<std::string>{"dam.clivo", "link.clivo", "pipe.clivo"}));
    expect_old_file_kept();
}

// Save As onto a link to /dev/ptmx: a new pseudo-terminal, with nobody on its
// other end, takes a few kilobytes of a document and then waits. A document of
// some 600 KB ends by the write's deadline with the reason, and stays edited
// under its own file. In a child with a time limit, so a save that waits fails
// the test.
TEST_F(ShellDocuments, SaveAsOntoATerminalNobodyReadsEndsWithTheReason)
{
    open_edited_dam();
    // A finely drawn outline: far more than a terminal holds.
    quorin::Array<Point>& outline = s.doc.regions.mut(0).points;
    for (int i = 0; i < 12'000; ++i)
        outline.push(Point{Str(std::to_string(i) + ".25"), "0.5"_s});
    ASSERT_GT(document_text(s.doc).size(), 500'000u);
    ASSERT_EQ(::symlink("/dev/ptmx", (files.dir() + "/terminal.clivo").c_str()), 0);
    const auto outcome = quorin::testing_support::run_within(30, [&]() {
        files.answer("terminal.clivo");
        const bool saved = save_document_as(s);
        return std::string(saved ? "saved" : "refused") + "\n" + s.status.std_string() + "\n" +
               (is_edited(s) ? "edited" : "not edited") + "\n" +
               quorin::file_name(s.path).std_string() + "\n";
    });
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "the save waited (signal " << WTERMSIG(outcome.status) << ")";
    EXPECT_EQ(outcome.answer,
              "refused\nCouldn't save terminal.clivo: the device isn't taking the data.\nedited\n"
              "dam.clivo\n");
    struct stat st {};
    ASSERT_EQ(::lstat((files.dir() + "/terminal.clivo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(files.names(), (std::vector<std::string>{"dam.clivo", "terminal.clivo"}));
    expect_old_file_kept();
}

}  // namespace
}  // namespace app
