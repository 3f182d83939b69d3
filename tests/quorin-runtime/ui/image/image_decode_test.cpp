// Decoding picture files: the format told by the first bytes, the PNG kinds
// libpng expands, the EXIF orientation of JPEG and PNG, the size limits checked
// before anything is allocated, and pixels back out of a record.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>

#include "quorin-runtime/ui/image/exif_orientation.h"
#include "quorin-runtime/ui/image/image_codecs.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/image/image_fixtures.h"

#include <png.h>

// The largest single request made through operator new since the last reset:
// a decode that refuses an image by its header must not ask for its pixels.
namespace {
// Holds the largest single request seen; the limits test sets it to 0 before each decode and reads
// it right after.
std::atomic<size_t> largest_new{0};
void* counted_malloc(size_t n)
{
    // On failure compare_exchange_weak reloads `seen`, so the loop ends once the stored value is
    // at least `n`; a smaller request at the same moment can never lower the maximum.
    size_t seen = largest_new.load();
    while (n > seen && !largest_new.compare_exchange_weak(seen, n)) {
    }
    // A zero-byte request still asks malloc for one byte, so `operator new(0)` gets a pointer
    // rather than the null that `malloc(0)` may give, which counted_new would turn into bad_alloc.
    return std::malloc(n ? n : 1);
}
void* counted_new(size_t n)
{
    // Only the throwing forms throw on an empty pointer; the nothrow forms below return
    // counted_malloc's result as it is.
    if (void* p = counted_malloc(n))
        return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form that the deletes below free, so that each block is freed as it was
// allocated (AddressSanitizer checks that).
void* operator new(size_t n)
{
    // Replacing the global operator new sends every request made through it in the test program
    // through the counter, not only the decoder's.
    return counted_new(n);
}
void* operator new[](size_t n)
{
    return counted_new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    return counted_malloc(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept
{
    return counted_malloc(n);
}
// All blocks come from std::malloc, so each delete form releases with std::free to match.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
// The sized forms ignore the size; free needs none.
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace quorin {
namespace {

using namespace image_fixtures;
using testing_support::TempFolder;

// Each call overwrites the one file of that name (ofstream truncates), so the decode reads this
// call's bytes through the same path a real file takes.
std::optional<ImageRecord> decode_bytes(const TempFolder& dir, const std::string& name,
                                        const std::string& bytes)
{
    const std::string path = dir / name;
    put_file(path, bytes);
    return decode_image(path);
}

// Builds bytes from ints because a string literal would stop at its first zero byte; each int is
// cut to a char, so 0 to 255 give those bytes.
std::string raw(std::initializer_list<int> bytes)
{
    std::string s;
    for (const int b : bytes)
        s += char(b);
    return s;
}

// A PNG written with libpng's own calls, for the kinds our encoder never makes.
std::string png_of(int colour_type, int bit_depth, int width, const std::vector<std::string>& rows,
                   bool interlaced = false, const std::vector<png_color>& palette = {},
                   const std::string& alphas = {})
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands every encoded piece to this callback, which appends it to `out` through the io
    // pointer; there is no flush callback.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(bytes), n);
        },
        nullptr);
    // The height is the number of rows, and each row must hold `width` pixels packed at
    // `bit_depth`: gray at 4 bits and width 2 is the one byte 0xf8, pixels 0xf and 0x8.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(rows.size()), bit_depth, colour_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // The tRNS bytes give one alpha per palette index, in index order; no single transparent
    // colour is given.
    if (!alphas.empty())
        png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(alphas.data()),
                     int(alphas.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    // png_write_image wants non-const row pointers, so the rows are copied and the pointers aim
    // into the copies, which must outlive the write.
    std::vector<std::string> copies = rows;
    for (std::string& r : copies)
        pointers.push_back(reinterpret_cast<png_bytep>(r.data()));
    // With Adam7 set, libpng itself writes each interlace pass from these full rows.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(DecodeImage, PngKindsBecomePremultipliedBgra)
{
    TempFolder dir;
    using P = std::array<int, 4>;
    struct Case {
        const char* what;
        std::string png;
        std::vector<P> first_row;  // premultiplied (R, G, B, A)
    };
    // Worked values: 4-bit gray 0xf and 0x8 times 17 give 255 and 136; 16-bit gray 0xc8 with alpha
    // 0x80 gives (200 · 128 + 127) / 255 = 100; RGBA (200, 100, 50, 128) gives 100, 50, 25; a zero
    // alpha zeroes the colour.
    const Case cases[] = {
        {"gray, 8 bits",
         png_of(PNG_COLOR_TYPE_GRAY, 8, 2, {raw({0, 200})}),
         {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"gray, 4 bits, scaled up",
         png_of(PNG_COLOR_TYPE_GRAY, 4, 2, {raw({0xf8})}),
         {{255, 255, 255, 255}, {136, 136, 136, 255}}},
        {"gray and alpha, 16 bits cut to the high byte",
         png_of(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, {raw({0xc8, 0xff, 0x80, 0x00})}),
         {{100, 100, 100, 128}}},
        {"colour, gets an opaque alpha",
         png_of(PNG_COLOR_TYPE_RGB, 8, 1, {raw({200, 100, 50})}),
         {{200, 100, 50, 255}}},
        {"colour, 16 bits",
         png_of(PNG_COLOR_TYPE_RGB, 16, 1, {raw({0x12, 0x34, 0xab, 0xcd, 0xff, 0x00})}),
         {{0x12, 0xab, 0xff, 255}}},
        {"colour and alpha, (c · a + 127) / 255",
         png_of(PNG_COLOR_TYPE_RGB_ALPHA, 8, 2, {raw({200, 100, 50, 128, 255, 255, 255, 0})}),
         {{100, 50, 25, 128}, {0, 0, 0, 0}}},
        {"palette with transparency",
         png_of(PNG_COLOR_TYPE_PALETTE, 8, 2, {raw({0, 1})}, false, {{10, 20, 30}, {200, 100, 50}},
                raw({255, 0})),
         {{10, 20, 30, 255}, {0, 0, 0, 0}}},
        {"interlaced",
         png_of(PNG_COLOR_TYPE_GRAY, 8, 3, {raw({1, 2, 3}), raw({4, 5, 6}), raw({7, 8, 9})}, true),
         {{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses kind.png; an ASSERT failure ends the whole test, not only the case.
        const auto image = decode_bytes(dir, "kind.png", c.png);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, double(c.first_row.size()));
        for (size_t x = 0; x < c.first_row.size(); ++x)
            EXPECT_EQ(rgba_at(*image, int(x), 0), c.first_row[x]) << "pixel " << x;
    }
}

TEST(DecodeImage, AnOpaquePngRoundTripsExactly)
{
    TempFolder dir;
    const int w = 37, h = 23;
    // A size of 37 × 23 keeps rows off any round width, and `x * y` wraps in uint8_t, so the
    // channels vary widely; all alphas are 255, so premultiplying loses nothing and the pixels
    // must come back equal.
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 11), p[2] = uint8_t(x * y), p[3] = 255;
        }
    }
    const std::string path = dir / "opaque.png";
    ASSERT_TRUE(write_image_file(Str(path), w, h, rgba));
    const auto image = decode_image(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    // image_pixels turns the record's premultiplied BGRA back into straight RGBA, which is what is
    // compared.
    const auto pixels = image_pixels(*image);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, uint32_t(w));
    EXPECT_EQ(pixels->height, uint32_t(h));
    EXPECT_EQ(pixels->rgba, rgba);
}

// 32 × 48 pixels of six 16 × 16 blocks, two across and three down:
//   A B
//   C D
//   E F
// Each block is one colour and lies on the JPEG's 16-pixel blocks, so neither
// the chroma subsampling nor the transform mixes two colours.
const std::vector<Rgb> block_colours = {
    {200, 40, 40}, {40, 160, 60}, {50, 70, 200}, {220, 200, 40}, {150, 60, 170}, {90, 200, 210},
};
// The values index block_colours, A being its first colour.
enum Block { A, B, C, D, E, F };

// The size after the turn and which block each corner shows; orientations 5 to 8 swap width and
// height.
struct Upright {
    int orientation;
    int width, height;
    Block top_left, top_right, bottom_left, bottom_right;
};
// By EXIF's meaning of each orientation.
const Upright upright_cases[] = {
    {1, 32, 48, A, B, E, F},  // as stored
    {2, 32, 48, B, A, F, E},  // mirrored left-right
    {3, 32, 48, F, E, B, A},  // turned 180°
    {4, 32, 48, E, F, A, B},  // mirrored top-bottom
    {5, 48, 32, A, E, B, F},  // transposed
    {6, 48, 32, E, A, F, B},  // turned 90° clockwise
    {7, 48, 32, F, B, E, A},  // transversed
    {8, 48, 32, B, F, A, E},  // turned 90° counter-clockwise
};

void expect_corners(const ImageRecord& image, const Upright& u, int tolerance)
{
    // Width and height are checked first, so a wrong size stops before the corner coordinates read
    // outside the pixels.
    ASSERT_EQ(image.width, u.width);
    ASSERT_EQ(image.height, u.height);
    const struct {
        const char* corner;
        int x, y;
        Block block;
    } corners[] = {
        {"top left", 0, 0, u.top_left},
        {"top right", u.width - 1, 0, u.top_right},
        {"bottom left", 0, u.height - 1, u.bottom_left},
        {"bottom right", u.width - 1, u.height - 1, u.bottom_right},
    };
    for (const auto& c : corners) {
        SCOPED_TRACE(c.corner);
        const Rgb want = block_colours[c.block];
        const auto got = rgba_at(image, c.x, c.y);
        EXPECT_NEAR(got[0], want.r, tolerance);
        EXPECT_NEAR(got[1], want.g, tolerance);
        EXPECT_NEAR(got[2], want.b, tolerance);
        EXPECT_EQ(got[3], 255);
    }
}

TEST(DecodeImage, JpegTurnsUprightByEachExifOrientation)
{
    TempFolder dir;
    // Two blocks across and three down of side 16 make the 32 × 48 picture.
    const auto jpeg = encode_jpeg(32, 48, block_picture(2, 3, 16, block_colours));
    ASSERT_TRUE(jpeg);
    std::vector<std::pair<uint16_t, Upright>> cases;
    for (const Upright& u : upright_cases)
        cases.emplace_back(uint16_t(u.orientation), u);
    // Values outside 1 to 8 are expected to leave the picture as stored.
    for (const uint16_t outside : {0, 9, 0xffff})  // left as stored
        cases.emplace_back(outside, upright_cases[0]);
    // The eleven orientations are each tried in both TIFF byte orders, 22 decodes in all.
    for (const bool big_endian : {false, true}) {
        for (const auto& [orientation, u] : cases) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << orientation << (big_endian ? ", MM" : ", II"));
            const auto image =
                decode_bytes(dir, "photo.jpg",
                             jpeg_with_exif(std::string(jpeg->view()),
                                            tiff_with_orientation(orientation, big_endian)));
            ASSERT_TRUE(image);
            // The JPEG's colour conversion and quantisation round each way.
            expect_corners(*image, u, 2);
        }
    }
}

TEST(DecodeImage, PngTurnsUprightByItsExifChunk)
{
    TempFolder dir;
    const auto png = encode_png(32, 48, block_picture(2, 3, 16, block_colours));
    ASSERT_TRUE(png);
    // Two of the eight, 6 and 7, are enough to show the eXIf chunk is read; PNG is lossless, so
    // the tolerance is 0.
    for (const Upright& u : {upright_cases[5], upright_cases[6]}) {
        SCOPED_TRACE(u.orientation);
        const auto image = decode_bytes(
            dir, "photo.png",
            png_with_chunk(
                std::string(png->view()),
                png_chunk("eXIf", tiff_with_orientation(uint16_t(u.orientation), true))));
        ASSERT_TRUE(image);
        expect_corners(*image, u, 0);
    }
}

TEST(ExifOrientation, ChecksEveryOffsetAndCountAgainstTheBlock)
{
    // Layout of the block: byte order at 0, 42 at 2, directory offset at 4, entry count at 8, the
    // ImageWidth entry at 10, the orientation entry at 22 with type at 24, count at 26 and value
    // at 30, and 38 bytes in all.
    const std::string ii = tiff_with_orientation(6, false);  // directory at 8, tag 274 at 22
    // Overwrites bytes at `at` in a copy of the little-endian block; a literal passed in stops at
    // its first zero byte, so a zero must be given with an explicit length.
    const auto changed = [&](size_t at, std::string bytes) {
        std::string t = ii;
        t.replace(at, bytes.size(), bytes);
        return t;
    };
    struct Case {
        const char* what;
        std::string block;
        std::optional<uint16_t> orientation;
    };
    // Worked offsets: cutting to 31 bytes keeps only one byte of the value at 30; "\x2b" makes the
    // magic 43; a count of 1000 with the block cut at 22 runs past the end; a count of 1 leaves
    // only the ImageWidth entry.
    const Case cases[] = {
        {"little-endian", ii, 6},
        {"big-endian", tiff_with_orientation(3, true), 3},
        {"empty", "", std::nullopt},
        {"cut inside the value", ii.substr(0, 31), std::nullopt},
        {"byte orders that differ", changed(0, "IM"), std::nullopt},
        {"not 42", changed(2, "\x2b"), std::nullopt},
        {"directory past the end", changed(4, "\xff\xff\xff\xff"), std::nullopt},
        {"entries past the end", changed(8, "\xe8\x03").substr(0, 22), std::nullopt},
        {"a LONG, not a SHORT", changed(24, "\x04"), std::nullopt},
        {"two values", changed(26, "\x02"), std::nullopt},
        {"no orientation entry", changed(8, std::string("\x01\x00", 2)), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = reinterpret_cast<const uint8_t*>(c.block.data());
        EXPECT_EQ(exif_orientation({bytes, c.block.size()}), c.orientation);
    }
}

TEST(DecodeImage, TellsTheFormatByItsFirstBytes)
{
    TempFolder dir;
    const auto rgba = block_picture(1, 1, 4, {{10, 20, 30}});
    const std::string png(encode_png(4, 4, rgba)->view());
    const std::string jpeg(encode_jpeg(4, 4, rgba)->view());
    // A folder with a picture's name must fail like a missing file; no bytes are written for it.
    std::filesystem::create_directory(dir / "folder.png");
    struct Case {
        const char* what;
        std::string name;
        std::optional<std::string> bytes;  // nothing: no file is written
        bool loads;
    };
    const Case cases[] = {
        {"a PNG named .jpg", "a.jpg", png, true},
        {"a JPEG named .png", "b.png", jpeg, true},
        {"a JPEG with no extension", "c", jpeg, true},
        {"a GIF", "d.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), false},
        {"a BMP", "e.bmp", std::string("BM\x1e\x00\x00\x00", 6), false},
        {"an empty file", "f.png", std::string(), false},
        {"a PNG cut short", "g.png", png.substr(0, png.size() / 2), false},
        {"a JPEG header only", "h.jpg", jpeg.substr(0, 20), false},
        {"a missing file", "missing.png", std::nullopt, false},
        {"a folder", "folder.png", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes)
            put_file(dir / c.name, *c.bytes);
        EXPECT_EQ(decode_image(dir / c.name).has_value(), c.loads);
    }
    put_file(dir / "i.png", png);
    // The zero byte must make the decode fail, not open the path before it, which names a valid
    // PNG.
    EXPECT_FALSE(decode_image(std::string(dir / "i.png") + std::string(1, '\0') + "x"))
        << "a zero byte names no file";
    EXPECT_FALSE(decode_image(""));
}

// A PNG whose header claims the size, with a correct CRC, so that only the size
// can refuse it.
std::string png_claiming(uint32_t width, uint32_t height)
{
    // In the 1 × 1 PNG, the IHDR length is at 8, its type at 12 and its 13 data bytes at 16;
    // `substr(12, 17)` takes type and data, the replace puts the claimed width and height over the
    // first eight data bytes, and png_chunk writes a fresh length and CRC before the rest from
    // offset 33.
    std::string png(encode_png(1, 1, std::vector<uint8_t>(4, 255))->view());
    std::string ihdr = png.substr(12, 17);  // type and data
    std::string size;
    put_u32(size, width, true);
    put_u32(size, height, true);
    ihdr.replace(4, 8, size);
    return png.substr(0, 8) + png_chunk("IHDR", ihdr.substr(4)) + png.substr(33);
}

// A JPEG whose frame header claims the size.
std::string jpeg_claiming(uint16_t width, uint16_t height)
{
    std::string jpeg(encode_jpeg(16, 16, std::vector<uint8_t>(16 * 16 * 4, 255))->view());
    // In the baseline frame header after the FF C0 marker come a two-byte length and a one-byte
    // precision, so the height is at sof + 5 and the width at sof + 7, both big-endian.
    const size_t sof = jpeg.find("\xff\xc0");
    // EXPECT rather than ASSERT, since ASSERT only works in functions that return void.
    EXPECT_NE(sof, std::string::npos);
    std::string size;
    put_u16(size, height, true);
    put_u16(size, width, true);
    jpeg.replace(sof + 5, 4, size);
    return jpeg;
}

TEST(DecodeImage, RefusesAnImagePastTheLimitsBeforeAllocatingIt)
{
    TempFolder dir;
    struct Case {
        const char* what;
        std::string name, bytes;
    };
    // The limits as these cases show them: a side may be at most 16384, and 16384 × 4096 × 4 bytes
    // is exactly 256 MiB, so one more row or column, 16384 × 4097, is over it.
    const Case cases[] = {
        {"PNG 60000 × 60000", "a.png", png_claiming(60000, 60000)},
        {"PNG a side of 16385", "b.png", png_claiming(16385, 1)},
        {"PNG above 256 MiB", "c.png", png_claiming(16384, 4097)},
        {"JPEG 60000 × 60000", "d.jpg", jpeg_claiming(60000, 60000)},
        {"JPEG a side of 16385", "e.jpg", jpeg_claiming(1, 16385)},
        {"JPEG above 256 MiB", "f.jpg", jpeg_claiming(4097, 16384)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(dir / c.name, c.bytes);
        largest_new = 0;
        EXPECT_FALSE(decode_image(dir / c.name));
        // Far below any refused picture's pixels: staying under 1 MiB shows the decode stopped at
        // the header without asking for them.
        EXPECT_LT(largest_new.load(), size_t(1) << 20);
    }
    // The same files at a size within the limits do decode, so the size is what
    // refused them.
    put_file(dir / "g.png", png_claiming(1, 1));
    EXPECT_TRUE(decode_image(dir / "g.png"));
}

TEST(ImagePixels, UnpremultipliesAsTheRendererDoes)
{
    // The record stores BGRA premultiplied: the first pixel is B 64, G 32, R 16 at alpha 128, so
    // straight R is 16 · 255 / 128 ≈ 31.9 → 32, G ≈ 63.8 → 64, B ≈ 127.5 → 128, and the opaque
    // pixel only swaps to R 30, G 20, B 10.
    const ImageRecord image{2, 1, {64, 32, 16, 128, 10, 20, 30, 255}};
    const auto pixels = image_pixels(image);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 2u);
    EXPECT_EQ(pixels->height, 1u);
    EXPECT_EQ(pixels->rgba, (std::vector<uint8_t>{32, 64, 128, 128, 30, 20, 10, 255}));

    // A 2 × 2 picture needs 16 bytes.
    EXPECT_FALSE(image_pixels(ImageRecord{2, 2, std::vector<uint8_t>(15)})) << "too few pixels";
    EXPECT_FALSE(image_pixels(ImageRecord{1.5, 1, std::vector<uint8_t>(8)})) << "a part pixel";
    EXPECT_FALSE(image_pixels(ImageRecord{-1, 1, {}})) << "a negative width";
}

}  // namespace
}  // namespace quorin
