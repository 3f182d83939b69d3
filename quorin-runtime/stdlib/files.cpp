// quorin-runtime/stdlib/files.cpp: files and folders over the POSIX calls.
//
// Sections: paths for the system; reading; writing (the replacement by rename,
// the in-place write of devices, and the removal of what killed writers left);
// folders, sizes and deletion.
#include "quorin-runtime/stdlib/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "quorin-runtime/lib/heap.h"
#include "quorin-runtime/lib/utf8.h"

namespace quorin {
namespace {

// ---- Paths for the system ----

// The path as the system reads it. The system stops at the first zero byte, so
// a path holding one would name another file: such a path names nothing.
std::optional<std::string> system_path(const Str& path)
{
    const std::string_view p = path.view();
    if (p.empty() || p.find('\0') != p.npos)
        return std::nullopt;
    return std::string(p);
}

// The folder part of a path, without its last component: "" when there is no
// "/", "/" for a name at the root.
std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == path.npos)
        return std::string();
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The path of the file that writing through `path` reaches: symbolic links are
// followed, as far as they lead, to a file or to a name that does not exist yet.
// Nothing for a chain of links that does not end.
std::optional<std::string> resolve_links(std::string path)
{
    constexpr int max_links = 40;  // the system's own limit on a chain of links
    for (int i = 0; i < max_links; ++i) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size())
            return std::nullopt;  // the link changed under us, or can't be read
        target.resize(size_t(n));
        if (target.front() == '/') {
            path = target;
        } else {
            const std::string folder = folder_of(path);
            path = folder.empty() ? target : folder + "/" + target;
        }
    }
    return std::nullopt;
}

// ---- Reading ----

int open_for_reading(const Str& path)
{
    const auto p = system_path(path);
    if (!p)
        return -1;
    const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The whole content of the open file as a new exact-size string; nothing on a
// read error. The size the file reports is only a first guess (files of the
// system report 0), so the block grows until a read gives nothing. Reading stops
// one byte past `limit`: `over` then tells that the file is longer, and nothing
// is returned.
struct Content {
    std::optional<Str> text;
    bool over = false;
};

Content read_all(int fd, int64_t limit = INT64_MAX - 1)
{
    struct stat st;
    int64_t cap = ::fstat(fd, &st) == 0 && st.st_size > 0 ? int64_t(st.st_size) + 1 : 4096;
    cap = std::min(cap, limit + 1);
    StrObject* s = str_alloc(cap);
    int64_t len = 0;
    for (;;) {
        if (len == cap) {
            if (cap == limit + 1) {
                heap_free(s);
                return {std::nullopt, true};
            }
            cap = cap > (limit + 1) / 2 ? limit + 1 : 2 * cap;
            s = static_cast<StrObject*>(heap_realloc(s, sizeof(StrObject) + size_t(cap)));
        }
        const ssize_t n = ::read(fd, str_bytes(s) + len, size_t(cap - len));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            heap_free(s);
            return {};
        }
        len += n;
    }
    // An exact-size string owns exactly its bytes.
    s = static_cast<StrObject*>(heap_realloc(s, sizeof(StrObject) + size_t(len)));
    s->len = len;
    return {Str::adopt(s), false};
}

std::optional<Str> read_file(const Str& path)
{
    const int fd = open_for_reading(path);
    if (fd < 0)
        return std::nullopt;
    Content content = read_all(fd);
    ::close(fd);
    return std::move(content.text);
}

// ---- Writing ----

int system_create(const char* path, mode_t mode)
{
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ssize_t system_write(int fd, const void* bytes, size_t n)
{
    return ::write(fd, bytes, n);
}

FileWriteCalls g_calls{system_create, system_write};

// What a failed call of writing means to the user.
WriteFailure failure_of(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::no_new_file;
    case ENOSPC:
    case EDQUOT:
        return WriteFailure::disk_full;
    case EFBIG:
        return WriteFailure::too_large;
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::no_folder;
    case EISDIR:
        return WriteFailure::not_a_file;
    default:
        return WriteFailure::failed;
    }
}

// What a refused write to the file itself means: where failure_of blames the
// folder for a lack of rights, here it is the file's own.
WriteFailure refusal_of_file(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? WriteFailure::read_only
                                                               : failure_of(error);
}

// How a write ended, with the error number of the call that failed, taken
// right after it: the calls that follow a failure (a close, the removal of the
// new file, the test for a terminal) may each change errno.
struct Outcome {
    WriteFailure failure = WriteFailure::none;
    int error = 0;  // 0 where no call failed
};

