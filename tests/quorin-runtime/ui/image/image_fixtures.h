// Fixtures of the image tests, all made in memory by the tests themselves:
// pictures of single-colour blocks, EXIF blocks, and the splicing of segments
// and chunks into encoded files.
#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quorin-runtime/ui/image_record.h"

#include <zlib.h>

namespace quorin::image_fixtures {

struct Rgb {
    int r, g, b;
};

inline void put_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Straight RGBA pixels of `columns` × `rows` blocks of side `side`, block
// (column, row) of colour colours[row * columns + column], opaque.
inline std::vector<uint8_t> block_picture(int columns, int rows, int side,
                                          const std::vector<Rgb>& colours)
{
    const int width = columns * side, height = rows * side;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& c = colours[size_t((y / side) * columns + x / side)];
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
        }
    }
    return rgba;
}

// A decoded record's pixel as (R, G, B, A), premultiplied as the record keeps
// it (BGRA inside): the straight colour only where the pixel is opaque.
inline std::array<int, 4> rgba_at(const ImageRecord& image, int x, int y)
{
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[2], p[1], p[0], p[3]};
}

inline void put_u16(std::string& s, uint16_t v, bool big_endian)
{
    s += big_endian ? char(v >> 8) : char(v & 0xff);
    s += big_endian ? char(v & 0xff) : char(v >> 8);
}

inline void put_u32(std::string& s, uint32_t v, bool big_endian)
{
    put_u16(s, uint16_t(big_endian ? v >> 16 : v & 0xffff), big_endian);
    put_u16(s, uint16_t(big_endian ? v & 0xffff : v >> 16), big_endian);
}

// An EXIF TIFF block whose first directory holds one unrelated tag (ImageWidth)
// and then the orientation as a SHORT with count 1.
inline std::string tiff_with_orientation(uint16_t orientation, bool big_endian)
{
    std::string t = big_endian ? "MM" : "II";
    put_u16(t, 42, big_endian);
    put_u32(t, 8, big_endian);  // the directory follows the header
    put_u16(t, 2, big_endian);
    put_u16(t, 256, big_endian);  // ImageWidth, LONG 1, 32
    put_u16(t, 4, big_endian);
    put_u32(t, 1, big_endian);
    put_u32(t, 32, big_endian);
    put_u16(t, 274, big_endian);  // Orientation, SHORT 1
    put_u16(t, 3, big_endian);
    put_u32(t, 1, big_endian);
    put_u16(t, orientation, big_endian);
    put_u16(t, 0, big_endian);
    put_u32(t, 0, big_endian);  // no next directory
    return t;
}

// The JPEG with an APP1 segment holding "Exif\0\0" and the block, right after
// its start-of-image marker.
inline std::string jpeg_with_exif(const std::string& jpeg, const std::string& tiff)
{
    std::string segment = "\xff\xe1";
    put_u16(segment, uint16_t(2 + 6 + tiff.size()), true);
    segment += std::string("Exif\0\0", 6) + tiff;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// A PNG chunk: length, type, data and the CRC of type and data.
inline std::string png_chunk(const std::string& type, const std::string& data)
{
    std::string c;
    put_u32(c, uint32_t(data.size()), true);
    const std::string body = type + data;
    c += body;
    put_u32(c, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))),
            true);
    return c;
}

// The PNG with a chunk put right after its header chunk (signature 8 bytes,
// IHDR 25).
inline std::string png_with_chunk(const std::string& png, const std::string& chunk)
{
    return png.substr(0, 33) + chunk + png.substr(33);
}

}  // namespace quorin::image_fixtures
