// quorin-runtime/ui/image/image_cache.h: the per-thread cache of decoded picture
// files. A file is decoded once per version: an entry stays valid while the
// file's modification time is the one it was loaded with, and a file that could
// not be decoded is remembered as absent too, so a missing picture costs one
// stat per load rather than a decode.
//
// The decoded pixels are bounded: above image_cache_budget bytes (256 MiB) the
// cache drops the entries used least recently until it holds at most
// image_cache_trim_target (192 MiB), which leaves room for the next loads. Bytes
// are counted in 64 bits (image_byte_count), so no image size can wrap the count.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "quorin-runtime/lib/box.h"
#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/image/image_limits.h"
#include "quorin-runtime/ui/image_record.h"

namespace quorin {

// A file's modification time as the file system keeps it.
struct FileTime {
    int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const FileTime&) const = default;
};

struct ImageCacheEntry {
    Box<ImageRecord> image;            // empty when the file could not be decoded
    uint64_t stamp = 0;                // the use count when last returned or stored
    std::optional<FileTime> modified;  // absent when the file's metadata couldn't be read
};

struct ImageCache {
    // By the path's bytes; the map's order is the tie-break of the trimming.
    std::map<std::string, ImageCacheEntry> entries;
    uint64_t uses = 0;         // one more per load_image
    uint64_t total_bytes = 0;  // image_byte_count over the entries that hold an image
    // The trimming's two limits; only tests change them.
    uint64_t trim_above = image_cache_budget;
    uint64_t trim_to = image_cache_trim_target;
};

// The calling thread's image cache.
ImageCache& image_cache();

// The picture at `path`, decoded through the installed image decoder (see
// ui/view/image_decoder.h) or taken from the cache; an empty box when the file
// can't be decoded or no decoder is installed. An entry is reused when it and
// the file have the same modification time (compared to the nanosecond), or
// when neither has one; otherwise the file is decoded anew and replaces it.
// After a decode, a cache above its budget drops entries from the least
// recently used on (equal uses by path bytes) until it is within the trim
// target, but never the entry of this call.
Box<ImageRecord> load_image(const Str& path);

// Starts the calling thread's cache over: no entries, counts at 0.
void clear_image_cache();

}  // namespace quorin
