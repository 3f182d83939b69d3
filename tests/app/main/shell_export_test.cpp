// File › Export Picture…: the names the dialog proposes, a cancel, the picture
// the export paints from (the screen's view on the export's canvas, never
// written back, a pending fit included), a failed write that keeps the
// picture file that was there, and the reasons a failed export gives.
#include "app/main/picture_export.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/examples/example_documents.h"
#include "app/main/documents.h"
#include "quorin-runtime/stdlib/files.h"
#include "tests/app/main/shell_files.h"
#include "tests/quorin-runtime/stdlib/confined_child.h"

namespace app {
namespace {

using quorin::Str;
using testing_support::ShellFiles;

class ShellExport : public ::testing::Test {
  protected:
    ShellFiles files;
    AppState s = first_pass_state();
};

// The width and height a PNG file's header gives; 0 × 0 for none.
std::pair<uint32_t, uint32_t> png_size(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](size_t at) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k)
            v = v << 8 | static_cast<uint8_t>(bytes[at + k]);
        return v;
    };
    return {be(16), be(20)};
}

TEST_F(ShellExport, DialogProposesTheDocumentNameAsPng)
{
    const struct {
        const char* path;
        const char* proposed;
    } cases[] = {
        {"", "Untitled.png"}, {"/home/a/Dam.clivo", "Dam.png"}, {"/home/a/a.clivo.clivo", "a.png"}};
    for (const auto& c : cases) {
        s.path = Str(c.path);
        s.status = "Ready"_s;
        files.answer(std::nullopt);
        export_picture(s);
        ASSERT_FALSE(files.dialogs().empty());
        const quorin::FileDialogRequest& asked = files.dialogs().back();
        EXPECT_TRUE(asked.save);
        EXPECT_EQ(asked.title, std::optional<std::string>("Export the picture"));
        EXPECT_EQ(asked.proposed_name, std::optional<std::string>(c.proposed)) << c.path;
        ASSERT_TRUE(asked.filter.has_value());
        EXPECT_EQ(asked.filter->extensions, std::vector<std::string>{"png"});
        // A cancel changes nothing.
        EXPECT_EQ(s.status.std_string(), "Ready");
    }
}

TEST_F(ShellExport, PaintsTheScreensViewOnItsOwnCanvasAndLeavesThePictureAlone)
{
    open_document(s, files.write_example("dam", "dam.clivo"));
    const struct {
        double width, height;
        bool fitRequested;
    } cases[] = {{800, 600, true}, {800, 600, false}, {1000, 700, false}, {1000, 700, true}};
    for (const auto& c : cases) {
        s.picture.width = c.width;
        s.picture.height = c.height;
        s.picture.fitRequested = c.fitRequested;
        s.picture.scale = 31.5;
        s.picture.centreX = 12.25;
        s.picture.centreY = -3.5;
        const PictureState before = s.picture;

        const ExportPictureEnv env = export_picture_env(s);
        EXPECT_EQ(env.picture.width, 1200);
        EXPECT_EQ(env.picture.height, 760);
        EXPECT_EQ(env.picture.scale, 31.5);
        EXPECT_EQ(env.picture.centreX, 12.25);
        EXPECT_EQ(env.picture.centreY, -3.5);
        EXPECT_EQ(env.picture.fitRequested, c.fitRequested);

        files.answer("pic.png");
        export_picture(s);
        EXPECT_EQ(s.status.std_string(), "Exported pic.png");
        EXPECT_TRUE(s.picture == before) << c.width << " fit " << c.fitRequested;
        EXPECT_EQ(png_size(files.read("pic.png")), std::make_pair(2400u, 1520u));
    }
}

ssize_t write_fails(int, const void*, size_t)
{
    errno = ENOSPC;
    return -1;
}

TEST_F(ShellExport, FailedWriteKeepsThePictureThatWasThere)
{
    files.answer("pic.png");
    export_picture(s);
    ASSERT_EQ(s.status.std_string(), "Exported pic.png");
    const std::string old_bytes = files.read("pic.png");

    s.picture.fitRequested = false;
    s.picture.scale = 80;
    files.answer("pic.png");
    const quorin::FileWriteCalls system = quorin::set_file_write_calls({nullptr, write_fails});
    export_picture(s);
    quorin::set_file_write_calls(system);

    EXPECT_EQ(s.status.std_string(), "Couldn't export pic.png: the disk is full.");
    EXPECT_EQ(files.read("pic.png"), old_bytes);
    EXPECT_EQ(files.names(), std::vector<std::string>{"pic.png"});
}

// The reasons of real refusals: a missing folder, a pipe (at once: in a child
// with a time limit, so a wait fails the test) and a folder that allows no new
// file (in a child as nobody when the test runs as root). Each failure stays
// on view while an export's progress would follow.
TEST_F(ShellExport, AFailedExportSaysWhy)
{
    ASSERT_EQ(::mkfifo((files.dir() + "/pipe.png").c_str(), 0600), 0);
    files.answer("missing/pic.png");
    export_picture(s);
    EXPECT_EQ(s.status.std_string(), "Couldn't export pic.png: its folder doesn't exist.");
    show_progress(s, "Exporting r.pdf: figure 1 of 4"_s);
    EXPECT_EQ(s.status.std_string(), "Couldn't export pic.png: its folder doesn't exist.");

    const auto pipe = quorin::testing_support::run_within(10, [&] {
        files.answer("pipe.png");
        export_picture(s);
        return s.status.std_string();
    });
    ASSERT_TRUE(WIFEXITED(pipe.status))
        << "the export waited (signal " << WTERMSIG(pipe.status) << ")";
    EXPECT_EQ(pipe.answer, "Couldn't export pipe.png: it isn't a file.");

    const auto locked = quorin::testing_support::run_confined(
        quorin::testing_support::Confinement::no_new_files, files.dir(), [&] {
            files.answer("pic.png");
            export_picture(s);
            return s.status.std_string();
        });
    if (!locked.ran)
        GTEST_SKIP() << locked.skipped;
    ASSERT_TRUE(WIFEXITED(locked.status)) << "ended by signal " << WTERMSIG(locked.status);
    EXPECT_EQ(locked.answer, "Couldn't export pic.png: the folder doesn't allow new files.");
    EXPECT_EQ(files.names(), std::vector<std::string>{"pipe.png"});
}

}  // namespace
}  // namespace app