Outcome failed_by(int error)
{
    return {failure_of(error), error};
}

// A write that took nothing without an error (which no regular file does)
// counts as a full disk, and says so by that error number.
constexpr Outcome took_nothing{WriteFailure::disk_full, ENOSPC};

Outcome write_all(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = g_calls.write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed_by(errno);
        if (n == 0)
            return took_nothing;
        p += n;
        left -= size_t(n);
    }
    return {};
}

// How long a device may take to accept a whole write. A device that takes
// the data as it comes (/dev/null, a terminal someone reads) needs a fraction
// of this for any document; one that has stopped taking it (a pseudo-terminal
// whose other end nobody reads, a line held by flow control) would otherwise
// hold the caller, the window's own thread among them, for good. Two seconds
// is a pause the user sees but not a hang, and a bound on the whole write,
// not on each wait: a device that trickles the data in is held to it too.
constexpr int device_deadline_ms = 2000;

int64_t monotonic_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Writes the bytes into a device opened without blocking, waiting for room
// until `deadline` (monotonic_ms) and no longer. What the device took before
// the deadline stays taken: a device holds no content to restore, so a write
// that ran out of time is a failure even when part of it got through.
Outcome write_device(int fd, std::string_view bytes, int64_t deadline)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = g_calls.write(fd, p, left);
        if (n > 0) {
            p += n;
            left -= size_t(n);
            continue;
        }
        if (n == 0)
            return took_nothing;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EAGAIN && error != EWOULDBLOCK)
            return failed_by(error);
        const int64_t wait = deadline - monotonic_ms();
        if (wait <= 0)
            return {WriteFailure::device_stalled};
        pollfd room{fd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, int(wait));
        if (ready < 0 && errno != EINTR)
            return failed_by(errno);
        // A device that can't take more (its other end closed, an error)
        // says so without POLLOUT, and would answer every write with EAGAIN.
        if (ready == 0 || (ready > 0 && !(room.revents & POLLOUT)))
            return {WriteFailure::device_stalled};
    }
    return {};
}

// A terminal's driver keeps what it took until its line sends it, and the
// last close of a serial line waits for that (by default up to half a
// minute). Waits for the terminal to send it until the deadline; what it still
// holds then is thrown away, so that the close doesn't wait, and the write
// failed. A pseudo-terminal holds nothing here: what it took is its other
// end's to read, and stays there.
WriteFailure drain_terminal(int fd, int64_t deadline)
{
    constexpr int step_ms = 10;
    for (;;) {
        int held = 0;
        if (::ioctl(fd, TIOCOUTQ, &held) != 0 || held <= 0)
            return WriteFailure::none;
        const int64_t wait = deadline - monotonic_ms();
        if (wait <= 0) {
            (void)::tcflush(fd, TCOFLUSH);
            return WriteFailure::device_stalled;
        }
        ::poll(nullptr, 0, int(std::min<int64_t>(wait, step_ms)));
    }
}

// Writes into a character device (a terminal, /dev/null), which a rename would
// replace by an ordinary file and which holds no content to lose. The kind is
// checked again on the open file, since the path may name something else by
// now: opening does not wait (a pipe without a reader refuses at once, one
// with a reader is refused by its kind) and does not cut a regular file short.
// The device stays non-blocking for the write, which has a deadline.
Outcome write_in_place(const std::string& path, std::string_view bytes)
{
    const int64_t deadline = monotonic_ms() + device_deadline_ms;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {error == ENXIO ? WriteFailure::not_regular : refusal_of_file(error), error};
    }
    struct stat st;
    Outcome outcome;
    if (::fstat(fd, &st) != 0)
        outcome = failed_by(errno);
    else if (!S_ISCHR(st.st_mode))
        outcome.failure = WriteFailure::not_regular;
    if (outcome.failure != WriteFailure::none) {
        ::close(fd);
        return outcome;
    }
    outcome = write_device(fd, bytes, deadline);
    if (::isatty(fd) == 1) {
        const WriteFailure drained = drain_terminal(fd, deadline);
        if (outcome.failure == WriteFailure::none)
            outcome.failure = drained;
    }
    // A device does not sync (EINVAL); its write has nothing more to lose.
    if (outcome.failure == WriteFailure::none && ::fsync(fd) != 0 && errno != EINVAL)
        outcome = failed_by(errno);
    if (::close(fd) != 0 && outcome.failure == WriteFailure::none)
        outcome = failed_by(errno);
    return outcome;
}

