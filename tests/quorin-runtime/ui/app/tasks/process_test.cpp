// Outside programs through run_program: their lines and exit codes as the drain
// delivers them, arguments that no shell sees, a program that can't start, and
// the descriptors a child gets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "quorin-runtime/ui/app/tasks/drain.h"
#include "quorin-runtime/ui/app/tasks/process.h"
#include "tests/quorin-runtime/ui/app/tasks/task_test_support.h"

namespace quorin {
namespace {

using testing_support::drain_until;

class HostProcess : public testing_support::WorkerEventsTest {
  protected:
    // Starts the program and drains until its exit: "out <line>" per line, then
    // "exit <code>".
    std::vector<std::string> run(const std::string& program,
                                 const std::vector<std::string>& arguments)
    {
        Array<Str> args;
        for (const std::string& a : arguments)
            args.push(Str(a));
        run_program(Str(program), args, make_closure<void(Str)>([this](Str line) {
                        log_.push_back("out " + line.std_string());
                    }),
                    make_closure<void(int64_t)>([this](int64_t code) {
                        log_.push_back("exit " + std::to_string(code));
                        exited_ = true;
                    }));
        // Even a program that can't start reports through the drain, never from
        // inside run_program.
        EXPECT_TRUE(log_.empty());
        EXPECT_TRUE(drain_until([this] { return exited_; }));
        return log_;
    }

    std::vector<std::string> log_;
    bool exited_ = false;
};

TEST_F(HostProcess, LinesThenExitCode)
{
    EXPECT_EQ(run("/bin/sh", {"-c", "printf 'a\\nb'; exit 3"}),
              (std::vector<std::string>{"out a", "out b", "exit 3"}));
    EXPECT_FALSE(has_pending_work());

    // A line longer than one read of the pipe arrives whole.
    log_.clear();
    exited_ = false;
    EXPECT_EQ(run("/bin/sh", {"-c", "head -c 10000 /dev/zero | tr '\\0' a; echo; echo b"}),
              (std::vector<std::string>{"out " + std::string(10000, 'a'), "out b", "exit 0"}));
}

TEST_F(HostProcess, ArgumentsReachNoShell)
{
    const std::string text = "$(touch x); y";
    ASSERT_FALSE(std::filesystem::exists("x"));
    EXPECT_EQ(run("/bin/echo", {text}), (std::vector<std::string>{"out " + text, "exit 0"}));
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(HostProcess, ProgramThatCantStart)
{
    const std::vector<std::string> log = run("/nonexistent/prog", {"-m"});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("out error: can't start /nonexistent/prog: ", 0), 0u) << log[0];
    EXPECT_GT(log[0].size(), std::string("out error: can't start /nonexistent/prog: ").size());
    EXPECT_EQ(log[1], "exit 127");
}

TEST_F(HostProcess, SignalAndInvalidText)
{
    EXPECT_EQ(run("/bin/sh", {"-c", "kill -TERM $$"}), (std::vector<std::string>{"exit 143"}));
    log_.clear();
    exited_ = false;
    EXPECT_EQ(run("/bin/sh", {"-c", "printf 'a\\377b\\n'"}),
              (std::vector<std::string>{"out a\xEF\xBF\xBD"
                                        "b",
                                        "exit 0"}));
}

TEST_F(HostProcess, PendingUntilTheExitIsDelivered)
{
    bool exited = false;
    run_program(Str("/bin/sh"), Array<Str>{Str("-c"), Str("exit 0")}, ProcessOutput(),
                make_closure<void(int64_t)>([&exited](int64_t) { exited = true; }));
    EXPECT_TRUE(has_pending_work());
    // Events taken without delivering them leave the program pending.
    const auto end = std::chrono::steady_clock::now() + testing_support::give_up_after;
    std::vector<WorkerEvent> taken;
    while (taken.empty() && std::chrono::steady_clock::now() < end)
        taken = take_worker_events();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, WorkerEventKind::process_exit);
    EXPECT_TRUE(has_pending_work());
    deliver_process_exit(taken[0].id, taken[0].status);
    EXPECT_TRUE(exited);
    EXPECT_FALSE(has_pending_work());
}

TEST_F(HostProcess, ChildGetsOnlyTheStandardDescriptors)
{
    const int inherited = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(inherited, 0);
    const std::vector<std::string> log = run("/bin/ls", {"/proc/self/fd"});
    close(inherited);
    // 0, 1 and 2, and the one ls opens to read the folder.
    EXPECT_EQ(log, (std::vector<std::string>{"out 0", "out 1", "out 2", "out 3", "exit 0"}));
}

}  // namespace
}  // namespace quorin
