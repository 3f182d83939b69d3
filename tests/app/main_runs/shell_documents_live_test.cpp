// Opening a file while a real run is going: the run is stopped first, the file
// is opened, and the stopped run's late results are still applied, against the
// document it analysed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/examples/example_documents.h"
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

TEST_F(ShellDocumentsLive, OpeningStopsTheRunWhoseLateResultsStillApply)
{
    const Str gravel = files.write_example("gravel", "gravel.clivo");
    load_document(s, build_example("homogeneous"_s), Str());
    start_analysis(s);
    const HandleId task = s.task;
    ASSERT_NE(task, 0u);

    open_document(s, gravel);
    EXPECT_TRUE(quorin::is_task_cancelled(task));
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.task, 0u);
    EXPECT_EQ(s.lastTask, task);
    EXPECT_EQ(s.status.std_string(), "Opened gravel.clivo");
    EXPECT_TRUE(s.doc == build_example("gravel"_s));

    ASSERT_TRUE(drain_all());
    EXPECT_EQ(s.status.std_string(), "The analysis stopped: Stopped.");
    EXPECT_TRUE(s.analysedDoc == build_example("homogeneous"_s));
    EXPECT_FALSE(s.analysedDoc == s.doc);  // the results are not the open document's
    EXPECT_FALSE(s.running);
}

}  // namespace
}  // namespace app
