// Reports written on real background tasks: two at once, of two documents, on
// two worker threads while this thread lays text out too; each page holds its
// own figures, drawn as this thread draws them. Also the progress that reaches
// this thread, a job that doesn't read back, and files that can't be written,
// with the reason.
// Also run under ThreadSanitizer (scripts/test).
#include "app/report/report_task.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/examples/example_documents.h"
#include "app/report/report_html.h"
#include "app/report/report_pages.h"
#include "quorin-runtime/lib/closure.h"
#include "quorin-runtime/lib/json.h"
#include "quorin-runtime/stdlib/app_info.h"
#include "quorin-runtime/stdlib/base64.h"
#include "quorin-runtime/ui/canvas/canvas_text.h"
#include "tests/app/report/figure_fixtures.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

namespace app {
namespace {

using quorin::Str;
using quorin::testing_support::TempFolder;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The PNG files a page embeds, in order.
std::vector<std::string> embedded_pngs(const std::string& page)
{
    std::vector<std::string> out;
    const std::string marker = "src=\"data:image/png;base64,";
    for (size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const std::optional<Str> png = quorin::base64_decode(
            Str(std::string_view(page).substr(start, page.find('"', start) - start)));
        out.push_back(png ? png->std_string() : std::string());
    }
    return out;
}

// What reached this thread of one task.
struct Outcome {
    std::optional<quorin::WriteFailure> failure;
    std::vector<std::string> progress;
};

ReportDone keep_outcome(Outcome* out)
{
    return quorin::make_closure<void(quorin::WriteFailure)>(
        [out](quorin::WriteFailure failure) { out->failure = failure; });
}

constexpr std::optional<quorin::WriteFailure> written = quorin::WriteFailure::none;

quorin::TaskProgress keep_progress(Outcome* out)
{
    return quorin::make_closure<void(double, Str)>(
        [out](double, Str message) { out->progress.push_back(message.std_string()); });
}

class ReportTask : public quorin::testing_support::WorkerEventsTest {
  protected:
    void SetUp() override
    {
        WorkerEventsTest::SetUp();
        quorin::set_app_info("Clivo"_s, "org.clivo.Clivo"_s, "0.2.0"_s, "3"_s,
                             "Stability of slopes by finite elements and slip circles"_s,
                             "The Clivo developers"_s, "Copyright \u00a9 The Clivo developers"_s);
    }

    bool drained()
    {
        return quorin::testing_support::drain_until([] { return !quorin::has_pending_tasks(); });
    }

    TempFolder folder_;
    const Results results_ = testing_support::rectangle_run();
};

TEST_F(ReportTask, TwoReportsAtOnceEachHoldTheirOwnFigures)
{
    // Two documents whose model figures differ.
    const Document dry = build_example("homogeneous"_s);
    const Document wet = build_example("dam"_s);
    Outcome a, b;
    spawn_report(dry, results_, "dry.clivo"_s, Str(folder_ / "dry.html"), false, keep_outcome(&a),
                 keep_progress(&a));
    spawn_report(wet, results_, "wet.clivo"_s, Str(folder_ / "wet.html"), false, keep_outcome(&b),
                 keep_progress(&b));
    spawn_report(wet, results_, "wet.clivo"_s, Str(folder_ / "wet.pdf"), true, keep_outcome(&b),
                 {});
    // This thread lays text out meanwhile, with its own font map.
    for (int i = 0; i < 200; ++i)
        EXPECT_GT(quorin::canvas_measure_text(Str("Exporting dry.html"), 12, 0), 0);
    ASSERT_TRUE(drained());
    ASSERT_EQ(a.failure, written);
    ASSERT_EQ(b.failure, written);
    EXPECT_EQ(read_file(folder_ / "wet.pdf").rfind("%PDF-", 0), 0u);

    // Each page's pictures are those this thread draws for its document.
    for (const auto& [doc, page] :
         {std::pair{&dry, std::string("dry.html")}, std::pair{&wet, std::string("wet.html")}}) {
        SCOPED_TRACE(page);
        std::vector<std::string> expected;
        for (const ReportBlock& block : report_blocks(*doc, results_, "x"_s)) {
            if (block.kind != ReportBlockKind::figure)
                continue;
            const std::optional<Str> png =
                report_figure_png(ReportFigureContext{*doc, results_, block.figure});
            ASSERT_TRUE(png);
            expected.push_back(png->std_string());
        }
        EXPECT_EQ(embedded_pngs(read_file(folder_ / page)), expected);
    }
    EXPECT_NE(embedded_pngs(read_file(folder_ / "dry.html"))[0],
              embedded_pngs(read_file(folder_ / "wet.html"))[0]);
    // The latest report at each drain: the last is always the file's writing.
    ASSERT_FALSE(a.progress.empty());
    EXPECT_EQ(a.progress.back(), "writing the file");
}

// The reason crosses to this thread with the outcome: a missing folder, and a
// pipe, which is refused at once rather than waited on.
TEST_F(ReportTask, AFileThatCantBeWrittenSaysWhyAndAJobThatDoesntReadBackAnswersFalse)
{
    ASSERT_EQ(::mkfifo((folder_ / "pipe.html").c_str(), 0600), 0);
    Outcome missing, pipe;
    spawn_report(build_example("homogeneous"_s), results_, "x"_s,
                 Str(folder_ / "no-such-folder/r.pdf"), true, keep_outcome(&missing));
    spawn_report(build_example("homogeneous"_s), results_, "x"_s, Str(folder_ / "pipe.html"), false,
                 keep_outcome(&pipe));
    ASSERT_TRUE(drained());
    EXPECT_EQ(missing.failure, quorin::WriteFailure::no_folder);
    EXPECT_EQ(pipe.failure, quorin::WriteFailure::not_regular);

    // Called directly: an empty job, and no job at all.
    const std::string failed =
        "{\"written\":false,\"failure\":" + std::to_string(int(quorin::WriteFailure::failed)) + "}";
    EXPECT_EQ(quorin::json_stringify(report_worker(quorin::json_new_object(), 0), false), failed);
    EXPECT_EQ(quorin::json_stringify(report_worker({}, 0), false), failed);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "no-such-folder"));
}

}  // namespace
}  // namespace app
