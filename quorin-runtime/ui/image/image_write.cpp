// quorin-runtime/ui/image/image_write.cpp: choosing the format and writing the
// encoded file.
#include "quorin-runtime/ui/image/image_write.h"

#include <optional>
#include <string_view>

#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/image/image_codecs.h"
#include "quorin-runtime/ui/image/image_limits.h"

namespace quorin {
namespace {

bool ends_with_ignoring_case(std::string_view text, std::string_view lower_suffix)
{
    if (text.size() < lower_suffix.size())
        return false;
    text.remove_prefix(text.size() - lower_suffix.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lower_suffix[i])
            return false;
    }
    return true;
}

}  // namespace

bool is_jpeg_path(const Str& path)
{
    return ends_with_ignoring_case(path.view(), ".jpg") ||
           ends_with_ignoring_case(path.view(), ".jpeg");
}

WriteFailure replace_image_file(const Str& path, int64_t width, int64_t height,
                                std::span<const uint8_t> rgba)
{
    if (!holds_pixels(rgba.size(), width, height))
        return WriteFailure::failed;
    const std::optional<Str> encoded =
        is_jpeg_path(path) ? encode_jpeg(width, height, rgba) : encode_png(width, height, rgba);
    if (!encoded)
        return WriteFailure::failed;
    return replace_file(path, encoded->view());
}

bool write_image_file(const Str& path, int64_t width, int64_t height, std::span<const uint8_t> rgba)
{
    return replace_image_file(path, width, height, rgba) == WriteFailure::none;
}

}  // namespace quorin
