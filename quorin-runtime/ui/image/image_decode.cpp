// quorin-runtime/ui/image/image_decode.cpp: telling PNG from JPEG, turning the
// result upright, and pixels back out of a record.
#include "quorin-runtime/ui/image/image_decode.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "quorin-runtime/ui/image/exif_orientation.h"
#include "quorin-runtime/ui/image/image_codecs.h"

namespace quorin {
namespace {

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

constexpr uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool is_whole_pixel_count(double size)
{
    return size >= 0.0 && size <= double(UINT32_MAX) && std::floor(size) == size;
}

}  // namespace

std::optional<ImageRecord> decode_image(std::string_view path)
{
    if (path.empty() || path.find('\0') != path.npos)
        return std::nullopt;
    // "e": the descriptor is closed on exec, like every file the runtime opens.
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(std::string(path).c_str(), "rbe"));
    if (!file)
        return std::nullopt;
    uint8_t head[8];
    const size_t n = std::fread(head, 1, sizeof head, file.get());
    std::optional<DecodedImage> decoded;
    if (n == sizeof head && std::memcmp(head, png_signature, sizeof head) == 0) {
        decoded = read_png(file.get());
    } else if (n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) {
        if (std::fseek(file.get(), 0, SEEK_SET) != 0)
            return std::nullopt;
        decoded = read_jpeg(file.get());
    }
    if (!decoded ||
        !orient_pixels(decoded->orientation, decoded->width, decoded->height, decoded->pixels))
        return std::nullopt;
    return ImageRecord{double(decoded->width), double(decoded->height), std::move(decoded->pixels)};
}

std::optional<ImagePixels> image_pixels(const ImageRecord& image)
{
    if (!is_whole_pixel_count(image.width) || !is_whole_pixel_count(image.height))
        return std::nullopt;
    ImagePixels out{uint32_t(image.width), uint32_t(image.height), {}};
    // Two 32-bit sides and 4 bytes: the product fits 64 bits.
    const uint64_t bytes = uint64_t(out.width) * out.height * 4;
    if (image.pixels.size() < bytes)
        return std::nullopt;
    try {
        out.rgba.assign(image.pixels.begin(), image.pixels.begin() + ptrdiff_t(bytes));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    to_straight_rgba(out.rgba);
    return out;
}

}  // namespace quorin