// The name of the target inside its folder, as the new file's name holds it:
// shortened so that the whole name stays within the system's limit of 255
// bytes.
std::string name_in_temporary(const std::string& target)
{
    const size_t slash = target.rfind('/');
    std::string name = slash == target.npos ? target : target.substr(slash + 1);
    if (name.size() > 200)
        name.resize(200);
    return name;
}

// A name for the new file beside the target: hidden, and unique among the
// writers of this process; a clash with another process is retried by the
// caller.
std::string temporary_name(const std::string& folder, const std::string& target)
{
    static std::atomic<uint64_t> counter{0};
    std::string t = folder.empty() ? std::string() : folder == "/" ? "/" : folder + "/";
    t += '.';
    t += name_in_temporary(target);
    t += '.';
    t += std::to_string(::getpid());
    t += '-';
    t += std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    t += ".tmp";
    return t;
}

// The process id in a name that temporary_name made for this target, or 0
// when the name is none of them.
pid_t writer_of(std::string_view entry, std::string_view name)
{
    // "." NAME "." PID "-" COUNT ".tmp"
    if (entry.size() < name.size() + 8 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.' || !entry.ends_with(".tmp"))
        return 0;
    const std::string_view numbers = entry.substr(name.size() + 2, entry.size() - name.size() - 6);
    const size_t dash = numbers.find('-');
    if (dash == 0 || dash == numbers.npos || dash + 1 == numbers.size() || dash > 9)
        return 0;
    const auto is_digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!is_digits(numbers.substr(0, dash)) || !is_digits(numbers.substr(dash + 1)))
        return 0;
    pid_t pid = 0;
    for (const char c : numbers.substr(0, dash))
        pid = pid * 10 + (c - '0');
    return pid;
}

// Removes the new files that writers of this target left when they were
// killed before their rename: only names of the target's own pattern, regular
// files of this user, whose process has ended. A process that still runs (this
// one included) may be writing its file now; one of another user is left alone.
void remove_stale_temporaries(const std::string& folder, const std::string& target)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    const std::string name = name_in_temporary(target);
    const std::string prefix = folder.empty() ? std::string() : folder == "/" ? "/" : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t pid = writer_of(entry->d_name, name);
        if (pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = prefix + entry->d_name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            (void)::unlink(path.c_str());
    }
    ::closedir(dir);
}

