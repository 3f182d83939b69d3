// The report export command on a state holding a finished run: when it refuses
// (results not current), what the save dialog is asked, the status while its
// task runs and the status it leaves (a failure with its reason, kept on view
// while another export goes on), and the copy the task writes from. The
// dialogs are the fake platform's, answered from the test's queue into a fresh
// folder; the identity is the one the program's entry sets. The task's result
// is delivered by draining the worker events, as the event loop does.
#include "app/main/report_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "tests/app/main/shell_files.h"
#include "tests/app/report/figure_fixtures.h"
#include "tests/quorin-runtime/stdlib/confined_child.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

namespace app {
namespace {

using quorin::Str;
using testing_support::ShellFiles;

class ReportExport : public ::testing::Test {
  protected:
    void SetUp() override
    {
        quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                             "Stability of slopes by finite elements and slip circles"_s,
                             "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
        state_.doc = testing_support::stored_document("seepage_fe.clivo");
        state_.analysedDoc = state_.doc;
        state_.results = testing_support::rectangle_run();
        state_.status = "Factor of safety: 1.5"_s;
    }

    // What export_report must leave as it found it.
    void expect_rest_unchanged(const AppState& before) const
    {
        EXPECT_TRUE(state_.doc == before.doc);
        EXPECT_TRUE(state_.savedDoc == before.savedDoc);
        EXPECT_TRUE(state_.analysedDoc == before.analysedDoc);
        EXPECT_EQ(state_.path, before.path);
        EXPECT_EQ(state_.results.done, before.results.done);
        EXPECT_EQ(state_.results.problem, before.results.problem);
    }

    // The export, and the task's result delivered.
    void export_and_wait(bool pdf)
    {
        export_report(state_, pdf);
        EXPECT_TRUE(
            quorin::testing_support::drain_until([] { return !quorin::has_pending_tasks(); }));
    }

