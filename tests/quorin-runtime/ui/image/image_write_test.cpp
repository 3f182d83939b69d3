// Writing picture files: the format by the name, and a failed write that leaves
// the previous picture as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/image/image_fixtures.h"

namespace quorin {
namespace {

using namespace image_fixtures;
using testing_support::TempFolder;

TEST(IsJpegPath, JpgOrJpegInAnyCase)
{
    // The name must end in ".jpg" or ".jpeg" in any case; ".jpeg" alone counts, while "jpg" with
    // no dot, "a.jpe" and a JPEG extension followed by another do not.
    for (const char* path : {"a.jpg", "a.JPG", "dir/b.Jpeg", ".jpeg", "x.png.jpg"})
        EXPECT_TRUE(is_jpeg_path(Str(path))) << path;
    for (const char* path : {"a.png", "a", "jpg", "a.jpg.png", "a.jpe", "a.jpgx", ""})
        EXPECT_FALSE(is_jpeg_path(Str(path))) << path;
}

// A write that stops for good after the first few bytes, as a full disk does.
int writes = 0;
// Counts every write call: the first writes at most three bytes, and every later call fails with
// ENOSPC.
ssize_t fail_after_three_bytes(int fd, const void* bytes, size_t n)
{
    // The post-increment lets the first call see 0 and write.
    if (writes++ > 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, bytes, n < 3 ? n : 3);
}

TEST(WriteImageFile, AFailedWriteLeavesThePreviousPicture)
{
    TempFolder dir;
    // Both formats are checked, each replacing its own earlier 8 × 8 picture with a 16 × 16 one.
    for (const char* name : {"picture.png", "picture.jpg"}) {
        SCOPED_TRACE(name);
        const Str path(dir / name);
        ASSERT_TRUE(write_image_file(path, 8, 8, block_picture(1, 1, 8, {{10, 20, 30}})));
        const std::string before = file_bytes(dir / name);

        writes = 0;
        // The failing write is put in place only for this one call and taken out again before any
        // check, so a failing ASSERT cannot leave it in place for later writes.
        set_file_write_calls({nullptr, fail_after_three_bytes});
        const bool written = write_image_file(path, 16, 16, block_picture(1, 1, 16, {{200, 0, 0}}));
        set_file_write_calls({});
        EXPECT_FALSE(written);
        // More than one call shows the first short write was followed by a failing one, not that
        // the write was refused before starting.
        EXPECT_GT(writes, 1) << "the write did fail part-way";
        EXPECT_EQ(file_bytes(dir / name), before);
    }
    // Only picture.png and picture.jpg may remain in the folder.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

TEST(WriteImageFile, RefusesTooFewPixelsAndEmptySizesWithoutWriting)
{
    TempFolder dir;
    const Str path(dir / "a.png");
    // One byte short of the 16 that 2 × 2 needs.
    const std::vector<uint8_t> rgba(2 * 2 * 4 - 1, 255);
    EXPECT_FALSE(write_image_file(path, 2, 2, rgba));
    EXPECT_FALSE(write_image_file(path, 0, 2, rgba));
    EXPECT_FALSE(write_image_file(path, 2, -1, rgba));
    // The width fits in memory but is past the 65535 that a JPEG frame header's 16-bit width
    // holds.
    EXPECT_FALSE(write_image_file(Str(dir / "a.jpg"), 70000, 1, std::vector<uint8_t>(70000 * 4)))
        << "past what a JPEG holds";
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.jpg"));
}

TEST(WriteImageFile, SaysWhyItWroteNothing)
{
    TempFolder dir;
    const std::vector<uint8_t> rgba(2 * 2 * 4, 255);
    // A path in a folder that does not exist, then the folder itself as the path.
    EXPECT_EQ(replace_image_file(Str(dir / "missing/a.png"), 2, 2, rgba), WriteFailure::no_folder);
    EXPECT_EQ(replace_image_file(Str(dir.path()), 2, 2, rgba), WriteFailure::not_a_file);
    // A 3 × 2 picture needs 24 bytes and gets 16, a fault of the pixels rather than the path.
    EXPECT_EQ(replace_image_file(Str(dir / "a.png"), 3, 2, rgba), WriteFailure::failed)
        << "too few pixels: no reason of the file's";
    EXPECT_EQ(replace_image_file(Str(dir / "a.png"), 2, 2, rgba), WriteFailure::none);
}

}  // namespace
}  // namespace quorin
