// quorin-runtime/stdlib/files.h: whole-file reading and writing, folders, file
// sizes and deletion. Paths are handed to the operating system as they are; a
// path that is empty or holds a zero byte names no file, and every operation on
// it fails.
//
// Failures are reported only by the result (false, or nothing; a write also
// leaves its error number, see replace_file); no error text is kept or printed,
// and the callers word their own messages.
//
// Writing never empties the old file first. The new content goes into a new
// file in the same folder, is flushed to the disk and then renamed over the
// target, so a write that fails at any point leaves the previous file as it was.
// The rename keeps what writing in place would have given: a symbolic link is
// followed and its destination replaced, the link itself stays; the new file
// gets the old one's permission bits (and, where allowed, its owner); a file
// that is not writable is not replaced. A folder that allows no new file
// refuses the write, even where the file itself could be written in place: a
// write in place that failed half-way would leave the file cut short. Only a
// character device (a terminal, /dev/null) is written in place, since a rename
// would replace it by an ordinary file; it is written without blocking and
// must take the whole text within two seconds, so that a device that stops
// taking it (a terminal nobody reads, a line under flow control) fails the
// write rather than holding the caller. A pipe, a socket or a block device is
// refused at once without being opened for a write that could wait: a pipe's
// open would hold the caller until a reader came. Hard links to the old file
// keep the old content.
//
// A writer killed before its rename leaves its hidden new file behind
// (".NAME.PID-N.tmp"). Each later write of the same target removes those of
// its own name whose process has ended, and no other file.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/types.h>

#include "quorin-runtime/lib/str.h"

namespace quorin {

// True when the folder exists afterwards: every missing parent is created
// first; an existing folder counts as success; false when it can't be made
// (for example a file of that name is in the way).
bool create_dir(const Str& path);

// True when the file was deleted; false when it is missing, a folder, or can't
// be deleted. A symbolic link is deleted itself, not its destination.
bool delete_file(const Str& path);

// The whole content, or nothing when the file can't be read or its content is
// not valid UTF-8 as a whole. A byte-order mark is kept.
std::optional<Str> read_text(const Str& path);
// The whole content as a byte string, or nothing when the file can't be read.
std::optional<Str> read_bytes(const Str& path);

// What read_text_file found when it gave no text.
enum class TextFileFailure {
    none,        // the text was read
    missing,     // nothing has that name (or the path names no file)
    not_a_file,  // a folder, a device, a pipe or a socket: not a regular file
    too_large,   // longer than the limit
    unreadable,  // it exists but can't be opened or read (its rights, an I/O error)
    not_text,    // its content is not valid UTF-8 as a whole
};
struct TextFile {
    std::optional<Str> text;  // the whole content when failure is none
    TextFileFailure failure = TextFileFailure::none;
    // The system's error number behind the failure: ENOENT, EACCES, EIO …, and
    // EISDIR for a folder; 0 where the failure is the file's kind (a pipe, a
    // device), its size or its content.
    int error = 0;
};

// As read_text, for a file that a user names: only a regular file of at most
// `max_bytes` bytes is read, and what is not is refused before a byte of it is
// read, so a pipe never blocks and a device never fills the memory. A file that
// grows past the limit while it is read is refused as too large.
TextFile read_text_file(const Str& path, int64_t max_bytes);
// The same for bytes that need not be UTF-8: the failure is never not_text.
TextFile read_bytes_file(const Str& path, int64_t max_bytes);

// Why a whole-file write left the old file as it was (or made none).
enum class WriteFailure {
    none,            // written
    no_new_file,     // the folder allows no new file (its rights, a read-only disk)
    disk_full,       // no room left on the disk, or in the user's share of it
    too_large,       // beyond the largest file the process may write (its file-size limit)
    read_only,       // the file there is not writable
    no_folder,       // the folder the file would be in doesn't exist
    not_a_file,      // the path names a folder
    not_regular,     // the path names a pipe, a socket or a block device
    device_stalled,  // a device that didn't take the whole text in time (what it took stays)
    failed,          // anything else: an I/O error, a path that names nothing, a loop of links
                     // (kept last: a reason that crossed threads as its number is checked by it)
};

// Replaces the file's content by the bytes, creating the file when it is
// missing (see the top of this header); what went wrong when it didn't. The
// process must ignore SIGXFSZ for a file-size limit to give too_large rather
// than end it. After a failure errno is the error number of the system call
// that failed, as that call left it, whatever calls came after it (ENOSPC,
// EACCES …; ENOSPC also for a write that took nothing, which counts as a full
// disk); 0 where no call failed: the path names a folder, a pipe, a socket, a
// block device or no file, a chain of links doesn't end, or a device didn't
// take the text in time.
WriteFailure replace_file(const Str& path, std::string_view bytes);
// The same, true on success (errno as for replace_file).
bool write_text(const Str& path, const Str& text);
bool write_bytes(const Str& path, const Str& bytes);

// The length in bytes of the file or folder the path names, as the file system
// reports it; nothing when the path names nothing.
std::optional<int64_t> file_size(const Str& path);

// The two system calls of writing that can fail in ways tests cannot provoke
// through permissions (they may run with rights that ignore them). `create`
// makes a new file as open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)
// does; `write` is write(2). Installing null restores the system's call;
// returns the previous pair.
struct FileWriteCalls {
    int (*create)(const char* path, mode_t mode) = nullptr;
    ssize_t (*write)(int fd, const void* bytes, size_t n) = nullptr;
};
FileWriteCalls set_file_write_calls(FileWriteCalls calls);

}  // namespace quorin
