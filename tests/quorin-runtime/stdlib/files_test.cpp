// Files and folders: reading whole files, the replacement that never loses the old
// content, folders, sizes and deletion. Failures of the system calls are injected
// through set_file_write_calls, since the tests may run with rights that ignore
// file permissions.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "quorin-runtime/stdlib/files.h"
#include "test_support.h"
#include "tests/quorin-runtime/stdlib/confined_child.h"

namespace quorin {
namespace {

using testing_support::TempFolder;

void put_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::set<std::string> names_in(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

Str s(const std::string& text)
{
    return Str(text);
}

// Installs write calls for one test and restores the system's afterwards.
class WriteCallsScope {
  public:
    explicit WriteCallsScope(FileWriteCalls calls) { set_file_write_calls(calls); }
    ~WriteCallsScope() { set_file_write_calls({}); }
};

// A write that stops for good after the first few bytes, as a full disk does.
int g_writes = 0;
ssize_t fail_after_three_bytes(int fd, const void* bytes, size_t n)
{
    if (g_writes++ > 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, bytes, n < 3 ? n : 3);
}

ssize_t beyond_the_size_limit(int, const void*, size_t)
{
    errno = EFBIG;
    return -1;
}

int refuse_new_file(const char*, mode_t)
{
    errno = EACCES;
    return -1;
}

int no_space_for_new_file(const char*, mode_t)
{
    errno = ENOSPC;
    return -1;
}

TEST(ReadText, RefusesInvalidUtf8WhileReadBytesGivesTheBytes)
{
    TempFolder dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool is_text;
    };
    const Case cases[] = {
        {"ASCII", "slope 1:2\n", true},
        {"byte-order mark kept", "\xef\xbb\xbf{}", true},
        {"two- and four-byte characters", "\xc3\xa9 \xf0\x9f\x8c\x8d", true},
        {"empty file", "", true},
        {"a zero byte is text", std::string("a\0b", 3), true},
        {"a lone 0xFF", "abc\xff", false},
        {"sequence cut short at the end", "x\xe2\x82", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"above U+10FFFF", "\xf4\x90\x80\x80", false},
        {"continuation byte alone", "\x80", false},
        {"PNG signature", "\x89PNG\r\n\x1a\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / "f";
        put_file(path, c.bytes);
        const auto text = read_text(s(path));
        ASSERT_EQ(text.has_value(), c.is_text);
        if (text) {
            EXPECT_EQ(text->view(), c.bytes);
        }
        const auto bytes = read_bytes(s(path));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->view(), c.bytes);
    }
}

TEST(ReadBytes, NothingToRead)
{
    TempFolder dir;
    const std::string cases[] = {dir / "missing", dir.path(), "", std::string("/etc\0/passwd", 12)};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(read_bytes(s(path)).has_value());
        EXPECT_FALSE(read_text(s(path)).has_value());
    }
}

TEST(ReadBytes, LargeFileWhole)
{
    TempFolder dir;
    std::string big(3 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7919 >> 3);
    put_file(dir / "big", big);
    const auto bytes = read_bytes(s(dir / "big"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->view() == big);
}

TEST(WriteText, ReplacesTheWholeContentAndLeavesNoOtherFile)
{
    TempFolder dir;
    const std::string path = dir / "dam.clivo";
    const std::string contents[] = {"a much longer first version\n", "short", "", "\xc3\xa9"};
    for (const std::string& text : contents) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(write_text(s(path), s(text)));
        EXPECT_EQ(file_bytes(path), text);
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"dam.clivo"});
    }
}

