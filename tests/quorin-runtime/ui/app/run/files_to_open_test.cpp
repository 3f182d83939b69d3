// Which command-line arguments the program is asked to open.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "quorin-runtime/ui/app/run/run_app.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Every argument that isn't an option goes on, in order: the application says
// why one that names no document file can't be opened.
TEST(FilesToOpen, KeepsEveryArgumentButOptionsInOrder)
{
    const fs::path dir =
        fs::temp_directory_path() / ("files-to-open-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    for (const char* name : {"a.clivo", "b.clivo", "-dash.clivo"})
        std::ofstream(dir / name) << "{}";
    fs::create_symlink(dir / "a.clivo", dir / "link.clivo");
    const std::string d = dir.string() + "/";

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"a regular file is kept", {d + "a.clivo"}, {d + "a.clivo"}},
        {"a \"-\" argument is dropped", {"-", "-v", "--open"}, {}},
        {"a file whose name begins with \"-\" is dropped", {"-dash.clivo"}, {}},
        {"a folder is kept", {d + "folder", d}, {d + "folder", d}},
        {"a missing file is kept", {d + "missing.clivo"}, {d + "missing.clivo"}},
        {"the empty argument is dropped", {""}, {}},
        {"a link to a file is kept", {d + "link.clivo"}, {d + "link.clivo"}},
        {"order is kept",
         {d + "b.clivo", "-x", d + "folder", d + "a.clivo"},
         {d + "b.clivo", d + "folder", d + "a.clivo"}},
    };
    // The dash case names the file relative to the folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> kept;
        for (const Str& s : files_to_open(c.arguments))
            kept.push_back(s.std_string());
        EXPECT_EQ(kept, c.kept);
    }
    fs::current_path(before);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorin
