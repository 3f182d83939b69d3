// quorin-runtime/ui/image/png_codec.cpp: reading and writing PNG through libpng.
//
// libpng reports errors by longjmp to the last setjmp. A longjmp must not pass
// over a C++ object with a destructor, and a local changed after the setjmp is
// unreliable once it has jumped back; so each step that can fail is a function
// of its own that holds only plain values and fills what its caller owns.
#include "quorin-runtime/ui/image/image_codecs.h"

#include <csetjmp>
#include <cstring>
#include <new>

#include "quorin-runtime/ui/image/exif_orientation.h"
#include "quorin-runtime/ui/image/image_limits.h"

#include <png.h>

namespace quorin {
namespace {

[[noreturn]] void silent_error(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void silent_warning(png_structp, png_const_charp) {}

// ---- Reading ----

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silent_error, silent_warning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

struct PngHeader {
    png_uint_32 width = 0, height = 0;
    uint16_t orientation = 1;
    size_t row_bytes = 0;  // after the transformations
};

// Reads everything up to the image data, stops at a size past the limits before
// libpng allocates anything for the rows, and sets up the transformations to
// 8-bit BGRA.
bool read_png_header(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    // libpng then refuses a larger IHDR itself, before it reads further.
    png_set_user_limits(png, png_uint_32(max_image_side), png_uint_32(max_image_side));
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    if (!is_decodable_size(header->width, header->height))
        return false;
    png_uint_32 exif_length = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exif_length, &exif) != 0 && exif)
        header->orientation = exif_orientation({exif, exif_length}).value_or(1);

    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->row_bytes = png_get_rowbytes(png, info);
    return true;
}

bool read_png_rows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

// ---- Writing ----

void append_to_str(png_structp png, png_bytep bytes, size_t n)
{
    static_cast<Str*>(png_get_io_ptr(png))
        ->append(std::string_view(reinterpret_cast<const char*>(bytes), n));
}

void no_flush(png_structp) {}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriter()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silent_error, silent_warning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
};

bool write_png(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               png_bytepp rows, Str* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, append_to_str, no_flush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<DecodedImage> read_png(std::FILE* file)
{
    PngReader reader;
    if (!reader.info)
        return std::nullopt;
    PngHeader header;
    if (!read_png_header(reader.png, reader.info, file, &header))
        return std::nullopt;
    const int64_t width = header.width, height = header.height;
    const size_t stride = size_t(width) * 4;
    if (header.row_bytes != stride)
        return std::nullopt;

    DecodedImage image{width, height, {}, header.orientation};
    std::vector<png_bytep> rows;
    try {
        image.pixels.resize(stride * size_t(height));
        rows.resize(size_t(height));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    for (int64_t y = 0; y < height; ++y)
        rows[size_t(y)] = image.pixels.data() + size_t(y) * stride;
    if (!read_png_rows(reader.png, rows.data()))
        return std::nullopt;

    // The drawing format is premultiplied; rounded to nearest.
    uint8_t* p = image.pixels.data();
    for (size_t i = 0, n = size_t(width * height); i < n; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255)
            continue;
        p[0] = uint8_t((p[0] * a + 127) / 255);
        p[1] = uint8_t((p[1] * a + 127) / 255);
        p[2] = uint8_t((p[2] * a + 127) / 255);
    }
    return image;
}

std::optional<Str> encode_png(int64_t width, int64_t height, std::span<const uint8_t> rgba)
{
    if (!holds_pixels(rgba.size(), width, height) || width > PNG_UINT_31_MAX ||
        height > PNG_UINT_31_MAX)
        return std::nullopt;
    PngWriter writer;
    if (!writer.info)
        return std::nullopt;
    const size_t stride = size_t(width) * 4;
    std::vector<png_bytep> rows;
    try {
        rows.resize(size_t(height));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // libpng takes rows it does not change through non-const pointers.
    for (int64_t y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(rgba.data() + size_t(y) * stride);
    Str out;
    if (!write_png(writer.png, writer.info, png_uint_32(width), png_uint_32(height), rows.data(),
                   &out))
        return std::nullopt;
    return out;
}

}  // namespace quorin
