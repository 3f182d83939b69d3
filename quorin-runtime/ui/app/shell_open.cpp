// quorin-runtime/ui/app/shell_open.cpp: xdg-open started through posix_spawnp,
// or the script mode's line in its place.
#include "quorin-runtime/ui/app/shell_open.h"

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>

#include "quorin-runtime/stack_guard/guarded_main.h"
#include "quorin-runtime/ui/ui_thread_state.h"

extern char** environ;

namespace quorin {
namespace {

// A thread that only waits for the opener to end, so that it leaves no zombie
// behind and the UI thread never blocks on it.
void reap_later(pid_t pid)
{
    start_detached_guarded_thread(
        [pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
            }
        },
        0);
}

}  // namespace

bool shell_open(const Str& target)
{
    if (ui_thread_state().script_mode) {
        const std::string line = "(open " + target.std_string() + ")\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        return true;
    }
    std::string argument = target.std_string();  // posix_spawnp takes char*, not const
    if (argument.find('\0') != std::string::npos)
        return false;
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    reap_later(pid);
    return true;
}

}  // namespace quorin