TEST(WriteBytes, BinaryRoundTrip)
{
    TempFolder dir;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    ASSERT_TRUE(write_bytes(s(dir / "b.bin"), s(all)));
    const auto back = read_bytes(s(dir / "b.bin"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->view(), all);
}

TEST(WriteText, KeepsPermissionBitsOrGivesNewFilesTheUmask)
{
    TempFolder dir;
    const std::string old_file = dir / "old";
    put_file(old_file, "old");
    ASSERT_EQ(::chmod(old_file.c_str(), 0604), 0);
    ASSERT_TRUE(write_text(s(old_file), "new"_s));
    EXPECT_EQ(mode_of(old_file) & 07777, 0604u);

    const mode_t old_mask = ::umask(027);
    const bool made = write_text(s(dir / "fresh"), "x"_s);
    ::umask(old_mask);
    ASSERT_TRUE(made);
    EXPECT_EQ(mode_of(dir / "fresh") & 07777, 0640u);
}

TEST(WriteText, WritesThroughSymbolicLinks)
{
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0755), 0);
    put_file(dir / "real/model.clivo", "old");
    struct Case {
        const char* what;
        const char* link;
        std::string target;  // as stored in the link
        const char* reaches;
    };
    const Case cases[] = {
        {"relative link", "rel", "real/model.clivo", "real/model.clivo"},
        {"absolute link", "abs", dir / "real/model.clivo", "real/model.clivo"},
        {"link to a link", "chain", "rel", "real/model.clivo"},
        {"dangling link makes its destination", "dangling", "real/new.clivo", "real/new.clivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string link = dir / c.link;
        ASSERT_EQ(::symlink(c.target.c_str(), link.c_str()), 0);
        const std::string text = std::string("written via ") + c.link;
        ASSERT_TRUE(write_text(s(link), s(text)));
        EXPECT_TRUE(S_ISLNK(mode_of(link)));
        EXPECT_EQ(file_bytes(dir / c.reaches), text);
    }
    EXPECT_EQ(names_in(dir / "real"), (std::set<std::string>{"model.clivo", "new.clivo"}));
}

TEST(WriteText, RefusedTargets)
{
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("loop2", (dir / "loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", (dir / "loop2").c_str()), 0);
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a folder", dir / "sub"},
        {"inside a missing folder", dir / "missing/a.txt"},
        {"a loop of links", dir / "loop1"},
        {"an empty path", ""},
        {"a zero byte would cut the path short", std::string(dir / "a") + std::string("\0b", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(write_text(s(c.path), "x"_s));
    }
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"sub", "loop1", "loop2"}));
    EXPECT_TRUE(names_in(dir / "sub").empty());
}

