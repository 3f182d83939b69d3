// guide-pictures: makes the guide's 14 pictures, screenshots of the program at
// work, into app/guide/pictures/. Rerun it when the program's look changes.
//
// usage: guide-pictures CLIVO FOLDER [NAME...]
//
// For each picture (or only those named) the program CLIVO runs once in script
// mode, in a temporary folder with a home folder of its own: it sets its window
// to 1180 × 760, opens the example, runs it, chooses the tab and the field, and
// takes a snapshot, which is drawn at twice the window's size. The snapshot is
// halved here by averaging each 2 × 2 block and written as a baseline JPEG
// FOLDER/NAME by the runtime's own image writer. The pictures of results show
// the run's time in the status bar, so they differ a little from run to run.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorin-runtime/lib/str.h"
#include "quorin-runtime/ui/image/image_decode.h"
#include "quorin-runtime/ui/image/image_write.h"

extern char** environ;

namespace {

constexpr int window_width = 1180, window_height = 760;

// An example opened, run and shown with its results (the field is shear
// strain after a run).
std::string results_of(const std::string& example)
{
    return "menu \"Examples\" \"" + example + "\"; key cmd+r; wait; key cmd+2";
}

// The result field chosen in the Show drop-down, which shows shear strain.
std::string show(const std::string& field)
{
    return "; click \"Shear strain\"; click \"" + field + "\"";
}

const std::string new_slope =
    "key cmd+shift+n; window \"New Slope\"; click \"Create\"; window main";

struct Picture {
    const char* name;
    std::string steps;  // before the snapshot, after the window's size is set
};

// The steps of each picture; the guide's pages say what each must show. Points
// are window coordinates at 1180 × 760: the Analysis tab (whose label the menu
// bar's Analysis would take first), and in draw.jpg the Draw Region button and
// the corners of a berm drawn at the template section's toe, (35, 5), (50, 5),
// (50, 9) and (42, 9) in the picture fitted to the section, with the pointer
// resting beside (35, 5), where the region would close.
std::vector<Picture> pictures()
{
    return {
        {"analysis.jpg", "menu \"Examples\" \"Fine Elements near the Surface\"; click 422 97"},
        {"draw.jpg", "menu \"File\" \"New\"; click 30 133; click 941.3 442.7; "
                     "click 1115 442.7; click 1115 396.4; click 1022.4 396.4; "
                     "hover 945.9 439.2"},
        {"drawdown-model.jpg", "menu \"Examples\" \"Canal Emptied Quickly\"; click \"Water\""},
        {"drawdown.jpg", results_of("Canal Emptied Quickly") + show("Pore pressure")},
        {"embankment.jpg", results_of("Embankment on Soft Clay")},
        {"mesh.jpg", results_of("Fine Elements near the Surface") + show("Soils") +
                         "; click \"Mesh\"; click \"As it stands\"; click \"Slip circle\""},
        {"model.jpg", "menu \"Examples\" \"Slope on a Weak Layer\""},
        {"nails.jpg", results_of("Nailed Cut")},
        {"results.jpg", new_slope + "; key cmd+r; wait; key cmd+2"},
        {"seepage.jpg", results_of("Earth Dam with Seepage") + show("Pore pressure")},
        {"sheetpile.jpg", results_of("Sheet Pile Wall")},
        {"soils.jpg", new_slope + "; click \"Soils\""},
        {"support.jpg", "menu \"Examples\" \"Nailed Cut\"; click \"Support\""},
        {"water.jpg", "menu \"Examples\" \"Earth Dam with Seepage\"; click \"Water\""},
    };
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "guide-pictures: %s\n", message.c_str());
    std::exit(1);
}

// The environment of a run: ours without a display, a script, a data folder
// or a statistics address, with the home folders inside `folder`.
std::vector<std::string> run_environment(const std::string& folder, const std::string& script)
{
    const std::string_view dropped[] = {"DISPLAY",       "WAYLAND_DISPLAY", "QUORIN_SCRIPT",
                                        "CLIVO_DATA",    "CLIVO_STATS_URL", "HOME",
                                        "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        bool keep = true;
        for (std::string_view name : dropped)
            keep = keep && entry.substr(0, name.size() + 1) != std::string(name) + "=";
        if (keep)
            env.emplace_back(entry);
    }
    env.push_back("HOME=" + folder + "/home");
    env.push_back("XDG_DATA_HOME=" + folder + "/home/.local/share");
    env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    env.push_back("QUORIN_SCRIPT=" + script);
    return env;
}

void run_program(const std::string& clivo, const std::string& folder, const std::string& script)
{
    std::vector<std::string> env = run_environment(folder, script);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = clivo;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, clivo.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        fail("can't start " + clivo + ": " + std::strerror(spawned));
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the script failed: " + script);
}

// Each pixel of the half-size picture is the mean of its 2 × 2 block, rounded.
std::vector<uint8_t> halved(const quorin::ImagePixels& full, int width, int height)
{
    std::vector<uint8_t> half(size_t(width) * size_t(height) * 4);
    const size_t row = size_t(full.width) * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = full.rgba.data() + size_t(2 * y) * row + size_t(2 * x) * 4;
            uint8_t* q = half.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            for (int c = 0; c < 4; ++c)
                q[c] = uint8_t((p[c] + p[c + 4] + p[row + c] + p[row + c + 4] + 2) / 4);
        }
    }
    return half;
}

void make_picture(const std::string& clivo, const std::string& out, const Picture& picture)
{
    char pattern[] = "/tmp/guide-pictures-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        fail("can't make a temporary folder");
    const std::string folder = pattern;
    std::filesystem::create_directories(folder + "/home");
    const std::string shot = folder + "/shot.png";
    const std::string script = "size " + std::to_string(window_width) + " " +
                               std::to_string(window_height) + "; " + picture.steps +
                               "; snapshot " + shot;
    run_program(clivo, folder, script);
    const std::optional<quorin::ImageRecord> image = quorin::decode_image(shot);
    const std::optional<quorin::ImagePixels> pixels =
        image ? quorin::image_pixels(*image) : std::nullopt;
    if (!pixels || pixels->width != 2u * window_width || pixels->height != 2u * window_height)
        fail("the snapshot of " + std::string(picture.name) + " is not 2360 × 1520");
    const std::vector<uint8_t> half = halved(*pixels, window_width, window_height);
    const std::string path = out + "/" + picture.name;
    if (!quorin::write_image_file(quorin::Str(path), window_width, window_height, half))
        fail("can't write " + path);
    std::filesystem::remove_all(folder);
    std::printf("%-20s %8ju bytes\n", picture.name,
                std::uintmax_t(std::filesystem::file_size(path)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: guide-pictures CLIVO FOLDER [NAME...]\n");
        return 2;
    }
    const std::string clivo = std::filesystem::absolute(argv[1]).string();
    const std::string out = std::filesystem::absolute(argv[2]).string();
    const std::vector<std::string_view> only(argv + 3, argv + argc);
    for (const Picture& picture : pictures()) {
        bool wanted = only.empty();
        for (std::string_view name : only)
            wanted = wanted || name == picture.name;
        if (wanted)
            make_picture(clivo, out, picture);
    }
    return 0;
}
