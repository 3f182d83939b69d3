// The image cache: decoding through the installed decoder, once per file
// version; failures remembered; trimming the least recently used entries.
//
// The decoder hook is set once per process, so the first case checks the cache
// before any decoder is installed and every later one installs the counting
// decoder below (CTest runs each case in a process of its own).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <sys/stat.h>

#include "quorin-runtime/ui/image/image_cache.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/image/image_write.h"
#include "quorin-runtime/ui/view/image_decoder.h"
#include "tests/quorin-runtime/stdlib/test_support.h"
#include "tests/quorin-runtime/ui/image/image_fixtures.h"

namespace quorin {
namespace {

using namespace image_fixtures;
using testing_support::TempFolder;

std::map<std::string, int> decodes;  // by path

std::optional<ImageRecord> counting_decoder(std::string_view path)
{
    ++decodes[std::string(path)];
    return decode_image(path);
}

class ImageCacheTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        install_image_decoder_hook(counting_decoder);
        ASSERT_EQ(image_decoder_hook(), &counting_decoder);
        clear_image_cache();
        decodes.clear();
    }
    void TearDown() override { clear_image_cache(); }

    // A 4 × 4 PNG (64 bytes decoded) of one grey.
    std::string picture(const std::string& name, uint8_t grey = 128)
    {
        const std::string path = dir_ / name;
        EXPECT_TRUE(
            write_image_file(Str(path), 4, 4, block_picture(1, 1, 4, {{grey, grey, grey}})));
        return path;
    }
    static void set_modified(const std::string& path, time_t seconds, long nanoseconds)
    {
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    static std::vector<std::string> paths_in_cache()
    {
        std::vector<std::string> paths;
        for (const auto& [path, entry] : image_cache().entries)
            paths.push_back(path);
        return paths;
    }

    TempFolder dir_;
};

TEST(ImageCacheWithoutDecoder, LoadsEveryImageAsAbsent)
{
    ASSERT_EQ(image_decoder_hook(), nullptr)
        << "this case must run before any other of the program";
    TempFolder dir;
    const std::string path = dir / "a.png";
    ASSERT_TRUE(write_image_file(Str(path), 1, 1, std::vector<uint8_t>(4, 255)));
    EXPECT_FALSE(load_image(Str(path)));
    clear_image_cache();
}

TEST_F(ImageCacheTest, DecodesAFileOncePerModificationTime)
{
    const std::string path = picture("a.png");
    set_modified(path, 1700000000, 5);
    const Box<ImageRecord> first = load_image(Str(path));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 4.0);
    const Box<ImageRecord> again = load_image(Str(path));
    EXPECT_EQ(again.raw(), first.raw()) << "the same shared record";
    EXPECT_EQ(decodes[path], 1);

    // One nanosecond later is another version.
    set_modified(path, 1700000000, 6);
    const Box<ImageRecord> newer = load_image(Str(path));
    ASSERT_TRUE(newer);
    EXPECT_NE(newer.raw(), first.raw());
    EXPECT_EQ(decodes[path], 2);
    EXPECT_EQ(image_cache().entries.size(), 1u);
    EXPECT_EQ(image_cache().total_bytes, 64u) << "the stale entry's bytes went with it";
    EXPECT_EQ(image_cache().uses, 3u);
}

TEST_F(ImageCacheTest, RemembersAFileThatCannotBeDecoded)
{
    const std::string missing = dir_ / "missing.png";
    EXPECT_FALSE(load_image(Str(missing)));
    EXPECT_FALSE(load_image(Str(missing)));
    EXPECT_EQ(decodes[missing], 1) << "neither side has a time: a hit";

    const std::string broken = dir_ / "broken.png";
    put_file(broken, "not a picture");
    EXPECT_FALSE(load_image(Str(broken)));
    EXPECT_FALSE(load_image(Str(broken)));
    EXPECT_EQ(decodes[broken], 1);
    EXPECT_EQ(image_cache().total_bytes, 0u);

    // Once the file appears it has a time, and is decoded.
    picture("missing.png");
    EXPECT_TRUE(load_image(Str(missing)));
    EXPECT_EQ(decodes[missing], 2);
}

