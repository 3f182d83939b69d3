// Writes that meet a real full disk, a real folder that allows no new file and
// a real file-size limit, each in a child process confined for the purpose, so
// that nothing of it reaches the test program or the machine:
//   - a small disk: a tmpfs mounted over the folder in a mount namespace of the
//     child's own (as root, or in a user namespace of its own otherwise);
//   - no new files: the folder's write bits taken away, and a child of root
//     runs as nobody (to whom the files in the folder are given), since no
//     permission bit stops root;
//   - a file-size limit: RLIMIT_FSIZE, with SIGXFSZ left as the scenario sets
//     it (the system's default ends the process);
//   - read-only files: the files in the folder lose their write bits, and a
//     child of root runs as nobody (to whom the folder and its files are
//     given), so that the folder still takes new files but its files refuse
//     a write, which a write attempt checks first.
// The scenario runs in the child after the confinement and answers a text,
// which the parent gets back; a confinement that the machine doesn't allow
// gives the reason instead, for the test to skip with. `run_within` runs a
// scenario in a child under a time limit alone, for a call that must not wait.
#pragma once
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorin::testing_support {

enum class Confinement {
    small_disk,       // a tmpfs of small_disk_bytes over the folder
    no_new_files,     // the folder allows no new file; the files in it stay writable
    size_limit,       // no file may grow past size_limit_bytes
    read_only_files,  // the files in the folder refuse writes; the folder allows new files
};
constexpr long small_disk_bytes = 256 << 10;
constexpr rlim_t size_limit_bytes = 1 << 20;

struct ChildOutcome {
    bool ran = false;  // false: `skipped` says why
    std::string skipped;
    std::string answer;  // what the scenario answered
    int status = 0;      // the child's wait status
};

namespace confined_detail {

inline bool write_to(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// Empty when the folder now has a tmpfs of its own that only this process sees.
inline std::string mount_small_disk(const std::string& folder)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to make a mount namespace, a user namespace gives it.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        write_to("/proc/self/setgroups", "deny");
        if (!write_to("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_to("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "no user namespace mapping";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts can't be made private: ") + std::strerror(errno);
    const std::string options = "size=" + std::to_string(small_disk_bytes);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return std::string("no tmpfs: ") + std::strerror(errno);
    return std::string();
}

constexpr uid_t nobody = 65534;

// Empty when the folder refuses new files to this process, which may still
// write the files already in it.
inline std::string refuse_new_files(const std::string& folder)
{
    if (::geteuid() == 0) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (::chown(entry.path().c_str(), nobody, nobody) != 0)
                return std::string("files can't be given to nobody: ") + std::strerror(errno);
        }
        if (::chown(folder.c_str(), 0, 0) != 0 || ::chmod(folder.c_str(), 0555) != 0)
            return std::string("the folder can't be closed: ") + std::strerror(errno);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return std::string("no way to run as nobody: ") + std::strerror(errno);
    } else if (::chmod(folder.c_str(), 0555) != 0) {
        return std::string("the folder can't be closed: ") + std::strerror(errno);
    }
    // The test: a file that can be made here after all means no refusal.
    const std::string probe = folder + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return "the folder still allows new files";
    }
    return std::string();
}

// Empty when every file in the folder refuses this process a write, while the
// folder still lets it make new files.
inline std::string make_files_read_only(const std::string& folder)
{
    const bool as_root = ::geteuid() == 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (as_root && ::chown(entry.path().c_str(), nobody, nobody) != 0)
            return std::string("files can't be given to nobody: ") + std::strerror(errno);
        if (::chmod(entry.path().c_str(), 0444) != 0)
            return std::string("a file can't be made read-only: ") + std::strerror(errno);
    }
    if (as_root) {
        if (::chown(folder.c_str(), nobody, nobody) != 0)
            return std::string("the folder can't be given to nobody: ") + std::strerror(errno);
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return std::string("no way to run as nobody: ") + std::strerror(errno);
    }
    // The test: a file that opens for writing after all means no refusal.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const int fd = ::open(entry.path().c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return "a read-only file still opens for writing";
        }
    }
    return std::string();
}

inline std::string confine(Confinement how, const std::string& folder)
{
    switch (how) {
    case Confinement::small_disk:
        return mount_small_disk(folder);
    case Confinement::no_new_files:
        return refuse_new_files(folder);
    case Confinement::size_limit: {
        const rlimit limit{size_limit_bytes, size_limit_bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no file-size limit: ") + std::strerror(errno);
        return std::string();
    }
    case Confinement::read_only_files:
        return make_files_read_only(folder);
    }
    return "an unknown confinement";
}

}  // namespace confined_detail

namespace confined_detail {

// Forks a child that runs `prepare`, then, when it answered nothing, the
// scenario, and sends back "ran" and the scenario's answer or "skipped" and
// what `prepare` said. A child still running after `seconds` (0: no limit) is
// ended by SIGALRM, so a call that waits for ever fails the test instead of
// holding it.
inline ChildOutcome run_child(const std::function<std::string()>& prepare,
                              const std::function<std::string()>& scenario, unsigned seconds)
{
    ChildOutcome outcome;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
        outcome.skipped = "no pipe";
        return outcome;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        outcome.skipped = "no child process";
        return outcome;
    }
    if (child == 0) {
        ::close(pipe_fds[0]);
        ::alarm(seconds);
        const std::string why_not = prepare();
        const std::string text = why_not.empty() ? "ran\n" + scenario() : "skipped\n" + why_not;
        size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = ::write(pipe_fds[1], text.data() + at, text.size() - at);
            if (n <= 0)
                break;
            at += size_t(n);
        }
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, size_t(n));
    }
    ::close(pipe_fds[0]);
    ::waitpid(child, &outcome.status, 0);
    const size_t line = text.find('\n');
    const std::string head = text.substr(0, line);
    const std::string rest = line == std::string::npos ? std::string() : text.substr(line + 1);
    if (head == "ran") {
        outcome.ran = true;
        outcome.answer = rest;
    } else if (head == "skipped") {
        outcome.skipped = rest;
    } else {
        outcome.skipped = "the child ended before it answered";
        outcome.ran = true;  // a crash of the scenario is a failure, not a skip
    }
    return outcome;
}

}  // namespace confined_detail

// Runs `scenario` in a child process confined as `how` says over `folder`.
// The parent's folder and its files are given back their rights afterwards (a
// tmpfs leaves nothing in it: the mount went with the child).
inline ChildOutcome run_confined(Confinement how, const std::string& folder,
                                 const std::function<std::string()>& scenario)
{
    ChildOutcome outcome = confined_detail::run_child(
        [&] { return confined_detail::confine(how, folder); }, scenario, 0);
    ::chmod(folder.c_str(), 0700);
    if (how == Confinement::read_only_files) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            ::chmod(entry.path().c_str(), 0600);
    }
    return outcome;
}

// Runs `scenario` in a child process that SIGALRM ends after `seconds`: for a
// call that must not wait (a write onto a pipe), whose wait would otherwise
// hold the whole test program. The child's status tells a hang (WIFSIGNALED,
// SIGALRM) from an answer.
inline ChildOutcome run_within(unsigned seconds, const std::function<std::string()>& scenario)
{
    return confined_detail::run_child([] { return std::string(); }, scenario, seconds);
}

}  // namespace quorin::testing_support
