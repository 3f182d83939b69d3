// quorin-runtime/ui/app/tasks/process.cpp: the child process, its reader thread
// and the UI thread's table of program callbacks.
#include "quorin-runtime/ui/app/tasks/process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quorin-runtime/lib/utf8.h"
#include "quorin-runtime/stack_guard/guarded_main.h"
#include "quorin-runtime/ui/app/tasks/worker_event.h"

extern char** environ;

namespace quorin {
namespace {

// The reader needs little: a read buffer and the line being cut.
constexpr size_t reader_stack_bytes = 256 * 1024;
constexpr int cant_start_code = 127;

struct ProcessCallbacks {
    ProcessOutput output;
    ProcessExit exit;
};

// The callbacks of the programs this thread started whose exits it has not
// delivered yet. A callback may start programs, so no reference into this map
// is held while one runs.
std::unordered_map<HandleId, ProcessCallbacks>& process_callbacks()
{
    thread_local std::unordered_map<HandleId, ProcessCallbacks> callbacks;
    return callbacks;
}

void post_line(HandleId id, std::string_view bytes)
{
    WorkerEvent event;
    event.kind = WorkerEventKind::process_output;
    event.id = id;
    event.body = utf8_lossy(bytes);
    post_worker_event(std::move(event));
}

void post_exit(HandleId id, int64_t code)
{
    WorkerEvent event;
    event.kind = WorkerEventKind::process_exit;
    event.id = id;
    event.status = code;
    post_worker_event(std::move(event));
}

std::string system_reason(int error)
{
    char text[256];
    return strerror_r(error, text, sizeof text);  // the GNU form: its text, maybe not `text`
}

// The reader thread's body: every line of the pipe, then the child's exit.
void read_output(HandleId id, pid_t pid, int fd)
{
    std::string line;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        std::string_view chunk(buffer, size_t(n));
        for (size_t end; (end = chunk.find('\n')) != std::string_view::npos;) {
            line.append(chunk.substr(0, end));
            post_line(id, line);
            line.clear();
            chunk.remove_prefix(end + 1);
        }
        line.append(chunk);
    }
    if (!line.empty())
        post_line(id, line);
    close(fd);

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    int64_t code = cant_start_code;
    if (waited == pid && WIFEXITED(status))
        code = WEXITSTATUS(status);
    else if (waited == pid && WIFSIGNALED(status))
        code = 128 + WTERMSIG(status);
    post_exit(id, code);
}

// Starts the child with its output into `out`; 0 or the error number.
int spawn_child(const std::string& program, const std::vector<std::string>& arguments, int out,
                pid_t& pid)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0)
        return error;
    error = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (error == 0)
        error = posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (error == 0)
        error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

bool holds_zero_byte(const Str& text)
{
    return text.view().find('\0') != std::string_view::npos;
}

}  // namespace

HandleId run_program(const Str& program, const Array<Str>& arguments, ProcessOutput output,
                     ProcessExit exit)
{
    const HandleId id = next_handle_id();
    process_callbacks()[id] = ProcessCallbacks{std::move(output), std::move(exit)};

    // A zero byte would cut the text short on its way to the system.
    int error = holds_zero_byte(program) ? EINVAL : 0;
    std::vector<std::string> args;
    for (int64_t i = 0; i < arguments.size(); ++i) {
        if (holds_zero_byte(arguments.at(i)))
            error = EINVAL;
        args.push_back(arguments.at(i).std_string());
    }

    int pipe_fds[2] = {-1, -1};
    if (error == 0 && pipe2(pipe_fds, O_CLOEXEC) != 0)
        error = errno;
    pid_t pid = -1;
    if (error == 0) {
        error = spawn_child(program.std_string(), args, pipe_fds[1], pid);
        close(pipe_fds[1]);
        if (error != 0)
            close(pipe_fds[0]);
    }
    if (error != 0) {
        post_line(id, "error: can't start " + program.std_string() + ": " + system_reason(error));
        post_exit(id, cant_start_code);
        return id;
    }
    const int fd = pipe_fds[0];
    start_detached_guarded_thread([id, pid, fd] { read_output(id, pid, fd); }, reader_stack_bytes);
    return id;
}

void deliver_process_output(HandleId id, Str line)
{
    const auto it = process_callbacks().find(id);
    if (it == process_callbacks().end() || !it->second.output)
        return;
    // A copy: the entry must outlive the call even if the callback changes the table.
    const ProcessOutput output = it->second.output;
    output(std::move(line));
}

void deliver_process_exit(HandleId id, int64_t code)
{
    auto entry = process_callbacks().extract(id);
    if (entry.empty())
        return;
    ProcessCallbacks callbacks = std::move(entry.mapped());
    if (callbacks.exit)
        callbacks.exit(code);
}

bool has_pending_processes()
{
    return !process_callbacks().empty();
}

}  // namespace quorin
