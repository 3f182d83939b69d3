// quorin-runtime/ui/image/jpeg_codec.cpp: reading and writing JPEG through
// libjpeg-turbo.
//
// libjpeg reports errors through its error manager, which here jumps back with
// longjmp. As with libpng (see png_codec.cpp), each step that can fail is a
// function of its own that holds only plain values and fills what its caller
// owns.
#include "quorin-runtime/ui/image/image_codecs.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h uses FILE and size_t without declaring them
#include <new>

#include "quorin-runtime/ui/image/exif_orientation.h"
#include "quorin-runtime/ui/image/image_limits.h"

#include <jpeglib.h>

namespace quorin {
namespace {

// The error manager: no message is printed, every error jumps back.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jump_back(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void no_message(j_common_ptr) {}

void set_silent_errors(JpegErrors& errors)
{
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jump_back;
    errors.manager.output_message = no_message;
}

// ---- Reading ----

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    bool made = false;
    JpegReader() { set_silent_errors(errors); }
    ~JpegReader()
    {
        if (made)
            jpeg_destroy_decompress(&info);
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

// Reads the header and the APP1 segments, stops at a size past the limits, and
// starts decompressing to BGRA with the alpha byte at 255.
bool start_jpeg(JpegReader* r, std::FILE* file, uint16_t* orientation)
{
    if (setjmp(r->errors.jump))
        return false;
    r->info.err = &r->errors.manager;
    jpeg_create_decompress(&r->info);
    r->made = true;
    jpeg_stdio_src(&r->info, file);
    jpeg_save_markers(&r->info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&r->info, TRUE);
    if (!is_decodable_size(r->info.image_width, r->info.image_height))
        return false;
    for (jpeg_saved_marker_ptr m = r->info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1)
            continue;
        if (const auto block = exif_block_of_app1({m->data, m->data_length})) {
            *orientation = exif_orientation(*block).value_or(1);
            break;
        }
    }
    r->info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&r->info);
    return r->info.output_width == r->info.image_width &&
           r->info.output_height == r->info.image_height && r->info.output_components == 4;
}

bool read_jpeg_rows(JpegReader* r, uint8_t* pixels, size_t stride)
{
    if (setjmp(r->errors.jump))
        return false;
    while (r->info.output_scanline < r->info.output_height) {
        JSAMPROW row = pixels + size_t(r->info.output_scanline) * stride;
        if (jpeg_read_scanlines(&r->info, &row, 1) != 1)
            return false;
    }
    return true;
}

// ---- Writing ----

// A destination that appends the encoded bytes to a Str, a buffer at a time.
struct StrDestination {
    jpeg_destination_mgr manager;
    Str* out;
    JOCTET buffer[16384];
};

void start_buffer(j_compress_ptr info)
{
    auto* d = reinterpret_cast<StrDestination*>(info->dest);
    d->manager.next_output_byte = d->buffer;
    d->manager.free_in_buffer = sizeof d->buffer;
}

boolean flush_full_buffer(j_compress_ptr info)
{
    auto* d = reinterpret_cast<StrDestination*>(info->dest);
    d->out->append(std::string_view(reinterpret_cast<const char*>(d->buffer), sizeof d->buffer));
    start_buffer(info);
    return TRUE;
}

void flush_last_buffer(j_compress_ptr info)
{
    auto* d = reinterpret_cast<StrDestination*>(info->dest);
    d->out->append(std::string_view(reinterpret_cast<const char*>(d->buffer),
                                    sizeof d->buffer - d->manager.free_in_buffer));
}

struct JpegWriter {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    bool made = false;
    JpegWriter() { set_silent_errors(errors); }
    ~JpegWriter()
    {
        if (made)
            jpeg_destroy_compress(&info);
    }
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;
};

bool write_jpeg(JpegWriter* w, StrDestination* destination, JDIMENSION width, JDIMENSION height,
                const uint8_t* rgba)
{
    if (setjmp(w->errors.jump))
        return false;
    w->info.err = &w->errors.manager;
    jpeg_create_compress(&w->info);
    w->made = true;
    w->info.dest = &destination->manager;
    w->info.image_width = width;
    w->info.image_height = height;
    // libjpeg-turbo reads RGBA rows as they are and leaves the alpha out.
    w->info.input_components = 4;
    w->info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&w->info);
    jpeg_set_quality(&w->info, 90, TRUE);
    jpeg_start_compress(&w->info, TRUE);
    const size_t stride = size_t(width) * 4;
    while (w->info.next_scanline < w->info.image_height) {
        // libjpeg takes rows it does not change through non-const pointers.
        JSAMPROW row = const_cast<JSAMPROW>(rgba + size_t(w->info.next_scanline) * stride);
        jpeg_write_scanlines(&w->info, &row, 1);
    }
    jpeg_finish_compress(&w->info);
    return true;
}

}  // namespace

std::optional<DecodedImage> read_jpeg(std::FILE* file)
{
    JpegReader reader;
    uint16_t orientation = 1;
    if (!start_jpeg(&reader, file, &orientation))
        return std::nullopt;
    const int64_t width = reader.info.output_width, height = reader.info.output_height;
    DecodedImage image{width, height, {}, orientation};
    try {
        image.pixels.resize(size_t(width) * size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!read_jpeg_rows(&reader, image.pixels.data(), size_t(width) * 4))
        return std::nullopt;
    return image;
}

std::optional<Str> encode_jpeg(int64_t width, int64_t height, std::span<const uint8_t> rgba)
{
    if (!holds_pixels(rgba.size(), width, height) || width > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION)
        return std::nullopt;
    Str out;
    StrDestination destination{};
    destination.manager.init_destination = start_buffer;
    destination.manager.empty_output_buffer = flush_full_buffer;
    destination.manager.term_destination = flush_last_buffer;
    destination.out = &out;
    JpegWriter writer;
    if (!write_jpeg(&writer, &destination, JDIMENSION(width), JDIMENSION(height), rgba.data()))
        return std::nullopt;
    return out;
}

}  // namespace quorin
