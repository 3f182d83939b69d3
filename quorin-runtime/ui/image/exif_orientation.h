// quorin-runtime/ui/image/exif_orientation.h: the orientation a camera records
// in an image's EXIF block, and what it asks of the stored pixels. The block
// comes from outside (any photo a document points at), so every offset and count
// in it is checked against its length before it is read.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorin {

// The orientation tag (274) of the first image file directory of an EXIF block
// that begins with its TIFF header ("II" or "MM", then 42, then the offset of
// that directory). Only a SHORT with a count of 1 counts. Nothing when the tag
// is missing, has another type or count, or the block is cut short or malformed.
// The value is not checked: see orient_pixels for what each one means.
std::optional<uint16_t> exif_orientation(std::span<const uint8_t> tiff);

// The TIFF block of a JPEG APP1 segment's content: what follows "Exif\0\0", or
// nothing when the segment is not an EXIF one.
std::optional<std::span<const uint8_t>> exif_block_of_app1(std::span<const uint8_t> segment);

// Turns an image of width × height pixels (4 bytes each, rows without gaps)
// upright by EXIF's meaning of the orientation: 2 mirrors left–right, 3 turns by
// 180°, 4 mirrors top–bottom, 5 transposes (mirrors about the main diagonal),
// 6 turns by 90° clockwise, 7 transverses (mirrors about the other diagonal) and
// 8 turns by 90° counter-clockwise; 5 to 8 exchange the width and the height.
// Any other value leaves the pixels as they are. `pixels` must hold
// width · height · 4 bytes; on return it holds the upright image, and width and
// height its size. False, and the image unchanged, when the memory for the
// turned copy can't be had.
bool orient_pixels(uint16_t orientation, int64_t& width, int64_t& height,
                   std::vector<uint8_t>& pixels);

}  // namespace quorin
