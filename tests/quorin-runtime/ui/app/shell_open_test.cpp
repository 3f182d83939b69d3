// shell_open: a stand-in xdg-open first on PATH records what it was started
// with, so that no desktop handler runs; the script mode's line on standard
// output.
#include "quorin-runtime/ui/app/shell_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "quorin-runtime/ui/ui_thread_state.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/app/host_test_support.h"

namespace quorin {
namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stand-in xdg-open in `folder` that writes its argument count and then each
// argument, a line each, to `record`; renamed into place when complete.
void write_stand_in(const std::string& folder, const std::string& record)
{
    const std::string script = folder + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\n' \"$#\" \"$@\" > '" << record << ".part'\n"
                          << "mv '" << record << ".part' '" << record << "'\n";
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
}

// The opener is not waited for: the record appears when it has run.
bool wait_for_file(const std::string& path)
{
    for (int i = 0; i < 2000; ++i) {
        if (std::filesystem::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Runs the body with the process's working folder set to `folder`.
template <class F> void in_folder(const std::string& folder, F body)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    body();
    std::filesystem::current_path(before);
}

TEST(ShellOpen, TheTargetReachesTheOpenerAsOneArgumentNeverThroughAShell)
{
    TempFolder bin, work;
    const std::string record = bin / "record";
    write_stand_in(bin.path(), record);
    const ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
    const std::string target = "https://a.org/a b;$(touch x) `touch y`";
    in_folder(work.path(), [&] { EXPECT_TRUE(shell_open(Str(target))); });
    ASSERT_TRUE(wait_for_file(record));
    EXPECT_EQ(read_file(record), "1\n" + target + "\n");
    EXPECT_FALSE(std::filesystem::exists(work / "x"));
    EXPECT_FALSE(std::filesystem::exists(work / "y"));
    EXPECT_FALSE(std::filesystem::exists(bin / "x"));
}

TEST(ShellOpen, NoOpenerOnThePathAnswersFalse)
{
    TempFolder empty;
    const ScopedEnv path("PATH", empty.path());
    EXPECT_FALSE(shell_open(Str("https://a.org")));
}

TEST(ShellOpen, ATargetWithAZeroByteStartsNothing)
{
    TempFolder bin;
    const std::string record = bin / "record";
    write_stand_in(bin.path(), record);
    const ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
    EXPECT_FALSE(shell_open(Str(std::string_view("https://a.org\0evil", 18))));
    EXPECT_FALSE(std::filesystem::exists(record));
}

// Standard output is sent to a file for the call.
std::string captured_stdout(bool& answer, const Str& target)
{
    TempFolder folder;
    const std::string file = folder / "out";
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::close(out);
    answer = shell_open(target);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    return read_file(file);
}

TEST(ShellOpen, TheScriptModePrintsTheTargetInstead)
{
    testing_support::on_fresh_thread([] {
        TempFolder bin;
        const std::string record = bin / "record";
        write_stand_in(bin.path(), record);
        const ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
        ui_thread_state().script_mode = true;
        bool answer = false;
        EXPECT_EQ(captured_stdout(answer, Str("https://a.org")), "(open https://a.org)\n");
        EXPECT_TRUE(answer);
        EXPECT_FALSE(std::filesystem::exists(record));
    });
}

}  // namespace
}  // namespace quorin
