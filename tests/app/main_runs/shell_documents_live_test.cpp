// Opening a file while a real run is going: the run is stopped first, the file
// is opened, and the stopped run's late results, computed for another document,
// are dropped when they arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/examples/example_documents.h"
#include "app/examples/template_document.h"
#include "app/main/analysis_runs.h"
#include "app/main/documents.h"
#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/tasks.h"
#include "tests/app/main/shell_files.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

namespace app {
namespace {

using quorin::Str;

class ShellDocumentsLive : public quorin::testing_support::WorkerEventsTest {
  protected:
    testing_support::ShellFiles files;
    AppState s = first_pass_state();

    // Drains as the event loop would until no task is left; false after 60 s.
    bool drain_all()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (quorin::has_pending_tasks() && std::chrono::steady_clock::now() < end) {
            if (!quorin::drain_worker_events())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return !quorin::has_pending_tasks();
    }

    void TearDown() override
    {
        stop_analysis(s);
        EXPECT_TRUE(drain_all());
        WorkerEventsTest::TearDown();
    }
};

TEST_F(ShellDocumentsLive, OpeningStopsTheRunAndDropsItsLateResults)
{
    const Str gravel = files.write_example("gravel", "gravel.clivo");
    load_document(s, build_example("homogeneous"_s), Str());
    start_analysis(s);
    const HandleId task = s.task;
    ASSERT_NE(task, 0u);
    const uint64_t key = s.resultsPanelKey;

    open_document(s, gravel);
    EXPECT_TRUE(quorin::is_task_cancelled(task));
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.task, 0u);
    EXPECT_EQ(s.lastTask, 0u);
    EXPECT_EQ(s.status.std_string(), "Opened gravel.clivo");
    EXPECT_TRUE(s.doc == build_example("gravel"_s));
    EXPECT_NE(s.resultsPanelKey, key);  // the results panel opens at its top

    // The homogeneous slope's results arrive with the gravel slope open: they
    // are not its results, and nothing of them is shown.
    ASSERT_TRUE(drain_all());
    EXPECT_EQ(s.status.std_string(), "Opened gravel.clivo");
    EXPECT_FALSE(s.results.done);
    EXPECT_TRUE(s.analysedDoc == blank_document());
    EXPECT_FALSE(s.running);
}

}  // namespace
}  // namespace app
