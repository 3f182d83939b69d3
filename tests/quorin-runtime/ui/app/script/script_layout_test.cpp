// The script's layout written onto a device that stops taking it: a new
// pseudo-terminal's master (opened through /dev/ptmx, so nobody can be on its
// other end) takes a few kilobytes of lines and then waits; and onto one that
// refuses it at once.
#include "quorin-runtime/ui/app/script/script_outputs.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "quorin-runtime/ui/app/frame/frame.h"
#include "quorin-runtime/ui/builtins/view_builtins.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "tests/quorin-runtime/stdlib/confined_child.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

// A tree of 2000 rows lays out as far more lines than a terminal holds: the
// write ends by its deadline and the failure says why in the system's form.
// In a child with a time limit, so a write that waits fails the test.
TEST(ScriptLayout, ATerminalNobodyReadsEndsWithTheReason)
{
    testing_support::TempFolder dir;
    const std::string link = dir / "terminal.json";
    ASSERT_EQ(::symlink("/dev/ptmx", link.c_str()), 0);
    std::string answer;
    int status = 0;
    testing_support::on_fresh_thread([&] {
        FakeShaperScope fake;
        HostState host;
        host.window_size = {200.0, 100.0};
        host.view_function = make_closure<void()>([] {
            open_stack(StackKind::vstack, 0.0, Alignment::top_leading);
            for (int i = 0; i < 2000; ++i)
                Text(Str("row " + std::to_string(i)));
            end();
        });
        run_frame(host);
        const auto outcome = testing_support::run_within(30, [&] {
            const ScriptFailure failure = script_layout(host, link);
            return failure ? *failure : std::string("written");
        });
        answer = outcome.answer;
        status = outcome.status;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the layout waited (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(answer, "script: can't write `" + link + "`: The device isn't taking the data");
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A device that refuses the data (a link to /dev/full): the failure gives the
// write's own reason, not that of a call after it.
TEST(ScriptLayout, ADeviceThatRefusesTheDataGivesTheWritesReason)
{
    testing_support::TempFolder dir;
    const std::string link = dir / "full.json";
    ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
    testing_support::on_fresh_thread([&] {
        FakeShaperScope fake;
        HostState host;
        host.window_size = {200.0, 100.0};
        host.view_function = make_closure<void()>([] { Text("row"_s); });
        const ScriptFailure failure = script_layout(host, link);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(*failure, "script: can't write `" + link + "`: No space left on device");
    });
}

}  // namespace
}  // namespace quorin