// The replacement: a new file beside the target, written, given the old file's
// permissions, flushed and renamed over the target. Any failure removes the new
// file and leaves the target untouched.
Outcome write_file(const Str& path, std::string_view bytes)
{
    const auto given = system_path(path);
    if (!given)
        return {WriteFailure::failed};
    const auto target = resolve_links(*given);
    if (!target)
        return {WriteFailure::failed};

    struct stat old;
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failed_by(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return {WriteFailure::not_a_file};
        // A rename would put an ordinary file in place of a device.
        if (S_ISCHR(old.st_mode))
            return write_in_place(*target, bytes);
        // A pipe would hold the writer until a reader came, and a socket or a
        // disk's own device is no place for a file's content.
        if (!S_ISREG(old.st_mode))
            return {WriteFailure::not_regular};
        // Writing in place fails on a file the user made read-only; the
        // replacement must not get round that.
        if (::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
            const int error = errno;
            return {refusal_of_file(error), error};
        }
    }

    const std::string folder = folder_of(*target);
    // Before the new file is made: what a killed writer left may be what
    // fills the disk.
    remove_stale_temporaries(folder, *target);
    std::string temp;
    int fd = -1;
    // A new file gets the usual 0666 less the umask; a replacement starts
    // private and gets the old file's bits before anyone can see it.
    const mode_t create_mode = exists ? 0600 : 0666;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporary_name(folder, *target);
        fd = g_calls.create(temp.c_str(), create_mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failed_by(errno);

    Outcome outcome = write_all(fd, bytes);
    if (outcome.failure == WriteFailure::none && exists) {
        // The owner can only be given back with the right to do so; without it
        // the file belongs to the writer, as any new file would.
        struct stat made;
        if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
            (void)::fchown(fd, old.st_uid, old.st_gid);
        // After fchown, which may clear the set-user and set-group bits.
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            outcome = failed_by(errno);
    }
    if (outcome.failure == WriteFailure::none && ::fsync(fd) != 0)
        outcome = failed_by(errno);
    if (::close(fd) != 0 && outcome.failure == WriteFailure::none)
        outcome = failed_by(errno);
    if (outcome.failure == WriteFailure::none && ::rename(temp.c_str(), target->c_str()) != 0)
        outcome = failed_by(errno);
    if (outcome.failure != WriteFailure::none) {
        ::unlink(temp.c_str());
        return outcome;
    }
    // The rename itself reaches the disk with the folder; a failure here can no
    // longer lose the old content, so it is not reported.
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

// The failure, with errno set to its error number (see replace_file).
WriteFailure reported(const Outcome& outcome)
{
    if (outcome.failure != WriteFailure::none)
        errno = outcome.error;
    return outcome.failure;
}

}  // namespace

FileWriteCalls set_file_write_calls(FileWriteCalls calls)
{
    const FileWriteCalls old = g_calls;
    g_calls.create = calls.create ? calls.create : system_create;
    g_calls.write = calls.write ? calls.write : system_write;
    return old;
}

std::optional<Str> read_text(const Str& path)
{
    auto content = read_file(path);
    if (!content || !is_valid_utf8(content->view()))
        return std::nullopt;
    return content;
}

std::optional<Str> read_bytes(const Str& path)
{
    return read_file(path);
}

namespace {

// A regular file of at most max_bytes, read whole; see read_text_file.
TextFile read_limited(const Str& path, int64_t max_bytes)
{
    const auto p = system_path(path);
    if (!p)
        return {std::nullopt, TextFileFailure::missing, ENOENT};
    // Without O_NONBLOCK, opening a pipe waits for a writer; the mode is checked
    // on the open file, so the path can't be swapped between the test and the read.
    const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return {std::nullopt,
                error == ENOENT || error == ENOTDIR ? TextFileFailure::missing
                : error == EISDIR                   ? TextFileFailure::not_a_file
                                                    : TextFileFailure::unreadable,
                error};
    }
    struct stat st;
    TextFile refused;
    if (::fstat(fd, &st) != 0)
        refused = {std::nullopt, TextFileFailure::unreadable, errno};
    else if (!S_ISREG(st.st_mode))
        refused = {std::nullopt, TextFileFailure::not_a_file, S_ISDIR(st.st_mode) ? EISDIR : 0};
    else if (int64_t(st.st_size) > max_bytes)
        refused = {std::nullopt, TextFileFailure::too_large, 0};
    if (refused.failure != TextFileFailure::none) {
        ::close(fd);
        return refused;
    }
    // A file that grew past the limit since fstat is too large all the same.
    Content content = read_all(fd, max_bytes);
    const int error = errno;
    ::close(fd);
    if (content.over)
        return {std::nullopt, TextFileFailure::too_large, 0};
    if (!content.text)
        return {std::nullopt, TextFileFailure::unreadable, error};
    return {std::move(content.text), TextFileFailure::none, 0};
}

}  // namespace

TextFile read_text_file(const Str& path, int64_t max_bytes)
{
    TextFile file = read_limited(path, max_bytes);
    if (file.text && !is_valid_utf8(file.text->view()))
        return {std::nullopt, TextFileFailure::not_text, 0};
    return file;
}

TextFile read_bytes_file(const Str& path, int64_t max_bytes)
{
    return read_limited(path, max_bytes);
}

WriteFailure replace_file(const Str& path, std::string_view bytes)
{
    return reported(write_file(path, bytes));
}

bool write_text(const Str& path, const Str& text)
{
    return reported(write_file(path, text.view())) == WriteFailure::none;
}

bool write_bytes(const Str& path, const Str& bytes)
{
    return reported(write_file(path, bytes.view())) == WriteFailure::none;
}

// ---- Folders, sizes and deletion ----

bool create_dir(const Str& path)
{
    const auto p = system_path(path);
    if (!p)
        return false;
    // Each prefix that ends before a "/" is a parent; one that exists already,
    // or can't be made, shows in the final test.
    for (size_t i = 1; i < p->size(); ++i) {
        if ((*p)[i] == '/' && (*p)[i - 1] != '/')
            (void)::mkdir(p->substr(0, i).c_str(), 0777);
    }
    (void)::mkdir(p->c_str(), 0777);
    struct stat st;
    return ::stat(p->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool delete_file(const Str& path)
{
    const auto p = system_path(path);
    return p && ::unlink(p->c_str()) == 0;
}

std::optional<int64_t> file_size(const Str& path)
{
    const auto p = system_path(path);
    struct stat st;
    if (!p || ::stat(p->c_str(), &st) != 0)
        return std::nullopt;
    return int64_t(st.st_size);
}

}  // namespace quorin