TEST_F(ImageCacheTest, TrimsTheLeastRecentlyUsedFirst)
{
    ImageCache& cache = image_cache();
    cache.trim_above = 200;
    cache.trim_to = 130;
    const std::string a = picture("a.png"), b = picture("b.png"), c = picture("c.png"),
                      d = picture("d.png");
    load_image(Str(a));
    load_image(Str(b));
    load_image(Str(c));
    EXPECT_EQ(cache.total_bytes, 192u);
    load_image(Str(a));  // now used after b and c
    load_image(Str(d));  // 256 bytes: b goes, then c, and 128 is within 130
    EXPECT_EQ(paths_in_cache(), (std::vector<std::string>{a, d}));
    EXPECT_EQ(cache.total_bytes, 128u);
    EXPECT_EQ(decodes[a], 1) << "a was never dropped";
}

TEST_F(ImageCacheTest, NeverTrimsTheEntryJustLoaded)
{
    ImageCache& cache = image_cache();
    cache.trim_above = 50;
    cache.trim_to = 10;
    const std::string a = picture("a.png"), b = picture("b.png");
    EXPECT_TRUE(load_image(Str(a)));
    EXPECT_EQ(paths_in_cache(), std::vector<std::string>{a}) << "alone over the budget, it stays";
    EXPECT_TRUE(load_image(Str(b)));
    EXPECT_EQ(paths_in_cache(), std::vector<std::string>{b});
    EXPECT_EQ(cache.total_bytes, 64u);
}

TEST_F(ImageCacheTest, EqualUsesAreTrimmedInTheOrderOfThePathsBytes)
{
    // Equal stamps can't come from loads (each has its own), so the entries are
    // put in by hand, each 64 bytes with stamp 0.
    ImageCache& cache = image_cache();
    for (const char* path : {"img\xc3\xa9", "img-b", "img", "img-a"}) {
        cache.entries[path] = ImageCacheEntry{
            Box<ImageRecord>(ImageRecord{4, 4, std::vector<uint8_t>(64)}), 0, std::nullopt};
        cache.total_bytes += 64;
    }
    cache.trim_above = 300;
    cache.trim_to = 130;
    const std::string loaded = picture("z.png");
    load_image(Str(loaded));
    // A shorter path before one it begins, and bytes compared unsigned: "é"
    // (0xC3 0xA9) after "-".
    EXPECT_EQ(paths_in_cache(), (std::vector<std::string>{loaded, "img\xc3\xa9"}));
    EXPECT_EQ(cache.total_bytes, 128u);
}

TEST_F(ImageCacheTest, ClearStartsOver)
{
    load_image(Str(picture("a.png")));
    clear_image_cache();
    const ImageCache& cache = image_cache();
    EXPECT_TRUE(cache.entries.empty());
    EXPECT_EQ(cache.uses, 0u);
    EXPECT_EQ(cache.total_bytes, 0u);
    EXPECT_EQ(cache.trim_above, image_cache_budget);
}

TEST(ImageByteCount, CountsInSixtyFourBitsAndSaturates)
{
    EXPECT_EQ(image_byte_count(16384, 16384), uint64_t(1) << 30);
    EXPECT_EQ(image_byte_count(70000, 70000), uint64_t(70000) * 70000 * 4)
        << "past 32 bits, no wrap";
    EXPECT_EQ(image_byte_count(1e300, 1e300), UINT64_MAX);
    EXPECT_EQ(image_byte_count(std::nan(""), 5), 0u);
    EXPECT_EQ(image_byte_count(-3, 5), 0u);
}

}  // namespace
}  // namespace quorin