    ShellFiles files_;
    AppState state_;
};

TEST_F(ReportExport, ResultsThatAreNotCurrentAskNoDialog)
{
    const auto not_done = [](AppState& s) { s.results.done = false; };
    const auto edited = [](AppState& s) { s.doc.kh = "0.1"_s; };
    const auto stopped = [](AppState& s) { s.results.problem = "Stopped."_s; };
    for (void (*spoil)(AppState&) : {+not_done, +edited, +stopped}) {
        SetUp();
        spoil(state_);
        files_.answer("r.pdf");
        const AppState before = state_;
        export_report(state_, true);
        EXPECT_EQ(state_.status, "Run the analysis first");
        expect_rest_unchanged(before);
    }
    EXPECT_TRUE(files_.dialogs().empty());

    // Edited and edited back: the contents are compared, so it exports (into
    // the answer that the refusals left queued).
    SetUp();
    state_.doc.kh = "0.1"_s;
    state_.doc.kh = state_.analysedDoc.kh;
    export_and_wait(true);
    EXPECT_EQ(state_.status.std_string(), "Exported r.pdf");
}

TEST_F(ReportExport, TheDialogProposesTheNameWithoutClivoAndTheExtension)
{
    struct Case {
        const char* path;
        bool pdf;
        const char* proposed;
        const char* extension;
    };
    const Case cases[] = {
        {"/d/survey.clivo.clivo", true, "survey-report.pdf", "pdf"},
        {"/d/my.clivodata.clivo", true, "mydata-report.pdf", "pdf"},
        {"", false, "Untitled-report.html", "html"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.path);
        state_.path = Str(std::string_view(t.path));
        state_.status = "Factor of safety: 1.5"_s;
        files_.answer(std::nullopt);
        const AppState before = state_;
        export_report(state_, t.pdf);
        // Cancelled: nothing changes, the status included.
        EXPECT_EQ(state_.status, "Factor of safety: 1.5");
        expect_rest_unchanged(before);
        const quorin::FileDialogRequest& asked = files_.dialogs().back();
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.title, "Export the report");
        EXPECT_EQ(asked.proposed_name, t.proposed);
        ASSERT_TRUE(asked.filter);
        EXPECT_EQ(asked.filter->extensions, std::vector<std::string>{t.extension});
    }
}

TEST_F(ReportExport, TheStatusNamesTheFileWrittenOrNot)
{
    state_.path = "/d/survey.clivo.clivo"_s;
    files_.answer("r.pdf");
    export_and_wait(true);
    EXPECT_EQ(state_.status, "Exported r.pdf");
    const std::string pdf = files_.read("r.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Titled with the display name, its extension kept.
    std::string info;
    if (FILE* pipe =
            popen((std::string(CLIVO_PDFINFO) + " '" + files_.dir() + "/r.pdf'").c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, pipe))
            info += buf;
        pclose(pipe);
    }
    EXPECT_NE(info.find("Slope stability: survey.clivo.clivo\n"), std::string::npos) << info;

    files_.answer("missing/r.pdf");
    export_and_wait(true);
    EXPECT_EQ(state_.status, "Couldn't export r.pdf: its folder doesn't exist.");

    files_.answer("h.html");
    export_and_wait(false);
    EXPECT_EQ(state_.status, "Exported h.html");
    EXPECT_NE(files_.read("h.html").find("</body></html>"), std::string::npos);
}

// The reason of a real refusal reaches the status line: a pipe is refused at
// once (in a child with a time limit, so a wait fails the test), and a folder
// that allows no new file (in a child as nobody when the test runs as root)
// says so. The tasks start and end inside each child.
TEST_F(ReportExport, AFailedExportSaysWhy)
{
    ASSERT_EQ(::mkfifo((files_.dir() + "/pipe.html").c_str(), 0600), 0);
    const auto pipe = quorin::testing_support::run_within(30, [&] {
        files_.answer("pipe.html");
        export_and_wait(false);
        return state_.status.std_string();
    });
    ASSERT_TRUE(WIFEXITED(pipe.status))
        << "the export waited (signal " << WTERMSIG(pipe.status) << ")";
    EXPECT_EQ(pipe.answer, "Couldn't export pipe.html: it isn't a file.");

    const auto locked = quorin::testing_support::run_confined(
        quorin::testing_support::Confinement::no_new_files, files_.dir(), [&] {
            files_.answer("r.pdf");
            export_and_wait(true);
            return state_.status.std_string();
        });
    if (!locked.ran)
        GTEST_SKIP() << locked.skipped;
    ASSERT_TRUE(WIFEXITED(locked.status)) << "ended by signal " << WTERMSIG(locked.status);
    EXPECT_EQ(locked.answer, "Couldn't export r.pdf: the folder doesn't allow new files.");
    EXPECT_EQ(files_.names(), std::vector<std::string>{"pipe.html"});
}

// An export onto a link to /dev/ptmx: a new pseudo-terminal, with nobody on
// its other end, takes a few kilobytes of the page and then waits. (It takes
// all of a PDF: the interrupt characters among the bytes of its streams make
// the terminal throw away what it holds.) The task ends by the write's
// deadline and the status says why, rather than staying at its progress; the
// state is left as it was. In a child with a time limit, so a wait fails the
// test.
TEST_F(ReportExport, AnExportOntoATerminalNobodyReadsEndsWithTheReason)
{
    ASSERT_EQ(::symlink("/dev/ptmx", (files_.dir() + "/terminal.html").c_str()), 0);
    const AppState before = state_;
    const auto outcome = quorin::testing_support::run_within(30, [&] {
        files_.answer("terminal.html");
        export_and_wait(false);
        expect_rest_unchanged(before);
        return state_.status.std_string() + (HasFailure() ? "\nthe state changed" : "");
    });
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "the export waited (signal " << WTERMSIG(outcome.status) << ")";
    EXPECT_EQ(outcome.answer, "Couldn't export terminal.html: the device isn't taking the data.");
    struct stat st {};
    ASSERT_EQ(::lstat((files_.dir() + "/terminal.html").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(files_.names(), std::vector<std::string>{"terminal.html"});
}

// Two exports at once, one of them onto a pipe: whichever ends first, the
// failure is readable in the status line once it has come and to the end,
// the other's outcome named after it or before it. The failing one is the PDF,
// which is usually ready first: the HTML page's progress and outcome then
// come after the failure.
TEST_F(ReportExport, TwoExportsAtOnceKeepAFailureReadable)
{
    ASSERT_EQ(::mkfifo((files_.dir() + "/pipe.pdf").c_str(), 0600), 0);
    const std::string failed = "Couldn't export pipe.pdf: it isn't a file.";
    files_.answer("r.html");
    export_report(state_, false);
    files_.answer("pipe.pdf");
    export_report(state_, true);
    bool seen = false, hidden = false;
    ASSERT_TRUE(quorin::testing_support::drain_until([&] {
        const bool shown = state_.status.std_string().rfind(failed, 0) == 0;
        hidden = hidden || (seen && !shown);
        seen = seen || shown;
        return !quorin::has_pending_tasks();
    }));
    EXPECT_FALSE(hidden) << "the failure gave way to " << state_.status.std_string();
    const std::string status = state_.status.std_string();
    EXPECT_TRUE(status == failed || status == failed + " Exported r.html") << status;
    EXPECT_NE(files_.read("r.html").find("</body></html>"), std::string::npos);

    // The user's next command reports in its place.
    files_.answer(std::nullopt);
    export_report(state_, true);
    EXPECT_EQ(state_.status.std_string(), status) << "a cancel says nothing";
    files_.answer("s.html");
    export_and_wait(false);
    EXPECT_EQ(state_.status, "Exported s.html");
}

TEST_F(ReportExport, TheTaskWritesTheDocumentAsItWasWhenTheExportStarted)
{
    files_.answer("r.html");
    export_report(state_, false);
    // While the task runs: the status says so, and an edit of the document
    // (here its title) reaches neither the task nor the file.
    EXPECT_EQ(state_.status, "Exporting r.html\u2026");
    EXPECT_TRUE(quorin::has_pending_tasks());
    const Str title = state_.doc.title;
    state_.doc.title = "Edited while exporting"_s;
    ASSERT_TRUE(quorin::testing_support::drain_until([] { return !quorin::has_pending_tasks(); }));
    EXPECT_EQ(state_.status, "Exported r.html");
    const std::string page = files_.read("r.html");
    EXPECT_NE(page.find("<h1>" + title.std_string() + "</h1>"), std::string::npos);
    EXPECT_EQ(page.find("Edited while exporting"), std::string::npos);
}

}  // namespace
}  // namespace app
