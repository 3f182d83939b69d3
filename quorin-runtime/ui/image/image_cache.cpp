// quorin-runtime/ui/image/image_cache.cpp: the image cache.
#include "quorin-runtime/ui/image/image_cache.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/view/image_decoder.h"

namespace quorin {
namespace {

std::optional<FileTime> modification_time(std::string_view path)
{
    // A zero byte would cut the path short and stat another file.
    if (path.empty() || path.find('\0') != path.npos)
        return std::nullopt;
    struct stat st;
    if (::stat(std::string(path).c_str(), &st) != 0)
        return std::nullopt;
    return FileTime{int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)};
}

uint64_t bytes_of(const Box<ImageRecord>& image)
{
    return image ? image_byte_count(image->width, image->height) : 0;
}

void remove_bytes(ImageCache& cache, uint64_t bytes)
{
    cache.total_bytes = cache.total_bytes > bytes ? cache.total_bytes - bytes : 0;
}

// Drops entries from the least recently used on until the cache is within its
// target; the entry `kept` (the one just stored) is never dropped, and reaching
// it ends the trimming.
void trim(ImageCache& cache, const std::string& kept)
{
    if (cache.total_bytes <= cache.trim_above)
        return;
    using Entry = std::map<std::string, ImageCacheEntry>::iterator;
    std::vector<Entry> order;
    order.reserve(cache.entries.size());
    for (Entry it = cache.entries.begin(); it != cache.entries.end(); ++it)
        order.push_back(it);
    // The map walks paths in byte order, so a stable sort by stamp breaks ties
    // by path.
    std::stable_sort(order.begin(), order.end(),
                     [](Entry a, Entry b) { return a->second.stamp < b->second.stamp; });
    for (const Entry it : order) {
        if (cache.total_bytes <= cache.trim_to || it->first == kept)
            break;
        remove_bytes(cache, bytes_of(it->second.image));
        cache.entries.erase(it);
    }
}

}  // namespace

ImageCache& image_cache()
{
    thread_local ImageCache cache;
    return cache;
}

Box<ImageRecord> load_image(const Str& path)
{
    ImageCache& cache = image_cache();
    const std::optional<FileTime> modified = modification_time(path.view());
    const uint64_t stamp = ++cache.uses;
    std::string key(path.view());
    const auto found = cache.entries.find(key);
    if (found != cache.entries.end() && found->second.modified == modified) {
        found->second.stamp = stamp;
        return found->second.image;
    }

    Box<ImageRecord> image;
    if (const ImageDecoderHook decode = image_decoder_hook()) {
        if (std::optional<ImageRecord> decoded = decode(path.view()))
            image = Box<ImageRecord>(std::move(*decoded));
    }
    // Looked up again, since the decoder ran in between.
    const auto stale = cache.entries.find(key);
    if (stale != cache.entries.end()) {
        remove_bytes(cache, bytes_of(stale->second.image));
        cache.entries.erase(stale);
    }
    cache.total_bytes = saturating_sum(cache.total_bytes, bytes_of(image));
    cache.entries.emplace(key, ImageCacheEntry{image, stamp, modified});
    trim(cache, key);
    return image;
}

void clear_image_cache()
{
    image_cache() = ImageCache{};
}

}  // namespace quorin
