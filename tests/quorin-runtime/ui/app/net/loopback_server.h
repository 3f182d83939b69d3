// A loopback HTTP server for the tests that send requests: the python3 script
// loopback_server.py beside this header, in a process of its own. The test
// program defines CLIVO_PYTHON3 and CLIVO_LOOPBACK_SERVER (the script's path).
#pragma once
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorin::testing_support {

// A loopback server in a python3 process of its own. The process ends when
// its standard input closes, so it never outlives the test, even one that dies.
class LoopbackServer {
  public:
    explicit LoopbackServer(bool tls)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string script = CLIVO_LOOPBACK_SERVER;
        std::vector<char*> argv = {const_cast<char*>(CLIVO_PYTHON3),
                                   const_cast<char*>(script.c_str())};
        if (tls)
            argv.push_back(const_cast<char*>("--tls"));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, CLIVO_PYTHON3, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        port_ = read_port(out[0]);
        close(out[0]);
    }
    ~LoopbackServer()
    {
        if (stdin_ >= 0)
            close(stdin_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& scheme, const std::string& path) const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    // The first line the server prints; 0 when none comes within a minute.
    static int read_port(int fd)
    {
        std::string line;
        pollfd p{fd, POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&p, 1, 60'000) == 1) {
            char buf[64];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0)
                break;
            line.append(buf, size_t(n));
        }
        return line.find('\n') == std::string::npos ? 0 : std::stoi(line);
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

}  // namespace quorin::testing_support
