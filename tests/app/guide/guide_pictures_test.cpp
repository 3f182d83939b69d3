// The guide's pictures and their files in the data folder: what a fresh
// folder receives, what a later opening rewrites, where the folder lies, and a
// data folder that can't be written.
#include "app/guide/guide_pictures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>

#include "app/guide/guide_pages.h"
#include "quorin-runtime/stdlib/files.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/markdown/markdown_draw.h"
#include "quorin-runtime/ui/render/fake_shaper.h"
#include "quorin-runtime/ui/render/text.h"
#include "quorin-runtime/ui/theme.h"
#include "quorin-runtime/ui/view/image_decoder.h"
#include "tests/app/guide/guide_folders.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using testing_support::GuideFolders;

// Reads the whole file as bytes, so a NUL or a JPEG byte survives; a file that can't be opened
// yields an empty string, which the later comparisons then report as a mismatch.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes)
{
    // The temporary stream truncates the file and is closed at the end of the statement, so the
    // bytes are on disk before the next line reads or installs.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The files the runtime creates while a hook counts them.
int created = 0;
// Stands in for the runtime's file-creating call while set_file_write_calls has it installed:
// counts every attempt, then creates the file exclusively, so the count includes an attempt that
// failed.
int counting_create(const char* path, mode_t mode)
{
    ++created;
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

// The start page laid out against the folder (fake shaper): its picture ops
// and the texts of its text ops.
struct StartPage {
    // Number of picture ops; the width and height are those of the last picture op seen.
    int pictures = 0;
    double picture_width = 0, picture_height = 0;
    // Each text op's laid-out text followed by a newline, in op order, so a search can find a
    // phrase within one op.
    std::string text;
};

// Lays out the start page against the given folder with the real image decoder installed, so a
// picture op only appears when the file there decodes and carries that file's size; the layout
// cache is cleared first, so nothing cached by an earlier call is reused, and cleared after, so
// nothing carries into later tests.
StartPage lay_out_start(const std::string& folder)
{
    quorin::FakeShaperScope fake{};
    quorin::TextFormatCache context;
    quorin::install_image_decoder_hook(quorin::decode_image);
    quorin::markdown_layout_cache().entries.clear();
    const quorin::TextStyle style{13.0, 400.0f, quorin::theme_colour(quorin::ThemeEntry::text)};
    const auto layout =
        quorin::draw_markdown(context, guide_page("start"_s).view(), folder, 743, style);
    StartPage page;
    for (const quorin::MarkdownOp& op : layout->ops) {
        if (const auto* p = std::get_if<quorin::MarkdownPictureOp>(&op)) {
            ++page.pictures;
            page.picture_width = p->image->width;
            page.picture_height = p->image->height;
        } else if (const auto* t = std::get_if<quorin::MarkdownTextOp>(&op)) {
            page.text += std::string(quorin::layout_text(*t->layout)) + "\n";
        }
    }
    quorin::markdown_layout_cache().entries.clear();
    return page;
}

// A fresh folder under data_home()/Clivo/guide receives every embedded picture byte for byte, and
// the state remembers that folder.
TEST(GuidePictures, AFreshDataFolderReceivesAllFourteen)
{
    GuideFolders folders;
    GuideState state;
    install_guide_images(state);
    const fs::path guide = folders.data_home() / "Clivo" / "guide";
    EXPECT_EQ(state.folder.std_string(), guide.string());
    const auto pictures = guide_images();
    ASSERT_EQ(pictures.size(), 14);
    EXPECT_EQ(GuideFolders::files_in(guide), 14);
    std::string previous;
    for (const GuidePicture& p : pictures) {
        const std::string name = p.name.std_string();
        SCOPED_TRACE(name);
        // previous starts empty, so the first name must be non-empty; a strict less-than also
        // fails on a repeated name.
        EXPECT_LT(previous, name);  // byte order, no name twice
        previous = name;
        const std::string bytes = p.data.std_string();
        EXPECT_EQ(contents(guide / name), bytes);
        // At least 5 bytes, so the 3-byte prefix and the 2-byte suffix checked next can't overlap
        // and substr can't start before the beginning.
        ASSERT_GE(bytes.size(), 5u);
        EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
        const auto image = quorin::decode_image((guide / name).string());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 1180.0);
        EXPECT_EQ(image->height, 760.0);
    }
    // Byte order puts "drawdown-model.jpg" before "drawdown.jpg" because '-' is byte 0x2D and '.'
    // is 0x2E.
    EXPECT_EQ(pictures.at(2).name.std_string(), "drawdown-model.jpg");
    EXPECT_EQ(pictures.at(3).name.std_string(), "drawdown.jpg");
    // The start page shows model.jpg from that folder.
    const StartPage page = lay_out_start(state.folder.std_string());
    EXPECT_EQ(page.pictures, 1);
    // The sizes come from decoding the file in state.folder, so they show the page found the
    // picture where install_guide_images wrote it.
    EXPECT_EQ(page.picture_width, 1180.0);
    EXPECT_EQ(page.picture_height, 760.0);
}

TEST(GuidePictures, ALaterOpeningRewritesOnlyWhatIsMissingOrOfAnotherSize)
{
    GuideFolders folders;
    GuideState state;
    install_guide_images(state);
    const fs::path guide = folders.data_home() / "Clivo" / "guide";

    created = 0;
    // Keeps the calls in place before the swap so they can be restored after the third install,
    // before any expectation can end the test.
    const quorin::FileWriteCalls system = quorin::set_file_write_calls({counting_create, nullptr});
    install_guide_images(state);
    // An intact folder gets no file created at all on the second install.
    EXPECT_EQ(created, 0);

    const std::string model = contents(guide / "model.jpg");
    const std::string same_size(model.size(), 'x');
    // Three damages: draw.jpg missing, mesh.jpg shortened to 100 bytes, model.jpg same size but
    // other bytes.
    fs::remove(guide / "draw.jpg");
    fs::resize_file(guide / "mesh.jpg", 100);
    write_file(guide / "model.jpg", same_size);
    install_guide_images(state);
    quorin::set_file_write_calls(system);
    // 1 missing plus 1 of another size gives 2 creations; the same-sized model.jpg is left alone,
    // so only presence and size are checked, not contents.
    EXPECT_EQ(created, 2);
    for (const GuidePicture& p : guide_images()) {
        const std::string name = p.name.std_string();
        SCOPED_TRACE(name);
        EXPECT_EQ(contents(guide / name), name == "model.jpg" ? same_size : p.data.std_string());
    }
}

TEST(GuidePictures, WhereTheFolderLies)
{
    struct Case {
        const char* what;
        // xdg and home: whether XDG_DATA_HOME and HOME stay set; clivo_data: whether CLIVO_DATA is
        // pointed at root()/elsewhere.
        bool xdg, home, clivo_data;
        const char* under;  // below the test's root; "" for the working folder
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", true, true, false, "data"},
        {"HOME alone", false, true, false, "home/.local/share"},
        {"neither: the working folder", false, false, false, "work"},
        {"CLIVO_DATA doesn't move it", true, true, true, "data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideFolders folders;
        // The case with neither variable expects the folder under root()/work, where the working
        // folder is after this call.
        folders.enter_work();
        if (!c.xdg)
            folders.set("XDG_DATA_HOME", std::nullopt);
        if (!c.home)
            folders.set("HOME", std::nullopt);
        if (c.clivo_data)
            folders.set("CLIVO_DATA", (folders.root() / "elsewhere").string());
        GuideState state;
        install_guide_images(state);
        const fs::path guide = folders.root() / c.under / "Clivo" / "guide";
        EXPECT_EQ(GuideFolders::files_in(guide), 14);
        // Absolute and weakly canonical, so a relative or unnormalised stored folder still
        // compares equal to the expected path.
        EXPECT_EQ(fs::weakly_canonical(fs::absolute(state.folder.std_string())), guide);
        // CLIVO_DATA's folder is never created, whatever its value.
        EXPECT_FALSE(fs::exists(folders.root() / "elsewhere"));
    }
}

// A data folder under a file: nothing can be written, the folder is stored all
// the same, and the page shows the picture's alternative text instead.
TEST(GuidePictures, AFolderThatCantBeWritten)
{
    GuideFolders folders;
    const fs::path file = folders.root() / "a-file";
    write_file(file, "not a folder");
    // XDG_DATA_HOME names a regular file, so no folder can be made below it.
    folders.set("XDG_DATA_HOME", file.string());
    GuideState state;
    install_guide_images(state);
    // The folder is stored even though creating it failed.
    EXPECT_EQ(state.folder.std_string(), (file / "Clivo" / "guide").string());
    EXPECT_EQ(contents(file), "not a folder");
    const StartPage page = lay_out_start(state.folder.std_string());
    EXPECT_EQ(page.pictures, 0);
    EXPECT_NE(page.text.find("The Model view: the tabs and tables on the left"), std::string::npos)
        << page.text;
}

}  // namespace
}  // namespace app