TEST(WriteText, FailureLeavesTheOldFileByteForByteAndSaysWhy)
{
    TempFolder dir;
    const std::string path = dir / "dam.clivo";
    const std::string old_content = std::string("{\"name\": \"dam\"}\n\xff\0tail", 22);
    struct Case {
        const char* what;
        FileWriteCalls calls;
        WriteFailure failure;
    };
    const Case cases[] = {
        {"the disk fills after three bytes",
         {nullptr, fail_after_three_bytes},
         WriteFailure::disk_full},
        {"no room for the new file", {no_space_for_new_file, nullptr}, WriteFailure::disk_full},
        // The file itself is writable, but a write in place that failed
        // half-way would cut it short: the folder's refusal decides.
        {"a folder that allows no new file", {refuse_new_file, nullptr}, WriteFailure::no_new_file},
        {"past the file-size limit", {nullptr, beyond_the_size_limit}, WriteFailure::too_large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(path, old_content);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        g_writes = 0;
        WriteCallsScope scope(c.calls);
        EXPECT_EQ(replace_file(s(path), "a new text that is long enough to need several bytes"),
                  c.failure);
        EXPECT_FALSE(write_text(s(path), "another text"_s));
        EXPECT_EQ(file_bytes(path), old_content);
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"dam.clivo"});
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// A real full disk, a real folder that allows no new file and a real file-size
// limit: each write fails for its reason, and the old file stays byte for byte
// with no new file left beside it. The limit needs no privilege; the others
// are skipped, with their reason, where the machine allows neither.
TEST(WriteText, RealRefusalsLeaveTheOldFileByteForByte)
{
    using testing_support::Confinement;
    struct Case {
        const char* what;
        Confinement how;
        WriteFailure failure;
    };
    const Case cases[] = {
        {"a full disk", Confinement::small_disk, WriteFailure::disk_full},
        {"a folder that allows no new file", Confinement::no_new_files, WriteFailure::no_new_file},
        {"past the file-size limit", Confinement::size_limit, WriteFailure::too_large},
    };
    std::string old_content = "{\n  \"title\": \"Dam\",\n";
    while (old_content.size() < 4000)
        old_content += "  \"note\": \"the old document, which no failed write may touch\",\n";
    old_content += "  \"end\": true\n}\n";
    const std::string new_content(size_t(testing_support::size_limit_bytes) + 1000, 'n');
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir / "dam.clivo";
        put_file(path, old_content);
        const auto outcome = testing_support::run_confined(c.how, dir.path(), [&]() {
            if (c.how == Confinement::small_disk) {
                // The mount hides the folder's file: the old one again, then
                // a filler that takes what room is left.
                put_file(path, old_content);
                std::ofstream filler(dir / "filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), std::streamsize(block.size())))
                    filler.flush();
            }
            // As the program does at its start: the limit fails the write
            // instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
            const WriteFailure failure = replace_file(s(path), new_content);
            std::set<std::string> names = names_in(dir.path());
            names.erase("filler");
            return std::to_string(int(failure)) + "\n" +
                   (file_bytes(path) == old_content ? "kept" : "changed") + "\n" +
                   std::to_string(names.size());
        });
        if (!outcome.ran) {
            skipped.push_back(std::string(c.what) + ": " + outcome.skipped);
            continue;
        }
        ASSERT_TRUE(WIFEXITED(outcome.status))
            << "the child ended by signal " << WTERMSIG(outcome.status);
        EXPECT_EQ(outcome.answer, std::to_string(int(c.failure)) + "\nkept\n1");
    }
    EXPECT_LT(skipped.size(), std::size(cases)) << "the file-size limit always runs";
    for (const std::string& why : skipped)
        std::printf("not run here: %s\n", why.c_str());
}

TEST(WriteText, FailuresOfThePathItself)
{
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    put_file(dir / "file", "x");
    struct Case {
        const char* what;
        std::string path;
        WriteFailure failure;
    };
    const Case cases[] = {
        {"a folder", dir / "sub", WriteFailure::not_a_file},
        {"inside a missing folder", dir / "missing/a.txt", WriteFailure::no_folder},
        {"below a file", dir / "file/a.txt", WriteFailure::no_folder},
        {"an empty path", "", WriteFailure::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(replace_file(s(c.path), "x"), c.failure);
    }
    // A new file where the folder allows none is refused the same way.
    WriteCallsScope scope({refuse_new_file, nullptr});
    EXPECT_EQ(replace_file(s(dir / "absent.html"), "new"), WriteFailure::no_new_file);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.html"));
}

ssize_t take_nothing(int, const void*, size_t)
{
    return 0;
}

// After a failed write errno is the error number of the call that failed, as
// the script's layout shows it, whatever calls came after it (a device is
// tested for a terminal after its write, a new file closed and removed), and
// 0 where no call failed. errno holds another number before each write, which
// the write must not leave.
TEST(WriteText, AFailureLeavesTheErrorNumberOfTheCallThatFailed)
{
    TempFolder dir;
    ASSERT_EQ(::symlink("/dev/full", (dir / "full").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    put_file(dir / "old.clivo", "old");
    struct Case {
        const char* what;
        std::string path;
        FileWriteCalls calls;
        WriteFailure failure;
        const char* reason;  // strerror(errno), or "" for 0
    };
    const Case cases[] = {
        {"a link to a device that refuses the data",
         dir / "full",
         {},
         WriteFailure::disk_full,
         "No space left on device"},
        {"a new file whose write takes nothing",
         dir / "new.clivo",
         {nullptr, take_nothing},
         WriteFailure::disk_full,
         "No space left on device"},
        {"an old file whose write fails",
         dir / "old.clivo",
         {nullptr, beyond_the_size_limit},
         WriteFailure::too_large,
         "File too large"},
        {"a folder that allows no new file",
         dir / "new.clivo",
         {refuse_new_file, nullptr},
         WriteFailure::no_new_file,
         "Permission denied"},
        {"inside a missing folder",
         dir / "missing/a.txt",
         {},
         WriteFailure::no_folder,
         "No such file or directory"},
        {"a folder", dir / "sub", {}, WriteFailure::not_a_file, ""},
        {"an empty path", "", {}, WriteFailure::failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCallsScope scope(c.calls);
        errno = EBADF;
        EXPECT_EQ(replace_file(s(c.path), "text"), c.failure);
        EXPECT_EQ(errno == 0 ? "" : std::string(std::strerror(errno)), c.reason);
        errno = EBADF;
        EXPECT_FALSE(write_text(s(c.path), "text"_s));
        EXPECT_EQ(errno == 0 ? "" : std::string(std::strerror(errno)), c.reason);
    }
    EXPECT_EQ(file_bytes(dir / "old.clivo"), "old");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"full", "sub", "old.clivo"}));
}

// What writers of this target left when they were killed before their rename
// goes at the next write; what a live process may still be writing, and every
// other name, stays.
TEST(WriteText, RemovesTheTemporariesThatKilledWritersLeft)
{
    TempFolder dir;
    const std::string path = dir / "dam.clivo";
    put_file(path, "old");
    // A process that has ended: a child that is waited for.
    const pid_t ended = ::fork();
    ASSERT_NE(ended, -1);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended);
    const std::string alive = std::to_string(::getppid());
    const std::string mine = std::to_string(::getpid());
    const std::set<std::string> stale = {
        ".dam.clivo." + dead + "-0.tmp",
        ".dam.clivo." + dead + "-17.tmp",
    };
    const std::set<std::string> kept = {
        "dam.clivo",
        ".dam.clivo." + alive + "-0.tmp",  // its writer may be at work
        ".dam.clivo." + mine + "-99.tmp",  // this process's own
        ".other.clivo." + dead + "-0.tmp",
        ".dam.clivo." + dead + "-x.tmp",
        ".dam.clivo." + dead + ".tmp",
        "dam.clivo." + dead + "-0.tmp",
        ".dam.clivo." + dead + "-0.tmp.bak",
    };
    for (const std::string& name : stale)
        put_file(dir / name, "left by a killed save");
    for (const std::string& name : kept) {
        if (name != "dam.clivo")
            put_file(dir / name, "not ours to remove");
    }
    ASSERT_EQ(::mkdir((dir / (".dam.clivo." + dead + "-5.tmp")).c_str(), 0755), 0);

    ASSERT_TRUE(write_text(s(path), "new"_s));
    std::set<std::string> expected = kept;
    expected.insert(".dam.clivo." + dead + "-5.tmp");  // a folder is no file of a writer
    EXPECT_EQ(names_in(dir.path()), expected);
    EXPECT_EQ(file_bytes(path), "new");
}

TEST(WriteText, DeviceIsWrittenNotReplaced)
{
    TempFolder dir;
    const std::string dev = dir / "null";
    if (::mknod(dev.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no right to make a device node here";
    EXPECT_TRUE(write_text(s(dev), "discarded"_s));
    EXPECT_TRUE(S_ISCHR(mode_of(dev)));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"null"});
}

// A pipe, a link to one, a socket and a disk's device are refused at once:
// nothing opens a pipe for writing, which would wait for a reader (with one
// there, it would take the text), and each stays what it was. The writes run
// in a child with a time limit, so a write that waits fails the test.
TEST(WriteText, PipesSocketsAndBlockDevicesAreRefusedAtOnce)
{
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "read pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", (dir / "link").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sock_path = dir / "socket";
    ASSERT_LT(sock_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, sock_path.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(sock, 1), 0);
    const bool has_block = ::mknod((dir / "disk").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
    // A reader waiting on the second pipe: a write there would not wait, but
    // would hand it the text.
    const int reader = ::open((dir / "read pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    std::vector<std::string> names = {"pipe", "read pipe", "link", "socket"};
    if (has_block)
        names.push_back("disk");
    const auto outcome = testing_support::run_within(10, [&] {
        std::string answer;
        for (const std::string& name : names) {
            answer += name + ": " + std::to_string(int(replace_file(s(dir / name), "text")));
            answer += write_text(s(dir / name), "text"_s) ? " written\n" : " refused\n";
        }
        return answer;
    });
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "a write waited (signal " << WTERMSIG(outcome.status) << ")";
    std::string expected;
    for (const std::string& name : names)
        expected += name + ": " + std::to_string(int(WriteFailure::not_regular)) + " refused\n";
    EXPECT_EQ(outcome.answer, expected);

    char got[8];
    EXPECT_EQ(::read(reader, got, sizeof got), 0) << "the reader was handed the text";
    ::close(reader);
    ::close(sock);
    EXPECT_TRUE(S_ISFIFO(mode_of(dir / "pipe")));
    EXPECT_TRUE(S_ISLNK(mode_of(dir / "link")));
    EXPECT_TRUE(S_ISSOCK(mode_of(dir / "socket")));
    std::set<std::string> expected_names = {"pipe", "read pipe", "link", "socket"};
    if (has_block)
        expected_names.insert("disk");
    EXPECT_EQ(names_in(dir.path()), expected_names);
    if (!has_block)
        std::printf("not run here: a block device (no right to make its node)\n");
}

// A device that stops taking the text fails the write by its deadline instead
// of holding the writer: a new pseudo-terminal's master reached through a link
// to /dev/ptmx (nobody can be on its other end) takes a few kilobytes of lines
// and then waits, as does a terminal whose other end is not read, and one
// whose output is stopped takes nothing. /dev/null, and a terminal whose other
// end is read meanwhile, take all of it. The cases run side by side in a child
// with a time limit, so a write that waits fails the test.
TEST(WriteText, ADeviceThatStopsTakingTheTextFailsInTime)
{
    std::string text;
    for (int i = 0; text.size() < 600'000; ++i)
        text += "line " + std::to_string(i) + " of a document onto a device\n";
    TempFolder dir;
    ASSERT_EQ(::symlink("/dev/ptmx", (dir / "ptmx").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (dir / "null").c_str()), 0);
    // A pseudo-terminal: its master, and its terminal's path (empty when none
    // could be made).
    const auto open_terminal = [](int& master) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return std::string();
        return std::string(::ptsname(master));
    };

    const auto outcome = testing_support::run_within(30, [&] {
        int unread_master = -1, stopped_master = -1, read_master = -1;
        const std::string unread_path = open_terminal(unread_master);
        const std::string stopped_path = open_terminal(stopped_master);
        const std::string read_path = open_terminal(read_master);
        if (unread_path.empty() || stopped_path.empty() || read_path.empty())
            return std::string("no pseudo-terminal");
        // The stopped terminal holds its output as after a ^S; the read one
        // passes its bytes unchanged, so that its reader can compare them.
        const int stopped_end = ::open(stopped_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        const int read_end = ::open(read_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        if (stopped_end < 0 || read_end < 0 || ::tcflow(stopped_end, TCOOFF) != 0 ||
            ::tcgetattr(read_end, &raw) != 0)
            return std::string("no terminal to set up");
        ::cfmakeraw(&raw);
        if (::tcsetattr(read_end, TCSANOW, &raw) != 0)
            return std::string("no raw terminal");
        std::string got;
        std::thread reader([&] {
            char buf[65536];
            while (got.size() < text.size()) {
                const ssize_t n = ::read(read_master, buf, sizeof buf);
                if (n <= 0)
                    break;
                got.append(buf, size_t(n));
            }
        });

        const std::vector<std::pair<std::string, std::string>> cases = {
            {"a link to /dev/ptmx", dir / "ptmx"}, {"a terminal not read", unread_path},
            {"a terminal stopped", stopped_path},  {"a link to /dev/null", dir / "null"},
            {"a terminal read", read_path},
        };
        std::vector<WriteFailure> failures(cases.size(), WriteFailure::none);
        std::vector<std::thread> writers;
        for (size_t i = 0; i < cases.size(); ++i)
            writers.emplace_back([&, i] { failures[i] = replace_file(s(cases[i].second), text); });
        for (std::thread& writer : writers)
            writer.join();
        // With its terminal closed, the reader reads what is left and then
        // hears the end, whatever the write did.
        ::close(read_end);
        reader.join();
        std::string answer;
        for (size_t i = 0; i < cases.size(); ++i)
            answer += cases[i].first + ": " + std::to_string(int(failures[i])) + "\n";
        answer += got == text ? "read whole\n" : "read " + std::to_string(got.size()) + "\n";
        return answer;
    });
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "a write waited (signal " << WTERMSIG(outcome.status) << ")";
    const std::string stalled = std::to_string(int(WriteFailure::device_stalled));
    EXPECT_EQ(outcome.answer, "a link to /dev/ptmx: " + stalled + "\na terminal not read: " +
                                  stalled + "\na terminal stopped: " + stalled +
                                  "\na link to /dev/null: 0\na terminal read: 0\nread whole\n");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"null", "ptmx"}));
    EXPECT_TRUE(S_ISLNK(mode_of(dir / "ptmx")));
}

TEST(CreateDir, MakesMissingParentsAndAcceptsExistingFolders)
{
    TempFolder dir;
    put_file(dir / "file", "x");
    struct Case {
        const char* what;
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {"three missing levels", dir / "a/b/c", true},
        {"existing folder", dir.path(), true},
        {"existing, with a trailing slash", dir / "a/b/", true},
        {"doubled separators", dir / "d//e", true},
        {"a file in the way", dir / "file", false},
        {"below a file", dir / "file/sub", false},
        {"empty path", "", false},
        {"a zero byte", std::string(dir / "z") + std::string("\0y", 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(create_dir(s(c.path)), c.ok);
        if (c.ok) {
            EXPECT_TRUE(std::filesystem::is_directory(c.path));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "z"));
}

TEST(FileSize, ExistenceAndLength)
{
    TempFolder dir;
    put_file(dir / "empty", "");
    put_file(dir / "five", "12345");
    ASSERT_EQ(::symlink("five", (dir / "link").c_str()), 0);
    EXPECT_FALSE(file_size(s(dir / "missing")).has_value());
    EXPECT_EQ(file_size(s(dir / "empty")), 0);
    EXPECT_EQ(file_size(s(dir / "five")), 5);
    EXPECT_EQ(file_size(s(dir / "link")), 5);
    EXPECT_TRUE(file_size(s(dir.path())).has_value());
}

TEST(DeleteFile, OnlyExistingFiles)
{
    TempFolder dir;
    put_file(dir / "a", "x");
    put_file(dir / "kept", "x");
    ASSERT_EQ(::symlink("kept", (dir / "link").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
    struct Case {
        const char* what;
        std::string path;
        bool ok;
    };
    const Case cases[] = {
        {"a file", dir / "a", true},
        {"the same file again", dir / "a", false},
        {"a link, not its destination", dir / "link", true},
        {"a folder", dir / "sub", false},
        {"missing", dir / "missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(delete_file(s(c.path)), c.ok);
    }
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"kept", "sub"}));
}

}  // namespace
}  // namespace quorin
